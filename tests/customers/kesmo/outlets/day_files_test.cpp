// The exchange files of the outlet: the day start's refusals, its numbering
// of many loads, a file it took before and a file it cannot read; the day
// end's choice of rows (never a till receipt's, never one sent before), its
// refusals, and a day file that could not be written.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>

#include "customers/kesmo/outlets/day_end.hpp"
#include "customers/kesmo/outlets/day_start.hpp"
#include "outlets_fixture.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/workspace.hpp"
#include "support/growth_stops.hpp"
#include "support/whole_file_faults.hpp"
#include "support/workstations.hpp"

using window::Answer;

class DayFilesTest : public OutletTest {
protected:
    // Whether SCONTRI, still open, holds a lock of this process.
    static bool rowsLocked() {
        const table::WorkArea* w = table::area("SCONTRI");
        return w && (w->fileLocked() || !w->lockList().empty());
    }
};

TEST_F(DayFilesTest, TheDayStartNeedsTheLinkAndAFileAndNumbersAThousandLoadsAsTwoMovements) {
    std::vector<kesmo::ShipmentLine> lines;
    for (int n = 0; n < 1000; ++n) lines.push_back(garment("CA", "8" + base::StrZero(n, 11), "GIA", 100));
    shipment("S2600130.12", lines);
    shipment("S2600131.12", {});
    std::filesystem::remove(spc() / "VPN.TXT");
    hl.answer(Answer::Ok);
    runProgram("spc_inizio_giorn");
    put("VPN.TXT", "");
    hl.answer(Answer::Cancel);  // "Confermi la sincronizzazione?"
    runProgram("spc_inizio_giorn");
    EXPECT_EQ(recordCount("SCONTRI"), 0u);
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    runProgram("spc_inizio_giorn");
    hl.answer(Answer::Ok);      // nothing left for the outlet
    runProgram("spc_inizio_giorn");
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Sync Inizio Giornata: Collegamento con la casa madre non riuscito.",
                           "Sync Inizio Giornata: Confermi la sincronizzazione?",
                           "Sync Inizio Giornata: Confermi la sincronizzazione?",
                           "Sync Inizio Giornata: Sincronizzazione iniziale effettuata.",
                           "Sync Inizio Giornata: Non si sono dati provenienti dalla casa madre."}));
    const std::vector<std::string> rows = storedRows();
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(rows[0], "2026/000001 1 CA 1 0 0 0 800000000000");
    EXPECT_EQ(rows[998], "2026/000001 999 CA 1 0 0 0 800000000998");
    EXPECT_EQ(rows[999], "2026/000002 1 CA 1 0 0 0 800000000999");
    EXPECT_TRUE(inSpc("OLD/S2600131.12"));  // the empty file moved too
    EXPECT_FALSE(inSpc("S2600131.12"));
}

TEST_F(DayFilesTest, AFileTakenBeforeIsNotReadAgainAndAFaultyLineStopsTheDayStartBeforeAnyRow) {
    shipment("S2600140.12", {garment("CA", "800000000011", "GIAA", 100)});
    // A file whose removal failed after it was taken: its copy is in OLD.
    std::filesystem::copy_file(spc() / "S2600140.12", spc() / "OLD/S2600140.12");
    shipment("S2600141.12", {garment("CA", "800000000012", "GIAB", 100)});
    put("S2600142.12", kesmo::formatShipmentLine(garment("CA", "800000000013", "GIAC", 100)) + "CA2026\r\n");
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    runProgram("spc_inizio_giorn");
    EXPECT_EQ(recordCount("SCONTRI"), 0u);
    EXPECT_FALSE(inSpc("S2600140.12"));
    EXPECT_TRUE(inSpc("S2600141.12"));
    EXPECT_TRUE(inSpc("S2600142.12"));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].rfind("Sync Inizio Giornata: il file S2600142.12, riga 2: colonne 3-10 (data)", 0), 0u)
        << boxes()[1];

    std::filesystem::remove(spc() / "S2600142.12");
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    runProgram("spc_inizio_giorn");
    EXPECT_EQ(storedRows(), std::vector<std::string>{"2026/000001 1 CA 1 0 0 0 800000000012"});

    // Taken, but its copy cannot go into OLD: renamed out of the outlet's
    // pattern instead, so the next day start finds nothing.
    shipment("S2600143.12", {garment("CA", "800000000014", "GIAD", 100)});
    std::filesystem::create_directories(spc() / "OLD/S2600143.12/x");
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    runProgram("spc_inizio_giorn");
    EXPECT_EQ(recordCount("SCONTRI"), 2u);
    EXPECT_TRUE(inSpc("S2600143.12.importato"));
    EXPECT_EQ(boxes()[boxes().size() - 2],
              "spostamento file: il file S2600143.12 non si puo' copiare nella cartella \\SPC\\\\OLD\\\r\n"
              "ed e' stato rinominato S2600143.12.importato.\r\n\r\nSi prega di spostarlo manualmente.");
    hl.answer(Answer::Ok);
    runProgram("spc_inizio_giorn");
    EXPECT_EQ(boxes().back(), "Sync Inizio Giornata: Non si sono dati provenienti dalla casa madre.");
    EXPECT_EQ(recordCount("SCONTRI"), 2u);
}

