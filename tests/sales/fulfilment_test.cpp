// Order fulfilment of every sales document kind (pr41_ord, pr42_ord,
// pr46_ord, pr49_ord_new) over real order tables: apply, apply again, give
// back, give back again and the delete that follows a give-back, with the
// order rows and headers checked after each step; a lock given up half-way
// undoes the whole run; two workstations fulfilling one order from two
// documents at once.
#include <gtest/gtest.h>

#include <functional>

#include "documents/documents_fixture.hpp"
#include "documents/fulfilment.hpp"
#include "sales/pr41.hpp"
#include "sales/pr42.hpp"
#include "sales/pr46.hpp"
#include "sales/pr49.hpp"
#include "support/workstations.hpp"

using base::Value;
using documents::DocumentContext;
using documents::DocumentProfile;
using documents::Fulfilment;
using window::Answer;

namespace {

struct Kind {
    const char* name;
    const DocumentProfile& (*profile)();
    bool (*ord)(const DocumentContext&, bool);
};
const Kind kKinds[] = {
    {"fattura", sales::invoiceProfile, sales::pr41_ord},
    {"bolla", sales::transportProfile, sales::pr42_ord},
    {"fattura accompagnatoria", sales::accompanyingProfile, sales::pr46_ord},
    {"ricevuta", sales::receiptProfile, sales::pr49_ord_new},
};

} // namespace

class FulfilmentTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        for (const char* t : {"Q_RICEVU", "Q_RIRICE"}) makeTable(t);
    }

    // Order 2026/000001: ART1 10 open, a comment, ART2 5 with 2 still to
    // deliver (the transport document 2026/000001 took 3), a second ART1 row
    // already delivered; order 2026/000002: ART3 4.
    void orders() {
        makeTable("Q_BOLLE", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                               {"ORD_OP", "ORDINE    "}, {"ANNOORD", "2026"}}});
        makeTable("Q_RIBOLL", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                                {"COD_ART", "ART2"}, {"QUANTIT", 3}, {"ANNOORD", "2026"}, {"ORDINE", "000001"}}});
        makeTable("Q_ORDINI", {order("000001"), order("000002")});
        makeTable("Q_RIORD", {orderRow("000001", 1, "A", "ART1", 10, 10, " "),
                              orderRow("000001", 2, "C", "", 0, 0, " "),
                              orderRow("000001", 3, "A", "ART2", 5, 2, "I"),
                              orderRow("000001", 4, "A", "ART1", 3, 0, "E"),
                              orderRow("000002", 1, "A", "ART3", 4, 4, " ")});
    }
    static Row order(const std::string& num) {
        return {{"ANNOORD", "2026"}, {"ORDINE", num}, {"TIPO", "C"}, {"CODICE", "CLI1"}, {"STATUS", " "}};
    }
    static Row orderRow(const std::string& num, int item, const char* kind, const char* art, double quantit,
                        double qtaord, const char* status) {
        return {{"ANNOORD", "2026"}, {"ORDINE", num},      {"ITEM", item},     {"TIPOREG", kind},
                {"COD_ART", art},    {"QUANTIT", quantit}, {"QTAORD", qtaord}, {"STATUS", status}};
    }

    // A document row: kind, article, quantity and the order it came from ("" none).
    struct DocRow {
        const char* kind;
        const char* art;
        double quantit;
        const char* order;
    };

    // The document 2026/000007 of kind p with these rows, held as its screen
    // holds it: the header current and locked, the rows scoped.
    DocumentContext document(const DocumentProfile& p, const std::vector<DocRow>& rows, Row more = {},
                             const std::string& number = "000007") {
        more[p.yearField] = "2026";
        more[p.numberField] = number;
        more["TIPO"] = "C";
        more["ORD_OP"] = "ORDINE    ";
        if (p.postsOnlyWithMagasn && !more.count("MAGASN")) more["MAGASN"] = "S";
        appendRows(p.header, {more});
        std::vector<Row> lines;
        int item = 0;
        for (const DocRow& r : rows) {
            Row l{{p.yearField, "2026"}, {p.numberField, number},  {"ITEM", ++item},
                  {"TIPOREG", r.kind},   {"COD_ART", r.art},       {"QUANTIT", r.quantit}};
            if (*r.order) {
                l["ANNOORD"] = "2026";
                l["ORDINE"] = r.order;
            }
            lines.push_back(l);
        }
        appendRows(p.rows, lines);
        holdDocument(p, "2026", number);
        return contextOf(p, "2026", number);
    }

    // The orders as "qtaord status" per row, then the headers' states.
    std::string orderState() {
        std::string s;
        for (const Row& r : rowsOf("Q_RIORD", {"TIPOREG", "QTAORD", "STATUS"})) {
            if (r.at("TIPOREG").text() != "A") continue;
            s += base::Alltrim(base::Str(r.at("QTAORD").number(), 11, 3)) + r.at("STATUS").text() + "|";
        }
        for (const Row& h : rowsOf("Q_ORDINI", {"STATUS"})) s += "[" + h.at("STATUS").text() + "]";
        return s;
    }
    std::string mark(const DocumentProfile& p) {
        const table::WorkArea* h = table::area(p.header);
        return h ? h->fieldGet("ANNOORD").text() : std::string("?");
    }
    bool noOrderLocks() {
        for (const char* t : {"Q_ORDINI", "Q_RIORD"})
            if (const table::WorkArea* w = table::area(t); w && (!w->lockList().empty() || w->fileLocked()))
                return false;
        return true;
    }

    static constexpr const char* kInitial = "10.000 |2.000I|0.000E|4.000 |[ ][ ]";
    static constexpr const char* kApplied = "0.000E|0.000E|0.000E|-1.000E|[E][E]";
};

