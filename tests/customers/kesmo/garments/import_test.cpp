// The release import from the release folder: files of new garments for
// customers and for stock, the files refused whole (another season, missing
// lines, orders or garments, shipped garments, a file that cannot be read),
// a release imported again, the files moved or left where they were, and an
// import killed or stopped by a full disk half-way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <poll.h>
#include <unistd.h>

#include "customers/kesmo/garments/ril_imp.hpp"
#include "documents/save_intent.hpp"
#include "garments_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/file_system.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/growth_stops.hpp"
#include "support/power_cut.hpp"
#include "support/whole_file_faults.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"

using base::Value;
using window::Answer;
namespace fs = std::filesystem;

namespace {

std::string lines(std::initializer_list<std::string> l) {
    std::string s;
    for (const std::string& x : l) s += x + "\r\n";
    return s;
}
// Line-season "MPA": year 26 ("M"), season character "P" (spring), line "PA".
std::string head(const std::string& number = "42", const std::string& lineSeason = "MPA") {
    return lines({"2026", lineSeason, "01/02/2026", "03/02/2026", "93015", number});
}
std::string order(const std::string& customer, const std::string& action, const std::string& number,
                  const std::string& row, const std::string& kind, const std::string& model) {
    return lines({customer, action, "x", number, "x", row, kind, model});
}
std::string articleBlock(const std::string& fabric, const std::string& colour) {
    return lines({"@articolo@", fabric, "x", colour, "ET000001", "x"});
}
std::string sizes(const std::string& size, std::initializer_list<std::string> barcodes) {
    std::string s = lines({"@misura@", size, "x", std::to_string(barcodes.size())});
    for (const std::string& b : barcodes) s += b + "\r\n";
    return s;
}

} // namespace

class ImportTest : public GarmentsTest {
protected:
    void SetUp() override {
        GarmentsTest::SetUp();
        seasons({"S26", "W26"});
        makeTable("KS_LINEE", {{{"STAG", "W26"}, {"COD", "PA"}, {"DROP", "7"}},
                               {{"STAG", "S26"}, {"COD", "PA"}, {"DROP", "6"}, {"DESCRIZ", "Primavera A"}}});
        makeTable("Q_RIORD", {{{"STAG", "S26"}, {"SGL_ORDEXT", "2025-MPA-000042-0001"}, {"PREZZO", 129}, {"COSTO", 40.5}},
                              {{"STAG", "W26"}, {"SGL_ORDEXT", "2025-MPA-000043-0001"}, {"PREZZO", 99}, {"COSTO", 1}}});
        kesmo::setCurrentSeason("S26");
        kesmo::applySeasonScope("S26");
        table::closeAll();
        fs::create_directories(dir_ / "MASTER");
    }
    void put(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "MASTER" / name, std::ios::binary) << text;
    }
    bool waiting(const std::string& name) { return fs::exists(dir_ / "MASTER" / name); }
    bool processed(const std::string& name) { return fs::exists(dir_ / "MASTER" / "S26" / name); }
    // Runs the import with the start confirmed, the operations form left
    // with Esc, and `answers` for the boxes in between.
    void run(std::initializer_list<Answer> answers) {
        hl.answer(Answer::Ok);
        for (Answer a : answers) hl.answer(a);
        keys({event::K_ESC});
        kesmo::applySeasonScope("S26");
        EXPECT_EQ(kesmo::ril_imp(), Value(true));
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    // The log lines without the title.
    std::vector<std::string> log() {
        std::vector<std::string> out;
        const std::string& t = kesmo::releaseImportLog();
        for (std::size_t b = 0, e; (e = t.find("\r\n", b)) != std::string::npos; b = e + 2) out.push_back(t.substr(b, e - b));
        while (!out.empty() && (out.back().empty() || out.back().find("--- Operazioni rilascio ---") != std::string::npos))
            out.pop_back();
        return out;
    }
    std::string goodFile() {
        return head() + order("C0001234", "N", "42", "501", "M", "GIACCA") + articleBlock("TES1", "BL") +
               sizes("46", {"0000000000111111", "222222"}) + order("C0001234", "N", "42", "1", "A", "BOTT") +
               articleBlock("B10", "NE") + sizes("00", {"333333"}) + order("C0000000", "N", "7", "3", "M", "ABITO") +
               articleBlock("TES2", "RS") + sizes("48", {"444444"});
    }
    std::string dir(const std::string& s) const { return (dir_ / s).string(); }
};

