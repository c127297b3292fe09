/*
 * Imports articles and customers from outside tables into Q_ARTICO and Q_CLIENT, and checks the
 * stored records field by field. Each test first builds its source tables with their own field
 * layouts, then starts the import either by its layout letter or through the screen with queued
 * keys and answers. The target tables already hold one article and one customer, so a run shows
 * both what is overwritten and what is added. Results are read back from the tables themselves, so
 * the order of imports matters wherever two layouts write the same record.
 */
#include "masters/pr195.hpp"

#include "masters/masters_fixture.hpp"
#include "masters/stock_figures.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/workspace.hpp"

namespace {
using Row = DictionaryTablesTest::Row;
}

// The seeded article X1 and customer 01000042 carry values that the imports must replace, such as
// "vecchio", and values they must leave alone, such as SCONTO 5 and COD_PAG "R30".
class Pr195Test : public DictionaryTablesTest {
protected:
    void SetUp() override {
        DictionaryTablesTest::SetUp();
        makeTable("Q_ARTICO", {{{"COD_ART", "X1"}, {"DESCRIZ", "vecchio"}, {"COD_IVA", "04 "}, {"GIACENZ", 3.0},
                                {"PREZZOI", 99.0}, {"SCONTO", 5.0}}});
        // The movement's quantity equals the GIACENZ 3 seeded for X1, the figure the article test
        // expects to find unchanged after the imports.
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "1"}, {"COD_ART", "X1"}, {"QUANTIT", 3.0}}});
        testsupport::sumArticleStock();
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "01000042"}, {"RAG_SOC", "Vecchia"},
                                {"FAX", "0000"}, {"COD_PAG", "R30"}}});
    }
    // An outside table of the given fields (all character unless given as N).
    void source(const std::string& name, const std::vector<table::FieldDef>& fields, const std::vector<Row>& rows) {
        table::closeAll();
        // A fatal assertion leaves only this helper, not the test that called it, and needs a
        // function returning void.
        ASSERT_TRUE(table::create(name, fields));
        appendRows(name, rows);
    }
    // Returns the first row whose field equals the value once its padding is trimmed, so the value
    // is passed without trailing blanks. When nothing matches, the test is marked failed but goes
    // on with an empty Row.
    Row find(const std::string& table, const std::string& field, const std::string& value,
             const std::vector<std::string>& fields) {
        std::vector<std::string> all = fields;
        // The key field is read along with the requested ones, because the comparison below looks
        // it up in each row.
        all.push_back(field);
        for (const Row& r : rowsOf(table, all))
            if (base::Trim(r.at(field).text()) == value) return r;
        ADD_FAILURE() << table << " has no " << value;
        return {};
    }
    std::string str(const Row& r, const char* f) { return base::Trim(r.at(f).text()); }
};

