// The customer and the supplier order entries end to end: keys through the
// event queue into the key form, the order form and its row browse, over
// real tables; the orders, their rows, the screen log and the message boxes
// checked after.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "order_fixture.hpp"
#include "documents/stock_poster.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/table_lock.hpp"
#include "sales/pr41.hpp"
#include "sales/pr42.hpp"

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
        keys({K_ENTER});  // typed at once: stays in the field reached
        keys({K_ENTER});
        type("BPM01");    // the bank account's description over the party's bank
        keys({K_ENTER});  // typed at once: stays in the field reached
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

class OrderStateTest : public OrderTest {
protected:
    // Order 2026/000001 of kind k: ART1 10 and ART2 5, both open.
    void storedOrder(const orders::OrderKind& k) {
        makeTable(k.profile().header, {head(k, "000001", {{"CODICE", k.supplier ? "FOR1" : "CLI1"},
                                                          {"RAG_SOC", k.supplier ? "Viterie Verdi Spa" : "Rossi Srl"},
                                                          {"STATUS", " "}})});
        makeTable(k.profile().rows,
                  {row(k, "000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 10}, {"QTAORD", 10}, {"PREZZO", 10},
                                        {"COD_IVA", "22 "}, {"STATUS", " "}}),
                   row(k, "000001", 2, {{"COD_ART", "ART2"}, {"QUANTIT", 5}, {"QTAORD", 5}, {"PREZZO", 2},
                                        {"COD_IVA", "10 "}, {"STATUS", " "}})});
        table::closeAll();
    }
    // Opens order 1 and goes from the date of its form to the state cell of row 1.
    void openFirst() {
        keys({K_ENTER});
        type("1");
        keys({K_ENTER});
        for (int i = 0; i < 13; ++i) keys({K_ENTER});  // the header's fields: on to the rows
        for (int i = 0; i < 8; ++i) keys({K_RIGHT});   // from the type to the state of row 1
    }
    void leave(bool save = true) {
        keys({K_ESC});
        hl.answer(save ? Answer::Yes : Answer::No);
        keys({K_ESC});
    }
    // The rows as "qtaord status|", then "[header state]".
    std::string state(const orders::OrderKind& k) {
        std::string s;
        for (const Row& r : rows(k)) s += base::Alltrim(base::Str(r.at("QTAORD").number(), 11, 3)) + r.at("STATUS").text() + "|";
        return s + "[" + headers(k)[0].at("STATUS").text() + "]";
    }
};

TEST_F(OrderStateTest, StatesSetByHandMoveTheQuantitiesAndTheHeaderFollowsTheRows) {
    for (const orders::OrderKind* k : {&orders::customerOrders(), &orders::supplierOrders()}) {
        SCOPED_TRACE(k->program);
        storedOrder(*k);
        const std::size_t before = boxes().size();
        openFirst();
        keys({K_ENTER});
        type("I");  // no list: the form "Evasione Riga Ordine"
        probe([this] { EXPECT_NE(shown().find("Quantita' da evadere"), std::string::npos); });
        type("4");
        keys({K_ENTER, K_DOWN, K_ENTER});
        type("E");  // row 2 delivered
        for (int i = 0; i < 4; ++i) keys({K_LEFT});  // to the quantity of row 2
        keys({K_ENTER});
        type("7");  // a delivered row keeps nothing to deliver
        keys({K_ENTER});
        leave();
        run(*k);
        EXPECT_EQ(state(*k), "4.000I|0.000E|[ ]");
        EXPECT_NE(screenLog().find(std::string("Edit  ") + k->logName + "2026/000001"), std::string::npos);
        EXPECT_EQ(boxes().size(), before);

        openFirst();
        keys({K_ENTER});
        type("E");  // every article row delivered: the order is
        leave();
        run(*k);
        EXPECT_EQ(state(*k), "0.000E|0.000E|[E]");
        ASSERT_EQ(boxes().size(), before + 1);
        EXPECT_EQ(boxes().back(), std::string(k->stateTitle) + ": Ordine completamente EVASO.");

        openFirst();
        keys({K_ENTER});
        type(" ");  // reopened without a list: all of it to deliver again
        leave();
        run(*k);
        EXPECT_EQ(state(*k), "10.000 |0.000E|[ ]");
    }
}