TEST_F(ImportTest, AFileOfCustomerAndStockGarmentsGivesTwoReleasesAndIsMoved) {
    put("R1.ri", goodFile());
    run({});
    EXPECT_FALSE(waiting("R1.ri"));
    EXPECT_TRUE(processed("R1.ri"));
    EXPECT_EQ(log(), (std::vector<std::string>{"   1 R1.ri Importato"}));
    const std::vector<Fields> heads = rows("KS_T_BAR");
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].at("COD_RIL"), "PA00000042");
    EXPECT_EQ(heads[1].at("COD_RIL"), "PA0S000042");
    EXPECT_EQ(heads[0].at("STAG") + heads[0].at("SGL_STAG") + heads[0].at("ORA") + heads[0].at("DATA_1"),
              "S26MPA0009301520260201");
    EXPECT_EQ(base::Val(heads[0].at("NUM")), 2);
    EXPECT_EQ(base::Val(heads[1].at("NUM")), 1);   // the accessory is not counted
    const Fields g = garmentRow("S26", "26PA00111111");
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g.at("X_STATUS"), "   ");
    EXPECT_EQ(g.at("SGL_ORDEXT"), "2025-MPA-000042-0001");   // row 501 is row 1 of the order, its year from the order
    EXPECT_EQ(g.at("COD_ART"), "GIACCA TES1BL       ");
    EXPECT_EQ(g.at("COD_ACC"), "BOTT   B10 NE       ");
    EXPECT_EQ(g.at("DROP") + g.at("TAGLIA") + g.at("ETICH") + g.at("FILE_RIL"), "646ET000001R1.ri   ");
    EXPECT_EQ(base::Val(g.at("PREZZO")), 129);
    EXPECT_EQ(base::Val(g.at("COSTO")), 40.5);
    const Fields a = garmentRow("S26", "26PA00333333");
    EXPECT_EQ(a.at("MOD_ACC") + "|" + a.at("COD_ACC"), "A|" + std::string(20, ' '));
    const Fields s = garmentRow("S26", "26PA0S444444");
    EXPECT_EQ(s.at("CODICE") + s.at("SGL_ORDEXT") + s.at("COD_RIL"), "C00000002026-MPA-000007-0003PA0S000042");
    EXPECT_EQ(base::Val(s.at("PREZZO")), 0);
}

// An imported file the processed folder does not take whole is told, and
// stays where it was with no half copy beside the processed ones.
TEST_F(ImportTest, AFileThatCannotBeCopiedAsProcessedIsToldAndStays) {
    put("R1.ri", goodFile());
    {
        testsupport::WholeFileFault failing(testsupport::WholeFileStep::Write, "R1.ri");
        run({Answer::Ok});
    }
    EXPECT_TRUE(waiting("R1.ri"));
    EXPECT_TRUE(fs::is_empty(dir_ / "MASTER" / "S26"));
    EXPECT_NE(hl.messageBoxes().back().text.find("il file R1.ri non si puo' copiare nella cartella"), std::string::npos)
        << hl.messageBoxes().back().text;
}

