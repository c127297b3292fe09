// Every action the program records is killed at each of its writes, then
// done again on the same records by another workstation (a fresh process),
// then the next start and the check of the books: the later work stands.
// Each campaign runs in the test of its module, named here by action; an
// action the program registers a recovery for without a campaign fails with
// its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "documents/save_intent.hpp"
#include "shell/intent_record.hpp"
#include "till_receipt_fixture.hpp"

namespace {

const std::map<std::string, std::string>& campaigns() {
    static const std::map<std::string, std::string> m = [] {
        std::map<std::string, std::string> out = {
            {"pr41_pagam", "PaymentRecoveryTest.APaymentCutAnywhereAndTheSameItemPaidElsewhereLeaveTheSecondPaymentStanding"},
            {"Ord_f_car", "ArrivalTest.TheSameActionAtAnotherWorkstationAfterAKillStandsWhole"},
            {"art_scambio", "ArrivalTest.TheSameActionAtAnotherWorkstationAfterAKillStandsWhole"},
            {"nuovo_codice", "TablesTest.TheSameCodeCreatedAtAnotherWorkstationAfterAKillStands"},
            {"Bar_movmag", "PostingsTest.APostingCutShortIsFinishedByTheNextPostingOfItsGarmentWhichStands"},
            {"pr51", "MovementRecordTest.TheSameEditAtAnotherWorkstationAfterAKillStands"},
            {"Pack_ext_dispo", "InsertionTest.TheSameInsertionAtAnotherWorkstationAfterAKillStandsOnce"},
            {"fix_barcode", "UnloadTest.TheSameUnloadAtAnotherWorkstationAfterAKillLeavesItUnloadedOnce"},
            {"Pr93", "ProductionConcurrencyTest.TheSamePostingAtAnotherWorkstationAfterAKillStandsAlone"},
            {"pr90", "ProductionConcurrencyTest.TheSameDuplicationAtAnotherWorkstationAfterAKillStands"},
            {"Bar_mag_riga", "KilledStepsTest.TheSameLoadAtAnotherWorkstationAfterAKillPutsTheGarmentInOnce"},
            {"DelBarCode", "BarcodeToolsTest.TheSameCancellationAtAnotherWorkstationAfterAKillCancelsOnce"},
            {"spc_barcode", "SentRowsTest.TheSameRemovalAtAnotherTerminalAfterAKillTakesTheGarmentOutOnce"},
            {"Bar_ricagia", "PostingsTest.TheSameRecomputeAtAnotherWorkstationAfterAKillStands"},
            {"ril_imp", "CutImportTest.TheSameImportAtAnotherWorkstationAfterAKillStandsOnce"},
            {"DbfEdit", "DbfEditStructureTest.TheSameChangeAtAnotherWorkstationAfterAKillStandsOnce"},
            {"DbfEditStru", "DbfEditScreenTest.AKilledStructurePageIsClearedByTheNextOne"},
            {"sigla2quivo", "SiglaTransferTest.ATransferElsewhereHoldsTheWorkTablesAndAKilledOneLeavesNoHalfTables"},
            {"cont_dip_cambioanno", "HoursYearTest.TheSameChangeAtAnotherWorkstationAfterAKillStandsOnce"},
            {"pr49s_mag", "TillReceiptCampaignTest.EachActionAtAnotherWorkstationAfterAKillStandsOnce"},
            {"pr49s_arrotonda", "TillReceiptCampaignTest.EachActionAtAnotherWorkstationAfterAKillStandsOnce"},
            {"pr49s_conv", "TillReceiptCampaignTest.EachActionAtAnotherWorkstationAfterAKillStandsOnce"},
            {"spc_stampa_ven", "ScreensTest.TheSameSpreadAtAnotherWorkstationAfterAKillStands"},
            {"Bar_ricod", "KilledStepsTest.TheSameRecodingAtAnotherWorkstationAfterAKillRecodesOnce"},
        };
        for (const documents::DocumentProfile* p : documents::registeredDocumentKinds())
            out[p->program] = "DocumentKindsTest.ANumberOpenedAfterARecoveryTookItsDocumentAwayIsEditedAsItStandsNow";
        return out;
    }();
    return m;
}

} // namespace

class ActionCampaignTest : public TillReceiptTest {};

TEST_F(ActionCampaignTest, EveryRecordedActionHasItsKillAndSecondWorkstationCampaign) {
    for (const std::string& program : shell::registeredIntentPrograms())
        EXPECT_TRUE(campaigns().count(program)) << "no campaign of kills and a second workstation for the action " << program;
    // A name left in the list is an action the program no longer records.
    const std::vector<std::string> registered = shell::registeredIntentPrograms();
    for (const auto& [program, test] : campaigns())
        EXPECT_NE(std::find(registered.begin(), registered.end(), program), registered.end()) << program;
}
