// The standing orders end to end over real tables: the explosion of the
// plans by weekday and suspension, again and under a lock held elsewhere; the
// plan screen pr65 and the editing of exploded orders pr68 through the event
// queue; the order print pr66 and the labels pr69 drawn on a recorded
// printer and compared with their expected pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "order_fixture.hpp"
#include "orders/standing_orders.hpp"
#include "platform/base/numbers.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/table_lock.hpp"
#include "support/temp_dir.hpp"

using namespace event;
using base::Date;
using base::Value;
using window::Answer;

namespace {

constexpr int kAltC = 327747;

const Date kMonday = Date::fromYmd(2026, 12, 14);

// The texts of a recorded job, page by page: anchor in tenths of a
// millimetre, font and height, the text between bars.
std::string pagesText(const headless::PrintedJob& job) {
    std::ostringstream out;
    for (std::size_t p = 0; p < job.pages.size(); ++p) {
        out << "page " << p + 1 << "\n";
        for (const headless::DrawCall& c : job.pages[p]) {
            if (c.op != headless::Op::Text) continue;
            out << base::Str(c.points[0].x, 7, 1) << base::Str(c.points[0].y, 7, 1) << " " << c.attrs.font.family
                << " " << base::Str(c.attrs.font.height, 3, 0) << " |" << c.text << "|\n";
        }
    }
    return out.str();
}

} // namespace

class StandingTest : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}, {"INDIRIZ", "Via Roma 1"},
                                {"LOCALIT", "Varese"}, {"PROVINC", "VA"}},
                               {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"RAG_SOC", "Bar Centrale"},
                                {"INDIRIZ", "Piazza Duomo 3"}, {"LOCALIT", "Como"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Pane comune"}, {"PREZZOI", 2.5}},
                               {{"COD_ART", "ART2"}, {"DESCRIZ", "Cornetti alla crema da banco"}, {"PREZZOI", 0.9}}});
        for (const char* a : {"ART1", "ART2"}) stock::Ricagia(a, false);  // the fixture's loads of 100
        for (const char* t : {"PIAORD", "RIPIAORD", "ESPRIORD"}) makeTable(t);
        table::closeAll();
    }
    static Row planRow(const char* code, const char* day, const char* art, double qta) {
        static const char* names[] = {"", "LUN", "MAR", "MER", "GIO", "VEN", "SAB", "DOM"};
        const int n = static_cast<int>(base::Val(day));
        return {{"TIPO", "C"}, {"CODICE", code}, {"NGIORNO", day}, {"CGIORNO", n >= 1 && n <= 7 ? names[n] : ""},
                {"COD_ART", art}, {"DESCRIZ", std::string(art) == "ART1" ? "Pane comune" : "Cornetti alla crema da banco"},
                {"QTA", qta}};
    }
    static Row exploded(const char* code, Date d, const char* art, double qta, const char* descriz = "") {
        return {{"TIPO", "C"}, {"CODICE", code}, {"DATA", d}, {"COD_ART", art}, {"DESCRIZ", descriz}, {"QTA", qta}};
    }
    // The exploded rows as "code date article qty" lines, sorted.
    std::string explodedRows() {
        std::vector<std::string> lines;
        for (const Row& r : rowsOf("ESPRIORD", {"CODICE", "DATA", "COD_ART", "QTA"}))
            lines.push_back(base::Trim(r.at("CODICE").text()) + " " + r.at("DATA").date().dtos() + " " +
                            base::Trim(r.at("COD_ART").text()) + " " + base::Str(r.at("QTA").number(), 5, 1) + "\n");
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& l : lines) out += l;
        return out;
    }
    void explode(Date d) {
        EXPECT_TRUE(orders::explodeDate(d));
        table::closeAll();
    }
    void addPrinter() { hl.prints().addPrinter("Laser", prn::a4Sheet(prn::Orientation::Portrait)); }
    std::string expected(const std::string& name) { return testsupport::readFile(std::string(QUIVO_ORDERS_EXPECTED) + "/" + name); }
    void compare(const std::string& actual, const std::string& name) {
        if (const char* dump = std::getenv("QUIVO_PRINT_DUMP")) testsupport::writeFile(std::string(dump) + name, actual);
        EXPECT_EQ(actual, expected(name));
    }
};

