// The header rules, the rows and the running totals of a purchase invoice:
// the header completed from the supplier, causal, currency and bank account;
// rows typed in the row browse ("pr59_righe", its callbacks called by name)
// taking the article's cost and the supplier's or the article's purchase
// discounts; the totals as a table of worked cases and as drawn in the band.
#include <gtest/gtest.h>

#include "documents/totals.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/macro/variables.hpp"
#include "purchases/pr59.hpp"
#include "purchases_fixture.hpp"
#include "support/books_check.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/table_browse.hpp"

using base::Date;
using base::Value;
using namespace event;

class PurchaseRowsTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        // The invoice is held as its header form and row browse hold it, and
        // never left (its date may move it to the year before).
        for (const char* key : {"2026000001", "2025000001"})
            testsupport::documentLeftOnScreen("fattura d'acquisto", key);
        makeTable("Q_CLIENT",
                  {{{"TIPO", "F"}, {"CODICE", "FOR1"}, {"RAG_SOC", "Viteria Lombarda"}, {"COD_CCP", "B1"},
                    {"BANCA", "Banca Uno"}, {"COD_PAG", "M3"}, {"COD_VAL", "USD"}, {"COD_AGE", "A1"}, {"SPESE", "S"},
                    {"CODICESB", "0601"}, {"CODICEST", "0602"}, {"SPESEBA", 2.5}, {"SPESEBO", 1}, {"SPESETR", 10},
                    {"ESE", "S"}, {"ESE1", "Art. 8"}, {"ESE2", "c. 1"}, {"SCONTO", 10}, {"SCONTO1", 5},
                    {"COD_IVA", "22 "}},
                   {{"TIPO", "F"}, {"CODICE", "FOR2"}, {"RAG_SOC", "Bulloneria Sud"}, {"SPESE", "N"}, {"SPESEBA", 3},
                    {"SPESETR", 4}, {"ESE", "N"}, {"ESE1", "non copiata"}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "M3"}, {"NRIM", 3}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "AC"}, {"DES_VEN", "Acquisto merci"}}});
        makeTable("VALUTE", {{{"COD_VAL", "USD"}, {"CAMBIO", 0.9}}, {{"COD_VAL", "ZER"}, {"CAMBIO", 0}}});
        makeTable("CCPCO", {{{"COD_CCP", "B2"}, {"DES_CCP", "Conto aziendale"}}});
        makeTable("Q_ARTICO",
                  {{{"COD_ART", "ART1"}, {"DESCRIZ", "Vite 4x40"}, {"UNIMIS", "PZ"}, {"COSTO", 20}, {"PREZZO", 35},
                    {"SCONTO3", 3}, {"PROVVI", 2}, {"COD_IVA", "10 "}},
                   {{"COD_ART", "ART2"}, {"DESCRIZ", "Dado M4"}, {"COSTO", 4}, {"SCONTO3", 3}, {"SCONTO4", 2},
                    {"COD_IVA", "10 "}}});
    }

    // Runs pr59_T_valid with `key` on the header 2026/000001 as the edit form holds it.
    bool valid(documents::DocumentContext& ctx, const char* key) {
        hold();
        const bool ok = purchases::pr59_T_valid(ctx, key);
        EXPECT_EQ(table::current()->alias(), "Q_FTACQ");
        table::closeAll();
        return ok;
    }
    Row header() {
        const Row h = rowsOf("Q_FTACQ", {"RAG_SOC", "COD_CCP", "BANAPPO", "COD_PAG", "COD_VAL", "COD_AGE", "SPESE",
                                         "CODICESB", "CODICEST", "SPESEBA", "SPESEBO", "SPESETR", "ESE", "ESE1",
                                         "ESE2", "ESE3", "TRASPOR", "DAT_FAT"})
                          .at(0);
        table::closeAll();
        return h;
    }
};

