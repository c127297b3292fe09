// The outlet movement screen as a clerk meets it: the key form's number, a
// load movement and a viewer's level that show the rows only, the receipt
// form of a movement that takes money back, and the receipt's lock, let go
// however the form is left; a spread of the total killed half-way.
#include <functional>

#include "customers/kesmo/outlets/receipt.hpp"
#include "documents/save_intent.hpp"
#include "outlets_fixture.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"

using namespace event;
using window::Answer;

class ScreensTest : public OutletTest {
protected:
    // The key form's year, number and date fields as shown.
    static std::string keyLine() {
        window::Form* f = ui::topForm();
        if (!f) return "(no form)";
        const headless::FormView v(*f);
        return v.at(1, 15, 4) + " " + v.at(1, 20, 6) + " " + v.at(1, 37, 10);
    }
    static bool shows(const std::string& text) { return screen().find(text) != std::string::npos; }
    // SCONTRI as the movement form leaves it for the receipt.
    static void scopeMovement(const std::string& key) {
        ASSERT_TRUE(ui::GSelect("SCONTRI"));
        table::current()->setOrder(1);
        table::current()->setScope(base::Value(key), base::Value(key));
        table::current()->goTop();
    }
    // Movement 2026/000002 of `count` garments sold, 70 taken for each.
    // Sale 2026/000002 of `count` garments, each after its load in 2026/000001.
    std::vector<Row> saleRows(int count) const {
        std::vector<Row> rows;
        for (int n = 1; n <= count; ++n)
            rows.push_back({{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", n}, {"DAT_SCO", day},
                            {"COD_ART", "GIA" + std::to_string(n)}, {"COD_VEN", "CA"}, {"QUANTIT", 1},
                            {"PREZZO", 100}, {"BARCODE", "8" + base::StrZero(n, 11)}});
        for (int n = 1; n <= count; ++n)
            rows.push_back({{"ANNOSCO", "2026"}, {"NUM_SCO", "000002"}, {"ITEM", n}, {"DAT_SCO", day},
                            {"COD_ART", "GIA" + std::to_string(n)}, {"COD_VEN", "VE"}, {"QUANTIT", -1},
                            {"PREZZO", 100}, {"SCONTO", 30}, {"INCASSO", 70}, {"BARCODE", "8" + base::StrZero(n, 11)}});
        return rows;
    }
    static bool rowsLocked() {
        const table::WorkArea* w = table::area("SCONTRI");
        return w && (w->fileLocked() || !w->lockList().empty());
    }
};

TEST_F(ScreensTest, TheKeyFormProposesTheNextNumberPadsATypedOneAndShowsAStoredDateClosed) {
    loaded({"800000000011"});
    std::vector<std::string> seen;
    auto look = [&] { probe([&] { seen.push_back(keyLine()); }); };
    look();
    keys({K_ENTER});
    type("0");
    keys({K_ENTER});  // refused: the cursor stays
    look();
    type("12");
    keys({K_ENTER});  // a new one: the working date, open
    look();
    keys({K_UP});
    type("1");
    keys({K_ENTER});  // 000001 exists: its date, closed, so Enter opens the movement
    probe([&] { seen.push_back(shows("Movimento CARICO") && shows("Data 28-12-2026") ? "opened" : screen()); });
    keys({K_ESC});
    look();
    keys({K_ESC});
    runProgram("spaccio_movimenti");
    EXPECT_EQ(seen, (std::vector<std::string>{"2026 000002 29-12-2026", "2026 000000 29-12-2026",
                                              "2026 000012 29-12-2026", "opened", "2026 000002 29-12-2026"}));
}

TEST_F(ScreensTest, ALoadMovementAndAViewerSeeTheRowsOnlyAndPrintNothing) {
    loaded({"800000000011", "800000000012"});
    for (int level : {1, 3}) {
        SCOPED_TRACE(level);
        setPublic("sys_liv", level);
        std::vector<bool> seen;
        keys({K_ENTER});
        type("1");
        keys({K_PGDN});
        probe([&] { seen = {shows("TOTALE CAPI:"), shows("BARCODE"), shows("TOTALE EURO:"), shows("    2")}; });
        type("800000000011");
        keys({K_ENTER, K_PGDN, K_ESC, K_ESC});
        runProgram("spaccio_movimenti");
        EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true}));
        EXPECT_TRUE(hl.prints().jobs().empty());
        EXPECT_EQ(recordCount("SCONTRI"), 2u);
    }
}