TEST_F(StandingTest, TheExplosionTakesTheDatesWeekdayAndSkipsSuspendedPlans) {
    struct Case {
        const char* what;
        Date date, from, to;  // the explosion date and the plan's suspension
        const char* rows;
    };
    const Date none;
    const Case cases[] = {
        // Monday: both rows of day 1, ART1 twice; the blank and "0" rows never.
        {"monday", kMonday, none, none, "CLI1 20261214 ART1   1.0\nCLI1 20261214 ART1   9.0\n"},
        {"sunday", kMonday + 6, none, none, "CLI1 20261220 ART2   7.0\n"},
        {"suspended that day", kMonday + 1, kMonday + 1, kMonday + 1, ""},
        {"the day before", kMonday, kMonday + 1, kMonday + 1, "CLI1 20261214 ART1   1.0\nCLI1 20261214 ART1   9.0\n"},
        {"the day after", kMonday + 2, kMonday + 1, kMonday + 1, "CLI1 20261216 ART1   3.0\n"},
        {"no start, end after", kMonday, none, kMonday + 5, ""},
        {"started the day before, no end", kMonday + 2, kMonday + 1, none, "CLI1 20261216 ART1   3.0\n"},
        {"the empty date", none, none, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("PIAORD", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"SODATADA", c.from}, {"SODATAA", c.to}}});
        makeTable("RIPIAORD", {planRow("CLI1", "1", "ART1", 1), planRow("CLI1", "1", "ART1", 9),
                               planRow("CLI1", "2", "ART2", 2), planRow("CLI1", "3", "ART1", 3),
                               planRow("CLI1", "7", "ART2", 7), planRow("CLI1", " ", "ART1", 5),
                               planRow("CLI1", "0", "ART1", 6),
                               // rows of a party without a plan header
                               planRow("CLI2", "1", "ART1", 4)});
        makeTable("ESPRIORD");
        table::closeAll();
        explode(c.date);
        EXPECT_EQ(explodedRows(), c.rows);
    }
}

TEST_F(StandingTest, ExplodingADateAgainReplacesItsRowsAndKeepsTheOtherDates) {
    makeTable("PIAORD", {{{"TIPO", "C"}, {"CODICE", "CLI1"}}, {{"TIPO", "C"}, {"CODICE", "CLI2"}}});
    makeTable("RIPIAORD", {planRow("CLI1", "1", "ART1", 2), planRow("CLI2", "1", "ART2", 12)});
    // A row typed by hand on the date for a party without a plan, and one of
    // another date.
    makeTable("ESPRIORD", {exploded("CLI9", kMonday, "ART1", 99), exploded("CLI1", kMonday + 7, "ART1", 5)});
    table::closeAll();
    const std::string once = "CLI1 20261214 ART1   2.0\nCLI1 20261221 ART1   5.0\nCLI2 20261214 ART2  12.0\n";
    explode(kMonday);
    EXPECT_EQ(explodedRows(), once);
    explode(kMonday);
    EXPECT_EQ(explodedRows(), once);
}

TEST_F(StandingTest, ARefusedLockChangesNothingAndSaysSo) {
    makeTable("PIAORD", {{{"TIPO", "C"}, {"CODICE", "CLI1"}}});
    makeTable("RIPIAORD", {planRow("CLI1", "1", "ART1", 2)});
    makeTable("ESPRIORD", {exploded("CLI1", kMonday, "ART2", 7)});
    ASSERT_TRUE(ui::GSelect("ESPRIORD"));
    const std::unique_ptr<table::File> other = table::fileSystem().open(table::current()->path(), false);
    table::closeAll();
    ASSERT_TRUE(other->lock(table::locks::kRecordBase, table::locks::kRecordSpan, table::LockKind::Exclusive, false));
    keys({K_ESC});  // the lock's retries given up
    answerOk(2);    // "L'operazione sul file e' stata interrotta." and the explosion's own word
    EXPECT_FALSE(orders::explodeDate(kMonday));
    table::closeAll();
    EXPECT_EQ(explodedRows(), "CLI1 20261214 ART2   7.0\n");
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_NE(hl.messageBoxes().back().text.find("non sono stati ricalcolati"), std::string::npos);
}

