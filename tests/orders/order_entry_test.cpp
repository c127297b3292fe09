// The customer and the supplier order entries end to end: keys through the
// event queue into the key form, the order form and its row browse, over
// real tables; the orders, their rows, the screen log and the message boxes
// checked after.
#include <gtest/gtest.h>

#include <memory>

#include "order_fixture.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/table_lock.hpp"

using namespace event;
using base::Value;
using window::Answer;

class OrderEntryTest : public OrderTest {};

TEST_F(OrderEntryTest, ANewOrderIsTypedWithItsPartyDataAndRowsForEitherKind) {
    struct Case {
        const orders::OrderKind& kind;
        const char* code;
        const char* name;
        const char* bank;  // after the bank account was chosen
        const char* log;
        double price1, price2;  // ART1 and ART2 as the rows take them
        double disc2[3];
        const char* vat1;
        const char* total;
        const char* vat;
    };
    const Case cases[] = {
        // The customer: ART1 at the article's price, ART2 from the price list.
        {orders::customerOrders(), "CLI1", "Rossi Srl", "Banca Popolare c/c 123", "Nuovo Ord.Cli: 2026/000001\r\n",
         10, 2.2, {5, 0, 0}, "22 ", "TOTALE:          38.36", "IVA:           7.44"},
        // The supplier: the articles' costs, the supplier's discounts and VAT code.
        {orders::supplierOrders(), "FOR1", "Viterie Verdi Spa", "Banca Popolare c/c 123",
         "Nuovo ord.for: 2026/000001\r\n", 6, 1.5, {8, 2, 0}, "10 ", "TOTALE:          21.64",
         "IVA:           2.16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.program);
        keys({K_PGDN});   // the proposal: the year's first order
        keys({K_ENTER});  // the date as proposed
        type(c.kind.partyType);
        type(c.code);
        keys({K_ENTER});  // the party's data come
        keys({K_ENTER, K_ENTER, K_ENTER});  // name, agent, payment
        type("01");       // the causal fills the transport text
        keys({K_ENTER});
        type("BPM01");    // the bank account's description over the party's bank
        keys({K_ENTER, K_ENTER, K_ENTER});
        type("URGENTE");
        keys({K_ENTER});
        newRow("ART1");
        cell(2, "3");
        newRow("ART2");
        cell(2, "4");
        probe([&] {
            const std::string line = totalsLine();
            EXPECT_NE(line.find(c.total), std::string::npos) << line;
            EXPECT_NE(line.find(c.vat), std::string::npos) << line;
        });
        keys({K_ESC});
        hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
        keys({K_ESC});
        run(c.kind);

        const auto h = headers(c.kind);
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(h[0].at("DAT_ORD").date(), base::Date::fromYmd(2026, 12, 19));
        EXPECT_EQ(h[0].at("TIPO").text() + base::Trim(h[0].at("CODICE").text()), std::string(c.kind.partyType) + c.code);
        EXPECT_EQ(base::Trim(h[0].at("RAG_SOC").text()), c.name);
        EXPECT_EQ(h[0].at("COD_PAG").text(), "R30");
        EXPECT_EQ(base::Trim(h[0].at("TRASPOR").text()), "Vendita a clienti");
        EXPECT_EQ(base::Trim(h[0].at("BANAPPO").text()), c.bank);
        EXPECT_EQ(base::Trim(h[0].at("NOTE").text()), "URGENTE");
        EXPECT_EQ(h[0].at("STATUS").text(), " ");

        const auto r = rows(c.kind);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].at("ITEM").number(), 1);
        EXPECT_EQ(base::Trim(r[0].at("DESCRIZ").text()) + "/" + base::Trim(r[0].at("DESCRI2").text()), "Vite M6/zincata");
        EXPECT_EQ(r[0].at("QUANTIT").number(), 3);
        EXPECT_EQ(r[0].at("QTAORD").number(), 3);
        EXPECT_EQ(r[0].at("STATUS").text(), " ");
        EXPECT_EQ(r[0].at("PREZZO").number(), c.price1);
        EXPECT_EQ(r[0].at("COD_IVA").text(), c.vat1);
        EXPECT_EQ(base::Trim(r[0].at("RAG_SOC").text()), c.name);
        EXPECT_EQ(r[1].at("PREZZO").number(), c.price2);
        EXPECT_EQ(r[1].at("SCONTO").number(), c.disc2[0]);
        EXPECT_EQ(r[1].at("SCONTO1").number(), c.disc2[1]);
        EXPECT_EQ(r[1].at("QTAORD").number(), 4);
        if (!c.kind.supplier) {
            EXPECT_EQ(r[0].at("PROVVI1").number(), 2);    // the article's
            EXPECT_EQ(r[0].at("PROVVI2").number(), 3.5);  // the agent's
        }
        EXPECT_NE(screenLog().find(c.log), std::string::npos) << screenLog();
    }
}
