// Document totals: worked examples of a document's own amounts and of the
// transport strip in one table of cases, each with the profile it is computed
// under; then the stored totals and the strip over real tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "documents/documents_fixture.hpp"
#include "documents/totals.hpp"
#include "platform/base/settings.hpp"
#include "platform/headless/form_view.hpp"
#include "ui/form_stack.hpp"
#include "ui/puli.hpp"

using documents::DocumentTotals;
using documents::RoundingProfile;
using documents::TotalsHeader;
using documents::TotalsRow;

namespace {

const RoundingProfile& kDoc = documents::kDocumentAmounts;
const RoundingProfile& kTransport = documents::kTransportScreenTotals;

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
        // A document's own amounts.
        {"quantity 0 counts the price, to the cent", &kDoc, {}, {row(0, 99.999)}, 100.00, 22.00},
        {"discounts 10, 5, 2 in cascade, each to the cent", &kDoc, {}, {row(1, 100, "22 ", 22, 10, 5, 2)}, 83.79,
         18.43, 0, 0, 0, 16.21},
        {"a second discount counts after a first of 0", &kDoc, {}, {row(1, 100, "22 ", 22, 0, 10)}, 90.00, 19.80, 0,
         0, 0, 10.00},
        {"zero-rate codes apart: E15 stamps, exempt and missing codes", &kDoc, {},
         {row(1, 100, "E15", 0), row(1, 50, "ES ", 0), row(1, 20, "XX ", 0), row(1, 10)}, 10, 2.20, 0, 70, 100},
        {"withholding on every row but the stamps, not on charges; charges of no code at the main supply's",
         &kDoc, [] {
             TotalsHeader h = charges(2, 1, 0, 0, 0);
             h.riteperc = 20;
             return h;
         }(),
         {row(1, 100), row(1, 50, "E15", 0)}, 102.00, 22.44, 20.00, 0, 50},
        {"no rows: the charges alone at their codes", &kDoc, [] {
             TotalsHeader h = charges(2, 3, 10, 22, 4);
             h.codivac = "22 ";
             h.codivat = "04 ";
             return h;
         }(),
         {}, 16.00, 1.72},
        {"contribution 4 on 1000, taxed with it", &kDoc, contribution(4), {row(1, 1000)}, 1040.00, 228.80},
        {"contribution not on exempt rows", &kDoc, contribution(4), {row(1, 1000), row(1, 100, "ES ", 0)}, 1040.00,
         228.80, 0, 100},
        {"row rate on rows, document rate on charges", &kDoc, charges(0, 0, 10, 0, 0, 1.5),
         {row(1, 10, "22 ", 22, 0, 0, 0, 2)}, 35.00, 7.70},
        {"VAT of each code to the cent (two codes)", &kDoc, {}, {row(1, 0.11, "45 ", 4.5), row(1, 0.11, "46 ", 4.5)},
         0.22, 0.00},
        {"VAT of each code to the cent (one code)", &kDoc, {}, {row(1, 0.11, "45 ", 4.5), row(1, 0.11, "45 ", 4.5)},
         0.22, 0.01},
        {"withholding on the sum, to the cent", &kDoc, withholding(20), {row(1, 0.333), row(1, 0.333)}, 0.66, 0.15,
         0.13},
        // The transport strip.
        {"discount to 2 decimals, no final rounding", &kTransport, {}, {row(3, 3.333, "00 ", 0, 10)}, 8.999, 0},
        {"no withholding, charges or contribution", &kTransport, [] {
             TotalsHeader h = charges(2, 3, 5, 22, 10);
             h.riteperc = 20;
             h.contrperc = 4;
             return h;
         }(),
         {row(1, 100)}, 100, 22},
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

TEST(TotalsTest, RowsGatherByCodeAndChargesJoinTheirCodeOrTheMainSupply) {
    TotalsHeader h = charges(2, 3, 10, 22, 4);
    h.codivac = "22C";
    h.codivat = "04 ";
    const std::vector<TotalsRow> rows{row(1, 100), row(1, 50, "22B", 22), row(1, 20, "10 ", 10),
                                      row(1, 30, "ES ", 0), row(1, 5, "XX ", 0), row(1, 1, "22B", 22)};
    const DocumentTotals t = documents::documentAmounts(h, rows);
    const std::vector<std::pair<std::string, double>> want{{"22 ", 100}, {"22B", 51}, {"10 ", 20}, {"ES ", 30},
                                                           {"XX ", 5},   {"22C", 6},  {"04 ", 10}};
    ASSERT_EQ(t.groups.size(), want.size());
    double vat = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(t.groups[i].cod_iva, want[i].first);
        EXPECT_NEAR(t.groups[i].taxable, want[i].second, 1e-9);
        vat += t.groups[i].vat;
    }
    EXPECT_NEAR(t.ivaf, vat, 1e-9);
    EXPECT_NEAR(t.ivaf, 22.00 + 11.22 + 2.00 + 1.32 + 0.40, 1e-9);
    EXPECT_NEAR(t.importo(), 100 + 51 + 20 + 30 + 5 + 6 + 10, 1e-9);

