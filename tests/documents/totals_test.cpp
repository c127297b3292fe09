// Document totals: the worked examples of the invoice's stored totals, of the
// invoice strip and of the transport strip in one table of cases, each with
// the profile it is computed under; then the stored totals and the strip over
// real tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "documents/documents_fixture.hpp"
#include "documents/totals.hpp"
#include "platform/headless/form_view.hpp"
#include "ui/form_stack.hpp"

using documents::DocumentTotals;
using documents::RoundingProfile;
using documents::TotalsHeader;
using documents::TotalsRow;

namespace {

const RoundingProfile& kStored = documents::kStoredTotals;
const RoundingProfile& kInvoice = documents::kInvoiceScreenTotals;
const RoundingProfile& kTransport = documents::kTransportScreenTotals;
const RoundingProfile& kSchedule = documents::kInvoiceScheduleTotals;
const RoundingProfile& kAccompanying = documents::kAccompanyingScheduleTotals;
const RoundingProfile& kJournal = documents::kJournalTotals;

// quantity, price, three discounts, VAT code and its rate; the row's rate.
TotalsRow row(double q, double p, const char* code = "22 ", double rate = 22, double s = 0, double s1 = 0,
              double s2 = 0, double cambio = 0) {
    return {q, p, s, s1, s2, cambio, code, rate};
}

struct Case {
    const char* name;
    const RoundingProfile* profile;
    TotalsHeader header;
    std::vector<TotalsRow> rows;
    double totf, ivaf, totrite = 0, tot00 = 0, tot99 = 0, scotot = 0;
};

TotalsHeader charges(double speseba, int nrim, double spesetr, double aliivac, double aliivat, double cambio = 1) {
    TotalsHeader h;
    h.speseba = speseba;
    h.nrim = nrim;
    h.spesetr = spesetr;
    h.aliivac = aliivac;
    h.aliivat = aliivat;
    h.cambio = cambio;
    return h;
}
TotalsHeader withholding(double riteperc) {
    TotalsHeader h;
    h.riteperc = riteperc;
    return h;
}
TotalsHeader contribution(double contrperc) {
    TotalsHeader h;
    h.contrperc = contrperc;
    return h;
}

} // namespace