TEST_F(FulfilmentTest, ApplyGiveBackAndDeleteMoveTheOrdersOnceForEveryKind) {
    // The document: a comment, two rows of ART1 from order 1 (both go to its
    // first ART1 row, the second ART1 row stays as it is), ART2 from order 1
    // (partly delivered: now delivered), ART3 from order 2 (more than ordered),
    // a row typed by hand and an article the order does not have.
    const std::vector<DocRow> rows{{"C", "", 0, ""},         {"A", "ART1", 4, "000001"}, {"A", "ART1", 6, "000001"},
                                   {"A", "ART2", 2, "000001"}, {"A", "ART3", 5, "000002"}, {"A", "ART9", 1, ""},
                                   {"A", "ART4", 1, "000001"}};
    struct Step {
        const char* what;
        bool apply;
        bool result;
        const char* orders;
        bool applied;  // the mark after the step
    };
    const Step steps[] = {
        {"apply", true, true, kApplied, true},
        {"apply again: refused, nothing changes", true, false, kApplied, true},
        {"give back", false, true, kInitial, false},
        {"give back again: nothing to do", false, true, kInitial, false},
        {"apply after the give-back", true, true, kApplied, true},
        {"opened for editing (give back), then deleted", false, true, kInitial, false},
    };
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const DocumentProfile& p = k.profile();
        makeTable(p.header);
        makeTable(p.rows);
        orders();
        const DocumentContext ctx = document(p, rows);
        EXPECT_EQ(orderState(), kInitial);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            EXPECT_EQ(k.ord(ctx, s.apply), s.result);
            EXPECT_EQ(orderState(), s.orders);
            EXPECT_EQ(mark(p), s.applied ? "2026" : "    ");
            EXPECT_TRUE(noOrderLocks());
            EXPECT_EQ(table::current()->alias(), p.header);
            EXPECT_EQ(table::area(p.rows)->scopeTop(), Value("2026000007"));
        }
        // The delete: header and rows gone; the saving that follows applies nothing.
        table::select(p.rows);
        for (table::current()->goTop(); !table::current()->eof(); table::current()->skip(1)) {
            ASSERT_TRUE(table::current()->rlock());
            table::current()->deleteRecord();
        }
        table::current()->unlock();
        table::select(p.header);
        table::current()->deleteRecord();
        EXPECT_TRUE(k.ord(ctx, true));
        EXPECT_EQ(orderState(), kInitial);
        EXPECT_TRUE(hl.messageBoxes().empty());
    }
}

TEST_F(FulfilmentTest, AnInvoiceThatMovesNoStockAndAReadOnlyUserFulfilNoOrder) {
    const DocumentProfile& p = sales::invoiceProfile();
    orders();
    const DocumentContext ctx = document(p, {{"A", "ART1", 4, "000001"}}, {{"MAGASN", "N"}});
    EXPECT_TRUE(sales::pr41_ord(ctx, true));
    EXPECT_EQ(orderState(), kInitial);
    EXPECT_EQ(mark(p), "    ");
    EXPECT_TRUE(sales::pr41_ord(ctx, false));
    EXPECT_EQ(orderState(), kInitial);
    // Applied while it moved stock, then changed to "N" while edited: the
    // give-back on opening still returns the quantities.
    table::select(p.header);
    table::current()->fieldPut("MAGASN", Value(std::string("S")));
    EXPECT_TRUE(sales::pr41_ord(ctx, true));
    table::current()->fieldPut("MAGASN", Value(std::string("N")));
    EXPECT_TRUE(sales::pr41_ord(ctx, false));
    EXPECT_EQ(orderState(), kInitial);
    // A read-only user neither applies nor gives back.
    table::current()->fieldPut("MAGASN", Value(std::string("S")));
    setPublic("sys_liv", 3);
    EXPECT_TRUE(sales::pr41_ord(ctx, true));
    EXPECT_EQ(orderState(), kInitial);
    EXPECT_EQ(mark(p), "    ");
}

