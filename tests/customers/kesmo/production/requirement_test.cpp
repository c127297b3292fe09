// The season requirement against figures worked out by hand: the rows of the
// movements, the supplier orders, the orders and the releases; the seven
// errors with their counts; the component articles; the totals step; the two
// lists of the form; a locked article table; two workstations at once.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "requirement_fixture.hpp"
#include "support/temp_dir.hpp"

using namespace kesmo::production;

namespace {

// One line per row for comparison: a separator gives its key and its rule, another row its key and
// its six figures, as in "...|106|-12|50|100|40|-4".
std::string rowText(const ReqRow& r) {
    if (r.separator()) return r.key + "|" + r.rule;
    std::string out = r.key;
    for (double q : r.q) out += "|" + base::NumberText(q);
    return out;
}
std::vector<std::string> rowTexts(const std::vector<ReqRow>& rows) {
    std::vector<std::string> out;
    for (const ReqRow& r : rows) out.push_back(rowText(r));
    return out;
}
std::vector<std::string> errorTexts(const std::vector<ErrRow>& rows) {
    std::vector<std::string> out;
    for (const ErrRow& r : rows) out.push_back(r.text + "|" + countText(r.count));
    return out;
}

} // namespace

// Most tests use the one-argument calculate(), whose questions about missing components are
// collected in `asked`; the test with two workstations calls the three-argument one itself.
class RequirementCalcTest : public RequirementTest {
protected:
    // Shared by the full calculation and the errors-only one, which have to find the same errors.
    // The rows are in group order, and a count can be negative, as in the last row.
    std::vector<std::string> handWorkedErrors() {
        const std::string bianchi = customer("BIANCHI SRL");
        return {"02 XX         2026 000003         |1",
                "02 ZZ         2026 000004         |1",
                "03 NOMOD      " + bianchi + "|12",
                "04 COT9 01    " + bianchi + "|8",
                "05 ABITO      E99        |11",
                "05 GIACCA     MISS       |11",
                "06 F40        GIACCA  |11",
                "07 LIN1 02    ZIP    ABITO   " + customer("ROSSI SPA") + "|5",
                "07 LIN1 02    ZIP    ABITO   riass/rico|-1"};
    }
};

TEST_F(RequirementCalcTest, TheSeasonAddsUpAsWorkedOutByHand) {
    Options o;
    o.totals = Totals::Standard;
    const Requirement r = calculate(o);
    // BLU has no requirement, yet it is listed for the 5 in its third figure, since onlyRequired
    // is not set here.
    EXPECT_EQ(rowTexts(r.components.rows()),
              (std::vector<std::string>{
                  key("BOT", "B10", "BIANCO", "---") + "|20|-4|0|0|0|0",
                  key("BOT", "B10", "BLU", "---") + "|0|0|5|0|0|0",
                  key("BOT", "B10", "NERO", "---") + "|106|-12|50|100|40|-4",
                  key("ETI", "E31", "ARG", "---") + "|5|-1|0|0|0|0",
                  key("ETI", "E31", "ORO", "---") + "|7|0|0|0|0|0",
                  key("ZIP", "Z20", "ROSSO", "142") + "|4|0|10|0|0|0",
                  key("ZIP", "Z20", "ROSSO", "144") + "|9|-2|0|10|-2|0",
                  key("ZIP", "Z20", "ROSSO", "146") + "|14|0|0|0|0|0",
              }));
    EXPECT_EQ(errorTexts(r.errors.rows()), handWorkedErrors());
    // GIACCALIN101 is in two orders and a release: its missing component is
    // asked for once.
    EXPECT_EQ(asked, std::vector<std::string>{"MISS      "});
    EXPECT_EQ(r.articles.size(), 5u);

    // One article per key, the old one refreshed; group and unit by component.
    std::vector<std::string> articles = rows("Q_ARTICO", {"COD_ART", "DESCRIZ", "CATEGOR", "UNIMIS", "STAG"});
    // Checked before the sort, which would lose the record order: the first record must be the
    // refreshed article.
    EXPECT_EQ(articles.front(), "B10       NERO   ---|Accessori|MRC|N.|S26");
    std::sort(articles.begin(), articles.end());
    EXPECT_EQ(articles,
              (std::vector<std::string>{
                  "B10       BIANCO ---|Accessori|MRC|N.|S26", "B10       BLU    ---|Accessori|MRC|N.|S26",
                  "B10       NERO   ---|Accessori|MRC|N.|S26", "E31       ARG    ---|Accessori|MRC|PZ|S26",
                  "E31       ORO    ---|Accessori|MRC|PZ|S26", "Z20       ROSSO  142|Peli|PEL|N.|S26",
                  "Z20       ROSSO  144|Peli|PEL|N.|S26", "Z20       ROSSO  146|Peli|PEL|N.|S26"}));
    // A component moved before it had its article: the new article holds
    // the stock of its movements, of every season and warehouse.
    std::vector<std::string> stock = rows("Q_ARTICO", {"COD_ART", "GIACENZ", "CARICHI", "QTA02"});
    // Sorted because the order in which new articles are added is not part of the rule.
    std::sort(stock.begin(), stock.end());
    EXPECT_EQ(stock, (std::vector<std::string>{"B10       BIANCO ---|0|0|0", "B10       BLU    ---|5|5|5",
                                               "B10       NERO   ---|185|189|86", "E31       ARG    ---|0|0|0",
                                               "E31       ORO    ---|0|0|0", "Z20       ROSSO  142|10|10|10",
                                               "Z20       ROSSO  144|0|0|0", "Z20       ROSSO  146|0|0|0"}));
}

