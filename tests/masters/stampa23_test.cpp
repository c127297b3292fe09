/*
 * Checks the article list and the bill-of-materials print against expected text that small helpers
 * build column by column. The fixture fills small tables of articles, components, movements and
 * settings for each test, then leaves the article table current, which the tests read back through
 * table::current(). Two tests drive the form with queued keys, and two call stampa23Text directly
 * with options and an output name. What comes out is compared as bytes, as a sequence of codes or
 * as fragments of a page.
 */
#include "dictionary/z_stru_install.hpp"
#include "masters/stampa23.hpp"

#include "dictionary/z_file.hpp"
#include "dictionary/z_stru.hpp"
#include "masters/stock_figures.hpp"
#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_fixture.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/table_access.hpp"

namespace {

// Each expected line starts with the line break instead of ending with it, so the pieces join by
// plain concatenation and the text ends without a break.
const std::string CRLF = "\r\n";
using Row = std::map<std::string, base::Value>;

// Needs s no longer than n: the subtraction is unsigned, so a longer text would give a huge count
// and std::string would throw. The same holds for lpad.
std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }
std::string lpad(const std::string& s, std::size_t n) { return std::string(n - s.size(), ' ') + s; }

// An article line: code 13, description 34, category 3, unit 2, price 12,
// VAT code 3, cost 12 (prices with two decimals), stock 13, loading code 20.
std::string line(const std::string& code, const std::string& descr, const std::string& cat, const std::string& um,
                 const std::string& price, const std::string& iva, const std::string& cost, const std::string& stock,
                 const std::string& alt) {
    // No separator stands between cost and stock. The gap seen in the print is the left padding of
    // the 13 wide stock, so "10.000" brings 7 blanks of its own.
    return CRLF + pad(code, 13) + " " + pad(descr, 34) + " " + pad(cat, 3) + " " + pad(um, 2) + " " + lpad(price, 12) +
           " " + pad(iva, 3) + " " + lpad(cost, 12) + lpad(stock, 13) + " " + pad(alt, 20);
}
// A component line: mark and code 25, description 34, stock 13, cost 12, mark,
// consumption 7, "=", amount 12.
std::string component(const std::string& mark, const std::string& code, const std::string& descr,
                      const std::string& stock, const std::string& cost, const std::string& kind,
                      const std::string& consum, const std::string& amount) {
    // The mark takes 5 characters, such as ".2..." or "..3..", and the code 20, which makes the 25
    // of the first column.
    return CRLF + mark + pad(code, 20) + " " + pad(descr, 34) + " " + lpad(stock, 13) + " " + lpad(cost, 12) + " " +
           kind + " " + lpad(consum, 7) + " = " + lpad(amount, 12);
}

} // namespace