TEST_F(DayFilesTest, TheDayEndSendsOnlyOutletRowsNotSentBeforeAndLetsGoOfTheLockWhenThereAreNone) {
    loaded({"800000000011", "800000000012"});
    // A till receipt of the same day and a row sent yesterday.
    appendRows("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000002"}, {"ITEM", 1}, {"DAT_SCO", day},
                            {"COD_ART", "PANE"}, {"QUANTIT", 1}, {"INCASSO", 12.2}, {"COD_VEN", "VE"}},
                           {{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", 3}, {"COD_VEN", "CA"},
                            {"QUANTIT", 1}, {"BARCODE", "800000000013"}, {"F_EXP", "X"}}});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    runProgram("spc_fine_giorn");
    const std::string sent = spcFile("20261229.12R");
    EXPECT_EQ(sent.size(), 2u * 129);
    EXPECT_EQ(sent.find("PANE"), std::string::npos);
    EXPECT_EQ(sent.find("800000000013"), std::string::npos);
    for (const Row& r : rowsOf("SCONTRI", {"COD_ART", "F_EXP"}))
        EXPECT_EQ(r.at("F_EXP").text(), base::Trim(r.at("COD_ART").text()) == "PANE" ? " " : "X");

    // Collected by head office: nothing new to send.
    std::filesystem::rename(spc() / "20261229.12R", spc() / "OLD/20261229.12R");
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    EXPECT_TRUE(kesmo::outlets::spc_fine_giorn());
    EXPECT_FALSE(rowsLocked());
    table::closeAll();
    EXPECT_FALSE(inSpc("20261229.12R"));
    hl.answer(Answer::No);
    runProgram("spc_fine_giorn");
    std::filesystem::remove(spc() / "VPN.TXT");
    hl.answer(Answer::Ok);
    runProgram("spc_fine_giorn");
    const std::vector<std::string> b = boxes();
    EXPECT_EQ(std::vector<std::string>(b.begin() + 2, b.end()),
              (std::vector<std::string>{"Fine Giornata: Fine giornata.\r\n Vuoi inviare i dati alla casa madre?",
                                        "Fine Giornata: Nessun dato da sincronizzare.",
                                        "Fine Giornata: Fine giornata.\r\n Vuoi inviare i dati alla casa madre?",
                                        "Fine Giornata: Collegamento con la casa madre non riuscito."}));
}

TEST_F(DayFilesTest, ADayFileThatCannotBeWrittenLeavesNoFileAndEveryRowForTheNextDayEnd) {
    loaded({"800000000011"});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    {
        // The day file cannot be written whole.
        testsupport::WholeFileFault full(testsupport::WholeFileStep::Write, "20261229.12R");
        EXPECT_TRUE(kesmo::outlets::spc_fine_giorn());
    }
    EXPECT_FALSE(rowsLocked());
    table::closeAll();
    EXPECT_EQ(boxes().back(),
              "Fine Giornata: Scrittura del file \\SPC\\20261229.12R non riuscita.\r\n\r\nNessun dato e' stato inviato.");
    EXPECT_FALSE(inSpc("20261229.12R"));
    EXPECT_EQ(storedRows(), std::vector<std::string>{"2026/000001 1 CA 1 0 0 0 800000000011"});

    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    runProgram("spc_fine_giorn");
    EXPECT_EQ(spcFile("20261229.12R").size(), 129u);
    EXPECT_EQ(storedRows(), std::vector<std::string>{"2026/000001 1 CA 1 0 0 0 800000000011 X"});
}