TEST_F(FulfilmentTest, ALockGivenUpUndoesTheWholeRunAndSaysSo) {
    struct Case {
        const char* what;
        const char* table;
        const char* key;  // on tag 1
        const char* told;
    } cases[] = {
        {"the row of ART2 held", "Q_RIORD", "2026000001  3",
         "la riga dell'ordine 2026/000001 (articolo ART2) e' occupata da un'altra postazione."},
        {"the second order held", "Q_ORDINI", "2026000002", "l'ordine 2026/000002 e' occupato da un'altra postazione."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentProfile& p = sales::transportProfile();
        makeTable(p.header);
        makeTable(p.rows);
        orders();
        // ART1 is taken off before ART2's row is reached.
        DocumentContext ctx = document(p, {{"A", "ART1", 4, "000001"}, {"A", "ART2", 2, "000001"},
                                           {"A", "ART3", 1, "000002"}});
        table::closeAll();
        const std::uint32_t held = testsupport::recordOfKey(c.table, 1, c.key);
        ASSERT_NE(held, 0u);
        LockHolder other(c.table, held);
        ASSERT_TRUE(other.locked());
        holdDocument(p, "2026", "000007");
        hl.answer(Answer::Cancel);  // "Ritento?" at the 90th try: no
        hl.answer(Answer::Ok);      // the retries given up
        hl.answer(Answer::Ok);      // the fulfilment not done
        const std::size_t before = hl.messageBoxes().size();
        EXPECT_EQ(documents::fulfilOrders(p, ctx, true), Fulfilment::Refused);
        ASSERT_EQ(hl.messageBoxes().size(), before + 3);
        const auto& told = hl.messageBoxes().back();
        EXPECT_EQ(told.title, "Ordini");
        EXPECT_EQ(told.text, std::string("L'aggiornamento degli ordini NON e' riuscito:\r\n") + c.told +
                                 "\r\n\r\nGli ordini sono rimasti come prima.\r\nSi prega di riprovare piu' avanti.");
        EXPECT_EQ(orderState(), kInitial);
        EXPECT_EQ(mark(p), "    ");
        EXPECT_TRUE(noOrderLocks());
        // Once the other workstation lets go, the same document applies whole.
        other.release();
        EXPECT_EQ(documents::fulfilOrders(p, ctx, true), Fulfilment::Done);
        EXPECT_EQ(orderState(), "6.000I|0.000E|0.000E|3.000I|[ ][ ]");
        table::closeAll();
    }
}

TEST_F(FulfilmentTest, TwoWorkstationsFulfillingOneOrderLeaveItTheSumOfBoth) {
    makeTable("Q_ORDINI", {order("000001"), order("000002")});
    makeTable("Q_RIORD", {orderRow("000001", 1, "A", "ART1", 100, 100, " "),
                          orderRow("000002", 1, "A", "ART2", 100, 100, " ")});
    // An invoice and a transport document of the same two orders, their rows
    // in opposite order.
    appendRows("Q_FATTUR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"MAGASN", "S"}}});
    appendRows("Q_RIFATT", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                             {"COD_ART", "ART1"}, {"QUANTIT", 7}, {"ANNOORD", "2026"}, {"ORDINE", "000001"}},
                            {{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 2}, {"TIPOREG", "A"},
                             {"COD_ART", "ART2"}, {"QUANTIT", 1}, {"ANNOORD", "2026"}, {"ORDINE", "000002"}}});
    appendRows("Q_BOLLE", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000001"}}});
    appendRows("Q_RIBOLL", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                             {"COD_ART", "ART2"}, {"QUANTIT", 2}, {"ANNOORD", "2026"}, {"ORDINE", "000002"}},
                            {{"ANNOBOL", "2026"}, {"NUM_BOL", "000001"}, {"ITEM", 2}, {"TIPOREG", "A"},
                             {"COD_ART", "ART1"}, {"QUANTIT", 5}, {"ANNOORD", "2026"}, {"ORDINE", "000001"}}});
    table::closeAll();

    constexpr int kRounds = 20;
    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
        const DocumentProfile& p = w == 0 ? sales::invoiceProfile() : sales::transportProfile();
        holdDocument(p, "2026", "000001");
        const DocumentContext ctx = contextOf(p, "2026", "000001");
        bool done = true;
        // Each round: opened for editing (given back), saved (applied).
        for (int i = 0; i < kRounds && done; ++i)
            done = documents::fulfilOrders(p, ctx, false) != Fulfilment::Refused &&
                   documents::fulfilOrders(p, ctx, true) == Fulfilment::Done;
        table::closeAll();
        return done && hl.messageBoxes().empty();
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    EXPECT_EQ(orderState(), "88.000I|97.000I|[ ][ ]");
}