TEST_F(ScreensTest, TheReceiptOfAMovementThatPaysBackOffersNoTotalAndEveryWayOutLetsGoOfTheLock) {
    loaded({"800000000011", "800000000012"});
    appendRows("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000002"}, {"ITEM", 1}, {"DAT_SCO", day},
                            {"COD_ART", "GIA11"}, {"COD_VEN", "RE"}, {"QUANTIT", 1}, {"PREZZO", 100}, {"SCONTO", 30},
                            {"INCASSO", -70}, {"BARCODE", "800000000011"}},
                           {{"ANNOSCO", "2026"}, {"NUM_SCO", "000003"}, {"ITEM", 1}, {"DAT_SCO", day},
                            {"COD_ART", "GIA12"}, {"COD_VEN", "VE"}, {"QUANTIT", -1}, {"PREZZO", 100}, {"SCONTO", 30},
                            {"INCASSO", 70}, {"BARCODE", "800000000012"}},
                           // the sale of the garment paid back
                           {{"ANNOSCO", "2026"}, {"NUM_SCO", "000004"}, {"ITEM", 1}, {"DAT_SCO", day},
                            {"COD_ART", "GIA11"}, {"COD_VEN", "VE"}, {"QUANTIT", -1}, {"PREZZO", 100}, {"SCONTO", 30},
                            {"INCASSO", 70}, {"BARCODE", "800000000011"}}});
    receiptPrinter();
    setPublic("tipomov", "VENDITA");

    // Paying back: the total cannot be typed over and no extra discount shows.
    scopeMovement("2026000002");
    std::vector<bool> seen;
    probe([&] { seen = {shows("ExtraSconto"), shows("Prezzo Outlet"), rowsLocked()}; });
    type("50");
    keys({K_SPACE, K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Cassa", 1});
    EXPECT_TRUE(kesmo::outlets::spc_stampa_ven());
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(rowsLocked());
    EXPECT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_NE(printedPage().find("|TOTALE:                -70.00|"), std::string::npos) << printedPage();

    // A lower total left with Esc changes nothing.
    scopeMovement("2026000003");
    type("60");
    keys({K_ENTER, K_ESC});
    EXPECT_TRUE(kesmo::outlets::spc_stampa_ven());
    EXPECT_FALSE(rowsLocked());

    // An empty movement: no form, no lock.
    scopeMovement("2026000009");
    hl.answer(Answer::Ok);
    EXPECT_TRUE(kesmo::outlets::spc_stampa_ven());
    EXPECT_FALSE(rowsLocked());
    EXPECT_EQ(boxes(), std::vector<std::string>{"Quivo: Lista vuota!"});
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    const std::vector<std::string> rows = storedRows();
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()),
              (std::vector<std::string>{"2026/000002 1 RE 1 -70 30 0 800000000011",
                                        "2026/000003 1 VE -1 70 30 0 800000000012",
                                        "2026/000004 1 VE -1 70 30 0 800000000011"}));
}