TEST(TotalsTest, EachProfileGivesThePartsWorkedExamples) {
    const std::vector<Case> cases = {
        // The stored totals.
        {"quantity 0 counts the price, rounded", &kStored, {}, {row(0, 99.999)}, 100.00, 22.00},
        {"discounts 10, 5, 2 in cascade", &kStored, {}, {row(1, 100, "22 ", 22, 10, 5, 2)}, 83.79, 18.43, 0, 0, 0,
         16.21},
        {"a second discount counts after a first of 0", &kStored, {}, {row(1, 100, "22 ", 22, 0, 10)}, 90.00, 19.80,
         0, 0, 0, 10.00},
        {"zero-rate rows apart: E15 stamps, exempt and missing codes", &kStored, {},
         {row(1, 100, "E15", 0), row(1, 50, "ES ", 0), row(1, 20, "XX ", 0), row(1, 10)}, 10, 2.20, 0, 70, 100},
        {"withholding on every row, zero-rate ones too, not on charges", &kStored, [] {
             TotalsHeader h = charges(2, 1, 0, 0, 0);
             h.riteperc = 20;
             return h;
         }(),
         {row(1, 100), row(1, 50, "E15", 0)}, 102.00, 22.00, 30.00, 0, 50},
        {"no rows: the charges alone", &kStored, charges(2, 3, 10, 0, 22), {}, 16.00, 2.20},
        {"contribution 4 on 1000 and 220", &kStored, contribution(4), {row(1, 1000)}, 1040.00, 228.80},
        {"VAT rounded to 4 after each row", &kStored, {}, {row(1, 0.11, "45 ", 4.5)}, 0.11, 0.01},
        {"row rates are not applied", &kStored, charges(0, 0, 10, 0, 0, 1.5), {row(1, 10, "22 ", 22, 0, 0, 0, 2)},
         20.00, 2.20},
        // The invoice strip.
        {"quantity 2 at 10, discounts 10 and 5, withholding 20", &kInvoice, withholding(20),
         {row(2, 10, "22 ", 22, 10, 5, 0, 0)}, 17.10, 3.76, 3.42},
        {"quantity 0 at 10 counts 10", &kInvoice, {}, {row(0, 10)}, 10, 2.20},
        {"a missing VAT code: taxable, no VAT", &kInvoice, {}, {row(1, 10, "XX ", 0)}, 10, 0},
        {"a second discount counts after a first of 0 (strip)", &kInvoice, {}, {row(1, 100, "22 ", 22, 0, 10)}, 90,
         19.80},
        {"three instalments of collection charges and transport", &kInvoice, charges(2, 3, 5, 22, 10), {}, 11.00,
         1.82},
        {"contribution 4 on 100 and 22", &kInvoice, contribution(4), {row(1, 100)}, 104.00, 22.88},
        {"row rate and document rate", &kInvoice, charges(0, 0, 10, 0, 0, 1.5),
         {row(1, 10, "22 ", 22, 0, 0, 0, 2)}, 35.00, 4.40},
        {"VAT not rounded until the end", &kInvoice, {}, {row(1, 0.11, "45 ", 4.5)}, 0.11, 0.00},
        {"discount to 4 decimals, total to 2", &kInvoice, {}, {row(3, 3.333, "00 ", 0, 10)}, 9.00, 0},
        // The transport strip.
        {"discount to 2 decimals, no final rounding", &kTransport, {}, {row(3, 3.333, "00 ", 0, 10)}, 8.999, 0},
        {"no withholding, charges or contribution", &kTransport, [] {
             TotalsHeader h = charges(2, 3, 5, 22, 10);
             h.riteperc = 20;
             h.contrperc = 4;
             return h;
         }(),
         {row(1, 100)}, 100, 22},
        // The invoice schedule.
        {"1000 at 22", &kSchedule, {}, {row(1, 1000)}, 1000, 220},
        {"row rate applied, charges as they are", &kSchedule, charges(2, 1, 10, 22, 22, 1.5),
         {row(1, 10, "22 ", 22, 0, 0, 0, 2)}, 32.00, 7.04},
        {"withholding left unrounded", &kSchedule, withholding(20), {row(1, 0.333)}, 0.33, 0.07, 0.0666},
        {"no contribution of its own", &kSchedule, contribution(4), {row(1, 100)}, 100, 22},
        // The accompanying invoice's schedule.
        {"amounts and discounts to 2", &kAccompanying, {}, {row(3, 3.333, "00 ", 0, 10)}, 9.00, 0},
        {"each group's VAT to 2", &kAccompanying, {}, {row(1, 0.11, "45 ", 4.5)}, 0.11, 0.00},
        {"no withholding", &kAccompanying, withholding(20), {row(1, 100)}, 100, 22},
        // The journal.
        {"quantity 0: the price to 2", &kJournal, {}, {row(0, 99.999)}, 100.00, 22.00},
        {"each row's VAT to 2", &kJournal, {}, {row(1, 0.11, "45 ", 4.5), row(1, 0.11, "46 ", 4.5)}, 0.22, 0.00},
        {"no charges", &kJournal, charges(2, 3, 10, 22, 22), {row(1, 10)}, 10, 2.20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile->name) + ": " + c.name);
        const DocumentTotals t = documents::computeTotals(*c.profile, c.header, c.rows);
        EXPECT_NEAR(t.totf, c.totf, 1e-9);
        EXPECT_NEAR(t.ivaf, c.ivaf, 1e-9);
        EXPECT_NEAR(t.totrite, c.totrite, 1e-9);
        EXPECT_NEAR(t.tot00, c.tot00, 1e-9);
        EXPECT_NEAR(t.tot99, c.tot99, 1e-9);
        if (c.scotot != 0) {
            EXPECT_NEAR(t.scotot, c.scotot, 1e-9);
        }
    }
}

TEST(TotalsTest, TheSchedulesGatherRowsByCodeAndChargesByRate) {
    TotalsHeader h = charges(2, 3, 10, 22, 4);
    h.codivac = "22C";
    h.codivat = "04 ";
    const std::vector<TotalsRow> rows{row(1, 100), row(1, 50, "22B", 22), row(1, 20, "10 ", 10),
                                      row(1, 30, "ES ", 0), row(1, 5, "XX ", 0), row(1, 1, "22B", 22)};
    const DocumentTotals t = documents::computeTotals(kSchedule, h, rows);
    ASSERT_EQ(t.groups.size(), 4u);
    const std::vector<std::pair<std::string, double>> want{{"22 ", 106}, {"22B", 51}, {"10 ", 20}, {"04 ", 10}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(t.groups[i].cod_iva, want[i].first);
        EXPECT_NEAR(t.groups[i].taxable, want[i].second, 1e-9);
    }
    EXPECT_NEAR(t.totf, 100 + 50 + 20 + 30 + 5 + 1 + 6 + 10, 1e-9);
    EXPECT_NEAR(t.ivaf, 23.32 + 11.22 + 2.00 + 0.40, 1e-9);
    // A charge whose rate no group has opens one, a rate of 0 too.
    h.aliivat = 0;
    h.codivat = "ES ";
    const DocumentTotals z = documents::computeTotals(kSchedule, h, rows);
    ASSERT_EQ(z.groups.size(), 4u);
    EXPECT_EQ(z.groups[3].cod_iva, "ES ");
    EXPECT_NEAR(z.groups[3].taxable, 10, 1e-9);
}