// A disk that takes no more bytes: the data files cannot grow.
struct FullDisk : table::FileSystemWrapper {
    struct File : table::FileWrapper {
        using FileWrapper::FileWrapper;
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            return offset + n <= size() && FileWrapper::write(offset, data, n);
        }
    };
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        return f ? std::make_unique<File>(std::move(f)) : nullptr;
    }
};

TEST_F(StandingTest, AnExplosionThatCannotAddItsRowsChangesNothingAndDoesNotSayItIsDone) {
    makeTable("PIAORD", {{{"TIPO", "C"}, {"CODICE", "CLI1"}}});
    makeTable("RIPIAORD", {planRow("CLI1", "1", "ART1", 2), planRow("CLI1", "1", "ART2", 3), planRow("CLI1", "1", "ART1", 4)});
    makeTable("ESPRIORD", {exploded("CLI1", kMonday, "ART2", 7)});
    table::closeAll();
    table::setFileSystem(std::make_shared<FullDisk>());
    // The write error goes on to the error handler: no word of an explosion done.
    EXPECT_ANY_THROW(orders::explodeDate(kMonday));
    table::closeAll();
    table::setFileSystem(nullptr);
    EXPECT_EQ(explodedRows(), "CLI1 20261214 ART2   7.0\n");
    for (const auto& b : hl.messageBoxes()) EXPECT_EQ(b.text.find("Elaborazione Eseguita"), std::string::npos);
}

TEST_F(StandingTest, TheDateFormExplodesOnConfirmAndNotOnEsc) {
    makeTable("PIAORD", {{{"TIPO", "C"}, {"CODICE", "CLI1"}}});
    makeTable("RIPIAORD", {planRow("CLI1", "6", "ART1", 4)});  // Saturday, the working date's weekday
    table::closeAll();
    keys({K_ESC});
    EXPECT_TRUE(orders::pr67());
    EXPECT_EQ(explodedRows(), "");
    keys({K_PGDN});
    answerOk();  // "Elaborazione Eseguita"
    EXPECT_TRUE(orders::pr67());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    EXPECT_EQ(explodedRows(), "CLI1 20261219 ART1   4.0\n");
}

TEST_F(StandingTest, APlanIsTypedWithTheQuickInsertAndDeletedWithItsRows) {
    // CLI1: the code screen, then the quick insert of ART1 from Wednesday to
    // Friday, 2 a day; the plan left with Esc.
    type("CLI1");
    keys({K_ENTER});
    probe([&] {
        const std::string s = shown();
        EXPECT_NE(s.find("ROSSI SRL"), std::string::npos) << s;
        EXPECT_NE(s.find("Creazione"), std::string::npos) << s;
    });
    keys({kAltC});
    type("ART1");
    keys({K_ENTER});
    type("MER");  // a full field goes on to the next
    type("VEN");
    type("2");
    keys({K_ENTER});  // past the last field: written
    probe([&] { EXPECT_NE(shown().find("Sospensione da"), std::string::npos) << shown(); });
    keys({K_ESC});
    // CLI1 again: the plan exists; PgUp asks, "No" keeps it.
    type("CLI1");
    keys({K_ENTER});
    probe([&] { EXPECT_NE(shown().find("Modifica"), std::string::npos); });
    keys({K_PGUP});
    hl.answer(Answer::No);
    // A code that is no customer ends the program.
    type("NOBODY");
    keys({K_ENTER});
    EXPECT_TRUE(orders::pr65());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    const auto plans = rowsOf("PIAORD", {"TIPO", "CODICE", "SODATADA", "SODATAA", "NOTE"});
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].at("TIPO").text() + base::Trim(plans[0].at("CODICE").text()), "CCLI1");
    EXPECT_TRUE(plans[0].at("SODATADA").date().empty());
    std::string rows;
    for (const Row& r : rowsOf("RIPIAORD", {"CODICE", "NGIORNO", "CGIORNO", "COD_ART", "DESCRIZ", "QTA"}))
        rows += base::Trim(r.at("CODICE").text()) + r.at("NGIORNO").text() + r.at("CGIORNO").text() +
                base::Trim(r.at("COD_ART").text()) + base::Trim(r.at("DESCRIZ").text()) +
                base::Str(r.at("QTA").number(), 4, 1) + "|";
    EXPECT_EQ(rows, "CLI13MERART1Pane comune 2.0|CLI14GIOART1Pane comune 2.0|CLI15VENART1Pane comune 2.0|");

    // Deleting with "Si": the header and every row of the plan go.
    type("CLI1");
    keys({K_ENTER, K_PGUP});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    EXPECT_TRUE(orders::pr65());
    table::closeAll();
    EXPECT_TRUE(rowsOf("PIAORD", {"CODICE"}).empty());
    EXPECT_TRUE(rowsOf("RIPIAORD", {"CODICE"}).empty());
}