TEST_F(ScreensTest, TheActionTogliTakesAScannedGarmentOutAndARefusalKeepsTheCursorForTheNextScan) {
    loaded({"800000000011", "800000000012", "800000000013"});
    keys({K_PGDN});
    for (const char* b : {"800000000011", "800000000012", "800000000013", "800000000012"}) {
        type(b);
        keys({K_ENTER});
    }
    hl.answer(Answer::Ok);  // the second 12: "Barcode GIA' in lista."
    keys({K_TAB, K_TAB, K_TAB});
    type("TOGLI");
    keys({K_SH_TAB, K_SH_TAB, K_SH_TAB});
    type("800000000011");
    keys({K_ENTER});
    type("800000000011");
    keys({K_ENTER});
    hl.answer(Answer::Ok);  // now: "Barcode NON in lista."
    probe([&] { EXPECT_NE(screen().find("TOTALE CAPI:     2"), std::string::npos) << screen(); });
    keys({K_ESC, K_ESC});
    runProgram("spaccio_movimenti");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Attenzione!: Barcode GIA' in lista.\r\n\r\n Operazione annullata",
                                                 "Attenzione!: Barcode NON in lista.\r\n\r\n Operazione annullata"}));
    const std::vector<std::string> rows = storedRows();
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.end()),
              (std::vector<std::string>{"2026/000002 1 VE -1 70 30 0 800000000012",
                                        "2026/000002 2 VE -1 70 30 0 800000000013"}));
}

TEST_F(ScreensTest, AReceiptLongerThanAPageGoesOnOnTheNext) {
    makeTable("SCONTRI", saleRows(100));
    receiptPrinter();
    setPublic("tipomov", "VENDITA");
    scopeMovement("2026000002");
    keys({K_ENTER, K_SPACE, K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Cassa", 1});
    EXPECT_TRUE(kesmo::outlets::spc_stampa_ven());
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    ASSERT_GE(job.pages.size(), 2u);
    int articles = 0;
    std::string last;
    for (const auto& page : job.pages)
        for (const headless::DrawCall& c : page) {
            if (c.op != headless::Op::Text) continue;
            articles += c.text.rfind("GIA", 0) == 0;
            last = c.text;
        }
    EXPECT_EQ(articles, 100);
    EXPECT_EQ(last.substr(0, 10), "29-12-2026");
}

// The spread told done, then a power cut losing the removal of its record or
// every change of the folder's names since its last sync: the next start
// takes nothing back, every file stands as the spread left it on the disk.
TEST_F(ScreensTest, ASpreadToldDoneStandsAfterAPowerCut) {
    const std::vector<Row> rows = saleRows(3);
    setPublic("tipomov", "VENDITA");
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        table::closeAll();
        makeTable("SCONTRI", rows);
        table::closeAll();
        const auto done = testsupport::cutAfter(base::dataFolder(), names, [this] {
            scopeMovement("2026000002");
            type("150");
            keys({K_ENTER, K_PGDN});
            kesmo::outlets::spc_stampa_ven();
            EXPECT_FALSE(shell::intentLeft("spc_stampa_ven"));
        });
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::filesChangedSince(done, base::dataFolder()), std::vector<std::string>{});
        double sum = 0;
        for (const Row& r : rowsOf("SCONTRI", {"INCASSO"})) sum += r.at("INCASSO").number();
        EXPECT_EQ(base::Round(sum, 2), 150);
    }
}

// The spread of 300 at another workstation, the power cut at each of its
// writes under each way a cut loses the folder's names, then the next
// start: every row has its share or none has; given again, the movement
// stands with every row's share once.
TEST_F(ScreensTest, APowerCutAtEachWriteOfASpreadLeavesItWholeOrNone) {
    setPublic("tipomov", "VENDITA");
    const auto spread = [this] {
        scopeMovement("2026000002");
        type("300");
        keys({K_ENTER, K_PGDN});
        kesmo::outlets::spc_stampa_ven();
        table::closeAll();
    };
    table::closeAll();
    makeTable("SCONTRI", saleRows(5));
    table::closeAll();
    const testsupport::FolderSnapshot before(base::dataFolder(), "before");
    const std::vector<std::string> none = storedRows();
    spread();
    const std::vector<std::string> whole = storedRows();
    ASSERT_NE(whole, none);
    const int cuts = testsupport::powerCutAtEachWrite(
        before, spread,
        [&] {
            const std::vector<std::string> left = storedRows();
            EXPECT_TRUE(left == none || left == whole) << testing::PrintToString(left);
            spread();
            testsupport::expectBooksAgreeAfter("the spread given again after the start");
            EXPECT_EQ(storedRows(), whole);
        },
        1);
    std::printf("the spread: the power cut at %d writes\n", cuts);
    EXPECT_GT(cuts, 3);
}