TEST_F(ImportTest, FilesThatDoNotPassAreLeftWhereTheyAreWithTheirReason) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Answer> answers;
        std::string logLine;
        std::string box;
    };
    const std::vector<Case> cases = {
        {"another season", head("42", "MIA") + order("C0000000", "N", "7", "3", "M", "ABITO"), {},
         " non rispondente alla stagione selezionata.", ""},
        {"a line the season lacks", head("42", "MPZ") + order("C0000000", "N", "7", "3", "M", "ABITO") +
                                         articleBlock("T", "RS") + sizes("48", {"1"}),
         {Answer::Ok}, " con LINEA/STAGIONE INESISTENTE: NON IMPORTATO.",
         "Il File F.rifa riferimento a\r\nuna linea di produzione 'PZ' non esistente.\r\nRilascio NON IMPORTATO."},
        {"an order row missing", head() + order("C0001234", "N", "99", "1", "M", "GIACCA") + articleBlock("T", "RS") +
                                     sizes("48", {"1", "2"}),
         {Answer::Ok}, " con ORDINI MANCANTI: NON IMPORTATO.", ""},
        {"a cancellation of garments that are not there", head() + order("C0001234", "A", "42", "1", "M", "GIACCA") +
                                                              articleBlock("T", "RS") + sizes("48", {"1"}),
         {Answer::Ok}, " annulla/modifica dati MANCANTI - NON IMPORTATO.",
         "Il File F.ri sta effettuando un ANNULLAMENTO di dati NON ESISTENTI nel database.\r\n\r\n File NON IMPORTATO."},
        {"a count past the end", head() + order("C0001234", "N", "42", "1", "M", "GIACCA") + lines({"@misura@", "46", "x", "3", "1"}),
         {Answer::Ok}, " con ERRORE INASPETTATO:;@misura@", "valore Inaspettato trovato: @misura@"},
        {"a file too short for its header", lines({"2026", "MPA", "01/02/2026"}), {Answer::Ok},
         " con ERRORE INASPETTATO:;01/02/2026", ""},
    };
    for (const Case& c : cases) {
        put("F.ri", c.text);
        const std::size_t boxes = hl.messageBoxes().size();
        hl.answer(Answer::Ok);
        for (Answer a : c.answers) hl.answer(a);
        keys({event::K_ESC});
        kesmo::applySeasonScope("S26");
        kesmo::ril_imp();
        table::closeAll();
        EXPECT_TRUE(waiting("F.ri")) << c.what;
        EXPECT_TRUE(rows("KS_R_BAR").empty()) << c.what;
        EXPECT_TRUE(rows("KS_T_BAR").empty()) << c.what;
        const std::vector<std::string> l = log();
        ASSERT_FALSE(l.empty()) << c.what;
        EXPECT_EQ(l[0].substr(0, 9 + c.logLine.size()), "   1 F.ri" + c.logLine) << c.what;
        EXPECT_EQ(hl.messageBoxes().size(), boxes + 1 + c.answers.size()) << c.what;
        if (!c.box.empty()) {
            EXPECT_EQ(hl.messageBoxes().back().text, c.box) << c.what;
        }
        if (std::string(c.what) == "an order row missing") {
            ASSERT_EQ(l.size(), 3u);
            EXPECT_EQ(l[1], "     Ordine MPA-000099-0001 MANCANTE!");
        }
        fs::remove(dir_ / "MASTER" / "F.ri");
    }
}

