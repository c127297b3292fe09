// The purchase-invoice screen run as the menu runs it: keys through the event
// queue into the key form, every field of the header and the row browse, over
// real tables. An invoice typed, one imported from a supplier order (the order
// received on leaving, given back while the invoice is open, and again when it
// is deleted), one duplicated and one deleted; the invoice, its rows, its
// stock movements (checked against a recomputation), its supplier schedule
// and the orders checked afterwards.
#include <gtest/gtest.h>

#include <map>

#include "platform/event/codes.hpp"
#include "masters/master_table.hpp"
#include "purchases_fixture.hpp"
#include "shell/log_add.hpp"
#include "support/workstations.hpp"

using namespace event;
using base::Date;
using window::Answer;

class PurchaseScreenTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        makeTable("Q_CLIENT", {{{"TIPO", "F"}, {"CODICE", "FOR1"}, {"RAG_SOC", "Viteria Lombarda"},
                                {"BANCA", "Banca Uno"}, {"COD_PAG", "B1 "}, {"COD_AGE", "A1 "}, {"COD_IVA", "22 "}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "B1"}, {"DES_PAG", "Bonifico 30 gg f.m."}, {"TIPOP", "B"},
                                {"PART", "F"}, {"NRIM", 1}, {"GG1", 30}},
                               {{"COD_PAG", "R2"}, {"DES_PAG", "Ri.Ba. 30/60"}, {"TIPOP", "R"}, {"PART", "F"},
                                {"NRIM", 2}, {"GG1", 30}, {"GG2", 60}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "AC"}, {"DES_VEN", "Acquisto merci"}}});
        makeTable("Q_AGENTE", {{{"COD_AGE", "A1 "}, {"DES_AGE", "Agente uno"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Vite 4x40"}, {"UNIMIS", "PZ"}, {"COSTO", 20},
                                {"COD_IVA", "22 "}},
                               {{"COD_ART", "ART2"}, {"DESCRIZ", "Dado M4"}, {"COSTO", 4}, {"COD_IVA", "22 "}}});
        makeTable("ORDFOR", {{{"ANNOFOR", "2026"}, {"ORDFOR", "000001"}, {"TIPO", "F"}, {"CODICE", "FOR1"},
                              {"STATUS", " "}, {"RAG_SOC", "Viteria Lombarda"}, {"DAT_ORD", Date::fromYmd(2026, 3, 2)}}});
        makeTable("ORDRIG", {orderRow(1, "ART1", 10, 12.5), orderRow(2, "ART2", 4, 3)});
    }
    static Row orderRow(int item, const char* art, double qty, double price) {
        return {{"ANNOFOR", "2026"}, {"ORDFOR", "000001"}, {"ITEM", item},   {"TIPOREG", "A"},
                {"COD_ART", art},     {"QUANTIT", qty},      {"QTAORD", qty}, {"STATUS", " "},
                {"PREZZO", price},    {"COD_IVA", "22 "}};
    }

    void run() { runProgram("pr59"); }
    // The key form: the invoice of number `num` opened and deleted with PgUp.
    void deleteNumber(const std::string& num) {
        openNumber(num);
        keys({K_PGUP});
        hl.answer(Answer::Ok);  // "Confermi cancellazione Record?"
    }
    // Nothing of an invoice left: header, rows, movements, schedule.
    void nothingLeft() {
        EXPECT_EQ(count("Q_FTACQ"), 0u);
        EXPECT_EQ(count("Q_RIACQ"), 0u);
        EXPECT_TRUE(movements().empty());
        EXPECT_TRUE(schedule().empty());
    }
    // The key form: the proposed year, the number typed, opened.
    void openNumber(const std::string& num) {
        keys({K_ENTER});
        type(num);
        keys({K_PGDN});
    }
    // Every field of the header from the date on, into the row browse.
    void header() {
        keys({K_ENTER, K_ENTER});  // date, party kind "F"
        type("FOR1");
        keys({K_ENTER, K_ENTER});  // code (the supplier's block copied), name
        type("F-77");
        keys({K_ENTER});           // the supplier's document number
        keys({K_ENTER});           // payment, as the supplier's
        keys({K_ENTER, K_ENTER});  // bank account, bank text
        keys({K_ENTER});           // agent, as the supplier's
        type("AC");                // causal: fills the field, moves on
        keys({K_ENTER});           // typed at once: stays in the field reached
        keys({K_ENTER, K_ENTER});  // its description, the warehouse mark "S"
        keys({K_ENTER});           // currency
        type("S");                 // paid: fills the field, into the row browse
    }
    // A new article row with its quantity.
    void row(const std::string& code, const std::string& qty) {
        keys({K_CTRL_INS, K_ENTER, K_ENTER});
        type(code);
        keys({K_ENTER, K_RIGHT, K_RIGHT, K_ENTER});
        type(qty);
        keys({K_ENTER, K_LEFT, K_LEFT, K_LEFT});
    }
    // A new invoice of two rows typed and saved.
    void typeInvoice() {
        keys({K_PGDN});  // the proposal 2026/000001
        header();
        row("ART1", "2");
        row("ART2", "5");
        keys({K_ESC});           // out of the browse: the header changed
        hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
        keys({K_ESC});           // the key form: the screen ends
        run();
    }
    // The key form: proposal kept, the source `steps` items down its list,
    // confirmed.
    void source(int steps) {
        keys({K_ENTER, K_ENTER});
        for (int i = 0; i < steps; ++i) keys({K_CTRL_DOWN});
        keys({K_PGDN});
    }

    std::size_t count(const char* t) { return rowsOf(t, {}).size(); }
    std::vector<std::string> rowsText() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_RIACQ", {"ANNOACQ", "NUM_ACQ", "ITEM", "COD_ART", "QUANTIT", "PREZZO", "COD_IVA"}))
            out.push_back(r.at("ANNOACQ").text() + r.at("NUM_ACQ").text() + "|" + amount(r.at("ITEM").number(), 0) +
                          "|" + base::Trim(r.at("COD_ART").text()) + "|" + amount(r.at("QUANTIT").number(), 3) + "|" +
                          amount(r.at("PREZZO").number()) + "|" + r.at("COD_IVA").text());
        return out;
    }
    // The loading movements (kind "9") as "invoice|article|quantity|price".
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL", "COD_ART", "QUANTIT", "PREZZO"}))
            if (r.at("ZZ").text() == "9")
                out.push_back(r.at("NUM_BOL").text() + "|" + base::Trim(r.at("COD_ART").text()) + "|" +
                              amount(r.at("QUANTIT").number(), 3) + "|" + amount(r.at("PREZZO").number()));
        return out;
    }
    // Each article's stock as stored, after checking it against a recomputation.
    std::map<std::string, double> stocks() {
        std::map<std::string, double> out;
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"})) {
            const masters::StockFigures f = stock::articleStock(r.at("COD_ART").text());
            EXPECT_DOUBLE_EQ(r.at("GIACENZ").number(), masters::units(f.giacenz)) << r.at("COD_ART").text();
            out[base::Trim(r.at("COD_ART").text())] = r.at("GIACENZ").number();
        }
        table::closeAll();
        return out;
    }
    // The supplier schedule as "invoice|item|kind|due|amount".
    std::vector<std::string> schedule() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_SCAFOR", {"NUM_FAT", "ITEM", "TIPOP", "TIPODOC", "SCAD", "IMPO"}))
            if (r.at("TIPODOC").text() == "FA")
                out.push_back(r.at("NUM_FAT").text() + "|" + amount(r.at("ITEM").number(), 0) + "|" +
                              r.at("TIPOP").text() + "|" + r.at("SCAD").date().dtos() + "|" +
                              amount(r.at("IMPO").number()));
        return out;
    }
    // The order rows as "item qtaord status," and the header's state.
    std::string orders() {
        std::string out;
        for (const Row& r : rowsOf("ORDRIG", {"ITEM", "QTAORD", "STATUS"}))
            out += amount(r.at("ITEM").number(), 0) + " " + amount(r.at("QTAORD").number(), 0) + r.at("STATUS").text() + ",";
        return out + "[" + rowsOf("ORDFOR", {"STATUS"}).at(0).at("STATUS").text() + "]";
    }
    // The import wizard of a new invoice: supplier FOR1, its orders and rows all taken.
    void wizard() {
        type("FOR1");
        keys({K_PGDN});
        probe([] { PostAppEvent(K_PGDN); });  // step 2: the orders
        probe([] { PostAppEvent(K_PGDN); });  // step 3: the rows
        hl.answer(Answer::Ok);                // "Importazione eseguita con successo."
    }
};

