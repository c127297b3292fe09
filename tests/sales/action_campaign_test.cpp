// Every action the program records is killed at each of its writes, then
// done again on the same records by another workstation (a fresh process),
// then the next start and the check of the books: the later work stands. And
// every such action is done by two workstations on the same records at once,
// each having read what it reads before its locks while the other does the
// same: both end, the action stands once and the books agree. And the start
// after a killed action is itself killed at each of its writes, then a third
// start: no record is left, the tables open with their indexes, the books
// agree and the action stands whole or not at all. And the power cut at each
// of its writes, under each way a cut loses the folder's names, then the
// next start: the same. Each campaign, each round, each run of killed starts
// and of cuts is in the test of its module, named here by action; an action
// the program registers a recovery for without its campaign, without its
// round at once, without its killed starts (or the reason it has none yet,
// printed) or without its cuts, fails with its name, and so does a name here
// that no test of the tree holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "documents/save_intent.hpp"
#include "shell/intent_record.hpp"
#include "till_receipt_fixture.hpp"

namespace {

// The test of the start killed at each of its writes then a third start, or,
// for an action whose test is not built yet, why (printed).
struct StartKilled {
    // Written "Suite.Name", exactly as testsOfTheTree() builds its keys. When it is empty, the
    // check asks for a reason in notYet instead.
    std::string test;
    // Read only when `test` is empty: the reason is printed and the action passes. With both
    // fields empty the action fails.
    std::string notYet;
};

// Leaves notYet empty, so the named test has to exist in the tree.
StartKilled starts(std::string test) { return {std::move(test), {}}; }
// No entry of the list uses it at present. The attribute keeps the compiler from warning about an
// unused function local to this file; an entry written with it passes, with its reason printed.
[[maybe_unused]] StartKilled noStartsYet(std::string why) { return {{}, std::move(why)}; }

// The test of the power cut at each of the action's writes, under each way
// a cut loses the folder's names, then the next start.
struct Cuts {
    // There is no field for a reason here, unlike StartKilled: an action cannot be excused from
    // its power cuts. An empty name matches no test and fails.
    std::string test;
};

// Cuts and StartKilled are separate types, so an entry that swaps its last two arguments does not
// compile.
Cuts cuts(std::string test) { return {std::move(test)}; }

// What stands for one recorded action: its campaign, its round of two
// workstations at once or, where that round is not built yet, why, its
// killed starts and its power cuts.
struct Proof {
    // Checked for its existence only; what the file of that test does is not looked at.
    std::string campaign;
    // Either this or noRoundYet is filled, by round() or by exempt(). The test named here must
    // also stand in a file that runs two workstations at once.
    std::string atOnce;
    std::string noRoundYet;
    StartKilled startKilled;
    Cuts powerCuts;
};

// The members are set by position, so the empty braces in third place are noRoundYet. A member
// added to Proof or moved in it has to be followed here and in exempt(), since most members are
// plain strings and a swap of two would still compile.
Proof round(std::string campaign, std::string atOnce, StartKilled s, Cuts c) {
    return {std::move(campaign), std::move(atOnce), {}, std::move(s), std::move(c)};
}
// Leaves atOnce empty, which is what sends the check to the reason. The campaign, the killed
// starts and the power cuts are still asked for in full.
Proof exempt(std::string campaign, std::string why, StartKilled s, Cuts c) {
    return {std::move(campaign), {}, std::move(why), std::move(s), std::move(c)};
}

// Built at the first call and kept for the rest of the run, so the iterators and references that
// the check takes from it stay valid. The document kinds have to be registered before that first
// call, because the map is not filled again afterwards.
const std::map<std::string, Proof>& proofs() {
    // A lambda called on the spot lets the map be const and still be filled in two steps: the
    // fixed entries, then one for each registered document kind.
    static const std::map<std::string, Proof> m = [] {
        // One test may stand for several actions. These names are shared by the pr49s_ entries
        // and, for the last one, by the three sync_ entries; renaming such a test means changing
        // its name here, or each action that uses it fails.
        const char* kTill = "TillReceiptCampaignTest.EachActionAtAnotherWorkstationAfterAKillStandsOnce";
        const char* kTillAtOnce = "TillReceiptCampaignTest.TheSameActionAtTwoWorkstationsAtOnceStandsOnce";
        const char* kTillCuts = "ActionPowerCutTest.EachActionCutAtEachOfItsWritesIsWholeOrNoneAfterTheNextStart";
        const char* kSyncCuts = "SyncTest.APowerCutAtEachWriteOfAMergeAnImportOrAnExportLeavesItWholeOrNone";
        // The keys are compared letter for letter with the names the program registers, so "Pr93"
        // and "pr90" keep their different capitals. Of two entries with the same key the map keeps
        // the first and drops the second without a word. A test may appear in several entries, or
        // twice in one: drop_taglie names the same test for its campaign and for its killed
        // starts. To record a new action, add its entry here; only document kinds get theirs from
        // the loop below.
        std::map<std::string, Proof> out = {
            {"pr41_pagam", round("PaymentRecoveryTest.APaymentCutAnywhereAndTheSameItemPaidElsewhereLeaveTheSecondPaymentStanding",
                                 "PaymentRecoveryTest.TheSameItemPaidAtTwoWorkstationsAtOnceIsPaidOnce",
                                 starts("PaymentRecoveryTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveThePaymentWhole"),
                                 cuts("PaymentRecoveryTest.APowerCutAtEachWriteOfAPaymentLeavesItWholeOrNone"))},
            {"Ord_f_car", round("ArrivalTest.TheSameActionAtAnotherWorkstationAfterAKillStandsWhole",
                                "ArrivalTest.TwoWorkstationsDoingTheSameActionAtOnceServeEachRowOnce",
                                starts("ArrivalTest.AStartKilledWhileTakingALoadBackLeavesTheThirdStartRowsAndHeadersThatAgree"),
                                 cuts("ArrivalTest.APowerCutAtEachWriteOfALoadOrAnExchangeLeavesItWholeOrNone"))},
            {"art_scambio", round("ArrivalTest.TheSameActionAtAnotherWorkstationAfterAKillStandsWhole",
                                  "ArrivalTest.TwoWorkstationsDoingTheSameActionAtOnceServeEachRowOnce",
                                  starts("ArrivalTest.AStartKilledWhileTakingALoadBackLeavesTheThirdStartRowsAndHeadersThatAgree"),
                                 cuts("ArrivalTest.APowerCutAtEachWriteOfALoadOrAnExchangeLeavesItWholeOrNone"))},
            {"nuovo_codice", round("TablesTest.TheSameCodeCreatedAtAnotherWorkstationAfterAKillStands",
                                   "NewCodeTest.TwoWorkstationsTypingOneNewCodeStoreItOnceAndTheSecondIsTold",
                                   starts("NewCodeTest.EachScreenKilledAtEachWriteOfANewCodeLeavesOnlyWhatTheNextStartMayTakeBack"),
                                 cuts("NewCodeTest.APowerCutAtEachWriteOfANewCodeLeavesNoBlankRecord"))},
            {"Bar_movmag", round("PostingsTest.APostingCutShortIsFinishedByTheNextPostingOfItsGarmentWhichStands",
                                 "PostingsTest.TheSamePostingAtTwoWorkstationsAtOnceIsPostedOnce",
                                 starts("PostingsTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveThePostingWhole"),
                                 cuts("PostingsTest.APowerCutAtEachWriteOfAPostingOrARecomputeLeavesItWholeOrNone"))},
            {"pr51", round("MovementRecordTest.TheSameEditAtAnotherWorkstationAfterAKillStands",
                           "MovementRecordTest.TheSameEditAtTwoWorkstationsAtOnceStandsOnce",
                           starts("MovementRecordTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheEditWhole"),
                                 cuts("MovementRecordTest.APowerCutAtEachWriteOfAnEditLeavesItWholeOrNone"))},
            {"Pack_ext_dispo", round("InsertionTest.TheSameInsertionAtAnotherWorkstationAfterAKillStandsOnce",
                                     "DispositionsTest.TwoWorkstationsInsertingOneDispositionLeaveItInOneList",
                                     starts("InsertionTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheInsertionWhole"),
                                 cuts("InsertionTest.APowerCutAtEachWriteOfAnInsertionLeavesItWholeOrNone"))},
            {"fix_barcode", round("UnloadTest.TheSameUnloadAtAnotherWorkstationAfterAKillLeavesItUnloadedOnce",
                                  "UnloadTest.TheSameUnloadAtTwoWorkstationsAtOnceUnloadsOnce",
                                  starts("UnloadTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheUnloadWhole"),
                                 cuts("UnloadTest.APowerCutAtEachWriteOfAnUnloadLeavesItWholeOrNone"))},
            {"Pr93", round("ProductionConcurrencyTest.TheSamePostingAtAnotherWorkstationAfterAKillStandsAlone",
                           "ProductionConcurrencyTest.TheSamePostingAtTwoWorkstationsAtOnceStandsOnceForEachNumber",
                           starts("ProductionConcurrencyTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveThePostingAndTheDuplicationWhole"),
                                 cuts("ProductionConcurrencyTest.APowerCutAtEachWriteOfAPostingOrADuplicationLeavesItWholeOrNone"))},
            {"pr90", round("ProductionConcurrencyTest.TheSameDuplicationAtAnotherWorkstationAfterAKillStands",
                           "ProductionConcurrencyTest.TheSameDuplicationAtTwoWorkstationsAtOnceLeavesTheBillOnce",
                           starts("ProductionConcurrencyTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveThePostingAndTheDuplicationWhole"),
                                 cuts("ProductionConcurrencyTest.APowerCutAtEachWriteOfAPostingOrADuplicationLeavesItWholeOrNone"))},
            {"Bar_mag_riga", round("KilledStepsTest.TheSameLoadAtAnotherWorkstationAfterAKillPutsTheGarmentInOnce",
                                   "KilledStepsTest.TheSameGarmentLoadedAtTwoReadersAtOnceIsInTheShipmentOnce",
                                   starts("KilledStepsTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheStepWhole"),
                                 cuts("KilledStepsTest.APowerCutAtEachWriteOfAStepLeavesItWholeOrNone"))},
            {"DelBarCode", round("BarcodeToolsTest.TheSameCancellationAtAnotherWorkstationAfterAKillCancelsOnce",
                                 "BarcodeToolsTest.TheSameCancellationAtTwoWorkstationsAtOnceCancelsOnce",
                                 starts("BarcodeToolsTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheCancellationWhole"),
                                 cuts("BarcodeToolsTest.APowerCutAtEachWriteOfACancellationLeavesItWholeOrNone"))},
            {"spc_barcode", round("SentRowsTest.TheSameRemovalAtAnotherTerminalAfterAKillTakesTheGarmentOutOnce",
                                  "SentRowsTest.TheSameRemovalAtTwoTerminalsAtOnceTakesTheGarmentOutOnce",
                                  starts("SentRowsTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheRemovalWhole"),
                                 cuts("SentRowsTest.APowerCutAtEachWriteOfARemovalLeavesItWholeOrNone"))},
            {"Bar_ricagia", round("PostingsTest.TheSameRecomputeAtAnotherWorkstationAfterAKillStands",
                                  "PostingsTest.TheSameRecomputeAtTwoWorkstationsAtOnceSumsEveryPosting",
                                  starts("PostingsTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveThePostingWhole"),
                                 cuts("PostingsTest.APowerCutAtEachWriteOfAPostingOrARecomputeLeavesItWholeOrNone"))},
            {"ril_imp", round("CutImportTest.TheSameImportAtAnotherWorkstationAfterAKillStandsOnce",
                              "CutImportTest.TheSameImportAtTwoWorkstationsAtOnceStandsOnce",
                              starts("CutImportTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheImportWhole"),
                                 cuts("CutImportTest.APowerCutAtEachWriteOfAnImportLeavesItWholeOrNone"))},
            {"DbfEditStru", round("DbfEditScreenTest.AKilledStructurePageIsClearedByTheNextOne",
                                  "DbfEditStructureTest.TwoChangesOfTwoTablesAtOnceLeaveEachItsOwn",
                                  starts("DbfEditScreenTest.AStartKilledInTheMiddleOfARemovalLeavesNothingOfThePageAfterTheNext"),
                                 cuts("DbfEditScreenTest.APowerCutAtEachWriteOfAStructurePageLeavesNothingOfIt"))},
            {"sigla2quivo", exempt("SiglaTransferTest.ATransferElsewhereHoldsTheWorkTablesAndAKilledOneLeavesNoHalfTables",
                                   "a transfer runs alone: one started while another stands is refused and changes "
                                   "nothing (the same test)",
                                   starts("SiglaTransferTest.AStartKilledInTheMiddleOfARemovalLeavesNothingOfTheTableAfterTheNext"),
                                 cuts("SiglaTransferTest.APowerCutAtEachWriteOfATransferLeavesItWholeOrNone"))},
            {"DbfEdit", round("DbfEditStructureTest.TheSameChangeAtAnotherWorkstationAfterAKillStandsOnce",
                              "DbfEditStructureTest.TheSameChangeAtTwoWorkstationsAtOnceStandsOnce",
                              starts("DbfEditStructureTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheChangeWhole"),
                                 cuts("DbfEditStructureTest.APowerCutAtEachWriteOfAChangeLeavesItWholeOrNone"))},
            {"cont_dip_cambioanno", round("HoursYearTest.TheSameChangeAtAnotherWorkstationAfterAKillStandsOnce",
                                          "HoursYearTest.TheSameChangeAtTwoWorkstationsAtOnceStandsOnce",
                                          starts("HoursYearTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheChangeWhole"),
                                 cuts("HoursYearTest.APowerCutAtEachWriteOfTheChangeLeavesItWholeOrNone"))},
            {"pr49s_mag", round(kTill, kTillAtOnce,
                                starts("TillReceiptCampaignTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveEachActionWhole"),
                                 cuts(kTillCuts))},
            {"pr49s_arrotonda", round(kTill, kTillAtOnce,
                                      starts("TillReceiptCampaignTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveEachActionWhole"),
                                 cuts(kTillCuts))},
            {"pr49s_conv", round(kTill, kTillAtOnce,
                                 starts("InterruptedConversionTest.AStartKilledWhileItTakesAnInvoiceBackLeavesNoRowOfIt"),
                                 cuts(kTillCuts))},
            {"spc_stampa_ven", round("ScreensTest.TheSameSpreadAtAnotherWorkstationAfterAKillStands",
                                     "ScreensTest.TheSameSpreadAtTwoWorkstationsAtOnceSpreadsOnce",
                                     starts("ScreensTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheSpreadWhole"),
                                 cuts("ScreensTest.APowerCutAtEachWriteOfASpreadLeavesItWholeOrNone"))},
            {"drop_taglie", round("DropSaveTest.ASaveOrADeleteKilledAnywhereThenAStartKilledAnywhereLeavesTheDropWhole",
                                  "DropSaveTest.TheSameSaveAtTwoWorkstationsAtOnceLeavesOneGridWhole",
                                  starts("DropSaveTest.ASaveOrADeleteKilledAnywhereThenAStartKilledAnywhereLeavesTheDropWhole"),
                                 cuts("DropSaveTest.ASaveOrADeleteCutAtAnyWriteLeavesTheDropWhole"))},
            {"sync_create", round("SyncTest.AKilledMergeLeavesAllThreeTablesMergedOrNone",
                                  "SyncTest.TwoMergesAtOnceFollowOneAnother",
                                  starts("SyncTest.AKilledMergeLeavesAllThreeTablesMergedOrNone"),
                                 cuts(kSyncCuts))},
            {"sync_import", exempt("SyncTest.AKilledImportLeavesAllSixTablesImportedOrNone",
                                   "an import holds the terminal's folder exclusively: one started while another "
                                   "runs there is refused and changes nothing (SyncTest.ImportWaitsForAFolderNobodyElseUses)",
                                   starts("SyncTest.AKilledImportLeavesAllSixTablesImportedOrNone"),
                                 cuts(kSyncCuts))},
            {"sync_export", round("SyncTest.AKilledExportLeavesItsWorkFolderToTheNextOne",
                                  "SyncTest.TwoTerminalsOfOneSeriesExportAtOnce",
                                  starts("SyncTest.AKilledExportWhoseRecordWasLostLeavesItsUploadsAllNewOrAllOld"),
                                 cuts(kSyncCuts))},
            {"Bar_ricod", round("KilledStepsTest.TheSameRecodingAtAnotherWorkstationAfterAKillRecodesOnce",
                                "RecodingTest.TheSamePairRecodedAtTwoWorkstationsAtOnceIsRecodedOnce",
                                starts("KilledStepsTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheStepWhole"),
                                 cuts("KilledStepsTest.APowerCutAtEachWriteOfAStepLeavesItWholeOrNone"))},
            {"pr494_ed", round("RowChangeTest.AChangeKilledAnywhereIsFinishedByTheNextStartWhateverWasDoneSince",
                               "ScheduleMaintenanceTest.TwoRowsOfOneInvoiceMarkedPaidAtOnceLeaveItPaid",
                               starts("RowChangeTest.AChangeKilledAnywhereIsFinishedByTheNextStartWhateverWasDoneSince"),
                                 cuts("RowChangeTest.APowerCutAtEachWriteOfAChangeLeavesItWholeOrNone"))},
        };
        // Every registered document kind gets the same four tests under its own program name, so a
        // new kind needs no entry by hand. The assignment replaces a fixed entry of the same name,
        // and two kinds with one program share one entry.
        for (const documents::DocumentProfile* p : documents::registeredDocumentKinds())
            out[p->program] =
                round("DocumentKindsTest.ANumberOpenedAfterARecoveryTookItsDocumentAwayIsEditedAsItStandsNow",
                      "DocumentKindsTest.TheSameDocumentLeftAtTwoWorkstationsAtOnceIsPostedOnce",
                      starts("DocumentKindsTest.TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheDocumentWhole"),
                      cuts("DocumentKindsTest.APowerCutAtEachWriteOfASaveOrADeleteLeavesTheDocumentWholeOrNone"));
        return out;
    }();
    return m;
}

// What a test's file does: run two workstations at once (held until both
// wait for a lock, or started together), cut the power at a write.
struct TestFile {
    // Both flags belong to the file, and every test found in it carries the same pair. A test that
    // is named for its round or its cuts therefore has to stand in the same .cpp as the call that
    // does it; a call made only inside a fixture header does not count.
    bool atOnce = false;
    bool cutsAtWrites = false;
};

// Every test of the tree as "Suite.Name", with what its file does.
std::map<std::string, TestFile> testsOfTheTree() {
    // Reads the sources while the test runs, so the folder in QUIVO_TESTS_DIR has to be there; if
    // it is not, the iterator throws and the test fails. The search is on plain text, without
    // regard to comments or to whether a file is built.
    std::map<std::string, TestFile> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(QUIVO_TESTS_DIR)) {
        // Only .cpp files count: a test written in a header is not found, and an entry that names
        // it fails.
        if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
        // A file that cannot be opened reads as empty text and adds no tests; the entries that
        // name its tests then fail, so the trouble does not pass unseen.
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // Any one of the three spellings is enough, and each must match to the letter, the space
        // before "holder" and the count of 2 included. A new helper that runs two workstations, or
        // a new name for one of these, has to be added here, or the actions proved by it fail.
        const bool atOnce = s.find("sameActionAtOnce(") != std::string::npos ||
                            s.find("LockHeldUntilWaited holder") != std::string::npos ||
                            s.find("runWorkstations(2,") != std::string::npos;
        // The leading dot asks for a call on an object, while the second spelling is the helper
        // called by name. As above, a renamed helper has to be followed here.
        const bool cutsAtWrites = s.find(".cutAtWrite(") != std::string::npos ||
                                  s.find("powerCutAtEachWrite(") != std::string::npos;
        // Both macros are seven characters long with their bracket, which the + 7 in the key below
        // counts on. Tests written with plain TEST( are not collected, so an entry cannot name
        // one.
        for (const std::string_view macro : {"TEST_F(", "TEST_P("})
        for (std::size_t at = s.find(macro); at != std::string::npos; at = s.find(macro, at + 1)) {
            // A test's opening has its comma before the first closing bracket. Text that holds the
            // macro's name in another form is passed over, and the search goes on one character
            // further.
            const std::size_t comma = s.find(',', at), close = s.find(')', at);
            if (comma == std::string::npos || close == std::string::npos || comma > close) continue;
            // Suite and name may stand on separate lines, so spaces and line ends are cut from
            // both sides. A piece that is all blanks becomes empty: the first erase takes the
            // whole of it and the second starts at 0.
            const auto trim = [](std::string v) {
                v.erase(0, v.find_first_not_of(" \n"));
                v.erase(v.find_last_not_of(" \n") + 1);
                return v;
            };
            // For "TEST_F(SyncTest, Two)" found at 0 the comma is at 15 and the bracket at 20:
            // eight characters from 7 give "SyncTest", four from 16 give " Two", trimmed, and the
            // key is "SyncTest.Two". If two files hold the same key, the flags of the one read
            // last stand.
            out[trim(s.substr(at + 7, comma - at - 7)) + "." + trim(s.substr(comma + 1, close - comma - 1))] = {
                atOnce, cutsAtWrites};
        }
    }
    return out;
}

} // namespace