TEST_F(ImportTest, ARepeatedReleaseKeepsStatusesAndShippedGarmentsStopChanges) {
    put("R1.ri", goodFile());
    run({});
    // The garments move on in the warehouse: one assigned, one shipped.
    table::closeAll();
    ASSERT_EQ(table::use("KS_R_BAR", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    for (w.goTop(); !w.eof(); w.skip(1)) {
        if (w.fieldGet("BARCODE").text() == "26PA00111111") w.fieldPut("X_STATUS", Value(std::string("ASS")));
        if (w.fieldGet("BARCODE").text() == "26PA0S444444") w.fieldPut("X_STATUS", Value(std::string("SPE")));
    }
    table::closeAll();
    // The same release again: asked, imported on Yes, statuses kept.
    put("R1.ri", goodFile());
    run({Answer::Yes});
    EXPECT_TRUE(processed("R1.ri"));
    EXPECT_EQ(hl.messageBoxes().back().title, "Importazione Rilasci");
    EXPECT_EQ(hl.messageBoxes().back().defaultButton, 2);
    EXPECT_EQ(garmentRow("S26", "26PA00111111").at("X_STATUS"), "ASS");
    EXPECT_EQ(garmentRow("S26", "26PA00222222").at("X_STATUS"), "   ");
    EXPECT_EQ(rows("KS_R_BAR").size(), 4u);
    // A variation of the shipped garment is refused whole; of an assigned one
    // it keeps the status and takes price and cost 0.
    put("V1.ri", head() + order("C0000000", "V", "7", "3", "M", "ABITO") + articleBlock("TES9", "RS") + sizes("48", {"444444"}));
    run({Answer::Ok});
    EXPECT_TRUE(waiting("V1.ri"));
    EXPECT_EQ(log()[0], "   1 V1.ri annulla/modifica capi SPEDITI - NON IMPORTATO.");
    fs::remove(dir_ / "MASTER" / "V1.ri");
    put("V2.ri", head() + order("C0001234", "A", "42", "1", "M", "GIACCA") + articleBlock("TES9", "BL") + sizes("46", {"111111"}));
    run({});
    const Fields g = garmentRow("S26", "26PA00111111");
    EXPECT_EQ(g.at("X_STATUS") + g.at("CODICE") + g.at("COD_ART"), "ASSC0000000GIACCA TES9BL       ");
    EXPECT_EQ(base::Val(g.at("PREZZO")), 0);
    // Cancel at the question leaves this file and every later one.
    put("R1.ri", goodFile());
    put("R2.ri", goodFile());
    run({Answer::Cancel});
    EXPECT_TRUE(waiting("R1.ri"));
    EXPECT_TRUE(waiting("R2.ri"));
    EXPECT_EQ(log(), (std::vector<std::string>{"   1 R1.ri con dati ESISTENTI - Non importato."}));
}

TEST_F(ImportTest, AnEmptyReleaseFolderIsToldAfterTheProcessedFolderIsMade) {
    hl.answer(Answer::Ok);
    EXPECT_EQ(kesmo::ril_imp(), Value(false));
    EXPECT_TRUE(fs::is_directory(dir_ / "MASTER" / "S26"));
    ASSERT_FALSE(hl.messageBoxes().empty());
    // The folder as the machine names it, not the drive-rooted name.
    const std::string& text = hl.messageBoxes().back().text;
    EXPECT_EQ(text.rfind("La cartella " + (dir_ / "MASTER").string(), 0), 0u) << text;
    EXPECT_EQ(text.find("\\MASTER\\"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nnon contiene rilasci."), std::string::npos) << text;
}

TEST_F(ImportTest, ReleasesHeldByAnotherWorkstationStopTheWholeImport) {
    put("R1.ri", goodFile());
    put("R2.ri", goodFile());
    testsupport::LockHolder other("KS_T_BAR", 0);
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Ok);     // the start
    keys({event::K_ESC});      // the lock's retries given up
    hl.answer(Answer::Ok);     // the toolkit's box of the interrupted operation
    keys({event::K_ESC});      // the operations form
    kesmo::applySeasonScope("S26");
    kesmo::ril_imp();
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    other.release();
    EXPECT_TRUE(waiting("R1.ri"));
    EXPECT_TRUE(waiting("R2.ri"));
    EXPECT_EQ(log(), (std::vector<std::string>{"Archivi Occupati;IMPORTAZIONE ABBANDONATA"}));
    EXPECT_TRUE(rows("KS_R_BAR").empty());
}

TEST_F(ImportTest, ABarcodeTwiceAFileWithoutBarcodesAndAReleaseInTwoFiles) {
    // The same barcode twice: one row with its last values. A second file of
    // the same release (asked about, as its header is there) adds its
    // garments to the release's count. A file with no barcode line is
    // imported with nothing written.
    put("R1.ri", head() + order("C0001234", "N", "42", "1", "M", "GIACCA") + articleBlock("TES1", "BL") +
                     sizes("46", {"111111"}) + articleBlock("TES2", "RS") + sizes("48", {"111111", "222222"}));
    put("R2.ri", head() + order("C0001234", "N", "42", "1", "M", "ABITO") + articleBlock("TES3", "NE") +
                     sizes("50", {"333333"}));
    put("R3.ri", head());
    run({Answer::Yes});
    EXPECT_EQ(log(), (std::vector<std::string>{"   3 R3.ri Importato", "   2 R2.ri Importato", "   1 R1.ri Importato"}));
    EXPECT_EQ(rows("KS_R_BAR").size(), 3u);
    const Fields twice = garmentRow("S26", "26PA00111111");
    EXPECT_EQ(twice.at("COD_ART") + twice.at("TAGLIA"), "GIACCA TES2RS       48");
    const std::vector<Fields> heads = rows("KS_T_BAR");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(base::Val(heads[0].at("NUM")), 3);
    for (const char* f : {"R1.ri", "R2.ri", "R3.ri"}) EXPECT_TRUE(processed(f)) << f;
}

// An import all or nothing: killed (as kill -9 does) at each of its writes (a
// rename or a removal counting, the processed copy cut at its half), then the
// next start and the import run again; or stopped at an append by a full
// disk. In the end the file's releases and garments stand once, as an import
// that was never cut writes them, with no blank record, and the file is in
// the processed folder, whole, and no longer in the release folder.
class CutImportTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        put("R1.ri", goodFile());
        run({});
        heads_ = rows("KS_T_BAR");
        garments_ = rows("KS_R_BAR");
        ASSERT_EQ(garments_.size(), 4u);
        fresh();
    }
    void fresh() {
        makeTable("KS_T_BAR");
        makeTable("KS_R_BAR");
        table::closeAll();
        for (const auto& e : fs::directory_iterator(fs::current_path()))
            if (e.path().filename().string().rfind("QSAVE_", 0) == 0) fs::remove(e.path());
        fs::remove_all(dir_ / "MASTER" / "S26");
        put("R1.ri", goodFile());
    }
    // What is stored, against what the whole import stored.
    void expectImportedOnce(const std::string& at) {
        EXPECT_EQ(rows("KS_T_BAR"), heads_) << at;
        EXPECT_EQ(rows("KS_R_BAR"), garments_) << at;
        EXPECT_FALSE(waiting("R1.ri")) << at;
        std::ifstream in(dir_ / "MASTER" / "S26" / "R1.ri", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), goodFile()) << at;
    }
    // The import run at a workstation killed at its n-th write (a rename or
    // a removal counting, a whole-file write cut at its half): true when it
    // was killed.
    bool importKilledAt(long n) {
        return testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            base::setWholeFileSteps(fs.wholeFileSteps());
            hl.answer(Answer::Ok);
            keys({event::K_ESC});
            kesmo::applySeasonScope("S26");
            fs.arm(n);
            kesmo::ril_imp();
        });
    }
    // The import killed at each of its writes in turn, over a fresh folder
    // each time, `killed` run after each kill with the write named; until
    // it runs past its last write (the folder then as it left it). Returns
    // how many times it was killed.
    int killAtEachWrite(const std::function<void(const std::string& at)>& killed) {
        for (long n = 1;; ++n) {
            fresh();
            if (!importKilledAt(n)) return static_cast<int>(n - 1);
            killed("killed at write " + std::to_string(n));
        }
    }
    // The import killed at the last of its writes that leaves its record
    // and some of its garments, with every record written (`whole`: the file
    // not moved yet) or not; the folder left so. 0 when none does.
    long killLeavingGarments(bool whole);
    std::vector<Fields> heads_, garments_;
};

