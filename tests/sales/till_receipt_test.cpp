// The till receipt screen end to end: keys through the event queue into the
// key form, the receipt form, the row editor and the total form, over real
// tables; the receipt rows, the movements, the screen log and the messages
// checked afterwards.
#include <gtest/gtest.h>

#include "sales/till_receipt_fixture.hpp"

using namespace event;
using window::Answer;

namespace {

struct RowWant {
    const char* art;
    double prezzo, quantit, incasso, sconto;
    const char* cod_iva;
    const char* cod_ven;
};

} // namespace

TEST_F(TillReceiptTest, EachArticleTypedAppendsARowPricedWithVatFromTheArticle) {
    newReceipt();
    ring("PANE", 2);
    ring("LATTE");            // the article's discount 10 over the field's 0
    ring("SCOPA", 2, true);   // a return
    ring("NOPE");             // not an article
    hl.answer(Answer::Ok);
    keys({K_SH_TAB});
    type("0");                // a quantity of 0 counts as 1
    keys({K_TAB});
    ring("VARIE");            // its VAT code is not in the table: no VAT
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Scontrini: Articolo Inesistente!"});
    const auto rows = receiptRows();
    const std::vector<RowWant> want{{"PANE", 12.2, 2, 24.4, 0, "22 ", "VE"},
                                    {"LATTE", 2.2, 1, 1.98, 10, "10 ", "VE"},
                                    {"SCOPA", 6.1, -2, -12.2, 0, "22 ", "RE"},
                                    {"VARIE", 1, 1, 1, 0, "XX ", "VE"}};
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(want[i].art);
        EXPECT_EQ(r.at("ANNOSCO").text() + r.at("NUM_SCO").text(), "2026000001");
        EXPECT_EQ(r.at("ITEM").number(), static_cast<double>(i + 1));
        EXPECT_EQ(r.at("DAT_SCO").date(), base::Date::fromYmd(2026, 12, 19));
        EXPECT_EQ(r.at("CODICE").text(), pad("", 8));
        EXPECT_EQ(r.at("TIPOREG").text(), "A");
        EXPECT_EQ(r.at("COD_ART").text(), pad(want[i].art, 20));
        EXPECT_EQ(r.at("PREZZO").number(), want[i].prezzo);
        EXPECT_EQ(r.at("QUANTIT").number(), want[i].quantit);
        EXPECT_EQ(r.at("INCASSO").number(), want[i].incasso);
        EXPECT_EQ(r.at("SCONTO").number(), want[i].sconto);
        EXPECT_EQ(r.at("SCONTO1").number(), 0);
        EXPECT_EQ(r.at("COD_IVA").text(), want[i].cod_iva);
        EXPECT_EQ(r.at("COD_VEN").text(), want[i].cod_ven);
    }
    EXPECT_EQ(base::Trim(rows[0].at("DESCRIZ").text()), "Pane casereccio");
    EXPECT_EQ(rows[0].at("UNIMIS").text(), "KG");
    // Leaving the receipt posted it: each row a movement of kind "5" at the
    // article's list price net of the row's discounts, a return loading.
    EXPECT_EQ(tillMovements(), (std::vector<std::string>{
                                   "000001 1 PANE -2.000 10.0000 SCONTRINO  N.000001",
                                   "000001 2 LATTE -1.000 1.8000 SCONTRINO  N.000001",
                                   "000001 3 SCOPA 2.000 5.0000 SCONTRINO  N.000001",
                                   "000001 4 VARIE -1.000 1.0000 SCONTRINO  N.000001"}));
}

TEST_F(TillReceiptTest, ACustomerGivesHisDiscountAndHisVatCodeToEveryRow) {
    customerReceipt("ROSSI");
    ring("LATTE");   // the article's 10 over the customer's 5, for this row only
    ring("PANE");
    keys({K_ESC, K_ESC});
    run();
    const auto rows = receiptRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("CODICE").text(), pad("ROSSI", 8));
    EXPECT_EQ(rows[0].at("SCONTO").number(), 10);
    EXPECT_EQ(rows[0].at("PREZZO").number(), 2);      // rate 0: no VAT on the price
    EXPECT_EQ(rows[0].at("INCASSO").number(), 1.8);
    EXPECT_EQ(rows[1].at("SCONTO").number(), 5);
    EXPECT_EQ(rows[1].at("INCASSO").number(), 9.5);
    for (const Row& r : rows) EXPECT_EQ(r.at("COD_IVA").text(), "E00");
}