TEST_F(RequirementCalcTest, ErrorsOnlyAsksNothingAndWritesNothing) {
    const std::vector<std::string> before = rows("Q_ARTICO", {"COD_ART", "DESCRIZ", "STAG"});
    Options o;
    o.totals = Totals::ErrorsOnly;
    const Requirement r = calculate(o);
    EXPECT_TRUE(r.errorsOnly);
    EXPECT_TRUE(r.components.rows().empty());
    // The same nine errors as in the full calculation, MISS among them, although nobody was asked
    // about it.
    EXPECT_EQ(errorTexts(r.errors.rows()), handWorkedErrors());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(rows("Q_ARTICO", {"COD_ART", "DESCRIZ", "STAG"}), before);
}

TEST_F(RequirementCalcTest, ASeasonWithoutOrdersListsOnlyThat) {
    // The season is changed both in the public variable and through setCurrentSeason, so that the
    // two agree.
    setPublic("sys_stag", "S27");
    kesmo::setCurrentSeason("S27");
    Options o;
    o.totals = Totals::Standard;
    const Requirement r = calculate(o);
    EXPECT_TRUE(r.components.rows().empty());
    // The heading and the count row are 58 wide like the rule between them: 14 + 18 + 26 for the
    // heading, 25 + 23 + 9 + 1 for the row. Group 01 has no column titles, so 61 blanks stand in
    // their place.
    EXPECT_EQ(errorList(r.errors.rows()),
              "\r\n" + std::string(14, ' ') + "01 ORDINI MANCANTI" + std::string(26, ' ') + "\r\n\r\n" +
                  std::string(61, ' ') + "\r\n" + std::string(58, '-') + "\r\n" +
                  "01 NESSUN ORDINE PRESENTE" + std::string(23, ' ') + std::string(9, ' ') + "1\r\n");
}

