// A purchase invoice and the supplier orders over real tables: the import
// wizard read through its three forms by keys in the event queue, the
// fulfilment round trip (apply, give back, delete) on ORDFOR and ORDRIG, and
// the duplication of an earlier invoice.
#include <gtest/gtest.h>

#include "documents/import_wizard.hpp"
#include "platform/event/queue.hpp"
#include "purchases/pr59.hpp"
#include "purchases_fixture.hpp"
#include "support/books_check.hpp"
#include "ui/form_stack.hpp"

using base::Date;
using base::Value;
using documents::DocumentContext;
using namespace event;
using window::Answer;

// The fixture keeps five small orders whose rows differ in state: partly received, fully received,
// untouched and comment. Tests change them through the purchases functions and compare the whole
// set as one string from orders(), so a change to a row that should have stayed alone shows up
// too.
class SupplierOrderTest : public PurchaseTest {
protected:
    void SetUp() override {
        // The base set-up has to run first: appendRows below adds to a Q_CLIENT that already holds
        // supplier FOR1.
        PurchaseTest::SetUp();
        // A customer shares the code FOR1 under another name, so a lookup that ignored TIPO could
        // bring "cliente omonimo" into the invoice.
        appendRows("Q_CLIENT", {{{"TIPO", "F"}, {"CODICE", "FOR2"}, {"RAG_SOC", "Bulloneria Sud"}},
                                {{"TIPO", "C"}, {"CODICE", "FOR1"}, {"RAG_SOC", "cliente omonimo"}}});
        // Orders of FOR1: 1 and 3 open, 2 received; of FOR2: 4; a customer's order under FOR1's code: 5.
        makeTable("ORDFOR", {order("000001", "F", "FOR1", " ", Date::fromYmd(2026, 3, 2)),
                             order("000002", "F", "FOR1", "E", Date::fromYmd(2026, 3, 5)),
                             order("000003", "F", "FOR1", " ", Date::fromYmd(2026, 4, 10)),
                             order("000004", "F", "FOR2", " ", Date::fromYmd(2026, 4, 11)),
                             order("000005", "C", "FOR1", " ", Date::fromYmd(2026, 4, 12))});
        // Each row stands for a case. Row 1 of order 1 was ordered for 10 and still waits for 6,
        // and carries prices, discounts and notes to follow through the import. Row 3 is already
        // received. Rows 4 and 5 share the article ART3, which shows which of the two a receipt
        // takes from. The comment rows have no article and no quantity.
        makeTable("ORDRIG", {orderRow("000001", 1, "A", "ART1", 10, 6, "I",
                                      {{"DESCRIZ", "Vite 4x40"}, {"UNIMIS", "PZ"}, {"PREZZO", 12.5},
                                       {"COD_IVA", "22 "}, {"SCONTO", 5}, {"SCONTO1", 2}, {"SCONTO2", 1},
                                       {"DES_AGG", "nota uno"}, {"DESCRI2", "zincata"}, {"CAMBIO", 1.1}}),
                             orderRow("000001", 2, "C", "", 0, 0, " ", {{"DESCRIZ", "consegna a marzo"}}),
                             orderRow("000001", 3, "A", "ART2", 4, 0, "E", {}),
                             orderRow("000001", 4, "A", "ART3", 2, 2, " ", {{"PREZZO", 3}}),
                             orderRow("000001", 5, "A", "ART3", 5, 5, " ", {}),
                             orderRow("000003", 1, "A", "ART4", 3, 3, " ", {{"PREZZO", 7}}),
                             orderRow("000003", 2, "C", "", 0, 0, " ", {})});
    }