TEST_F(PurchaseRowsTest, TheHeaderIsCompletedFromTheSupplierCausalCurrencyAndBank) {
    makeTable("Q_FTACQ", {invoice("000001", {{"RAG_SOC", ""}, {"COD_VEN", "AC"}})});
    documents::DocumentContext ctx = purchase();
    EXPECT_TRUE(valid(ctx, "cli"));
    Row h = header();
    EXPECT_EQ(base::Trim(h.at("RAG_SOC").text()) + "|" + h.at("COD_CCP").text() + "|" +
                  base::Trim(h.at("BANAPPO").text()) + "|" + h.at("COD_PAG").text() + h.at("COD_VAL").text() +
                  h.at("COD_AGE").text() + h.at("SPESE").text() + "|" + base::Trim(h.at("CODICESB").text()) +
                  base::Trim(h.at("CODICEST").text()) + "|" + amount(h.at("SPESEBA").number()) + " " +
                  amount(h.at("SPESEBO").number()) + " " + amount(h.at("SPESETR").number()) + "|" +
                  h.at("ESE").text() + base::Trim(h.at("ESE1").text()) + base::Trim(h.at("ESE2").text()),
              "Viteria Lombarda|B1   |Banca Uno|M3 USDA1 S|06010602|2.50 1.00 10.00|SArt. 8c. 1");
    EXPECT_EQ(ctx.cambio, 1);  // the currency counts once its own field is left

    // A header with a name keeps it, whatever the code now says.
    makeTable("Q_FTACQ", {invoice("000001", {{"CODICE", "FOR2"}, {"COD_PAG", "XX"}})});
    EXPECT_TRUE(valid(ctx, "cli"));
    EXPECT_EQ(header().at("COD_PAG").text(), "XX ");
    // Charges and exemption lines only when the supplier says so.
    makeTable("Q_FTACQ", {invoice("000001", {{"CODICE", "FOR2"}, {"RAG_SOC", ""}, {"SPESEBA", 9}})});
    EXPECT_TRUE(valid(ctx, "cli"));
    h = header();
    EXPECT_EQ(amount(h.at("SPESEBA").number() + h.at("SPESEBO").number() + h.at("SPESETR").number()), "0.00");
    EXPECT_EQ(base::Trim(h.at("ESE1").text()), "");

    // The causal's description only into an empty one; the bank text always from a known account.
    makeTable("Q_FTACQ", {invoice("000001", {{"COD_VEN", "AC"}, {"COD_CCP", "B2"}, {"BANAPPO", "dal fornitore"}})});
    EXPECT_TRUE(valid(ctx, "cau"));
    EXPECT_EQ(base::Trim(header().at("TRASPOR").text()), "Acquisto merci");
    makeTable("Q_FTACQ", {invoice("000001", {{"COD_VEN", "AC"}, {"TRASPOR", "mia"}, {"COD_CCP", "B2"}})});
    EXPECT_TRUE(valid(ctx, "cau"));
    EXPECT_EQ(base::Trim(header().at("TRASPOR").text()), "mia");
    EXPECT_TRUE(valid(ctx, "ccp"));
    EXPECT_EQ(base::Trim(header().at("BANAPPO").text()), "Conto aziendale");

    // The currency's rate; a missing currency gives 1; one without a rate is
    // refused with a word and the rate is left as it was, never 1.
    struct Case {
        const char* code;
        bool taken;
        double rate;
    };
    for (const Case& c : {Case{"USD", true, 0.9}, Case{"NON", true, 1.0}, Case{"ZER", false, 5.0}}) {
        makeTable("Q_FTACQ", {invoice("000001", {{"COD_VAL", c.code}})});
        ctx.cambio = 5;
        if (!c.taken) answerOk();
        EXPECT_EQ(valid(ctx, "val"), c.taken) << c.code;
        EXPECT_EQ(ctx.cambio, c.rate) << c.code;
    }
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().title, "Valuta");
    EXPECT_EQ(hl.messageBoxes().back().text.rfind("La valuta ZER non ha un cambio:\r\nil documento non puo' usarla.", 0), 0u)
        << hl.messageBoxes().back().text;

    // A date outside the registration year is refused and replaced.
    for (const auto& [year, suggested] : {std::pair{"2026", Date::fromYmd(2026, 12, 19)},
                                          {"2025", Date::fromYmd(2025, 12, 31)}}) {
        Row r = invoice("000001", {{"DAT_FAT", Date::fromYmd(2016, 5, 1)}});
        r["ANNOACQ"] = year;
        makeTable("Q_FTACQ", {r});
        answerOk();
        documents::DocumentContext c = contextOf(profile(), year, "000001");
        holdDocument(profile(), year, "000001");
        EXPECT_FALSE(purchases::pr59_T_valid(c, "data"));
        table::closeAll();
        EXPECT_EQ(hl.messageBoxes().back().title, "Campo Data");
        EXPECT_EQ(header().at("DAT_FAT").date(), suggested);
    }
}