// An import told done, then a power cut losing the removal of its record or
// every change of the data folder's names since its last sync: the next
// start takes nothing back; every table stands as the import left it on the
// disk, the file imported once.
TEST_F(CutImportTest, AnImportToldDoneStandsAfterAPowerCut) {
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        fresh();
        const auto done = testsupport::cutAfter(fs::current_path(), names, [this] {
            hl.answer(Answer::Ok);
            keys({event::K_ESC});
            kesmo::applySeasonScope("S26");
            kesmo::ril_imp();
            EXPECT_FALSE(shell::intentLeft("ril_imp"));
        });
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::filesChangedSince(done), std::vector<std::string>{});
        expectImportedOnce("after the power cut");
    }
}

// An import cut by the power at each of its writes, under each way a cut
// loses the data folder's names, then the next start: the file's releases
// and garments stand whole and the file is moved, or nothing is stored and
// the file waits, imported once when run again.
TEST_F(CutImportTest, APowerCutAtEachWriteOfAnImportLeavesItWholeOrNone) {
    fresh();
    const testsupport::FolderSnapshot before(fs::current_path(), "before");
    const int cuts = testsupport::powerCutAtEachWrite(
        before,
        [this] {
            hl.answer(Answer::Ok);
            keys({event::K_ESC});
            kesmo::applySeasonScope("S26");
            kesmo::ril_imp();
        },
        [&] {
            if (rows("KS_R_BAR").empty() && rows("KS_T_BAR").empty()) {
                EXPECT_TRUE(waiting("R1.ri"));
                EXPECT_FALSE(processed("R1.ri"));
                run({});  // imported again, whole
                testsupport::expectBooksAgreeAfter("the import run again after the start");
            }
            expectImportedOnce("after the start");
        },
        4);
    std::printf("import: the power cut at %d writes\n", cuts);
    EXPECT_GT(cuts, 3);
}