TEST_F(RequirementCalcTest, TheListsOfTheFormWithTotalsAndPartials) {
    Options o;
    o.totals = Totals::TotalsAndPartials;
    o.onlyRequired = true;  // the BLU row goes
    const Requirement r = calculate(o);
    const std::string eq(20, '='), dash(20, '-');
    // The list shows the first, third and fourth of a row's six figures: NERO, with 106, -12, 50,
    // 100, 40 and -4, prints 106, 50 and 100.
    auto line = [](const std::string& k, const char* figures) { return base::Padr(k, 30) + figures + "\r\n"; };
    // A separator prints just its rule, padded to the key's 30 places; the key it carries in the
    // row does not appear.
    auto rule = [](const std::string& r) { return base::Padr(r, 30) + "\r\n"; };
    // Rows without a requirement are dropped before the totals are made: the B10 total shows 50 in
    // the second column, not 55 with BLU's 5. A partial appears for ROSSO with its three sizes,
    // but not for the colours that have a single row.
    EXPECT_EQ(requirementList(r.components.rows()),
              line(key("BOT", "B10", "BIANCO", "---"), "     20.00       0.00       0.00 ") +
                  line(key("BOT", "B10", "NERO", "---"), "    106.00      50.00     100.00 ") +
                  line("BOT B10        TOTALE", "    126.00      50.00     100.00 ") + rule(eq) +
                  line(key("ETI", "E31", "ARG", "---"), "      5.00       0.00       0.00 ") +
                  line(key("ETI", "E31", "ORO", "---"), "      7.00       0.00       0.00 ") +
                  line("ETI E31        TOTALE", "     12.00       0.00       0.00 ") + rule(eq) +
                  line(key("ZIP", "Z20", "ROSSO", "142"), "      4.00      10.00       0.00 ") +
                  line(key("ZIP", "Z20", "ROSSO", "144"), "      9.00       0.00      10.00 ") +
                  line(key("ZIP", "Z20", "ROSSO", "146"), "     14.00       0.00       0.00 ") + rule(dash) +
                  line("ZIP Z20       ROSSO  PAR", "     27.00      10.00      10.00 ") + rule(dash) +
                  line("ZIP Z20        TOTALE", "     27.00      10.00      10.00 ") + rule(eq));
    // The group heads of the error list, the first after an empty line.
    const std::string list = errorList(r.errors.rows());
    EXPECT_EQ(list.substr(0, 2), "\r\n");
    // Head, column titles and both rows are matched as one piece, so a head repeated between the
    // two rows would fail. A row is 48 places of text and 10 of count.
    EXPECT_NE(list.find("\r\n\r\n" + std::string(14, ' ') + "05 COMPONENTI INESISTENTI    " + std::string(15, ' ') +
                        "\r\n\r\n Modello      Componente" + std::string(30, ' ') + "Q.ta   \r\n" +
                        std::string(58, '-') + "\r\n" + base::Padr("05 ABITO      E99        ", 48) +
                        "        11\r\n" + base::Padr("05 GIACCA     MISS       ", 48) + "        11\r\n"),
              std::string::npos)
        << list;
}

TEST_F(RequirementCalcTest, TheTotalsStepByChoice) {
    // The last figure is 1 in each row, so that in a total it tells how many rows were added up.
    auto data = [](const char* k, double q) { return ReqRow{k, {q, 0, 0, 0, 0, 1}, {}}; };
    const std::vector<ReqRow> sorted{data("CATAC1        NERO   142", 1), data("CATAC1        NERO   144", 2),
                                     data("CATAC1        ROSSO  ---", 4), data("CATAC2        BLU    ---", 8)};
    const std::string a142 = "CATAC1        NERO   142", a144 = "CATAC1        NERO   144",
                      aRosso = "CATAC1        ROSSO  ---", b = "CATAC2        BLU    ---";
    // A separator carries the key of the article it belongs to, padded to 24, besides its rule.
    const std::string dashA = base::Padr("CATAC1", 24) + "|" + std::string(20, '-'),
                      eqA = base::Padr("CATAC1", 24) + "|" + std::string(20, '='),
                      eqB = base::Padr("CATAC2", 24) + "|" + std::string(20, '=');
    // CATAC1 is 1 + 2 + 4 = 7 over 3 rows. These totals hold with partials too: the NERO partial,
    // 3 over 2 rows, must not be added in a second time.
    const std::string totA = "CATAC1         TOTALE|7|0|0|0|0|3", totB = "CATAC2         TOTALE|8|0|0|0|0|1";
    struct Case {
        Totals choice;
        std::vector<std::string> keys;
    } cases[] = {
        {Totals::Standard, {a142, a144, aRosso, b}},
        {Totals::Totals, {a142, a144, aRosso, totA, eqA, b, totB, eqB}},
        {Totals::TotalsAndPartials,
         {a142, a144, dashA, "CATAC1        NERO   PAR|3|0|0|0|0|2", dashA, aRosso, totA, eqA, b, totB, eqB}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each choice, because fabb_impag puts the totals and rules into the
        // vector it is given.
        std::vector<ReqRow> rows = sorted;
        fabb_impag(rows, c.choice);
        std::vector<std::string> got;
        for (const ReqRow& r : rows) {
            const std::string t = rowText(r);
            // Separators, partials and totals are compared with their figures, plain rows by key
            // alone. Partials are recognised by "PAR" in the key, so no test article may contain
            // those letters.
            got.push_back(r.separator() || r.key.find("PAR") != std::string::npos || r.total() ? t : r.key);
        }
        EXPECT_EQ(got, c.keys) << static_cast<int>(c.choice);
    }
}

TEST_F(RequirementCalcTest, TheColourOfACategoryColumn) {
    // componentColour looks the colour up in the open season tables, so they are opened before the
    // cases and closed after them.
    openSeason();
    struct Case {
        // A colour found keeps its padding, "NERO  ". A blank colour, an unknown column and an
        // unknown fabric all give an empty string.
        const char *tes, *col, *column, *colour;
    } cases[] = {
        {"LIN1", "01", "C01", "NERO  "}, {"LIN1", "02", "C02", ""},  // blank colour
        {"LIN1", "01", "C99", ""},       {"LIN1", "01", "   ", ""},   // no such column
        {"LIN1", "01", "DROP", ""},      {"LAN9", "01", "C01", ""},   // no such fabric
    };
    for (const Case& c : cases)
        EXPECT_EQ(componentColour(c.tes, c.col, c.column), c.colour) << c.tes << c.col << c.column;
    table::closeAll();
}

TEST_F(RequirementCalcTest, ALockedArticleTableLeavesTheListsWhole) {
    // A second process holds the lock. Through `ready` the child reports that it has the table;
    // through `release` the parent lets it go.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Drops the work areas inherited through fork, so that the child locks the table through
        // an opening of its own.
        table::closeAll();
        bool ok = table::use("Q_ARTICO") == table::OpenResult::Ok && table::current()->flock();
        char c = ok ? '1' : '0';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // Ends the child here. Returning from the test body would leave a second copy of the test
        // program running the remaining tests.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried for the lock. Without this wait the calculation could reach
    // the articles first and find them free.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    const std::vector<std::string> before = rows("Q_ARTICO", {"COD_ART", "DESCRIZ", "STAG"});
    hl.script(event::K_ESC);  // gives up waiting for the lock
    hl.answer(window::Answer::Ok);
    hl.answer(window::Answer::Ok);
    Options o;
    o.totals = Totals::Standard;
    const Requirement r = calculate(o);
    (void)!write(release[1], "x", 1);
    // Once the child is gone its lock is gone too, and no process is left behind for the tests
    // that follow.
    waitpid(child, nullptr, 0);
    // The same 8 components and 9 errors as without the lock: only the update of the articles is
    // given up.
    EXPECT_EQ(r.components.rows().size(), 8u);
    EXPECT_EQ(r.errors.rows().size(), 9u);
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().text, "L'archivio Articoli NON e' stato aggiornato.");
    EXPECT_EQ(rows("Q_ARTICO", {"COD_ART", "DESCRIZ", "STAG"}), before);
}