    // A customer without codes of his own: both charges at the main supply,
    // the code with most (here 22B, 151 against 100), not at no VAT.
    h.codivac = h.codivat = "   ";
    h.aliivac = h.aliivat = 0;
    std::vector<TotalsRow> more = rows;
    more.push_back(row(1, 100, "22B", 22));
    const DocumentTotals m = documents::documentAmounts(h, more);
    EXPECT_EQ(m.codivac, "22B");
    EXPECT_EQ(m.codivat, "22B");
    EXPECT_NEAR(m.aliivat, 22, 1e-9);
    ASSERT_EQ(m.groups.size(), 5u);
    EXPECT_NEAR(m.groups[1].taxable, 151 + 16, 1e-9);
    EXPECT_NEAR(m.groups[1].charges, 16, 1e-9);
    // Of equals the lowest code, whatever the order of the rows.
    const std::vector<TotalsRow> tie{row(1, 50, "22B", 22), row(1, 50, "10 ", 10)};
    const std::vector<TotalsRow> tieBack{row(1, 50, "10 ", 10), row(1, 50, "22B", 22)};
    EXPECT_EQ(documents::documentAmounts(h, tie).codivat, "10 ");
    EXPECT_EQ(documents::documentAmounts(h, tieBack).codivat, "10 ");
}