TEST_F(StandingTest, TheExplodedOrdersOfACustomerAreEditedInTheirBrowse) {
    makeTable("ESPRIORD", {exploded("CLI1", kMonday, "ART1", 2, "Pane comune"),
                           exploded("CLI2", kMonday, "ART2", 5, "Cornetti alla crema da banco")});
    table::closeAll();
    type("CLI1");
    keys({K_ENTER});
    probe([&] { EXPECT_NE(shown().find("ROSSI SRL"), std::string::npos); });
    // A new row: the article typed, its description follows.
    keys({K_CTRL_INS, K_ENTER, K_ENTER});
    type("ART2");
    keys({K_ENTER, K_ESC});  // Esc leaves the screen
    EXPECT_TRUE(orders::pr68());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    std::string rows;
    for (const Row& r : rowsOf("ESPRIORD", {"TIPO", "CODICE", "DATA", "COD_ART", "DESCRIZ"}))
        rows += r.at("TIPO").text() + base::Trim(r.at("CODICE").text()) + " " + r.at("DATA").date().dtos() + " " +
                base::Trim(r.at("COD_ART").text()) + " " + base::Trim(r.at("DESCRIZ").text()) + "|";
    EXPECT_EQ(rows, "CCLI1 20261214 ART1 Pane comune|CCLI2 20261214 ART2 Cornetti alla crema da banco|"
                    "CCLI1          ART2 Cornetti alla crema da banco|");
}