// The data is the smallest bill with two levels. A1 uses 2 of B2 and 1 of ZZ, B2 uses 1.5 of C3,
// and ZZ has no article row. Changing a cost, quantity or description here changes the expected
// lines, totals and order in the tests below.
class Stampa23Test : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        // Fixes the day that heading() expects as "01-01-2026"; without it the byte comparison
        // would depend on the day of the run.
        macro::setPublic("sys_data", base::Date::fromYmd(2026, 1, 1));
        makePrinters({});
        make("Q_TABE01", {{{"COD_DIT", "001"}, {"NDECIM", 2}}});
        // The rows differ on purpose. A1 has a second description and B2 a note, and each prints
        // as an extra line under its article; C3 has neither and gets no extra line. The cost
        // 6.0625 shows the rounding to "6,06", and the price C3 lacks prints as "0,00".
        make("Q_ARTICO",
             {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite"}, {"CATEGOR", "FER"}, {"UNIMIS", "PZ"}, {"PREZZO", 12.5},
               {"COD_IVA", "22"}, {"COSTO", 6.0625}, {"GIACENZ", 10.0}, {"COD_ALT", "L-1"}, {"DESCRI2", "zincata"}},
              {{"COD_ART", "B2"}, {"DESCRIZ", "Dado"}, {"CATEGOR", "FER"}, {"UNIMIS", "NR"}, {"PREZZO", 1234.5},
               {"COD_IVA", "22"}, {"COSTO", 1.0}, {"NOTE", "nota B2"}},
              {{"COD_ART", "C3"}, {"DESCRIZ", "Colla"}, {"CATEGOR", "LEG"}, {"GIACENZ", -2.0}, {"COSTO", 4.0}}});
        make("Q_DIBASE", {{{"COD_ART", "A1"}, {"COD_ART1", "B2"}, {"CONSUM", 2.0}, {"COMPOSIT", "C"}},
                          {{"COD_ART", "B2"}, {"COD_ART1", "C3"}, {"CONSUM", 1.5}, {"COMPOSIT", "E"}},
                          {{"COD_ART", "A1"}, {"COD_ART1", "ZZ"}, {"CONSUM", 1.0}, {"COMPOSIT", "E"}}});
        // The stock the movements give: a load of A1, an unload of C3.
        make("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "1"}, {"COD_ART", "A1"}, {"QUANTIT", 10.0}},
                          {{"ANNOMAG", "2026"}, {"NUM_MAG", "2"}, {"COD_ART", "C3"}, {"QUANTIT", -2.0}}});
        testsupport::sumArticleStock();
        // Selected only after the last make(), because make() closes all tables. Q_ARTICO comes
        // second so that it ends up as the current area.
        ASSERT_TRUE(ui::GSelect("Q_TABE01"));
        ASSERT_TRUE(ui::GSelect("Q_ARTICO"));
    }
    // Creates one table from its dictionary structure, opens it exclusively, adds the rows and
    // then builds the tags. A row names only the fields it needs; the others stay as appendBlank
    // left them. All tables are closed on entry and on return, so a caller must select again
    // whatever it wants to use.
    void make(const std::string& name, const std::vector<Row>& rows) {
        table::closeAll();
        const dict::StruEntry* e = dict::z_stru(name);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(table::create(name, dict::engineFields(*e)));
        ASSERT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (const Row& r : rows) {
            ASSERT_TRUE(w.appendBlank());
            for (const auto& [f, v] : r) w.fieldPut(f, v);
        }
        if (name == "Q_ARTICO") {
            // One tag by code and one by description, the two orders in which the tests expect the
            // list.
            ASSERT_TRUE(w.createTags({{"Q_ARTIK1", "COD_ART"}, {"Q_ARTIK2", "DESCRIZ"}}));
        }
        if (name == "Q_DIBASE") {
            // The joined key keeps the components of one article together and sorted by code: A1
            // with B2, A1 with ZZ, then B2 with C3. The expected prints list them in this
            // sequence.
            ASSERT_TRUE(w.createTags({{"Q_DIBAK1", "COD_ART+COD_ART1"}}));
        }
        if (name == "Q_MOVMAG") {
            std::vector<std::pair<std::string, std::string>> tags;
            for (const auto& t : dict::z_file(name)->tags) tags.emplace_back(t.name, t.key);
            ASSERT_TRUE(w.createTags(tags));
        }
        table::closeAll();
    }
    std::string heading(const std::string& title) {
        return CRLF + std::string(10, ' ') + title + CRLF + std::string(70, ' ') + "pag.0001 Data 01-01-2026" + CRLF +
               " Codice       Descrizione                       Cat  UM  Prezzo imp. C.iva      Costo     Giacenza "
               "Lista di carico" +
               CRLF + std::string(118, '-');
    }
    // Both totals arrive already padded, 11 characters for the stock and 13 for the bills, since
    // nothing is aligned here. They carry a decimal comma, while the stock on the article lines
    // has a point.
    std::string closing(const std::string& tot, const std::string& discos) {
        return CRLF + std::string(118, '=') + CRLF + "    Giacenza totale : " + tot + "     Totale Dist.Base: " + discos;
    }
};

TEST_F(Stampa23Test, TheFormPrintsEveryArticleIntoTheUsersFileByteForByte) {
    hl.script(event::K_PGDN);  // prints with the defaults
    hl.script(event::K_ESC);   // the form again: leaves it
    // Leaving the form with Esc gives false even though a print was made before it.
    EXPECT_FALSE(masters::stampa23());
    const std::string want =
        heading("Stampa Anagrafica Articoli") +
        line("A1", "Vite", "FER", "PZ", "12,50", "22", "6,06", "10.000", "L-1") +
        CRLF + std::string(14, ' ') + pad("zincata", 34) +
        line("B2", "Dado", "FER", "NR", "1234,50", "22", "1,00", "0.000", "") +
        CRLF + std::string(14, ' ') + pad("nota B2", 34) +
        line("C3", "Colla", "LEG", "", "0,00", "", "4,00", "-2.000", "") +
        closing("      8,000", "        0,000");
    EXPECT_EQ(file("FILE007.TXT"), want);
    EXPECT_EQ(table::current()->alias(), "Q_ARTICO");
}