TEST_F(OrderStateTest, DeletingAnOrderRemovesItsRowsUnlessARowIsHeldElsewhere) {
    for (const orders::OrderKind* k : {&orders::customerOrders(), &orders::supplierOrders()}) {
        SCOPED_TRACE(k->program);
        storedOrder(*k);
        const std::string deleted = std::string(k->deleteLog) + "2026000001";
        {
            // Another workstation holds the second row: nothing is deleted.
            ASSERT_TRUE(ui::GSelect(k->profile().rows));
            const std::unique_ptr<table::File> other = table::fileSystem().open(table::current()->path(), false);
            table::closeAll();
            ASSERT_TRUE(other->lock(table::locks::kRecordBase + 2, 1, table::LockKind::Exclusive, false));
            keys({K_ENTER});
            type("1");
            keys({K_ENTER, K_F3});
            answerOk();     // "Confermi cancellazione Record?"
            giveUpLockedDelete();  // told so, and told the delete was not done
            keys({K_ESC});
            run(*k);
        }
        EXPECT_EQ(headers(*k).size(), 1u);
        EXPECT_EQ(rows(*k).size(), 2u);
        EXPECT_EQ(screenLog().find(deleted), std::string::npos);

        keys({K_ENTER});
        type("1");
        keys({K_ENTER, K_F3});
        answerOk();
        keys({K_ESC});
        run(*k);
        EXPECT_TRUE(headers(*k).empty());
        EXPECT_TRUE(rows(*k).empty());
        EXPECT_NE(screenLog().find(deleted), std::string::npos);
    }
}

TEST_F(OrderStateTest, EscOnANewOrderTakesItBackWithItsRows) {
    keys({K_PGDN});
    for (int i = 0; i < 13; ++i) keys({K_ENTER});
    newRow("ART1");
    leave(false);
    run(orders::customerOrders());
    EXPECT_TRUE(headers(orders::customerOrders()).empty());
    EXPECT_TRUE(rows(orders::customerOrders()).empty());
    EXPECT_EQ(screenLog(), "Canc. Ord.Cli: 2026000001\r\nNuovo Ord.Cli: 2026/000001\r\n");
}

TEST_F(OrderStateTest, ANewOrderIsNumberedUnderTheNumberingLock) {
    // Last of 2026: 11, with a gap at 3; "typed" is the number typed over the proposal.
    struct Case {
        const orders::OrderKind& kind;
        const char* typed;
        const char* made;
    };
    const Case cases[] = {
        {orders::customerOrders(), "50", "000012"},  // past every key: the year's next
        {orders::customerOrders(), "3", "000003"},   // a free number in a gap stays
        {orders::supplierOrders(), "3", "000012"},   // the supplier order always takes the next
        {orders::supplierOrders(), "", "000012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.program) + " " + c.typed);
        makeTable(c.kind.profile().header, {head(c.kind, "000001"), head(c.kind, "000002"), head(c.kind, "000011")});
        table::closeAll();
        keys({K_ENTER});
        if (*c.typed) type(c.typed);
        keys({K_ENTER});
        keys({K_PGDN});  // refused before the party: the party's field
        type(std::string(c.kind.partyType) == "F" ? "FOR1" : "CLI1");
        keys({K_ENTER, K_PGDN});  // saved
        keys({K_ESC});
        run(c.kind);
        const auto h = headers(c.kind);
        ASSERT_EQ(h.size(), 4u);
        // The new one: the header whose number the fixture did not store.
        const auto made = std::find_if(h.begin(), h.end(), [&](const Row& r) {
            const std::string n = r.at(c.kind.profile().numberField).text();
            return n != "000001" && n != "000002" && n != "000011";
        });
        ASSERT_NE(made, h.end());
        EXPECT_EQ(made->at(c.kind.profile().numberField).text(), c.made);
        EXPECT_EQ(made->at("TIPO").text(), c.kind.partyType);
    }
}

TEST_F(OrderStateTest, AViewerOnlyLooksAndTheStateStillFollowsTheRows) {
    const orders::OrderKind& k = orders::supplierOrders();
    storedOrder(k);
    // Both rows delivered elsewhere; the header does not know yet.
    makeTable("ORDRIG", {row(k, "000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 10}, {"STATUS", "E"}}),
                         row(k, "000001", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "Consegna al mattino"}})});
    table::closeAll();
    setPublic("sys_liv", 3);

    keys({K_ENTER});
    type("2");  // not on file: refused
    keys({K_ENTER});
    answerOk();
    keys({K_ENTER});
    type("1");
    keys({K_ENTER});
    probe([this, &k] {
        EXPECT_NE(shown().find("EDIT"), std::string::npos);
        EXPECT_EQ(shown().find("canc"), std::string::npos);
        // No lock is held on the order while it is only shown.
        ASSERT_TRUE(ui::GSelect(k.profile().header));
        const std::unique_ptr<table::File> other = table::fileSystem().open(table::current()->path(), false);
        EXPECT_TRUE(other->lock(table::locks::kRecordBase + 1, 1, table::LockKind::Exclusive, false));
        other->unlock(table::locks::kRecordBase + 1, 1);
        table::select("ORDFOR");
    });
    type("X");      // typing changes nothing
    keys({K_PGUP});  // nor does the deletion key
    answerOk();      // "Ordine completamente EVASO."
    keys({K_ESC});
    run(k);
    const auto h = headers(k);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("STATUS").text(), "E");
    EXPECT_EQ(base::Trim(h[0].at("CODICE").text()), "FOR1");
    EXPECT_EQ(rows(k).size(), 2u);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Ordini Fornitori: Inserimento nuova voce::\r\nPrivilegi insufficienti.",
                                                 "Ordine Fornitore: Ordine completamente EVASO."}));
}