TEST_F(PurchaseScreenTest, TheMenuEntryOpensTheScreen) {
    EXPECT_TRUE(macro::functionExists("pr59"));
    // F9 on the key form prints nothing and shows the key form again.
    keys({K_F9, K_ESC});
    run();
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(count("Q_FTACQ"), 0u);
}

TEST_F(PurchaseScreenTest, ATypedInvoiceIsSavedWithItsRowsLoadingAndSchedule) {
    typeInvoice();
    const auto h = rowsOf("Q_FTACQ", {"ANNOACQ", "NUM_ACQ", "DAT_FAT", "TIPO", "CODICE", "RAG_SOC", "BANAPPO",
                                      "COD_PAG", "NUMDOCF", "COD_VEN", "TRASPOR", "MAGASN", "PAGATO", "ORD_OP",
                                      "IMPORTO", "IVA"});
    ASSERT_EQ(h.size(), 1u);
    const Row& r = h[0];
    EXPECT_EQ(r.at("ANNOACQ").text() + r.at("NUM_ACQ").text(), "2026000001");
    EXPECT_EQ(r.at("DAT_FAT").date(), masters::workingDate());
    EXPECT_EQ(r.at("TIPO").text() + base::Trim(r.at("CODICE").text()) + "|" + base::Trim(r.at("RAG_SOC").text()) +
                  "|" + base::Trim(r.at("BANAPPO").text()) + "|" + r.at("COD_PAG").text(),
              "FFOR1|Viteria Lombarda|Banca Uno|B1 ");
    EXPECT_EQ(base::Trim(r.at("NUMDOCF").text()) + "|" + r.at("COD_VEN").text() + "|" +
                  base::Trim(r.at("TRASPOR").text()) + "|" + r.at("MAGASN").text() + r.at("PAGATO").text() + "|" +
                  r.at("ORD_OP").text(),
              "F-77|AC|Acquisto merci|SS|          ");
    // 2 x 20 + 5 x 4 at the cost, 22% VAT.
    EXPECT_EQ(amount(r.at("IMPORTO").number()) + " " + amount(r.at("IVA").number()), "60.00 13.20");
    EXPECT_EQ(rowsText(), (std::vector<std::string>{"2026000001|1|ART1|2.000|20.00|22 ",
                                                    "2026000001|2|ART2|5.000|4.00|22 "}));
    EXPECT_EQ(movements(), (std::vector<std::string>{"000001|ART1|2.000|20.00", "000001|ART2|5.000|4.00"}));
    EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 2}, {"ART2", 5}}));
    // 30 days from 19/12/2026, to the end of the month.
    EXPECT_EQ(schedule(), (std::vector<std::string>{"000001|1|B|20270131|73.20"}));
    EXPECT_NE(shell::logText().find("Nuovo FACQ. : 2026/000001"), std::string::npos);
}