// An invoice that replaces a till receipt states what the till took: the
// cents its groups miss go to the VAT of groups at a rate, each within a
// cent of its taxable x rate; takings the rows miss by more, and every other
// invoice, keep the VAT of each group to the cent.
TEST(TotalsTest, AnInvoiceOfTillTakingsStatesThemWithinTheToleranceOfEachGroupsVat) {
    const struct {
        const char* name;
        double takings;
        std::vector<TotalsRow> rows;
        std::vector<double> vat;  // per group
    } cases[] = {
        // 2.58 at 22 %: no taxable reaches it (2.11 -> 2.57, 2.12 -> 2.59).
        {"an unreachable total", 2.58, {row(1, 2.11)}, {0.47}},
        {"a reachable one moves nothing", 2.57, {row(1, 2.11)}, {0.46}},
        {"no takings: the VAT of the rule", 0, {row(1, 2.11)}, {0.46}},
        // 10.04 x 22 % = 2.2088 rounds up: a cent less stays within a cent of it, a cent more does not.
        {"a cent less where the rounding went up", 12.24, {row(1, 10.04)}, {2.20}},
        {"a cent more too far from the taxable's VAT", 12.26, {row(1, 10.04)}, {2.21}},
        {"rows changed since: missed by more", 2.60, {row(1, 2.11)}, {0.46}},
        // Two cents over two codes: a cent each, the zero rate none.
        {"a cent to each of two codes", 2.57 + 1.14 + 5 + 0.02,
         {row(1, 2.11), row(1, 1.04, "10 ", 10), row(1, 5, "ES ", 0)}, {0.47, 0.11, 0}},
        // One cent over two codes: to the one whose VAT the rounding took furthest down
        // (1.01 x 10 % = 0.101 -> 0.10; 2.11 x 22 % = 0.4642 -> 0.46), whatever their order.
        {"one cent to the code rounded furthest down", 1.11 + 2.57 + 0.01,
         {row(1, 1.01, "10 ", 10), row(1, 2.11)}, {0.10, 0.47}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TotalsHeader h;
        h.takings = c.takings;
        const DocumentTotals t = documents::documentAmounts(h, c.rows);
        ASSERT_EQ(t.groups.size(), c.vat.size());
        double vat = 0;
        for (std::size_t i = 0; i < c.vat.size(); ++i) {
            EXPECT_NEAR(t.groups[i].vat, c.vat[i], 1e-9) << t.groups[i].cod_iva;
            EXPECT_LE(std::abs(t.groups[i].vat - documents::vatUnrounded(t.groups[i].taxable, t.groups[i].ali_iva)),
                      documents::kVatTolerance + 1e-9);
            vat += t.groups[i].vat;
        }
        EXPECT_NEAR(t.ivaf, vat, 1e-9);
    }
    // Only the mark of a converted receipt gives an invoice takings.
    EXPECT_EQ(documents::tillTakings(documents::kFromTillReceipt, 2.58), 2.58);
    EXPECT_EQ(documents::tillTakings("SCONTRINO", 2.58), 2.58);
    EXPECT_EQ(documents::tillTakings("ORDINE    ", 2.58), 0);
    EXPECT_EQ(documents::tillTakings("", 2.58), 0);
    // The taxable part of takings: the one whose VAT makes them, else the nearest.
    EXPECT_NEAR(documents::taxableOfTakings(2.58, 22), 2.11, 1e-9);
    EXPECT_NEAR(documents::taxableOfTakings(2.57, 22), 2.11, 1e-9);
    EXPECT_NEAR(documents::taxableOfTakings(122.00, 22), 100, 1e-9);
    EXPECT_NEAR(documents::taxableOfTakings(-6.10, 22), -5, 1e-9);
    EXPECT_NEAR(documents::taxableOfTakings(1.00, 0), 1, 1e-9);
}

TEST(TotalsTest, TheBreakdownKeepsEveryCodeOnceInTheOrderMet) {
    const std::vector<TotalsRow> rows{row(1, 100, "E15", 0), row(1, 10), row(0, 0, "   ", 0), row(2, 5),
                                      row(1, 50, "ES ", 0)};
    const DocumentTotals t = documents::documentAmounts({}, rows);
    EXPECT_EQ(t.acodiva, (std::vector<std::string>{"E15", "22 ", "   ", "ES "}));
    ASSERT_EQ(t.aimpiva.size(), 4u);
    EXPECT_DOUBLE_EQ(t.aimpiva[0], 100);
    EXPECT_DOUBLE_EQ(t.aimpiva[1], 20);
    EXPECT_DOUBLE_EQ(t.aimpiva[2], 0);  // a comment row: a blank code of 0
    EXPECT_DOUBLE_EQ(t.aimpiva[3], 50);
    EXPECT_DOUBLE_EQ(t.imptot, 50);
    EXPECT_NEAR(t.grandTotal(), 20 + 4.4 + 100 + 50, 1e-9);
}

// An amount in cents is the amount to 2 decimals as Round gives it: the
// first values are stored in binary a hair below their half cent, where
// llround(v * 100) counts one cent less (0.285 gives 28); the others agree
// with it.
TEST(TotalsTest, AnAmountInCentsIsItsRoundingToTwoDecimals) {
    const struct {
        double amount;
        std::int64_t cents;
        bool naiveDiffers;
    } cases[] = {
        {0.285, 29, true},  {-0.285, -29, true},          {1.005, 101, true},       {10.075, 1008, true},
        {0.145, 15, true},  {2.675, 268, false},          {0.29, 29, false},        {0.125, 13, false},
        {-2.5, -250, false}, {0.1 + 0.2, 30, false},      {99999999.99, 9999999999, false},
        {0, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(documents::cents(c.amount), c.cents) << c.amount;
        EXPECT_EQ(std::llround(c.amount * 100) != c.cents, c.naiveDiffers) << c.amount;
    }
}

class TotalsTablesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}, {{"COD_IVA", "10 "}, {"ALI_IVA", 10}},
                               {{"COD_IVA", "E15"}, {"ALI_IVA", 0}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "R3 "}, {"NRIM", 3}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_IVA", "10 "}, {"COD_IVA1", "22 "}}});
        // Both invoices as saved: their totals and their due rows.
        makeTable("Q_FATTUR", {header("2026", "000001",
                                      {{"CODICE", "CLI1"}, {"COD_PAG", "R3 "}, {"SPESEBA", 2}, {"SPESETR", 5},
                                       {"RITEPERC", 20}, {"IMPORTO", 47.20}, {"IVA", 9.34}}),
                               header("2026", "000002", {{"CODICE", "CLI1"}, {"IMPORTO", 1000}, {"IVA", 220}})});
        makeTable("Q_RIFATT",
                  {line("2026", "000001", 1, {{"QUANTIT", 2}, {"PREZZO", 10}, {"COD_IVA", "22 "}, {"SCONTO", 10},
                                              {"SCONTO1", 5}, {"CAMBIO", 2}}),
                   line("2026", "000001", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}),
                   line("2026", "000001", 3, {{"QUANTIT", 1}, {"PREZZO", 2}, {"COD_IVA", "E15"}}),
                   line("2026", "000002", 1, {{"QUANTIT", 1}, {"PREZZO", 1000}, {"COD_IVA", "22 "}})});
        makeTable("Q_SCARIG", {{{"TIPODOC", "FT"}, {"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"CODICE", "CLI1"},
                                {"IMPO", 49.70}},
                               {{"TIPODOC", "FT"}, {"ANNOFAT", "2026"}, {"NUM_FAT", "000002"}, {"CODICE", "CLI1"},
                                {"IMPO", 1220.00}}});
    }
};