TEST_F(OrderStateTest, AnOrderTypedHereIsFulfilledByAnInvoiceAndATransportDocument) {
    const orders::OrderKind& k = orders::customerOrders();
    keys({K_PGDN, K_ENTER});
    type("C");
    type("CLI1");
    keys({K_ENTER});
    for (int i = 0; i < 11; ++i) keys({K_ENTER});  // from the name to the rows
    newRow("ART1");
    cell(2, "10");
    newRow("ART2");
    cell(2, "5");
    leave();
    run(k);
    EXPECT_EQ(state(k), "10.000 |5.000 |[ ]");

    // A sales document of rows imported from the order, held as its screen holds it.
    const auto deliver = [this](const documents::DocumentProfile& p, bool (*ord)(const documents::DocumentContext&, bool),
                                std::vector<std::pair<const char*, double>> lines) {
        Row header{{p.yearField, "2026"}, {p.numberField, "000007"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                   {"ORD_OP", "ORDINE    "}};
        if (p.postsOnlyWithMagasn) header["MAGASN"] = "S";
        appendRows(p.header, {header});
        std::vector<Row> rows;
        int item = 0;
        for (const auto& [art, q] : lines)
            rows.push_back({{p.yearField, "2026"}, {p.numberField, "000007"}, {"ITEM", ++item}, {"TIPOREG", "A"},
                            {"COD_ART", art}, {"QUANTIT", q}, {"ANNOORD", "2026"}, {"ORDINE", "000001"}});
        appendRows(p.rows, rows);
        holdDocument(p, "2026", "000007");
        EXPECT_TRUE(ord(contextOf(p, "2026", "000007"), true));
        EXPECT_TRUE(documents::postDocumentStock(p, contextOf(p, "2026", "000007")));  // as its save posts it
        table::closeAll();
    };
    deliver(sales::invoiceProfile(), sales::pr41_ord, {{"ART1", 4}});
    EXPECT_EQ(state(k), "6.000I|5.000 |[ ]");
    deliver(sales::transportProfile(), sales::pr42_ord, {{"ART1", 6}, {"ART2", 5}});
    EXPECT_EQ(state(k), "0.000E|0.000E|[E]");

    // Opened and left again, the order tells it is delivered.
    const std::size_t before = boxes().size();
    keys({K_ENTER});
    type("1");
    keys({K_ENTER, K_ESC});
    answerOk();
    keys({K_ESC});
    run(k);
    ASSERT_EQ(boxes().size(), before + 1);
    EXPECT_EQ(boxes().back(), "Ordine Cliente: Ordine completamente EVASO.");
    EXPECT_EQ(state(k), "0.000E|0.000E|[E]");
}