TEST_F(CutImportTest, KilledAtAnyWriteAFileIsImportedWholeOrNotAtAllAndOnceInTheEnd) {
    int whole = 0;
    const int killed = killAtEachWrite([&](const std::string& at) {
        documents::recoverInterruptedSaves({}, {}, false);  // the next start
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0) << at;
        testsupport::expectBooksAgreeAfter("the next start");
        const std::vector<Fields> stored = rows("KS_R_BAR");
        if (stored.empty()) {
            EXPECT_TRUE(rows("KS_T_BAR").empty()) << at;
            EXPECT_TRUE(waiting("R1.ri")) << at;
            EXPECT_FALSE(processed("R1.ri")) << at;
            run({});  // imported again, whole
        } else {
            ++whole;
        }
        expectImportedOnce(at);
    });
    expectImportedOnce("past the last write");
    std::printf("import killed at %d writes, %d of them with every record written\n", killed, whole);
    EXPECT_GE(killed, 10);  // the record, two headers, four garments, their counts, the move
    EXPECT_GE(whole, 2);    // killed in the move: the next start finishes it
}

TEST_F(CutImportTest, AGarmentThatCannotBeWrittenTakesBackTheFileAndIsTold) {
    table::setFileSystem(std::make_shared<testsupport::GrowthStops>("KS_R_BAR.DBF", 2, false));
    run({Answer::Ok});  // the failure
    table::setFileSystem(nullptr);
    const auto& boxes = hl.messageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Il File R1.ri NON e' stato IMPORTATO:\r\nscrittura degli archivi non riuscita.\r\n\r\n"
                                 "Nessun capo e' stato scritto.\r\nIl file e' rimasto nella cartella dei rilasci.");
    EXPECT_EQ(log(), (std::vector<std::string>{
                         "   1 R1.ri con ERRORE DI SCRITTURA: NON IMPORTATO, file lasciato nella cartella."}));
    EXPECT_TRUE(rows("KS_R_BAR").empty());
    EXPECT_TRUE(rows("KS_T_BAR").empty());
    EXPECT_TRUE(waiting("R1.ri"));
    EXPECT_FALSE(processed("R1.ri"));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);

    // The disk has room again: the file goes in whole.
    run({});
    expectImportedOnce("imported again");
}

// Killed half-way, then imported again before any start: the import takes
// the cut one back first, tells it, and the file goes in once.
TEST_F(CutImportTest, TheNextImportTakesBackOneCutShortFirst) {
    ASSERT_TRUE(testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
        hl.answer(Answer::Ok);
        keys({event::K_ESC});
        kesmo::applySeasonScope("S26");
        // Killed after the second garment: a table's write journals what it
        // puts in place, so the first garment is written at about the 66th
        // write and the second at the 110th.
        fs.arm(120);
        kesmo::ril_imp();
    }));
    EXPECT_FALSE(rows("KS_R_BAR").empty());  // part of the garments left
    const std::size_t before = hl.messageBoxes().size();
    hl.answer(Answer::Ok);                    // the cut import taken back
    run({});
    ASSERT_GT(hl.messageBoxes().size(), before);
    EXPECT_EQ(hl.messageBoxes()[before].text,
              "L'importazione del rilascio R1.ri\r\nera stata interrotta: i capi scritti sono stati tolti\r\ne il file e' "
              "rimasto nella cartella dei rilasci.");
    EXPECT_EQ(log(), (std::vector<std::string>{"   1 R1.ri Importato"}));
    expectImportedOnce("imported again");
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
}

// An import killed at each of its writes, then the same file imported at
// another workstation (a fresh process), then the next start: after the
// other workstation the file's releases and garments stand once, as one
// whole import writes them (the dead one taken back and this one's own
// standing, or the dead one finished and nothing left to import), with no
// record left; the next start changes nothing.
TEST_F(CutImportTest, TheSameImportAtAnotherWorkstationAfterAKillStandsOnce) {
    int importedElsewhere = 0;
    const int killed = killAtEachWrite([&](const std::string& at) {
        const bool left = waiting("R1.ri");
        const std::vector<bool> ok = testsupport::runWorkstations(1, [&](int) {
            table::closeAll();
            hl.answerEveryBox(Answer::Ok);  // the dead import told, the start, or an empty folder
            keys({event::K_ESC});
            kesmo::applySeasonScope("S26");
            kesmo::ril_imp();
            table::closeAll();
            return kesmo::releaseImportLog().find("R1.ri Importato") != std::string::npos;
        });
        importedElsewhere += ok[0];
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0) << at;
        expectImportedOnce(at + ", then imported at another workstation");
        if (!left) {
            EXPECT_FALSE(ok[0]) << at << ": the file was moved by the dead import";
        }
        documents::recoverInterruptedSaves({}, {}, false);  // the next start
        table::closeAll();
        testsupport::expectBooksAgreeAfter("the next start");
        expectImportedOnce(at + ", after the next start");
    });
    std::printf("import killed at %d writes, imported again at the other workstation after %d\n", killed, importedElsewhere);
    EXPECT_GT(killed, 10);
    EXPECT_GT(importedElsewhere, 3);
}