// The total typed spread over the movement's rows, killed at a write along
// the way: after the next start every row has its share or none has, so the
// movement's takings are the total typed or the takings of before.
TEST_F(ScreensTest, ASpreadKilledHalfWayIsWrittenWholeAtTheNextStart) {
    const std::vector<Row> rows = saleRows(5);
    setPublic("tipomov", "VENDITA");
    const auto takings = [this] {
        double sum = 0;
        for (const Row& r : rowsOf("SCONTRI", {"INCASSO"})) sum += r.at("INCASSO").number();
        return base::Round(sum, 2);
    };
    int kills = 0, whole = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        makeTable("SCONTRI", rows);
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            scopeMovement("2026000002");
            type("300");
            keys({K_ENTER, K_PGDN});
            fs.arm(n);
            kesmo::outlets::spc_stampa_ven();
        });
        table::closeAll();
        if (table::use("SCONTRI", table::OpenMode::Exclusive) == table::OpenResult::IndexDamaged) {
            ASSERT_TRUE(table::current()->reindex());
        }
        table::closeAll();
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        const double sum = takings();
        EXPECT_TRUE(sum == 350 || sum == 300) << sum;
        whole += sum == 300;
        if (!died) break;
        ++kills;
    }
    EXPECT_GT(kills, 3);
    EXPECT_GT(whole, 1);
}

// The spread of 300 killed where its record stands (no row written yet,
// some, every one), then the next start killed at each of its writes, then a
// third start: the movement takes 300; the same total given again writes
// nothing, every row's figures as they were.
TEST_F(ScreensTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheSpreadWhole) {
    const std::vector<Row> rows = saleRows(5);
    setPublic("tipomov", "VENDITA");
    const auto figures = [this] {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("SCONTRI", {"NUM_SCO", "INCASSO", "SCONTO1"}))
            if (r.at("NUM_SCO").text() == "000002") out.push_back(num(r.at("INCASSO")) + " " + num(r.at("SCONTO1")));
        return out;
    };
    const auto takings = [this] {
        double sum = 0;
        for (const Row& r : rowsOf("SCONTRI", {"INCASSO"})) sum += r.at("INCASSO").number();
        return base::Round(sum, 2);
    };
    const auto spread = [this] {
        scopeMovement("2026000002");
        type("300");
        keys({K_ENTER, K_PGDN});
        kesmo::outlets::spc_stampa_ven();
    };
    const auto left = [] { return shell::intentLeft("spc_stampa_ven"); };
    const std::pair<const char*, std::function<bool()>> shapes[] = {
        {"no row written", [&] { return left() && takings() == 350; }},
        {"some rows written", [&] { return left() && takings() != 350 && takings() != 300; }},
        {"every row written", [&] { return left() && takings() == 300; }},
    };
    for (const auto& [what, recorded] : shapes) {
        table::closeAll();
        makeTable("SCONTRI", rows);
        table::closeAll();
        testsupport::startKilledAfterTheAction(
            what, base::dataFolder(), spread, recorded,
            [&] {
                EXPECT_EQ(takings(), 300);
                const std::vector<std::string> whole = figures();
                spread();
                table::closeAll();
                testsupport::expectBooksAgreeAfter("the spread given again after the third start");
                EXPECT_EQ(figures(), whole);
            },
            4);
    }
}