TEST_F(Pr195Test, EachArticleLayoutMapsItsFieldsAndPrices) {
    // PREZZO holds digits with two implied decimals: "00012345" is stored as 123.45.
    source("IMPORT", {{"CODICE", 'C', 15, 0}, {"DESCRI", 'C', 30, 0}, {"UM", 'C', 2, 0}, {"PREZZO", 'C', 8, 0}},
           {{{"CODICE", "X1"}, {"DESCRI", "Staffa"}, {"UM", "KG"}, {"PREZZO", "00012345"}}});
    // Here the decimal comma is written out: "00000123,45" also gives 123.45. The X1 price of 1.00
    // is later replaced by the "A" import.
    source("IMPORT1", {{"CODICE", 'C', 15, 0}, {"DESCRI", 'C', 30, 0}, {"UM", 'C', 2, 0}, {"PREZZO", 'C', 11, 0}},
           {{{"CODICE", "D1"}, {"DESCRI", "Dado"}, {"UM", "NR"}, {"PREZZO", "00000123,45"}},
            {{"CODICE", "X1"}, {"DESCRI", "Staffa D"}, {"UM", "KG"}, {"PREZZO", "00000001,00"}}});
    // Prices are numeric and taken as they are. There is no unit field, yet BL-1 is expected with
    // "PZ".
    source("LISTINO", {{"CODICE", 'C', 15, 0}, {"DESCRI", 'C', 30, 0}, {"PREZZO", 'N', 12, 4}, {"COSTO", 'N', 12, 4}},
           {{{"CODICE", "bl-1"}, {"DESCRI", "bullone"}, {"PREZZO", 2.5}, {"COSTO", 1.25}},
            {{"CODICE", ""}, {"DESCRI", "senza codice"}, {"PREZZO", 7.0}}});
    // The price comes in two parts: PREZZO "12" and DECIMALI "5" make 12.5. The code gets an "I"
    // in front, so X1 becomes IX1 and the existing X1 is not touched.
    source("QUORID", {{"CODICE", 'C', 15, 0}, {"DESCR", 'C', 30, 0}, {"PREZZO", 'C', 8, 0}, {"DECIMALI", 'C', 4, 0},
                      {"CODALT", 'C', 20, 0}},
           {{{"CODICE", "X1"}, {"DESCR", "Cima"}, {"PREZZO", "12"}, {"DECIMALI", "5"}, {"CODALT", "ALT-9"}}});
    // RETPR1 has three implied decimals: "000012500" gives 12.5. With "H" in front, the second
    // code grows from 20 to 21 characters.
    source("ZELBO", {{"PART1", 'C', 25, 0}, {"DESC1", 'C', 30, 0}, {"RETPR1", 'C', 9, 0}, {"SSPAR1", 'C', 30, 0},
                     {"TROPPO", 'C', 1, 0}},
           {{{"PART1", "Z-7"}, {"DESC1", "Grillo"}, {"RETPR1", "000012500"}, {"SSPAR1", "inox"}},
            {{"PART1", "12345678901234567890"}, {"DESC1", "codice troppo lungo"}, {"RETPR1", "000001000"}}});
    // D before A: the later "A" import sets the VAT code again.
    for (char layout : {'D', 'A', 'B', 'N', 'H'}) EXPECT_TRUE(masters::pr195Import(layout)) << layout;

    const std::vector<std::string> f{"DESCRIZ", "UNIMIS", "PREZZO", "COSTO", "COD_IVA", "COD_ALT", "CATEGOR",
                                     "NOTE",    "GIACENZ", "PREZZOI", "SCONTO"};
    struct Case { const char* code; const char* descriz; const char* unimis; double prezzo; const char* cod_iva;
                  const char* categor; };
    const Case cases[] = {
        {"X1", "Staffa", "KG", 123.45, "20", ""},     // D then A over the existing X1
        {"D1", "Dado", "NR", 123.45, "", ""},          // D writes no VAT code
        {"BL-1", "BULLONE", "PZ", 2.5, "20", ""},      // upper case
        {"IX1", "Cima", "NR", 12.5, "20", "QU"},       // same supplier code as X1, its own article
        {"HZ-7", "Grillo", "NR", 12.5, "20", "ZE"},
    };
    for (const Case& c : cases) {
        const Row r = find("Q_ARTICO", "COD_ART", c.code, f);
        // find has already recorded the failure; an empty row has no fields for the checks below
        // to read.
        if (r.empty()) continue;
        EXPECT_EQ(str(r, "DESCRIZ"), c.descriz) << c.code;
        EXPECT_EQ(str(r, "UNIMIS"), c.unimis) << c.code;
        EXPECT_DOUBLE_EQ(r.at("PREZZO").number(), c.prezzo) << c.code;
        EXPECT_EQ(str(r, "COD_IVA"), c.cod_iva) << c.code;
        EXPECT_EQ(str(r, "CATEGOR"), c.categor) << c.code;
    }
    const Row x1 = find("Q_ARTICO", "COD_ART", "X1", f);
    EXPECT_DOUBLE_EQ(x1.at("GIACENZ").number(), 3);   // fields no layout lists are kept
    EXPECT_DOUBLE_EQ(x1.at("PREZZOI").number(), 99);
    EXPECT_DOUBLE_EQ(x1.at("SCONTO").number(), 5);
    EXPECT_DOUBLE_EQ(find("Q_ARTICO", "COD_ART", "BL-1", f).at("COSTO").number(), 1.25);
    EXPECT_EQ(str(find("Q_ARTICO", "COD_ART", "IX1", f), "COD_ALT"), "ALT-9");
    EXPECT_EQ(str(find("Q_ARTICO", "COD_ART", "HZ-7", f), "NOTE"), "inox");
    // The blank LISTINO code and the code too long for COD_ART after its prefix made nothing.
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 5u);

    // A second run finds what the first made.
    table::closeAll();
    // A search by the source code without its prefix would miss IX1 and HZ-7 and add them again,
    // raising the count above five.
    for (char layout : {'B', 'N', 'H'}) EXPECT_TRUE(masters::pr195Import(layout)) << layout;
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 5u);
}