// Adds nothing to its base. It gives the test a suite name of its own, and the base's set-up still
// runs before the body, which itself works on the lists and the source text alone.
class ActionCampaignTest : public TillReceiptTest {};

// Compares three lists: the actions registered, the proofs written above and the tests found in
// the sources. The checks do not stop at the first failure, so one run names every action that
// lacks something. It runs none of the tests it names; it only shows that they are there, and for
// rounds and cuts that their file makes the right kind of call.
TEST_F(ActionCampaignTest, EveryRecordedActionHasItsKillCampaignAndItsRoundAtOnce) {
    const std::map<std::string, TestFile> tests = testsOfTheTree();
    // The registered actions lead the first two passes, so a new action without an entry fails
    // here even though nobody touched the list.
    const std::vector<std::string> registered = shell::registeredIntentPrograms();
    for (const std::string& program : registered) {
        // find() leaves the map as it is and tells an action without an entry apart from one whose
        // entry is empty.
        const auto p = proofs().find(program);
        if (p == proofs().end()) {
            ADD_FAILURE() << "no campaign of kills and a second workstation for the action " << program;
            continue;
        }
        const Proof& proof = p->second;
        // Stands before the branch for exempt actions, which ends in `continue`, so their campaign
        // is checked as well.
        EXPECT_TRUE(tests.count(proof.campaign)) << program << ": no test " << proof.campaign;
        // An exempt action passes as long as it gives a reason, and the reason is printed on every
        // run, so that it stays in sight. With neither a test nor a reason it fails.
        if (proof.atOnce.empty()) {
            EXPECT_FALSE(proof.noRoundYet.empty()) << "no round of two workstations at once for the action " << program;
            std::printf("%s: no round at once: %s\n", program.c_str(), proof.noRoundYet.c_str());
            continue;
        }
        const auto t = tests.find(proof.atOnce);
        // The end of the map is tested first, because the flag can be read only from an entry that
        // was found. A test that exists but whose file runs no two workstations fails like one
        // that does not exist.
        EXPECT_TRUE(t != tests.end() && t->second.atOnce)
            << program << ": no test " << proof.atOnce << " running two workstations at once";
    }
    // A second pass over the same actions, because the first leaves an exempt action early; joined
    // to it, the killed starts of sigla2quivo and sync_import would go unchecked.
    for (const std::string& program : registered) {
        const auto p = proofs().find(program);
        if (p == proofs().end()) continue;  // told above
        const StartKilled& s = p->second.startKilled;
        // The same rule as for the round: no test is accepted only with a reason, which is
        // printed.
        if (s.test.empty()) {
            EXPECT_FALSE(s.notYet.empty()) << "no start killed at each of its writes after the action " << program;
            std::printf("%s: no killed starts: %s\n", program.c_str(), s.notYet.c_str());
            continue;
        }
        // Only the existence of the test is asked. Unlike rounds and cuts, killed starts have no
        // flag in TestFile, so the name given in the entry has to be the right one.
        EXPECT_TRUE(tests.count(s.test)) << program << ": no test " << s.test;
    }
    // Goes through the list itself, since each entry must name its cuts and none may give a reason
    // instead. For pr49s_mag the file that holds ActionPowerCutTest has to contain one of the two
    // cutting calls. An action that is registered but not listed is not met here; the first pass
    // has already reported it.
    for (const auto& [program, proof] : proofs()) {
        const auto t = tests.find(proof.powerCuts.test);
        EXPECT_TRUE(t != tests.end() && t->second.cutsAtWrites)
            << program << ": no test " << proof.powerCuts.test << " cutting the power at each write";
    }
    // A name left in the list is an action the program no longer records.
    for (const auto& [program, proof] : proofs())
        EXPECT_NE(std::find(registered.begin(), registered.end(), program), registered.end()) << program;
}