namespace {

// The action records in the data folder.
std::vector<fs::path> records() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        if (e.path().filename().string().rfind("QSAVE_", 0) == 0) out.push_back(e.path());
    return out;
}

std::string recordsText() {
    std::string text;
    for (const fs::path& p : records()) {
        std::ifstream in(p, std::ios::binary);
        text += std::string(std::istreambuf_iterator<char>(in), {});
    }
    return text;
}

} // namespace

long CutImportTest::killLeavingGarments(bool whole) {
    const auto left = [&] {
        const std::string text = recordsText();
        return !text.empty() && (text.find("SCRITTO") != std::string::npos) == whole && !rows("KS_R_BAR").empty() &&
               waiting("R1.ri");
    };
    const auto killedAt = [&](long k) {
        fresh();
        return importKilledAt(k);
    };
    // The write past the last, found 16 at a time, then the kills before it.
    long n = 1;
    while (killedAt(n)) n += 16;
    while (n > 1)
        if (killedAt(--n) && left()) return n;
    return 0;
}

// An import killed where its record stands (some garments written; every
// record written, the file not yet in the season's folder), then the next
// start killed at each of its writes, then a third start: the file is
// imported once, or not at all and still waiting, to go in once when
// imported again.
TEST_F(CutImportTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheImportWhole) {
    const auto written = [] { return recordsText().find("SCRITTO") != std::string::npos; };
    struct Shape {
        const char* what;
        std::function<bool()> recorded;
        bool whole;
    };
    const Shape shapes[] = {
        {"some garments written",
         [&] { return !records().empty() && !written() && !rows("KS_R_BAR").empty() && waiting("R1.ri"); }, false},
        {"every record written, the file not copied",
         [&] { return written() && waiting("R1.ri") && !processed("R1.ri"); }, true},
    };
    const fs::path folder = fs::current_path();
    for (const Shape& shape : shapes) {
        fresh();
        testsupport::startKilledAfterTheAction(
            shape.what, folder,
            [this] {
                hl.answer(Answer::Ok);
                keys({event::K_ESC});
                kesmo::applySeasonScope("S26");
                kesmo::ril_imp();
            },
            shape.recorded,
            [&] {
                if (!shape.whole) {
                    EXPECT_TRUE(rows("KS_R_BAR").empty());
                    EXPECT_TRUE(rows("KS_T_BAR").empty());
                    EXPECT_TRUE(waiting("R1.ri"));
                    EXPECT_FALSE(processed("R1.ri"));
                    this->run({});
                    testsupport::expectBooksAgreeAfter("the import done again after the third start");
                }
                expectImportedOnce("after the third start");
            },
            16);
    }
}

// A garment of the same release from another file appended by another
// program after the import was killed half-way: the next start takes back
// the import's own garments and headers, leaves that garment and names it.
TEST_F(CutImportTest, ATakeBackLeavesAGarmentOfItsReleaseFromAnotherFileAndNamesIt) {
    ASSERT_GT(killLeavingGarments(false), 0);
    table::closeAll();
    ASSERT_TRUE(testsupport::appendElsewhere(kesmo::kGarments, [](table::WorkArea& w) {
        w.fieldPut("STAG", Value(std::string("S26")));
        w.fieldPut("COD_RIL", Value(std::string("PA00000042")));
        w.fieldPut("BARCODE", Value(std::string("26PA00999999")));
        w.fieldPut("FILE_RIL", Value(std::string("R2.ri")));
        w.commit();
    }));
    table::closeAll();
    const std::size_t boxes = hl.messageBoxes().size();
    hl.answer(Answer::Ok);
    documents::recoverInterruptedSaves();
    table::closeAll();
    const std::vector<Fields> stored = rows("KS_R_BAR");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("BARCODE"), "26PA00999999");
    EXPECT_TRUE(rows("KS_T_BAR").empty());
    EXPECT_TRUE(waiting("R1.ri"));
    ASSERT_EQ(hl.messageBoxes().size(), boxes + 1);
    const std::string& told = hl.messageBoxes().back().text;
    EXPECT_NE(told.find("i capi scritti sono stati tolti"), std::string::npos) << told;
    EXPECT_NE(told.find("KS_R_BAR record"), std::string::npos) << told;
}