TEST_F(Pr195Test, CustomersOverwriteTheListedFieldsOnly) {
    // The customer code is "01" followed by the number padded with zeros to six digits: 42 becomes
    // 01000042, the seeded customer, and 7 becomes 01000007, a new one. The seven digits of
    // 1234567 do not fit, so that row adds nothing.
    source("ACCOUNT", {{"ACCOUNT_NO", 'N', 8, 0}, {"MAIL_NAME", 'C', 30, 0}, {"MAIL_ADDRE", 'C', 30, 0},
                       {"MAIL_CITY", 'C', 30, 0}, {"PROVINCIA", 'C', 2, 0}, {"SHIP_NAME", 'C', 30, 0},
                       {"SHIP_ADDRE", 'C', 30, 0}, {"SHIP_CITY", 'C', 30, 0}, {"SHIP_PHONE", 'C', 15, 0},
                       {"FAX__", 'C', 15, 0}, {"P__IVA", 'C', 16, 0}, {"RESP___", 'C', 30, 0}},
           {{{"ACCOUNT_NO", 42.0}, {"MAIL_NAME", "rossi srl"}, {"MAIL_ADDRE", "via roma 1"}, {"MAIL_CITY", "ancona"},
             {"PROVINCIA", "an"}, {"SHIP_NAME", "magazzino"}, {"P__IVA", "01234567890"}, {"RESP___", "sig. bianchi"}},
            {{"ACCOUNT_NO", 7.0}, {"MAIL_NAME", "verdi"}},
            {{"ACCOUNT_NO", 1234567.0}, {"MAIL_NAME", "numero troppo lungo"}}});
    EXPECT_TRUE(masters::pr195Import('C'));
    const std::vector<std::string> f{"TIPO", "RAG_SOC", "INDIRIZ", "LOCALIT", "PROVINC", "DESPROV", "FAX", "COD_FIS",
                                     "COD_IVA", "DESTINA", "INTERLO", "BILANC", "COD_PAG"};
    const Row r = find("Q_CLIENT", "CODICE", "01000042", f);
    EXPECT_EQ(str(r, "RAG_SOC"), "ROSSI SRL");
    EXPECT_EQ(str(r, "INDIRIZ"), "VIA ROMA 1");
    EXPECT_EQ(str(r, "LOCALIT"), "ANCONA");
    EXPECT_EQ(str(r, "PROVINC"), "AN");
    EXPECT_EQ(str(r, "DESPROV"), "AN");
    EXPECT_EQ(str(r, "FAX"), "");  // overwritten with the blank source field
    // P__IVA ends up in COD_FIS; COD_IVA receives "20", which comes from no source field.
    EXPECT_EQ(str(r, "COD_FIS"), "01234567890");
    EXPECT_EQ(str(r, "COD_IVA"), "20");
    EXPECT_EQ(str(r, "DESTINA"), "MAGAZZINO");
    EXPECT_EQ(str(r, "INTERLO"), "SIG. BIANCHI");
    EXPECT_EQ(str(r, "BILANC"), "A");
    // COD_PAG is not among the fields the import writes, so the seeded value survives.
    EXPECT_EQ(str(r, "COD_PAG"), "R30");
    EXPECT_EQ(str(find("Q_CLIENT", "CODICE", "01000007", f), "TIPO"), "C");
    EXPECT_EQ(rowsOf("Q_CLIENT", {"CODICE"}).size(), 2u);
}

TEST_F(Pr195Test, TheScreenImportsTheChosenLayoutOnlyWhenConfirmed) {
    source("IMPORT", {{"CODICE", 'C', 15, 0}, {"DESCRI", 'C', 30, 0}, {"UM", 'C', 2, 0}, {"PREZZO", 'C', 8, 0}},
           {{{"CODICE", "N1"}, {"DESCRI", "Nuovo"}, {"UM", "PZ"}, {"PREZZO", "00000100"}}});
    // Esc on the choice, then "N" to the question: nothing is opened or written.
    hl.script(event::K_ESC);
    masters::pr195();
    hl.script(event::K_PGDN);
    hl.answer(window::Answer::No);
    masters::pr195();
    // One box after two runs shows that Esc left without asking. The count is asserted first
    // because the next line indexes the list.
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi?");
    EXPECT_EQ(table::area("IMPORT"), nullptr);
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 1u);

    // Two steps down the list: "A - ARTICOLI MORLINDA", twice.
    for (int run = 0; run < 2; ++run) {
        // Keys and the answer are queued before the call that consumes them.
        hl.script(event::K_CTRL_DOWN);
        hl.script(event::K_CTRL_DOWN);
        hl.script(event::K_PGDN);
        hl.answer(window::Answer::Yes);
        masters::pr195();
        // Closing the tables makes the second run open them afresh and find N1 as stored; adding
        // it again would give three rows.
        table::closeAll();
    }
    const auto rows = rowsOf("Q_ARTICO", {"COD_ART", "PREZZO"});
    ASSERT_EQ(rows.size(), 2u);
    // rows[1] is N1, behind the seeded X1: "00000100" with two implied decimals is 1.00.
    EXPECT_DOUBLE_EQ(rows[1].at("PREZZO").number(), 1);
    // Leaving by Esc, refusing and completing an import must each have closed the form.
    EXPECT_EQ(ui::formStackDepth(), 0);

    // A view-only level is refused before the form opens; a missing source reads nothing.
    setPublic("sys_liv", 3);
    hl.answer(window::Answer::Ok);
    masters::pr195();
    EXPECT_EQ(hl.messageBoxes().back().text, "Privilegi insufficienti.");
    hl.answer(window::Answer::Ok);
    // This test creates no ZELBO table, so layout H has no source to read and the import reports
    // false.
    EXPECT_FALSE(masters::pr195Import('H'));
}