    // RAG_SOC is the same for every order, whatever its party, so tests tell orders apart by
    // number, TIPO and CODICE.
    static Row order(const char* num, const char* tipo, const char* codice, const char* status, Date d) {
        return {{"ANNOFOR", "2026"}, {"ORDFOR", num},         {"TIPO", tipo}, {"CODICE", codice},
                {"STATUS", status},  {"RAG_SOC", "Viteria Lombarda"}, {"DAT_ORD", d}};
    }
    // The extra fields come by value and the fixed ones are written over them, so a key or
    // quantity put in `more` by mistake loses to the argument. QUANTIT is the quantity ordered,
    // QTAORD the part still to receive.
    static Row orderRow(const char* num, int item, const char* tiporeg, const char* art, double quantit, double qtaord,
                        const char* status, Row more) {
        more["ANNOFOR"] = "2026";
        more["ORDFOR"] = num;
        more["ITEM"] = item;
        more["TIPOREG"] = tiporeg;
        more["COD_ART"] = art;
        more["QUANTIT"] = quantit;
        more["QTAORD"] = qtaord;
        more["STATUS"] = status;
        return more;
    }

    // The order rows as "order/item qtaord status" and the headers' states.
    std::string orders() {
        std::string out;
        for (const Row& r : rowsOf("ORDRIG", {"ORDFOR", "ITEM", "QTAORD", "STATUS"}))
            out += base::Right(r.at("ORDFOR").text(), 1) + "/" + amount(r.at("ITEM").number(), 0) + " " +
                   amount(r.at("QTAORD").number(), 0) + r.at("STATUS").text() + ",";
        for (const Row& r : rowsOf("ORDFOR", {"STATUS"})) out += r.at("STATUS").text();
        return out;
    }
    // The fulfilment mark is the order year in the invoice header: "2026" once the orders were
    // received, four blanks otherwise. It reads the first header, so the table must not be empty.
    std::string mark() { return rowsOf("Q_FTACQ", {"ANNOORD"}).at(0).at("ANNOORD").text(); }

    // The new invoice 2026/000009, appended and locked as the screen leaves it before the import.
    DocumentContext newInvoice() {
        testsupport::documentLeftOnScreen("fattura d'acquisto", "2026000009");
        // The header has no supplier code or name yet; what the tests later find there was put in
        // by the import or the duplication.
        appendRows("Q_FTACQ", {{{"ANNOACQ", "2026"}, {"NUM_ACQ", "000009"}, {"TIPO", "F"}, {"MAGASN", "S"}}});
        hold("000009");
        DocumentContext ctx = purchase("000009");
        // ORD_OP is set in the context only and stays blank in the table, so finding it in the
        // stored header proves that the operation went through. The value is padded to the field's
        // ten characters.
        ctx.ord_op = "ORDINE    ";
        // This differs from the 1.1 stored in order 1's first row, so the rate on the imported row
        // tells which of the two was used.
        ctx.cambio = 1.25;
        return ctx;
    }
    void ok() {
        // The key is posted when the probe runs, not when the test lists its input, which keeps it
        // in step with the probes around it.
        probe([] { PostAppEvent(K_PGDN); });
    }
    std::vector<std::string> workList() {
        std::vector<std::string> out;
        // The list exists only while the wizard has its work table open; otherwise the result is
        // empty and the comparison fails instead of crashing.
        table::WorkArea* w = table::area(documents::importWorkTable());
        if (!w) return out;
        // The form on screen uses this same work area, so its record is remembered here and
        // restored after the scan; otherwise the cursor keys that follow would start from the
        // wrong row.
        const std::uint32_t rec = w->recNo();
        for (w->goTop(); !w->eof(); w->skip(1)) {
            std::string line = w->fieldGet("X").text() + w->fieldGet("ANNO").text() + w->fieldGet("NUMERO").text();
            // RIGA is present only in the list of rows. An order therefore reads "X2026000001" and
            // an order row "X2026000001 1 6": mark, year and number, row, quantity to receive.
            if (w->fieldPos("RIGA")) line += " " + amount(w->fieldGet("RIGA").number(), 0) + " " +
                                             amount(w->fieldGet("QUANTIT").number(), 0);
            out.push_back(line);
        }
        w->goTo(rec);
        return out;
    }
};