TEST_F(StandingTest, ThePrintHasABlockPerCustomerWithTheChargeInEachTotal) {
    makeTable("ESPRIORD", {exploded("CLI1", kMonday, "ART1", 2, "Pane comune"),
                           exploded("CLI1", kMonday + 1, "ART2", 3, "Cornetti alla crema da banco"),
                           exploded("CLI1", kMonday + 9, "ART1", 8, "Pane comune"),  // after the dates
                           exploded("CLI2", kMonday, "ART9", 1, "Articolo sparito"),
                           exploded("CLI3", kMonday + 9, "ART1", 4, "Pane comune")});  // no row in the dates
    table::closeAll();
    addPrinter();
    // From the first to the last customer (the defaults), Monday to Friday,
    // a charge of 1.50.
    keys({K_ENTER, K_ENTER});
    type("14122026");  // a full date goes on to the next field
    type("18122026");
    type("1.50");
    keys({K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Laser", 1});
    EXPECT_TRUE(orders::pr66());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    EXPECT_EQ(job.title, "Stampa pianificazione ordini clienti");
    EXPECT_TRUE(job.ended);
    compare(pagesText(job), "standing_print.txt");
}

TEST_F(StandingTest, LabelsGoThreeAcrossAndALongOrderGoesOnTheNextLabel) {
    // CLI1 with twelve articles in the dates: two labels; CLI2 one.
    std::vector<Row> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back(exploded("CLI1", kMonday + 5, "ART1", i + 1, i == 0 ? "Cornetti alla crema da banco" : "Pane comune"));
    rows.push_back(exploded("CLI2", kMonday + 5, "ART2", 6, "Cornetti alla crema da banco"));
    rows.push_back(exploded("CLI2", kMonday, "ART2", 1, "Fuori data"));
    makeTable("ESPRIORD", rows);
    table::closeAll();
    addPrinter();
    keys({K_PGDN});  // the first to the last customer, the working date
    hl.answerPrinter(window::PrinterChoice{"Laser", 1});
    EXPECT_TRUE(orders::pr69());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    compare(pagesText(*hl.prints().jobs()[0]), "standing_labels.txt");
}

TEST_F(StandingTest, TheTwentySecondLabelStartsThePageAndNoBlankPageFollowsTheLast) {
    for (int n : {21, 22}) {
        SCOPED_TRACE(n);
        std::vector<Row> clients, rows;
        for (int i = 0; i < n; ++i) {
            const std::string code = "K" + base::StrZero(i, 3);
            clients.push_back({{"TIPO", "C"}, {"CODICE", code}, {"RAG_SOC", "Cliente " + code}});
            rows.push_back(exploded(code.c_str(), Date::fromYmd(2026, 12, 19), "ART1", 1, "Pane comune"));
        }
        makeTable("Q_CLIENT", clients);
        makeTable("ESPRIORD", rows);
        table::closeAll();
        hl.prints().clearJobs();
        addPrinter();
        keys({K_PGDN});
        hl.answerPrinter(window::PrinterChoice{"Laser", 1});
        EXPECT_TRUE(orders::pr69());
        ASSERT_EQ(hl.prints().jobs().size(), 1u);
        const headless::PrintedJob& job = *hl.prints().jobs()[0];
        ASSERT_EQ(job.pages.size(), n == 21 ? 1u : 2u);
        if (n == 22) {
            // On the second page the first label row is print row 1.
            const auto texts = job.surface ? job.pages[1] : job.pages[1];
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(base::Trim(texts[0].text), "Cliente K021");
            EXPECT_EQ(texts[0].points[0].y, 2970 - 32);
        }
        hl.prints().clearPrinters();
    }
}

TEST_F(StandingTest, EscBeforeACustomersBlockEndsThePrintWithTheTotalOfWhatWasPrinted) {
    makeTable("ESPRIORD", {exploded("CLI1", Date::fromYmd(2026, 12, 19), "ART1", 2, "Pane comune")});
    table::closeAll();
    addPrinter();
    // Esc waits in the queue when the print starts.
    probe([] {
        event::PostAppEvent(K_PGDN);
        event::PostAppEvent(K_ESC);
    });
    hl.answerPrinter(window::PrinterChoice{"Laser", 1});
    EXPECT_TRUE(orders::pr66());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const std::string pages = pagesText(*hl.prints().jobs()[0]);
    EXPECT_EQ(pages.find("Totale Cliente"), std::string::npos) << pages;
    EXPECT_NE(pages.find(" Totale Generale :         0.00|"), std::string::npos) << pages;
}

TEST_F(StandingTest, WithoutAPrinterThePrintsSaySoAndPrintNothing) {
    makeTable("ESPRIORD", {exploded("CLI1", Date::fromYmd(2026, 12, 19), "ART1", 2, "Pane comune")});
    table::closeAll();
    using Program = bool (*)();
    for (Program program : {Program(orders::pr66), Program(orders::pr69)}) {
        keys({K_PGDN});
        answerOk();  // "Non ci sono stampanti configurate"
        EXPECT_TRUE(program());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        ASSERT_FALSE(hl.messageBoxes().empty());
        EXPECT_EQ(hl.messageBoxes().back().text, "Non ci sono stampanti configurate");
        EXPECT_TRUE(hl.prints().jobs().empty());
        table::closeAll();
    }
}

TEST_F(StandingTest, TheProgramsAreReachedByTheirMenuNames) {
    for (const char* name : {"pr65", "pr66", "pr67", "pr68", "pr69", "pr65_R_valid", "pr65_R_ins", "pr68_R_valid",
                             "pr68_R_ins", "pr65_auto"})
        EXPECT_NE(macro::findFunction(name), nullptr) << name;
}