TEST_F(Stampa23Test, BillOfMaterialsOverOneCodeAndFilters) {
    // Kept for the check at the end: the prints must give the article table back in the order they
    // found it.
    const int order = table::current()->order();
    masters::Stampa23Options o = masters::stampa23Defaults();
    // The default range runs from the first to the last article code. The values are trimmed
    // because the codes come padded, as the one set below is to 20.
    EXPECT_EQ(base::Trim(o.cod_art1), "A1");
    EXPECT_EQ(base::Trim(o.cod_art2), "C3");
    o.cod_art1 = o.cod_art2 = base::Padr("A1", 20);
    o.lav = "S";
    // The form is bypassed here, so the test names the output file itself.
    macro::setPublic("sys_prn", "FILE007.TXT");
    masters::stampa23Text(o);
    // B2 is composite: its row of C3 follows at level 3; ZZ is missing from the articles.
    const std::string want =
        heading("Stampa Distinta Base") +
        line("A1", "Vite", "FER", "PZ", "12,50", "22", "6,06", "10.000", "L-1") +
        CRLF + std::string(14, ' ') + pad("zincata", 34) +
        component(".2...", "B2", "Dado", "0.000", "1,00", "C", "2.000", "2,00") +
        component("..3..", "C3", "Colla", "-2.000", "4,00", "E", "1.500", "6,00") +
        component(".2...", "ZZ", "", "0.000", "0,00", "E", "1.000", "0,00") +
        closing("     10,000", "        8,000");
    EXPECT_EQ(file("FILE007.TXT"), want);

    // Stock other than 0, under minimum (SCOMIN 0: negative stock only), category.
    struct Case { const char* giac0; const char* lav1; const char* categor; std::vector<std::string> codes; };
    // With stock 10, 0 and -2, the first case drops B2 and the second keeps only C3. Three blanks
    // as category mean no filter on it; "FER" drops C3, which is in "LEG".
    const Case cases[] = {{"S", "N", "   ", {"A1", "C3"}}, {"N", "S", "   ", {"C3"}}, {"N", "N", "FER", {"A1", "B2"}}};
    for (const Case& c : cases) {
        masters::Stampa23Options f = masters::stampa23Defaults();
        f.giac0 = c.giac0;
        f.lav1 = c.lav1;
        f.categor = c.categor;
        masters::stampa23Text(f);
        const std::string out = file("FILE007.TXT");
        for (const char* code : {"A1", "B2", "C3"}) {
            // A two-letter code padded to 13 plus the separator gives 12 blanks, so the match
            // needs an article line. Component lines start with their mark and cannot match.
            const bool listed = out.find(CRLF + code + "            ") != std::string::npos;
            EXPECT_EQ(listed, std::find(c.codes.begin(), c.codes.end(), code) != c.codes.end()) << code;
        }
    }
    EXPECT_EQ(table::current()->order(), order);
}

// By description, with the bills: reading a component seeks the articles by
// code, and the walk still goes on in description order, each article once
// (C3 without components, B2 with one, A1 with two levels).
TEST_F(Stampa23Test, ByDescriptionTheBillsKeepTheListsOrderAndItsTotals) {
    masters::Stampa23Options o = masters::stampa23Defaults();
    o.lav = "S";
    o.ordx = "2";
    macro::setPublic("sys_prn", "FILE007.TXT");
    masters::stampa23Text(o);
    const std::string out = file("FILE007.TXT");
    std::vector<std::string> listed;  // the article and component lines, by their first word
    for (std::size_t at = 0; (at = out.find(CRLF, at)) != std::string::npos;) {
        at += CRLF.size();
        // Takes the text from the line start to the next blank, such as "A1" or ".2...B2".
        // Headings and second descriptions start with a blank and give an empty word. A ruled line
        // has no blank, so its word runs on into the next line; its first character rejects it,
        // and the search then finds that next line by itself.
        const std::string word = out.substr(at, out.find(' ', at) - at);
        if (word.size() >= 2 && (word[0] != ' ' && word[0] != '-' && word[0] != '=')) listed.push_back(word);
    }
    // Colla, Dado, Vite is the description order, hence C3, B2, A1. C3 is at level 2 under B2 but
    // at level 3 under A1, since the level counts from the listed article.
    EXPECT_EQ(listed, (std::vector<std::string>{"C3", "B2", ".2...C3", "A1", ".2...B2", "..3..C3", ".2...ZZ"}));
    // The bill of B2 is 6 and that of A1 is 8, together 14: the component C3 counts in both.
    EXPECT_NE(out.find(closing("      8,000", "       14,000")), std::string::npos) << out;
}

TEST_F(Stampa23Test, TheHtmlTargetWritesThePageOfTheCategoryWithTheStockAndOpensIt) {
    makePrinters({printerRow("Pagina", "HTML")});
    macro::setPublic("sys_browser", base::Array{std::string("firefox")});
    ASSERT_TRUE(ui::GSelect("Q_ARTICO"));
    hl.type("FER");                 // the category field is full: on to the range
    hl.script(event::K_ENTER);      // typed at once: stays there
    for (int i = 0; i < 6; ++i) hl.script(event::K_ENTER);
    hl.type("S");                   // the stock column; the form again
    hl.script(event::K_PGDN);
    EXPECT_TRUE(masters::stampa23());
    // Cleared before the checks, so that a failing ASSERT below cannot skip it.
    macro::setPublic("sys_browser", {});
    const std::string page = testsupport::readFile(dir_.path() / "file007.htm");
    EXPECT_NE(page.find("Anagrafica Articoli"), std::string::npos);
    EXPECT_NE(page.find("Giacenza"), std::string::npos);
    EXPECT_NE(page.find("Vite"), std::string::npos);
    EXPECT_NE(page.find("Dado"), std::string::npos);
    EXPECT_EQ(page.find("Colla"), std::string::npos);  // another category
    // An ASSERT, because the next line indexes the first call. Exactly one launch is expected.
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv, (std::vector<std::string>{"firefox", testsupport::handedFile("file007.htm").string()}));
    // The category choice must not stay behind as a filter on the article table.
    EXPECT_EQ(table::current()->filter(), nullptr);
    // All queued keys must be used up, which shows that the form took as many as the script
    // foresees.
    EXPECT_EQ(hl.scripted(), 0u);
}