TEST_F(SupplierOrderTest, TheWizardFillsTheInvoiceFromTheChosenOrderRows) {
    DocumentContext ctx = newInvoice();
    // Typed in lower case on purpose: the header must end up with the code FOR1.
    type("for1");
    hl.script(K_PGDN);
    probe([&] {
        EXPECT_EQ(ui::topForm()->title(), "Importazione (2/3)");
        // The supplier's open orders only, all marked.
        EXPECT_EQ(workList(), (std::vector<std::string>{"X2026000001", "X2026000003"}));
    });
    ok();
    probe([&] {
        EXPECT_EQ(ui::topForm()->title(), "Importazione (3/3)");
        // Rows not received, with what is still to receive, comment rows too.
        EXPECT_EQ(workList(), (std::vector<std::string>{"X2026000001 1 6", "X2026000001 2 0", "X2026000001 4 2",
                                                        "X2026000001 5 5", "X2026000003 1 3", "X2026000003 2 0"}));
    });
    keys({K_DOWN, K_DOWN, K_DOWN, K_SPACE, K_DOWN, K_DOWN, K_SPACE});  // order 1's row 5 and order 3's comment left out
    ok();
    hl.answer(Answer::Ok);
    EXPECT_TRUE(purchases::pr59_importaz(ctx));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Importazione");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Importazione eseguita con successo.");
    // The caller goes on working on the invoice header, so the import must leave that area
    // selected.
    EXPECT_EQ(table::current()->alias(), "Q_FTACQ");

    const Row h = rowsOf("Q_FTACQ", {"TIPO", "CODICE", "RAG_SOC", "ORD_OP", "ANNOORD"}).at(0);
    EXPECT_EQ(h.at("TIPO").text() + h.at("CODICE").text() + base::Trim(h.at("RAG_SOC").text()),
              "FFOR1    Viteria Lombarda");
    // The import names its source in ORD_OP but leaves the fulfilment mark blank: receiving the
    // order is a separate step done by pr59_ord.
    EXPECT_EQ(h.at("ORD_OP").text() + "|" + h.at("ANNOORD").text(), "ORDINE    |    ");

    const auto rows = rowsOf("Q_RIACQ", {"ITEM", "TIPOREG", "COD_ART", "DESCRIZ", "QUANTIT", "PREZZO", "SCONTO1",
                                         "ANNOORD", "ORDINE", "DESCRI2", "CAMBIO"});
    std::vector<std::string> got;
    // Four chosen order rows become seven invoice rows: a heading before each order's rows and a
    // closing row of dashes. Headings and closing row carry no order key, while copied rows carry
    // year and number, by which pr59_ord later finds the order. The quantity is what was still
    // waiting, 6 and not the 10 ordered, and the rate is the order row's 1.10, not the context's
    // 1.25.
    for (const Row& r : rows)
        got.push_back(amount(r.at("ITEM").number(), 0) + r.at("TIPOREG").text() + "|" + r.at("COD_ART").text() + "|" +
                      r.at("DESCRIZ").text() + "|" + amount(r.at("QUANTIT").number(), 0) + "|" +
                      r.at("ANNOORD").text() + r.at("ORDINE").text() + "|" + amount(r.at("CAMBIO").number(), 2));
    const std::string dashes20(20, '-'), none(10, ' ');
    EXPECT_EQ(got, (std::vector<std::string>{
                       // The heading fits its 34 characters with the number's
                       // leading zeros left out: the date stays whole.
                       "1C|" + dashes20 + "|" + base::Padr("Ord.forn 2026/1 Del 02/03/2026", 34) + "|0|" + none + "|0.00",
                       "2A|" + base::Padr("ART1", 20) + "|" + base::Padr("Vite 4x40", 34) + "|6|2026000001|1.10",
                       "3C|" + std::string(20, ' ') + "|" + base::Padr("consegna a marzo", 34) + "|0|2026000001|0.00",
                       "4A|" + base::Padr("ART3", 20) + "|" + std::string(34, ' ') + "|2|2026000001|0.00",
                       "5C|" + dashes20 + "|" + base::Padr("Ord.forn 2026/3 Del 10/04/2026", 34) + "|0|" + none + "|0.00",
                       "6A|" + base::Padr("ART4", 20) + "|" + std::string(34, ' ') + "|3|2026000003|0.00",
                       "7C|" + dashes20 + "|" + std::string(34, '-') + "|0|" + none + "|0.00"}));
    // Index 1 is item 2, the ART1 row, since the heading comes first.
    EXPECT_EQ(rows[1].at("PREZZO").number(), 12.5);
    EXPECT_EQ(rows[1].at("SCONTO1").number(), 2);
    EXPECT_EQ(base::Trim(rows[1].at("DESCRI2").text()), "zincata");
    // The orders are as they were.
    EXPECT_EQ(orders(), "1/1 6I,1/2 0 ,1/3 0E,1/4 2 ,1/5 5 ,3/1 3 ,3/2 0 , E   ");
}