TEST_F(DayFilesTest, ADayEndWaitingForAnotherTerminalsLockSendsTheRowThatTerminalAddedMeanwhile) {
    loaded({"800000000011"});
    table::closeAll();
    hl.setTimedWaitsScripted(false);
    testsupport::LockHolder other("SCONTRI", 0, [](table::WorkArea& w) {
        w.appendBlank();
        for (const auto& [f, v] : std::vector<std::pair<const char*, base::Value>>{
                 {"ANNOSCO", base::Value(std::string("2026"))}, {"NUM_SCO", base::Value(std::string("000002"))},
                 {"ITEM", base::Value(1.0)}, {"COD_VEN", base::Value(std::string("VE"))},
                 {"QUANTIT", base::Value(-1.0)}, {"BARCODE", base::Value(std::string("800000000011"))}})
            w.fieldPut(f, v);
    });
    ASSERT_TRUE(other.locked());
    other.releaseLater(400);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    // Each retry of the lock passes a real moment.
    testsupport::ShortWaitClock clock;
    struct Restore {
        event::Clock& before = event::clock();
        ~Restore() { event::setClock(&before); }
    } restore;
    event::setClock(&clock);
    runProgram("spc_fine_giorn");
    other.release();
    EXPECT_EQ(boxes().back(), "Fine Giornata: Sincronizzazione Finale effettuata.");
    const std::string sent = spcFile("20261229.12R");
    ASSERT_EQ(sent.size(), 2u * 129);
    EXPECT_EQ(sent.substr(129, 10), "2026000002");
    EXPECT_EQ(storedRows(), (std::vector<std::string>{"2026/000001 1 CA 1 0 0 0 800000000011 X",
                                                      "2026/000002 1 VE -1 0 0 0 800000000011 X"}));
}

TEST_F(DayFilesTest, ADiskThatFillsUpDuringTheDayStartLeavesNoRowAndTheFilesForTheNextOne) {
    shipment("S2600150.12", {garment("CA", "800000000011", "GIAA", 100), garment("CA", "800000000012", "GIAB", 100),
                             garment("CA", "800000000013", "GIAC", 100)});
    shipment("S2600151.12", {garment("CA", "800000000014", "GIAD", 100), garment("CA", "800000000015", "GIAE", 100)});
    table::setFileSystem(std::make_shared<testsupport::GrowthStops>("SCONTRI.DBF", 2, false));
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    runProgram("spc_inizio_giorn");
    table::setFileSystem(nullptr);
    EXPECT_EQ(boxes().back(),
              "Sync Inizio Giornata: Scrittura dei movimenti non riuscita.\r\n\r\nNessun dato e' stato importato.");
    EXPECT_EQ(storedRows(), std::vector<std::string>{});
    EXPECT_GE(recordCount("SCONTRI"), 1u);  // appended before the disk filled up, deleted again
    EXPECT_TRUE(inSpc("S2600150.12"));
    EXPECT_TRUE(inSpc("S2600151.12"));

    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    runProgram("spc_inizio_giorn");
    EXPECT_EQ(storedRows().size(), 5u);
}

// A day start killed half-way through its rows, and one killed once its rows
// were stored but before its files went to OLD: the next day start undoes
// the first (its rows deleted, the files taken again) and finishes the second
// (the files moved, no row stored twice).
TEST_F(DayFilesTest, TheDayStartAfterOneThatStoppedHalfWayStoresEachRowOnce) {
    shipment("S2600170.12", {garment("CA", "800000000021", "GIAA", 100), garment("CA", "800000000022", "GIAB", 100),
                             garment("CA", "800000000023", "GIAC", 100)});
    shipment("S2600171.12", {garment("CA", "800000000024", "GIAD", 100)});
    table::closeAll();
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        table::setFileSystem(std::make_shared<testsupport::GrowthStops>("SCONTRI.DBF", 2, true));
        runProgram("spc_inizio_giorn");
        ::_exit(0);  // not reached: killed at its third row
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_TRUE(inSpc("OLD/INCORSO.12"));
    EXPECT_TRUE(inSpc("S2600170.12"));
    // The killed append is taken back by the next opener: the index is whole
    // with no rebuild.
    ASSERT_EQ(table::use("SCONTRI", table::OpenMode::Exclusive), table::OpenResult::Ok);
    ASSERT_TRUE(table::current()->indexConsistent());
    table::closeAll();
    runProgram("spc_inizio_giorn");  // the two answers queued before the fork
    EXPECT_EQ(boxes().back(), "Sync Inizio Giornata: Sincronizzazione iniziale effettuata.") << boxes().back();
    std::vector<std::string> barcodes;
    for (const std::string& r : storedRows()) barcodes.push_back(r.substr(r.rfind(' ') + 1));
    std::sort(barcodes.begin(), barcodes.end());
    EXPECT_EQ(barcodes, (std::vector<std::string>{"800000000021", "800000000022", "800000000023", "800000000024"}));
    EXPECT_FALSE(inSpc("OLD/INCORSO.12"));
    EXPECT_TRUE(inSpc("OLD/S2600170.12"));
    EXPECT_FALSE(inSpc("S2600171.12"));

    // Stored, but stopped before the move: the note and the file are there.
    shipment("S2600172.12", {garment("CA", "800000000025", "GIAE", 100)});
    const std::size_t before = storedRows().size();
    put("OLD/INCORSO.12", std::to_string(recordCount("SCONTRI") + 1) + "\nS2600172.12\n");
    ASSERT_TRUE(kesmo::outlets::appendShipment({garment("CA", "800000000025", "GIAE", 100)}));
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    runProgram("spc_inizio_giorn");
    EXPECT_EQ(storedRows().size(), before + 1);
    EXPECT_FALSE(inSpc("S2600172.12"));
    EXPECT_TRUE(inSpc("OLD/S2600172.12"));
    EXPECT_FALSE(inSpc("OLD/INCORSO.12"));
}