// Two workstations importing the same release file at once, each having
// checked the file and the tables before either holds them: the file's
// releases and garments stand once, as one import writes them, the second
// finding the file gone under its locks; no record is left.
TEST_F(CutImportTest, TheSameImportAtTwoWorkstationsAtOnceStandsOnce) {
    const std::vector<bool> ok = testsupport::sameActionAtOnce(kesmo::kReleaseHeaders, [&](int) {
        hl.setTimedWaitsScripted(false);  // the lock's waits pass, the form's Esc waits for the form
        hl.answerEveryBox(Answer::Ok);
        keys({event::K_ESC});
        kesmo::applySeasonScope("S26");
        try {
            kesmo::ril_imp();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return false;
        }
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ok, std::vector<bool>(2, true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    expectImportedOnce("after both");
    testsupport::expectBooksAgreeAfter("both");
}

// Another workstation checks the file while an import of it holds the
// tables, is asked to write over the releases it finds there, and waits for
// the locks; the import dies meanwhile. Under the locks its look takes the
// dead import back (its own then writes the file whole) or finishes its move
// (the file is gone: told as imported, nothing written again), and the next
// start finds nothing to do.
TEST_F(CutImportTest, AnImportWaitingForTheLocksOfOneThatDiesReadsTheFileAndTablesAgain) {
    struct Case {
        const char* what;
        bool whole;
        const char* logLine;
    };
    for (const Case& c : {Case{"killed half-way", false, "   1 R1.ri Importato"},
                          Case{"killed in the move", true,
                               "   1 R1.ri gia' importato: non e' piu' nella cartella dei rilasci."}}) {
        SCOPED_TRACE(c.what);
        const long n = killLeavingGarments(c.whole);
        ASSERT_GT(n, 0) << "no kill leaves it";
        const std::vector<fs::path> held = records();
        ASSERT_EQ(held.size(), 1u);
        const std::string record = held[0].filename().string();
        int ready[2], waits[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(waits), 0);
        const auto told = [](int fd, char& b) {
            pollfd p{fd, POLLIN, 0};
            return poll(&p, 1, 30000) > 0 && read(fd, &b, 1) == 1;
        };
        const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
            table::closeAll();
            char b = 0;
            if (w == 1) {
                // The dead import as the other workstation sees one still at
                // it: its record and KS_T_BAR's file lock held, both let go,
                // the record first, once that workstation waits for the lock.
                std::unique_ptr<table::File> f = table::fileSystem().open(record, false);
                const bool still = f && f->lock(0, 1, table::LockKind::Exclusive, false) &&
                                   table::use(kesmo::kReleaseHeaders, table::OpenMode::Shared) == table::OpenResult::Ok &&
                                   table::current()->flock();
                (void)!write(ready[1], still ? "L" : "E", 1);
                const bool waited = told(waits[0], b);
                f.reset();
                table::closeAll();
                return still && waited;
            }
            if (!told(ready[0], b) || b != 'L') return false;
            testsupport::TellingWaitClock clock(waits[1]);
            event::setClock(&clock);
            hl.setTimedWaitsScripted(false);  // the lock's waits pass, the form's Esc waits for the form
            hl.answer(Answer::Ok);            // the start
            hl.answer(Answer::Yes);           // write over the releases found
            hl.answer(Answer::Ok);            // the dead import told
            keys({event::K_ESC});
            kesmo::applySeasonScope("S26");
            try {
                kesmo::ril_imp();
            } catch (const std::exception& e) {  // a box not expected
                std::fprintf(stderr, "%s\n", e.what());
                return false;
            }
            table::closeAll();
            return hl.scripted() == 0 && !log().empty() && log()[0] == c.logLine;
        });
        for (const int fd : {ready[0], ready[1], waits[0], waits[1]}) close(fd);
        EXPECT_TRUE(ok[1]) << "the dead import not held until the other workstation waited";
        EXPECT_TRUE(ok[0]) << "killed at write " << n;
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        expectImportedOnce("after the other workstation");
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        expectImportedOnce("after the next start");
        testsupport::expectBooksAgreeAfter("the next start");
    }
}