TEST_F(SupplierOrderTest, TheWizardStopsWithItsOwnTexts) {
    struct Case {
        const char* name;
        const char* code;
        const char* text;
    };
    // The only order left is already received, so FOR1 is a known supplier with nothing to import.
    makeTable("ORDFOR", {order("000002", "F", "FOR1", "E", Date::fromYmd(2026, 3, 5))});
    for (const Case& c : {Case{"unknown supplier", "NOBODY", "Fornitore inesistente."},
                          Case{"no open order", "FOR1", "Nessun ordine presente."},
                          Case{"blank code", "", "Importazione Abbandonata"}}) {
        SCOPED_TRACE(c.name);
        // Both tables are made empty on each turn because newInvoice() appends the same number
        // 000009 every time.
        makeTable("Q_FTACQ");
        makeTable("Q_RIACQ");
        DocumentContext ctx = newInvoice();
        // For the blank case nothing is typed, and the form is confirmed with its code field
        // empty.
        if (*c.code) type(c.code);
        hl.script(K_PGDN);
        hl.answer(Answer::Ok);
        // The result is true even though nothing was imported, so the outcome shows only in the
        // message, the blank ORD_OP and the absence of rows.
        EXPECT_TRUE(purchases::pr59_importaz(ctx));
        ASSERT_FALSE(hl.messageBoxes().empty());
        EXPECT_EQ(hl.messageBoxes().back().title, "Importazione");
        // The loop never clears the recorded boxes, so the latest one is compared.
        EXPECT_EQ(hl.messageBoxes().back().text, c.text);
        EXPECT_EQ(rowsOf("Q_FTACQ", {"ORD_OP"}).at(0).at("ORD_OP").text(), std::string(10, ' '));
        EXPECT_TRUE(rowsOf("Q_RIACQ", {"ITEM"}).empty());
        table::closeAll();
    }
}