TEST_F(DayFilesTest, TwoDayStartsAtOnceTakeAShipmentOnce) {
    shipment("S2600160.12", {garment("CA", "800000000011", "GIAA", 100)});
    table::closeAll();
    hl.setTimedWaitsScripted(false);
    // The other terminal's day start, holding the lock, takes the file over
    // (its row, its copy into OLD) before it lets go.
    const std::filesystem::path folder = spc();
    testsupport::LockHolder other("SCONTRI", 0, [folder](table::WorkArea& w) {
        w.appendBlank();
        w.fieldPut("ANNOSCO", base::Value(std::string("2026")));
        w.fieldPut("NUM_SCO", base::Value(std::string("000001")));
        w.fieldPut("ITEM", base::Value(1.0));
        w.fieldPut("COD_VEN", base::Value(std::string("CA")));
        w.fieldPut("BARCODE", base::Value(std::string("800000000011")));
        w.fieldPut("QUANTIT", base::Value(1.0));
        std::filesystem::copy_file(folder / "S2600160.12", folder / "OLD/S2600160.12");
        std::filesystem::remove(folder / "S2600160.12");
    });
    ASSERT_TRUE(other.locked());
    other.releaseLater(400);
    hl.answer(Answer::Ok);  // "Confermi la sincronizzazione?"
    hl.answer(Answer::Ok);
    testsupport::ShortWaitClock clock;
    struct Restore {
        event::Clock& before = event::clock();
        ~Restore() { event::setClock(&before); }
    } restore;
    event::setClock(&clock);
    runProgram("spc_inizio_giorn");
    other.release();
    EXPECT_EQ(boxes().back(), "Sync Inizio Giornata: Non si sono dati provenienti dalla casa madre.");
    EXPECT_EQ(storedRows(), std::vector<std::string>{"2026/000001 1 CA 1 0 0 0 800000000011"});
}

// A day start's note planted by a colleague, naming a file outside the
// exchange folder: the file is neither read nor moved, and the box says the
// note was not obeyed.
TEST_F(DayFilesTest, ANoteNamingAFileOutsideTheExchangeFolderIsNotObeyed) {
    testsupport::TempDir outside;
    shipment("S2600190.12", {garment("CA", "800000000031", "GIAA", 100)});
    const std::filesystem::path victim = outside / "S2600190.12";
    std::filesystem::copy_file(spc() / "S2600190.12", victim);
    std::filesystem::remove(spc() / "S2600190.12");
    const std::string before = testsupport::readFile(victim);
    for (const std::string& named : {victim.string(), "..\\..\\" + victim.filename().string(), std::string("OLD\\S2600190.12"),
                                     std::string("C:S2600190.12")}) {
        SCOPED_TRACE(named);
        put("OLD/INCORSO.12", std::to_string(recordCount("SCONTRI") + 1) + "\n" + named + "\n");
        // The day start's own work, a garment of its own each time.
        const std::string garmentOfTheDay = "8000000000" + std::to_string(32 + recordCount("SCONTRI"));
        shipment("S2600191.12", {garment("CA", garmentOfTheDay.c_str(), "GIAA", 100)});
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        runProgram("spc_inizio_giorn");
        bool told = false;
        for (const std::string& b : boxes()) told = told || b.find("ignorata") != std::string::npos;
        EXPECT_TRUE(told);
        EXPECT_EQ(testsupport::readFile(victim), before);
        EXPECT_FALSE(inSpc("OLD/S2600190.12"));
        std::filesystem::remove(spc() / "OLD/S2600191.12");
    }
}