// The spread of 260 killed at each of its writes, then the same movement
// given a total of 222 at another workstation (a fresh process), then the
// next start: the killed spread is written whole under that workstation's
// lock before it reads the rows, so its own spread of 222 stands, made over
// the rows as the killed one left them whole (or as they were), every round.
TEST_F(ScreensTest, TheSameSpreadAtAnotherWorkstationAfterAKillStands) {
    // Rows of unlike takings, each with its own share.
    std::vector<Row> rows = saleRows(5);  // the loads, then the sale's rows
    std::vector<kesmo::outlets::ReceiptRow> before;
    for (double takings : {70, 64, 61, 55, 50}) {
        rows[5 + before.size()]["INCASSO"] = base::Value(takings);
        before.push_back({"VE", 100, 30, takings, 0});
    }
    setPublic("tipomov", "VENDITA");
    using Figures = std::vector<std::string>;
    const auto spread = [](std::vector<kesmo::outlets::ReceiptRow> r, std::initializer_list<double> totals) {
        for (double t : totals) kesmo::outlets::spreadTotal(r, t);
        Figures out;
        for (const auto& x : r) out.push_back(num(base::Value(x.incasso)) + " " + num(base::Value(x.sconto1)));
        return out;
    };
    const Figures fromNone = spread(before, {222}), fromKilled = spread(before, {260, 222});
    const auto total = [this](const char* typed) {
        scopeMovement("2026000002");
        type(typed);
        keys({K_ENTER, K_PGDN});
        kesmo::outlets::spc_stampa_ven();
    };
    int kills = 0, completed = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        makeTable("SCONTRI", rows);
        table::closeAll();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.arm(n);
            total("260");
        });
        ASSERT_TRUE(testsupport::rebuildDamagedIndexes(base::dataFolder()));
        // Its record left: the second workstation completes it and says so.
        const bool cutShort = shell::intentLeft("spc_stampa_ven");
        completed += cutShort;
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [&](int) {
                                                   hl.answer(Answer::Ok);  // the killed spread's completion told
                                                   total("222");
                                                   table::closeAll();
                                                   const bool told = !boxes().empty() &&
                                                                     boxes().front().find("completati") != std::string::npos;
                                                   return !shell::intentLeft("spc_stampa_ven") && told == cutShort;
                                               }),
                  std::vector<bool>{true});
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        Figures now;
        for (const Row& r : rowsOf("SCONTRI", {"NUM_SCO", "INCASSO", "SCONTO1"}))
            if (r.at("NUM_SCO").text() == "000002") now.push_back(num(r.at("INCASSO")) + " " + num(r.at("SCONTO1")));
        EXPECT_TRUE(now == fromNone || now == fromKilled) << testing::PrintToString(now);
        if (!died) break;
        ++kills;
    }
    EXPECT_GT(kills, 3);
    EXPECT_GT(completed, 1);
}

// Two workstations giving the same movement the same total at once, each
// having looked at its rows before either holds them: the second finds the
// total already spread and writes nothing, so the rows hold one spread.
TEST_F(ScreensTest, TheSameSpreadAtTwoWorkstationsAtOnceSpreadsOnce) {
    std::vector<Row> rows = saleRows(5);
    std::vector<kesmo::outlets::ReceiptRow> before;
    for (double takings : {70, 64, 61, 55, 50}) {
        rows[5 + before.size()]["INCASSO"] = base::Value(takings);
        before.push_back({"VE", 100, 30, takings, 0});
    }
    kesmo::outlets::spreadTotal(before, 222);
    std::vector<std::string> once;
    for (const auto& x : before) once.push_back(num(base::Value(x.incasso)) + " " + num(base::Value(x.sconto1)));
    setPublic("tipomov", "VENDITA");
    makeTable("SCONTRI", rows);
    table::closeAll();
    const std::vector<bool> ok = testsupport::sameActionAtOnce("SCONTRI", [&](int) {
        hl.setTimedWaitsScripted(false);
        hl.answerEveryBox(Answer::Ok);
        scopeMovement("2026000002");
        type("222");
        keys({K_ENTER, K_PGDN});
        const bool done = kesmo::outlets::spc_stampa_ven();
        table::closeAll();
        return done;
    });
    EXPECT_EQ(ok, std::vector<bool>(2, true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    testsupport::expectBooksAgreeAfter("both");
    std::vector<std::string> now;
    for (const Row& r : rowsOf("SCONTRI", {"NUM_SCO", "INCASSO", "SCONTO1"}))
        if (r.at("NUM_SCO").text() == "000002") now.push_back(num(r.at("INCASSO")) + " " + num(r.at("SCONTO1")));
    EXPECT_EQ(now, once);
}