TEST_F(PurchaseScreenTest, AChangedInvoiceIsLoadedAgainAndADeletedOneTakesItsLoadingAndScheduleWithIt) {
    typeInvoice();
    // Another row and two instalments: movements and schedule follow.
    openNumber("1");
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER});  // date, kind, code, name, document number
    type("R2");
    for (int i = 0; i < 9; ++i) keys({K_ENTER});  // payment to currency and paid
    row("ART1", "1");
    keys({K_ESC});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    run();
    EXPECT_EQ(count("Q_RIACQ"), 3u);
    EXPECT_EQ(movements().size(), 3u);
    EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 3}, {"ART2", 5}}));
    EXPECT_EQ(schedule(), (std::vector<std::string>{"000001|1|R|20270131|48.80", "000001|2|R|20270228|48.80"}));

    // Deleted with PgUp: header, rows, movements and schedule go.
    deleteNumber("1");
    keys({K_ESC});
    run();
    nothingLeft();
    EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 0}, {"ART2", 0}}));
    EXPECT_NE(shell::logText().find("Cancellazione FAT.ACQ n. 2026000001"), std::string::npos);
}

TEST_F(PurchaseScreenTest, EscOnANewInvoiceRemovesItWithTheRowsAlreadyTyped) {
    keys({K_PGDN});
    header();
    row("ART1", "2");
    keys({K_ESC});
    hl.answer(Answer::No);  // "Salvo i dati modificati?": no, left as Esc
    keys({K_ESC});
    run();
    nothingLeft();
}

