// The row arithmetic every statistic shares, one table of cases.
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

TEST(RowFigures, TheWithholdingBaseIsTheAmountBeforeTheDiscounts) {
    documents::TotalsRow r;
    r.quantit = 0;
    r.prezzo = 80;
    r.sconto = 50;
    EXPECT_DOUBLE_EQ(stats::grossAmount(r), 80);
}

} // namespace