TEST_F(SupplierOrderTest, FulfilmentRoundTripApplyGiveBackAndDelete) {
    makeTable("Q_FTACQ", {invoice("000001", {{"ORD_OP", "ORDINE    "}})});
    // Row 1 takes all 6 waiting in order 1's row 1. Rows 2 and 3 take 1 each from row 4, bringing
    // it from 2 to 0. Row 4 takes the 3 of order 3. Row 5 names no order, and row 6 names order 1
    // with an article that order lacks; neither may change anything.
    makeTable("Q_RIACQ", {invoiceRow("000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 6}, {"ANNOORD", "2026"},
                                                   {"ORDINE", "000001"}}),
                          invoiceRow("000001", 2, {{"COD_ART", "ART3"}, {"QUANTIT", 1}, {"ANNOORD", "2026"},
                                                   {"ORDINE", "000001"}}),
                          invoiceRow("000001", 3, {{"COD_ART", "ART3"}, {"QUANTIT", 1}, {"ANNOORD", "2026"},
                                                   {"ORDINE", "000001"}}),
                          invoiceRow("000001", 4, {{"COD_ART", "ART4"}, {"QUANTIT", 3}, {"ANNOORD", "2026"},
                                                   {"ORDINE", "000003"}}),
                          invoiceRow("000001", 5, {{"COD_ART", "ART9"}, {"QUANTIT", 1}}),
                          invoiceRow("000001", 6, {{"COD_ART", "ART9"}, {"QUANTIT", 1}, {"ANNOORD", "2026"},
                                                   {"ORDINE", "000001"}})});
    const std::string before = orders();
    // In the final " EE  " order 3 has joined order 2 as received, while order 1 stays blank.
    const std::string applied = "1/1 0E,1/2 0 ,1/3 0E,1/4 0E,1/5 5 ,3/1 0E,3/2 0 , EE  ";
    struct Step {
        const char* name;
        bool apply;
        bool result;
        std::string orders;
        std::string mark;
    };
    // Both rows of ART3 take from order 1's first ART3 row; order 3 is all received,
    // its comment row counting for nothing; order 1 still waits for row 5.
    for (const Step& s : {Step{"apply", true, true, applied, "2026"},
                          Step{"apply again changes nothing", true, false, applied, "2026"},
                          Step{"give back", false, true, before, "    "},
                          Step{"give back again changes nothing", false, true, before, "    "},
                          Step{"apply after the give-back", true, true, applied, "2026"}}) {
        SCOPED_TRACE(s.name);
        // Taken anew on each turn, because closeAll() below ends the previous one.
        hold();
        // The results are not symmetrical: a second apply returns false, a second give-back
        // returns true. In both cases the orders and the mark stay put, so a repeated call cannot
        // count a quantity twice.
        EXPECT_EQ(purchases::pr59_ord(purchase(), s.apply), s.result);
        EXPECT_EQ(table::current()->alias(), "Q_FTACQ");
        // A table may already be closed after the call; one still open must hold no locks, or
        // other workstations could not use those orders.
        for (const char* t : {"ORDFOR", "ORDRIG"})
            if (const table::WorkArea* w = table::area(t)) {
                EXPECT_TRUE(w->lockList().empty()) << t;
            }
        table::closeAll();
        EXPECT_EQ(orders(), s.orders);
        EXPECT_EQ(mark(), s.mark);
    }

    // Opened for editing and deleted: given back on opening, never applied again.
    hold();
    // The last step left the orders received, so this give-back is what brings them back to the
    // starting state.
    EXPECT_TRUE(purchases::pr59_ord(purchase(), false));
    table::closeAll();
    makeTable("Q_FTACQ");
    makeTable("Q_RIACQ");
    // The header and rows are gone by now, as after a delete; the apply on leaving then finds
    // nothing to receive and still returns true.
    scopeRows();
    EXPECT_TRUE(purchases::pr59_ord(purchase(), true));
    table::closeAll();
    EXPECT_EQ(orders(), before);

    // An invoice that does not load the warehouse receives nothing.
    makeTable("Q_FTACQ", {invoice("000001", {{"ORD_OP", "ORDINE    "}, {"MAGASN", "N"}})});
    // With a warehouse mark of "S" this row would take the 6 waiting in order 1; with "N" both the
    // order and the mark must stay as they are.
    makeTable("Q_RIACQ", {invoiceRow("000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 6}, {"ANNOORD", "2026"},
                                                   {"ORDINE", "000001"}})});
    hold();
    EXPECT_TRUE(purchases::pr59_ord(purchase(), true));
    table::closeAll();
    EXPECT_EQ(orders(), before);
    EXPECT_EQ(mark(), "    ");
}