TEST(TotalsTest, TheBreakdownKeepsEveryCodeOnceInTheOrderMet) {
    const std::vector<TotalsRow> rows{row(1, 100, "E15", 0), row(1, 10), row(0, 0, "   ", 0), row(2, 5),
                                      row(1, 50, "ES ", 0)};
    const DocumentTotals t = documents::computeTotals(kStored, {}, rows);
    EXPECT_EQ(t.acodiva, (std::vector<std::string>{"E15", "22 ", "   ", "ES "}));
    ASSERT_EQ(t.aimpiva.size(), 4u);
    EXPECT_DOUBLE_EQ(t.aimpiva[0], 100);
    EXPECT_DOUBLE_EQ(t.aimpiva[1], 20);
    EXPECT_DOUBLE_EQ(t.aimpiva[2], 0);  // a comment row: a blank code of 0
    EXPECT_DOUBLE_EQ(t.aimpiva[3], 50);
    EXPECT_DOUBLE_EQ(t.imptot, 50);
    EXPECT_NEAR(t.grandTotal(), 20 + 4.4 + 100 + 50, 1e-9);
}

class TotalsTablesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}, {{"COD_IVA", "10 "}, {"ALI_IVA", 10}},
                               {{"COD_IVA", "E15"}, {"ALI_IVA", 0}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "R3 "}, {"NRIM", 3}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_IVA", "10 "}, {"COD_IVA1", "22 "}}});
        makeTable("Q_FATTUR", {header("2026", "000001",
                                      {{"CODICE", "CLI1"}, {"COD_PAG", "R3 "}, {"SPESEBA", 2}, {"SPESETR", 5},
                                       {"RITEPERC", 20}}),
                               header("2026", "000002")});
        makeTable("Q_RIFATT",
                  {line("2026", "000001", 1, {{"QUANTIT", 2}, {"PREZZO", 10}, {"COD_IVA", "22 "}, {"SCONTO", 10},
                                              {"SCONTO1", 5}, {"CAMBIO", 2}}),
                   line("2026", "000001", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}),
                   line("2026", "000001", 3, {{"QUANTIT", 1}, {"PREZZO", 100}, {"COD_IVA", "E15"}}),
                   line("2026", "000002", 1, {{"QUANTIT", 1}, {"PREZZO", 1000}, {"COD_IVA", "22 "}})});
    }
};

TEST_F(TotalsTablesTest, TheStoredTotalsWriteImportoAndIvaAndLeaveTheRowsAtTheEndOfTheirScope) {
    openInvoice();
    ASSERT_TRUE(ui::NetFunz("RLOCK"));  // the caller's lock
    const DocumentTotals t = documents::prcomm_totfatt();
    // Rows 17.10 at 22 % and 100 of stamps apart; charges 2 x 3 at 22 % and 5 at 10 %.
    EXPECT_NEAR(t.totf, 17.10 + 11.00, 1e-9);
    EXPECT_NEAR(t.ivaf, 3.76 + 1.32 + 0.50, 1e-9);
    EXPECT_NEAR(t.tot99, 100, 1e-9);
    EXPECT_NEAR(t.totrite, 3.42 + 20.00, 1e-9);
    EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
    EXPECT_TRUE(table::area("Q_RIFATT")->eof());
    table::closeAll();
    const auto h = rowsOf("Q_FATTUR", {"IMPORTO", "IVA"});
    EXPECT_DOUBLE_EQ(h[0].at("IMPORTO").number(), 28.10);
    EXPECT_DOUBLE_EQ(h[0].at("IVA").number(), 5.58);
    EXPECT_DOUBLE_EQ(h[1].at("IMPORTO").number(), 0);
}

TEST_F(TotalsTablesTest, TheStripDrawsItsBandConvertsByTheRatesAndLeavesEverythingWhereItWas) {
    ui::GForm("Inserimento Fatture", 30, 125, "L");
    window::Form* form = ui::topForm();
    openInvoice();
    table::area("Q_RIFATT")->skip(1);
    const std::uint32_t rec = table::area("Q_RIFATT")->recNo();
    documents::DocumentContext ctx = invoice();
    ctx.CurWindow = form;
    ctx.cambio = 1.5;
    const DocumentTotals t = documents::screenTotals(sales::invoiceProfile(), ctx, false);
    // Row 1: 2 x 10 x rate 2 = 40, less 10 % and 5 %: 34.20; row 3: 100 at rate 0.
    // Charges (2 x 3 + 5) x 1.5 = 16.50, their VAT 6 x 22 % x 1.5 + 5 x 10 % x 1.5.
    EXPECT_NEAR(t.totf, 34.20 + 100 + 16.50, 1e-9);
    EXPECT_NEAR(t.ivaf, base::Round(7.524 + 1.98 + 0.75, 2), 1e-9);
    EXPECT_NEAR(t.totrite, base::Round(6.84 + 20, 2), 1e-9);
    EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
    EXPECT_EQ(table::area("Q_RIFATT")->recNo(), rec);
    EXPECT_EQ(window::AppWindow(), form);
    const headless::FormView view(*form);
    std::string band;
    for (const std::string& l : view.lines())
        if (l.find("IMPONIBILE") != std::string::npos) band = base::Alltrim(l);
    EXPECT_EQ(band, "IMPONIBILE: 150.70" + std::string(20, ' ') + "IVA: 10.25" + std::string(15, ' ') +
                        "RITENUTE: 26.84" + std::string(12, ' ') + "TOT. FATT.: 134.11");
    ui::GForm();
}
