// The row arithmetic every statistic shares, one table of cases.
#include <vector>

#include <gtest/gtest.h>

#include "stats/row_figures.hpp"

namespace {

struct Case {
    const char* what;
    double quantit, prezzo, sconto, sconto1, sconto2;
    const char* cod_iva;
    double ali_iva;
    stats::Prices prices;
    bool credit;
    double net, vat, exempt;
};

TEST(RowFigures, OneTableOfCases) {
    using P = stats::Prices;
    const Case cases[] = {
        {"plain row", 2, 50, 0, 0, 0, "22 ", 22, P::NetOfVat, false, 100, 22, 0},
        {"cascade 10, 0, 5", 1, 100, 10, 0, 5, "22 ", 22, P::NetOfVat, false, 85.5, 18.81, 0},
        // Every discount counts as the documents count it, also after a 0.
        {"cascade 0, 10, 5", 1, 100, 0, 10, 5, "22 ", 22, P::NetOfVat, false, 85.5, 18.81, 0},
        {"each discount to the cent", 1, 10.01, 33.33, 0, 0, "22 ", 22, P::NetOfVat, false, 6.67, 6.67 * 0.22, 0},
        {"quantity 0 counts the price once", 0, 10, 0, 0, 0, "22 ", 22, P::NetOfVat, false, 10, 2.2, 0},
        {"quantity x price to the cent", 3, 0.335, 0, 0, 0, "22 ", 22, P::NetOfVat, false, 1.01, 1.01 * 0.22, 0},
        {"stamp row E15 at 0 %", 1, 50, 0, 0, 0, "E15", 0, P::NetOfVat, false, 50, 0, 50},
        {"stamp row E15 at 5 %", 1, 50, 0, 0, 0, "E15", 5, P::NetOfVat, false, 50, 2.5, 50},
        {"credit note", 1, 100, 0, 0, 0, "22 ", 22, P::NetOfVat, true, -100, -22, 0},
        {"credit note stamp", 1, 50, 0, 0, 0, "E15", 0, P::NetOfVat, true, -50, 0, -50},
        {"VAT included", 1, 122, 0, 0, 0, "22 ", 22, P::VatIncluded, false, 100, 22, 0},
        {"VAT included, discounted", 1, 122, 50, 0, 0, "22 ", 22, P::VatIncluded, false, 50, 11, 0},
        {"missing VAT code: rate 0", 1, 122, 0, 0, 0, "XX ", 0, P::VatIncluded, false, 122, 0, 0},
    };
    for (const Case& c : cases) {
        documents::TotalsRow r;
        r.quantit = c.quantit;
        r.prezzo = c.prezzo;
        r.sconto = c.sconto;
        r.sconto1 = c.sconto1;
        r.sconto2 = c.sconto2;
        r.cod_iva = c.cod_iva;
        r.ali_iva = c.ali_iva;
        const stats::RowFigures f = stats::rowFigures(r, c.prices, c.credit);
        EXPECT_NEAR(f.net, c.net, 1e-9) << c.what;
        EXPECT_NEAR(f.vat, c.vat, 1e-9) << c.what;
        EXPECT_NEAR(f.exempt, c.exempt, 1e-9) << c.what;
    }
}

// A document's figures are its own amounts: every discount in turn (a first
// of 0 too), the VAT of each code to the cent, the withholding on the
// discounted rows; a credit note negative.
TEST(RowFigures, ADocumentsFiguresAreItsOwnAmounts) {
    const std::vector<documents::TotalsRow> rows{{1, 1000, 0, 10, 0, 0, "22 ", 22}, {2, 12.5, 0, 0, 10, 0, "10 ", 10},
                                                 {3, 0.15, 0, 0, 0, 0, "22 ", 22}, {4, 0.15, 0, 0, 0, 0, "10 ", 10}};
    documents::TotalsHeader h;
    h.riteperc = 20;
    for (const bool credit : {false, true}) {
        double due = 0;
        const stats::Sums s = stats::documentSums(h, rows, credit, &due);
        const double sign = credit ? -1 : 1;
        EXPECT_NEAR(s.taxable(), sign * 923.55, 1e-9);
        // 22 % of 900.45 (198.099) and 10 % of 23.10, each code to the cent.
        EXPECT_NEAR(s.toti, sign * (198.10 + 2.31), 1e-9);
        // The withholding: 20 % of the 923.55 after the discounts.
        EXPECT_NEAR(due, sign * (923.55 + 200.41 - 184.71), 1e-9);
    }
}

} // namespace