TEST_F(PurchaseScreenTest, ASupplierOrderIsReceivedByTheInvoiceImportedFromIt) {
    source(2);  // blank, "FATTURA   ", "ORDINE    "
    wizard();
    keys({K_PGDN, K_ESC});  // the invoice kept; the screen left
    run();
    const auto h = rowsOf("Q_FTACQ", {"NUM_ACQ", "CODICE", "ORD_OP", "ANNOORD", "IMPORTO"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ORD_OP").text() + "|" + h[0].at("ANNOORD").text(), "ORDINE    |2026");
    EXPECT_EQ(amount(h[0].at("IMPORTO").number()), "137.00");  // 10 x 12.50 + 4 x 3
    EXPECT_EQ(orders(), "1 0E,2 0E,[E]");
    EXPECT_EQ(movements(), (std::vector<std::string>{"000001|ART1|10.000|12.50", "000001|ART2|4.000|3.00"}));
    EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 10}, {"ART2", 4}}));
    EXPECT_EQ(schedule(), (std::vector<std::string>{"000001|1|B|20270131|167.14"}));

    // Open, the order waits again; left, it is received once more, not twice.
    openNumber("1");
    probe([&] { EXPECT_EQ(orders(), "1 10 ,2 4 ,[ ]"); });
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(orders(), "1 0E,2 0E,[E]");
    EXPECT_EQ(rowsOf("Q_FTACQ", {"ANNOORD"}).at(0).at("ANNOORD").text(), "2026");

    // Deleted: the order is open again, nothing of the invoice is left.
    deleteNumber("1");
    keys({K_ESC});
    run();
    EXPECT_EQ(orders(), "1 10 ,2 4 ,[ ]");
    nothingLeft();
}

TEST_F(PurchaseScreenTest, ASupplierOrderTypedInItsScreenIsLaterReceivedByAPurchaseInvoice) {
    makeTable("ORDFOR");
    makeTable("ORDRIG");
    // Vendite > Ordini Fornitori: the order typed, its rows waiting.
    keys({K_PGDN, K_ENTER});  // the proposal 2026/000001, the date
    type("F");
    type("FOR1");
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER});  // the supplier's data come; name, agent, payment
    type("AC");
    keys({K_ENTER});  // typed at once: stays in the field reached
    for (int i = 0; i < 6; ++i) keys({K_ENTER});  // on to the rows
    row("ART1", "10");
    row("ART2", "4");
    keys({K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
    keys({K_ESC});
    runProgram("pr94");
    ASSERT_EQ(orders(), "1 10 ,2 4 ,[ ]");

    // The purchase invoice imported from it receives it on leaving.
    source(2);
    wizard();
    keys({K_PGDN, K_ESC});
    run();
    EXPECT_EQ(orders(), "1 0E,2 0E,[E]");
    EXPECT_EQ(movements(), (std::vector<std::string>{"000001|ART1|10.000|20.00", "000001|ART2|4.000|4.00"}));
    EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 10}, {"ART2", 4}}));
    EXPECT_EQ(schedule(), (std::vector<std::string>{"000001|1|B|20270131|263.52"}));
}

TEST_F(PurchaseScreenTest, ADeleteRefusedByALockElsewhereKeepsTheInvoiceWithItsOrderReceived) {
    source(2);
    wizard();
    keys({K_PGDN, K_ESC});
    run();
    ASSERT_EQ(orders(), "1 0E,2 0E,[E]");
    table::closeAll();
    testsupport::LockHolder other("Q_RIACQ", 2);
    ASSERT_TRUE(other.locked());
    deleteNumber("1");
    giveUpLockedDelete();
    keys({K_ESC});
    run();
    other.release();
    // Nothing deleted; loading and schedule written again; the quantities
    // given back on opening are taken again as the invoice that stays is
    // left, as the sales documents do.
    EXPECT_EQ(count("Q_FTACQ"), 1u);
    EXPECT_EQ(count("Q_RIACQ"), 4u);  // the order's heading, its two rows, the closing row
    EXPECT_EQ(movements().size(), 2u);
    EXPECT_EQ(schedule().size(), 1u);
    EXPECT_EQ(orders(), "1 0E,2 0E,[E]");
    EXPECT_EQ(rowsOf("Q_FTACQ", {"ANNOORD"}).at(0).at("ANNOORD").text(), "2026");
    openNumber("1");
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(orders(), "1 0E,2 0E,[E]");
}