TEST_F(RequirementCalcTest, TwoWorkstationsCalculatingAtOnceKeepTheirOwnRows) {
    // Each calculates its own choice on the same folder at the same moment;
    // the lists come back through files, the articles are made once.
    const std::string dir = ".";
    std::vector<pid_t> kids;
    // Both children are started before either is waited for, so that their calculations can
    // overlap.
    for (int k = 0; k < 2; ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            Options o;
            o.totals = k == 0 ? Totals::TotalsAndPartials : Totals::Standard;
            o.onlyRequired = k == 0;
            kesmo::applySeasonScope("S26");
            // The clerk answers Retry while the other holds the articles.
            for (int n = 0; n < 5000; ++n) hl.answer(window::Answer::Retry);
            Requirement r;
            // No question function is passed, so the child cannot ask about MISS.
            kesmo::production::calculate(r, o, {});
            // _exit runs no destructors, so the tables are closed by hand first. The temporary
            // ofstream below is destroyed at the end of its own statement, which writes the list
            // out in time.
            table::closeAll();
            std::ofstream(dir + "/list" + std::to_string(k) + ".txt", std::ios::binary)
                << requirementList(r.components.rows()) << errorList(r.errors.rows());
            _exit(0);
        }
        kids.push_back(pid);
    }
    for (pid_t p : kids) {
        int status = 0;
        waitpid(p, &status, 0);
        // WIFEXITED also catches a child ended by a signal, whose exit status would mean nothing.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The parent repeats both choices one after the other, with nobody else at work. Rows mixed
    // between the two children would make a file differ from this list.
    for (int k = 0; k < 2; ++k) {
        Options o;
        o.totals = k == 0 ? Totals::TotalsAndPartials : Totals::Standard;
        o.onlyRequired = k == 0;
        const Requirement r = calculate(o);
        std::ifstream in(dir + "/list" + std::to_string(k) + ".txt", std::ios::binary);
        std::stringstream got;
        got << in.rdbuf();
        EXPECT_EQ(got.str(), requirementList(r.components.rows()) + errorList(r.errors.rows())) << k;
    }
    // Four calculations have run by now, two at once and two alone, and still there is one article
    // for each of the 8 components.
    EXPECT_EQ(rows("Q_ARTICO", {"COD_ART"}).size(), 8u);
}