TEST_F(PurchaseRowsTest, TotalsOfWorkedRows) {
    struct Case {
        const char* name;
        Row header;
        std::vector<Row> rows;
        double cambio;
        std::string taxable, vat;
    };
    const std::vector<Case> cases{
        {"discounts in cascade", {}, {{{"QUANTIT", 1}, {"PREZZO", 100}, {"SCONTO", 10}, {"SCONTO1", 5}, {"SCONTO2", 2}}},
         1, "83.79", "0.00"},
        {"quantity 0 counts as 1", {}, {{{"QUANTIT", 0}, {"PREZZO", 10}, {"COD_IVA", "22 "}}}, 1, "10.00", "2.20"},
        {"a row's own rate, 0 counting as 1",
         {},
         {{{"QUANTIT", 2}, {"PREZZO", 10}, {"CAMBIO", 1.5}, {"COD_IVA", "10 "}}, {{"QUANTIT", 1}, {"PREZZO", 5}}},
         2, "35.00", "3.00"},
        {"charges: 3 instalments of 2.50 and 10 of transport at 22%, bank charges of no VAT code",
         {{"COD_PAG", "M3"}, {"SPESEBA", 2.5}, {"SPESETR", 10}, {"CODICE", "FOR2"}},
         {},
         1, "17.50", "2.20"},
        {"the charges times the screen's rate", {{"COD_PAG", "M3"}, {"SPESEBA", 2.5}, {"SPESETR", 10}}, {}, 2, "35.00",
         "7.70"},
    };
    makeTable("Q_CLIENT", {{{"TIPO", "F"}, {"CODICE", "FOR1"}, {"COD_IVA", "22 "}, {"COD_IVA1", "22 "}},
                           {{"TIPO", "F"}, {"CODICE", "FOR2"}, {"COD_IVA", "22 "}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable("Q_FTACQ", {invoice("000001", c.header)});
        std::vector<Row> rows;
        int item = 0;
        for (const Row& r : c.rows) rows.push_back(invoiceRow("000001", ++item, r));
        makeTable("Q_RIACQ", rows);
        hold();
        documents::DocumentContext ctx = purchase();
        ctx.cambio = c.cambio;
        const documents::DocumentTotals t = documents::screenTotals(profile(), ctx, true);
        table::closeAll();
        EXPECT_EQ(amount(t.totf), c.taxable);
        EXPECT_EQ(amount(t.ivaf), c.vat);
    }
}

TEST_F(PurchaseRowsTest, RowsTypedInTheBrowseTakeTheCostAndThePurchaseDiscounts) {
    makeTable("Q_FTACQ", {invoice("000001", {{"COD_PAG", "M3"}, {"SPESEBA", 2.5}})});
    makeTable("Q_RIACQ", {invoiceRow("000001", 1, {{"COD_ART", "ART2"}, {"QUANTIT", 1}, {"PREZZO", 8},
                                                   {"COD_IVA", "22 "}})});
    documents::DocumentContext ctx = purchase();
    ctx.cambio = 1.5;
    ui::GForm("Fatture Acquisto", 30, 125, "L");
    ctx.CurWindow = ui::topForm();
    hold();
    documents::ActiveDocument active(ctx);
    get::GetList list;
    ASSERT_TRUE(ui::GSelect("Q_RIACQ"));
    ASSERT_TRUE(ui::GSelect("Q_FTACQ"));
    ctx.oFBrowse = ui::GetBrowse(list, 13, 2, ui::topForm()->MaxRow() - 6, {}, std::string("pr59_righe"),
                                 std::string("I"));
    ASSERT_NE(ctx.oFBrowse, nullptr);
    // A new row of ART1: the cost, the supplier's discounts and VAT code.
    keys({K_CTRL_INS, K_ENTER, K_ENTER});
    type("ART1");
    keys({K_ENTER, K_RIGHT, K_RIGHT, K_ENTER});
    type("2");
    keys({K_ENTER, K_ESC});
    EXPECT_EQ(ui::GRead(list, 1), K_ESC);
    EXPECT_EQ(hl.scripted(), 0u);
    const std::string band = headless::FormView(*ui::topForm()).dump();
    ui::GForm();
    table::closeAll();

    const auto rows = rowsOf("Q_RIACQ", {"ITEM", "TIPOREG", "COD_ART", "DESCRIZ", "UNIMIS", "PROVVIG", "QUANTIT",
                                         "PREZZO", "SCONTO", "SCONTO1", "SCONTO2", "COD_IVA", "CAMBIO"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(amount(rows[0].at("PREZZO").number()) + rows[0].at("COD_IVA").text(), "8.0022 ");
    const Row& r = rows[1];
    EXPECT_EQ(amount(r.at("ITEM").number(), 0) + r.at("TIPOREG").text() + base::Trim(r.at("DESCRIZ").text()) +
                  r.at("UNIMIS").text() + "|" + amount(r.at("PROVVIG").number()) + "|" +
                  amount(r.at("QUANTIT").number()) + "|" + amount(r.at("PREZZO").number()) + "|" +
                  amount(r.at("SCONTO").number()) + " " + amount(r.at("SCONTO1").number()) + " " +
                  amount(r.at("SCONTO2").number()) + "|" + r.at("COD_IVA").text() + "|" +
                  amount(r.at("CAMBIO").number()),
              "2AVite 4x40PZ|2.00|2.00|20.00|10.00 5.00 0.00|22 |1.50");
    // 8 + 2 x 20 x 1.5 less 10% and 5% (51.30), with the charges 2.5 x 3 x 1.5 of no VAT code;
    // VAT 22% of the rows.
    EXPECT_NE(band.find("IMPONIBILE: 70.55"), std::string::npos) << band;
    EXPECT_NE(band.find("TOT. FATT.: 83.60"), std::string::npos) << band;
}