TEST_F(PurchaseScreenTest, NewNumbersAndDatesAsTheKeyFormGivesThem) {
    // Each new header is kept without rows, as the clerk may keep an invoice.
    for (const char* key : {"2026000002", "2025000007"})
        testsupport::leavesBrokenBooks("a header kept without rows", std::string("fattura d'acquisto ") + key +
                                                                          ": numerata senza righe");
    typeInvoice();
    struct Case {
        const char* name;
        const char* year;
        const char* number;
        const char* stored;  // year + number as created
        Date date;
    };
    for (const Case& c : {Case{"past every key: the year's next", "2026", "50", "2026000002", masters::workingDate()},
                          Case{"a gap stays as typed", "2026", "1", "", Date()},
                          Case{"a past year: 31 December, the number as typed", "2025", "7", "2025000007", Date::fromYmd(2025, 12, 31)}}) {
        SCOPED_TRACE(c.name);
        const std::size_t before = count("Q_FTACQ");
        type(c.year);  // fills the field, moves on
        type(c.number);
        keys({K_PGDN, K_ENTER, K_ENTER});  // opened; date, party kind "F"
        type("FOR1");
        keys({K_ENTER, K_PGDN, K_ESC});  // the supplier named, kept, the screen left
        run();
        if (!*c.stored) {
            EXPECT_EQ(count("Q_FTACQ"), before);
            continue;
        }
        bool found = false;
        for (const Row& h : rowsOf("Q_FTACQ", {"ANNOACQ", "NUM_ACQ", "DAT_FAT", "TIPO", "MAGASN"}))
            if (h.at("ANNOACQ").text() + h.at("NUM_ACQ").text() == c.stored) {
                found = true;
                EXPECT_EQ(h.at("DAT_FAT").date(), c.date);
                EXPECT_EQ(h.at("TIPO").text() + h.at("MAGASN").text(), "FS");
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(PurchaseScreenTest, ADuplicatedInvoiceIsAnInvoiceOfItsOwn) {
    typeInvoice();
    source(1);              // "FATTURA   "
    keys({K_ENTER});        // the pick list on the year's first invoice: taken
    hl.answer(Answer::Yes); // "Vuoi duplicare la fattura n. 2026/000001?"
    keys({K_PGDN, K_ESC});
    run();
    const auto h = rowsOf("Q_FTACQ", {"NUM_ACQ", "CODICE", "ORD_OP", "NUMDOCF"});
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].at("NUM_ACQ").text() + "|" + base::Trim(h[1].at("CODICE").text()) + "|" + h[1].at("ORD_OP").text(),
              "000002|FOR1|FATTURA   ");
    EXPECT_EQ(rowsText(), (std::vector<std::string>{"2026000001|1|ART1|2.000|20.00|22 ",
                                                    "2026000001|2|ART2|5.000|4.00|22 ",
                                                    "2026000002|1|ART1|2.000|20.00|22 ",
                                                    "2026000002|2|ART2|5.000|4.00|22 "}));
    EXPECT_EQ(movements(), (std::vector<std::string>{"000001|ART1|2.000|20.00", "000001|ART2|5.000|4.00",
                                                     "000002|ART1|2.000|20.00", "000002|ART2|5.000|4.00"}));
    EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 4}, {"ART2", 10}}));
    EXPECT_EQ(schedule(), (std::vector<std::string>{"000001|1|B|20270131|73.20", "000002|1|B|20270131|73.20"}));
}

TEST_F(PurchaseScreenTest, AtLevelThreeTheScreenOnlyViews) {
    typeInvoice();
    setPublic("sys_liv", 3);
    // A new number is refused; the stored invoice is shown and PgUp deletes nothing.
    keys({K_ENTER});
    type("5");
    keys({K_PGDN});
    hl.answer(Answer::Ok);  // "Inserimento nuova voce::;Privilegi insufficienti."
    openNumber("1");
    keys({K_PGUP, K_ESC});
    run();
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().text, "Inserimento nuova voce::\r\nPrivilegi insufficienti.");
    EXPECT_EQ(count("Q_FTACQ"), 1u);
    EXPECT_EQ(count("Q_RIACQ"), 2u);
    EXPECT_EQ(movements().size(), 2u);
}