TEST_F(SupplierOrderTest, ADuplicateCopiesHeaderAndRowsUnderTheNewKey) {
    // The source as saved: its amount and due row, the 4 it received of
    // order 1's first row.
    makeTable("Q_FTACQ", {invoice("000001", {{"COD_PAG", "M3"}, {"NUMDOCF", "F-77"}, {"PAGATO", "S"},
                                             {"IMPORTO", 40}, {"ANNOORD", "2026"}, {"ORD_OP", "ORDINE    "},
                                             {"COD_VEN", "AC"}})});
    makeTable("Q_SCAFOR", {{{"TIPODOC", "FA"}, {"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1},
                            {"TIPO", "F"}, {"CODICE", "FOR1"}, {"IMPO", 40}}});
    // The item numbers jump from 2 to 5 to show that a copy keeps them and does not renumber.
    makeTable("Q_RIACQ", {invoiceRow("000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 4}, {"PREZZO", 10},
                                                   {"ANNOORD", "2026"}, {"ORDINE", "000001"}}),
                          invoiceRow("000001", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}),
                          invoiceRow("000001", 5, {{"COD_ART", "ART3"}, {"QUANTIT", 1}, {"NOTE08", "ultima"}})});
    DocumentContext ctx = newInvoice();
    ctx.ord_op = "FATTURA   ";
    keys({K_ENTER});  // the pick list opens on the year's first invoice: taken
    hl.answer(Answer::Yes);  // "Vuoi duplicare la fattura n. 2026/000001?"
    EXPECT_TRUE(purchases::pr59_clonaz(ctx));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Duplica Fattura");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Vuoi duplicare la fattura n. 2026/000001?");
    EXPECT_EQ(table::current()->alias(), "Q_FTACQ");
    // The record matters as well as the area: the screen continues on the new invoice, not on the
    // source just read.
    EXPECT_EQ(table::current()->fieldGet("NUM_ACQ").text(), "000009");
    table::closeAll();

    const auto heads = rowsOf("Q_FTACQ", {"NUM_ACQ", "DAT_FAT", "COD_PAG", "NUMDOCF", "PAGATO", "IMPORTO",
                                          "ANNOORD", "ORD_OP", "COD_VEN", "RAG_SOC"});
    ASSERT_EQ(heads.size(), 2u);
    const Row& c = heads[1];
    EXPECT_EQ(c.at("NUM_ACQ").text(), "000009");
    EXPECT_EQ(c.at("DAT_FAT").date(), Date::fromYmd(2026, 12, 19));  // the working date
    // Payment code, causal and the supplier's document number come over from the source; the
    // payment code fills three characters, hence the blank after M3.
    EXPECT_EQ(c.at("COD_PAG").text() + c.at("COD_VEN").text() + base::Trim(c.at("NUMDOCF").text()), "M3 ACF-77");
    // The source's own "ORDINE    " is not copied; the header records how this invoice was made.
    EXPECT_EQ(c.at("ORD_OP").text(), "FATTURA   ");
    // A copy starts unpaid, without amounts and without the source's fulfilment mark.
    EXPECT_EQ(c.at("PAGATO").text() + c.at("ANNOORD").text(), "     ");
    EXPECT_EQ(c.at("IMPORTO").number(), 0);
    std::vector<std::string> copied;
    for (const Row& r : rowsOf("Q_RIACQ", {"NUM_ACQ", "ITEM", "COD_ART", "ORDINE", "NOTE08"}))
        if (r.at("NUM_ACQ").text() == "000009")
            copied.push_back(amount(r.at("ITEM").number(), 0) + base::Trim(r.at("COD_ART").text()) +
                             base::Trim(r.at("ORDINE").text()) + base::Trim(r.at("NOTE08").text()));
    // Rows keep their order number, 000001 on the first, even though the header's mark was
    // cleared; the comment row has neither article nor order, so only its item shows.
    EXPECT_EQ(copied, (std::vector<std::string>{"1ART1000001", "2", "5ART3ultima"}));
    // Three source rows and three copies: the source keeps its own.
    EXPECT_EQ(recordCount("Q_RIACQ"), 6u);
}