TEST_F(TotalsTablesTest, TheStoredTotalsWriteImportoAndIvaAndLeaveTheRowsAtTheEndOfTheirScope) {
    {  // the first invoice's totals not yet written
        ASSERT_EQ(table::use("Q_FATTUR"), table::OpenResult::Ok);
        table::current()->setOrder(1);
        ASSERT_TRUE(table::current()->seek(base::Value("2026000001"), false));
        ASSERT_TRUE(table::current()->rlock());
        table::current()->fieldPut("IMPORTO", 0.0);
        table::current()->fieldPut("IVA", 0.0);
        table::closeAll();
    }
    openInvoice();
    ASSERT_TRUE(ui::NetFunz("RLOCK"));  // the caller's lock
    const DocumentTotals t = documents::prcomm_totfatt();
    // Row 1: 2 x 10 x its rate 2 = 40, less 10 % and 5 %: 34.20 at 22 %, with
    // the collection charges 2 x 3 (the customer's 22 %); the transport 5 at
    // 10 %; 2 of stamps. The withholding on the rows but the stamps.
    EXPECT_NEAR(t.totf, 40.20 + 5.00, 1e-9);
    EXPECT_NEAR(t.ivaf, 8.84 + 0.50, 1e-9);
    EXPECT_NEAR(t.tot99, 2, 1e-9);
    EXPECT_NEAR(t.totrite, 6.84, 1e-9);
    EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
    EXPECT_TRUE(table::area("Q_RIFATT")->eof());
    table::closeAll();
    const auto h = rowsOf("Q_FATTUR", {"IMPORTO", "IVA"});
    EXPECT_DOUBLE_EQ(h[0].at("IMPORTO").number(), 47.20);
    EXPECT_DOUBLE_EQ(h[0].at("IVA").number(), 9.34);
    EXPECT_DOUBLE_EQ(h[1].at("IMPORTO").number(), 1000);  // not the invoice open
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
    // Row 1: 34.20 at 22 %, row 3: 2 of stamps; the charges by the screen's
    // rate: 6 x 1.5 at 22 %, 5 x 1.5 at 10 %.
    EXPECT_NEAR(t.importo(), 34.20 + 2 + 9.00 + 7.50, 1e-9);
    EXPECT_NEAR(t.ivaf, 9.50 + 0.75, 1e-9);
    EXPECT_NEAR(t.totrite, 6.84, 1e-9);
    EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
    EXPECT_EQ(table::area("Q_RIFATT")->recNo(), rec);
    EXPECT_EQ(window::AppWindow(), form);
    const headless::FormView view(*form);
    std::string band;
    for (const std::string& l : view.lines())
        if (l.find("IMPONIBILE") != std::string::npos) band = base::Alltrim(l);
    EXPECT_EQ(band, "IMPONIBILE: 52.70" + std::string(20, ' ') + "IVA: 10.25" + std::string(16, ' ') +
                        "RITENUTE: 6.84" + std::string(13, ' ') + "TOT. FATT.: 56.11");
    ui::GForm();
}

// Every document's strip shows its amounts in the one picture
// "999,999,999.99" with the run-time separators: the sales and the purchase
// strips alike, a thousand and more grouped as the program's settings say.
TEST_F(TotalsTablesTest, EveryStripGroupsTheThousandsAlike) {
    ui::GForm("Inserimento Fatture", 30, 125, "L");
    window::Form* form = ui::topForm();
    DocumentTotals t;
    t.totf = 12345.5;
    t.ivaf = 2716.01;
    const auto strip = [&](documents::TotalsBand band) {
        ui::Puli("DN");
        documents::drawTotalsBand(form, band, t);
        const headless::FormView view(*form);
        for (const std::string& l : view.lines())
            if (l.find("IVA") != std::string::npos) return base::Alltrim(l);
        return std::string();
    };
    using documents::TotalsBand;
    for (const auto& [thousands, grouped, vat, total] :
         std::vector<std::array<std::string, 4>>{{",", "12,345.50", "2,716.01", "15,061.51"},
                                                 {"'", "12'345.50", "2'716.01", "15'061.51"}}) {
        base::setNumberSeparators('.', thousands[0]);
        for (const TotalsBand band : {TotalsBand::Invoice, TotalsBand::Purchase}) {
            const std::string s = strip(band);
            EXPECT_NE(s.find("IMPONIBILE: " + grouped), std::string::npos) << s;
            EXPECT_NE(s.find("IVA: " + vat), std::string::npos) << s;
            EXPECT_NE(s.find("TOT. FATT.: " + total), std::string::npos) << s;
        }
        EXPECT_NE(strip(TotalsBand::Transport).find("IMP:      " + grouped), std::string::npos) << thousands;
    }
    base::setNumberSeparators('.', ',');
    ui::GForm();
}
