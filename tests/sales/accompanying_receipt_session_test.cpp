// The accompanying-invoice and receipt screens run as the menu runs them:
// keys through the event queue into the key form, the header and the row
// browse, over real tables. A new document typed, changed, deleted, imported
// from an order and copied from another; the headers, rows, stock movements,
// schedule and journal checked after each.
#include <gtest/gtest.h>

#include "documents/documents_fixture.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "shell/log_add.hpp"
#include "ui/form_stack.hpp"

using namespace event;
using base::Date;
using base::Value;
using window::Answer;

class AccompanyingReceiptSessionTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}, {"COD_PAG", "R1 "},
                                {"DESTINA", "Magazzino Rossi"}, {"DESLOCA", "Parma"}, {"COD_VET", "V1 "},
                                {"VETTORE", "Trasporti Verdi"}, {"RESA", "FRANCO"}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "R1 "}, {"TIPOP", "R"}, {"PART", "F"}, {"NRIM", 1}, {"GG1", 30}}});
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}}});
        makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Sede"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Vite"}, {"PREZZO", 20}, {"PREZZOI", 24.4},
                                {"COD_IVA", "22 "}},
                               {{"COD_ART", "ART2"}, {"DESCRIZ", "Dado"}, {"PREZZO", 10}, {"PREZZOI", 12.2},
                                {"COD_IVA", "22 "}}});
        makeTable("Q_ORDINI", {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                                {"STATUS", " "}, {"RAG_SOC", "Rossi Srl"}, {"DAT_ORD", Date::fromYmd(2026, 3, 2)}}});
        makeTable("Q_RIORD", {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                               {"COD_ART", "ART1"}, {"DESCRIZ", "Vite"}, {"QUANTIT", 10}, {"QTAORD", 10},
                               {"STATUS", " "}, {"PREZZO", 12.5}, {"COD_IVA", "22 "}}});
        for (const char* t : {"Q_SCARIG", "Q_MOVIVA", "Q_FATBOL", "Q_AGENTE", "Q_RICEVU", "Q_RIRICE", "VETTORI",
                              "Q_PREV", "Q_RIPRE", "Q_RIFATT"})
            makeTable(t);
        // 100 of each loaded by hand, so that no stock goes below zero.
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000001"}, {"COD_ART", "ART1"}, {"QUANTIT", 100}},
                               {{"ANNOMAG", "2026"}, {"NUM_MAG", "000002"}, {"COD_ART", "ART2"}, {"QUANTIT", 100}}});
        for (const char* a : {"ART1", "ART2"}) stock::Ricagia(a, false);  // the figures the loads make
        table::closeAll();
    }
    void run(const char* program) { runProgram(program); }
    // A new article row with its quantity, from the row browse.
    void row(const std::string& code, const std::string& qty) {
        keys({K_CTRL_INS, K_ENTER, K_ENTER});
        type(code);
        keys({K_ENTER, K_RIGHT, K_RIGHT, K_ENTER});
        type(qty);
        keys({K_ENTER, K_LEFT, K_LEFT, K_LEFT});
    }
    // The accompanying invoice's header from its date to the row browse: the
    // customer typed (its block copied), the causal, the carrier kind "V".
    void accompanyingHeader() {
        keys({K_ENTER, K_ENTER});  // date, party kind
        type("CLI1");
        keys({K_ENTER, K_ENTER});  // code, name
        type("VE");                // causal: fills the field, moves on
        keys({K_ENTER});           // typed at once: stays in the field reached
        for (int i = 0; i < 8; ++i) keys({K_ENTER});  // causal text, agent, destination .. terms
        type("V");                 // "Vettore: tipo"
        keys({K_ENTER});           // typed at once: stays in the field reached
        for (int i = 0; i < 10; ++i) keys({K_ENTER});  // carrier .. exemption
    }
    // The receipt's header: the customer typed, the causal.
    void receiptHeader() {
        keys({K_ENTER, K_ENTER});
        type("CLI1");
        keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER});  // code, name, terms, bank, its text
        type("VE");
        keys({K_ENTER, K_ENTER, K_ENTER});  // (typed at once: stays) causal text, exemption
    }
    // Opens number `num` of the proposed year.
    void openNumber(const std::string& num) {
        keys({K_ENTER});
        type(num);
        keys({K_PGDN});
    }
    // Leaves the row browse and the header saved, then the screen.
    void saveAndLeave() {
        keys({K_ESC});
        hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
        keys({K_ESC});
    }
    // Opens `num` and deletes it, then leaves the screen.
    void deleteNumber(const std::string& num) {
        openNumber(num);
        keys({K_PGUP});
        hl.answer(Answer::Ok);  // "Confermi cancellazione Record?"
        keys({K_ESC});
    }
    // The next number copied from the first document of its list.
    void duplicateNew() {
        keys({K_ENTER, K_ENTER, K_CTRL_DOWN, K_PGDN});  // source "FATT. ACC." / "RICEVUTA  "
        keys({K_ENTER});                                 // the list: the first document
        hl.answer(Answer::Yes);                          // "Vuoi duplicare ...?"
        keys({K_PGDN, K_ESC});
    }
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL", "COD_ART", "QUANTIT"}))
            if (r.at("ZZ").text() != " ")
                out.push_back(r.at("ZZ").text() + "|" + base::Trim(r.at("NUM_BOL").text()) + "|" +
                              base::Trim(r.at("COD_ART").text()) + "|" +
                              base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 3)));
        return out;
    }
    // The due rows of kind "FC": number | amount.
    std::vector<std::string> schedule() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_SCARIG", {"TIPODOC", "NUM_FAT", "IMPO"}))
            if (r.at("TIPODOC").text() == "FC")
                out.push_back(r.at("NUM_FAT").text() + "|" + base::Alltrim(base::Str(r.at("IMPO").number(), 15, 2)));
        return out;
    }
    std::vector<std::string> rowsText(const char* table, const char* num) {
        std::vector<std::string> out;
        for (const Row& r : rowsOf(table, {num, "ITEM", "COD_ART", "QUANTIT", "PREZZO"}))
            out.push_back(r.at(num).text() + "|" + base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" +
                          base::Trim(r.at("COD_ART").text()) + "|" +
                          base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 3)) + "|" +
                          base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 2)));
        return out;
    }
    static double amount(const Row& r, const char* f) { return r.at(f).number(); }
};

TEST_F(AccompanyingReceiptSessionTest, AnAccompanyingInvoiceIsTypedChangedAndDeletedWithItsPostings) {
    keys({K_PGDN});  // the proposal 2026/000001
    accompanyingHeader();
    row("ART1", "2");
    row("ART2", "5");
    saveAndLeave();
    run("pr46_menu");

    auto h = rowsOf("Q_FATACC", {"ANNOFAC", "NUM_FAC", "DAT_FAC", "RAG_SOC", "CAUSALE", "DESTINA", "VETTORE",
                                 "RESA", "TRASPOR", "IMPORTO", "IVA"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ANNOFAC").text() + h[0].at("NUM_FAC").text(), "2026000001");
    EXPECT_EQ(h[0].at("DAT_FAC").date(), Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(base::Trim(h[0].at("RAG_SOC").text()), "Rossi Srl");
    EXPECT_EQ(base::Trim(h[0].at("CAUSALE").text()), "Vendita");
    EXPECT_EQ(base::Trim(h[0].at("DESTINA").text()), "Magazzino Rossi");
    EXPECT_EQ(base::Trim(h[0].at("VETTORE").text()), "Trasporti Verdi");
    EXPECT_EQ(base::Trim(h[0].at("RESA").text()), "FRANCO");
    EXPECT_EQ(h[0].at("TRASPOR").text(), "V");
    EXPECT_DOUBLE_EQ(amount(h[0], "IMPORTO"), 90);  // 2 x 20 + 5 x 10
    EXPECT_DOUBLE_EQ(amount(h[0], "IVA"), 19.8);
    EXPECT_EQ(rowsText("Q_RIFFAC", "NUM_FAC"),
              (std::vector<std::string>{"000001|1|ART1|2.000|20.00", "000001|2|ART2|5.000|10.00"}));
    EXPECT_EQ(movements(), (std::vector<std::string>{"2|000001|ART1|-2.000", "2|000001|ART2|-5.000"}));
    EXPECT_EQ(schedule(), (std::vector<std::string>{"000001|109.80"}));
    EXPECT_NE(shell::logText().find("Nuovo FAT.AC: 2026/000001"), std::string::npos);

    // Changed: one row more; stock, schedule and stored totals follow.
    openNumber("1");
    accompanyingHeader();  // typed again as it is
    row("ART2", "1");
    saveAndLeave();
    run("pr46_menu");
    h = rowsOf("Q_FATACC", {"IMPORTO", "IVA"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_DOUBLE_EQ(amount(h[0], "IMPORTO"), 100);
    EXPECT_EQ(movements(), (std::vector<std::string>{"2|000001|ART1|-2.000", "2|000001|ART2|-5.000",
                                                     "2|000001|ART2|-1.000"}));
    EXPECT_EQ(schedule(), (std::vector<std::string>{"000001|122.00"}));
    EXPECT_NE(shell::logText().find("Edit  FAT.AC: 2026/000001"), std::string::npos);

    // Deleted: rows, movements and due rows go with it.
    deleteNumber("1");
    run("pr46_menu");
    EXPECT_TRUE(rowsOf("Q_FATACC", {"NUM_FAC"}).empty());
    EXPECT_TRUE(rowsOf("Q_RIFFAC", {"ITEM"}).empty());
    EXPECT_TRUE(movements().empty());
    EXPECT_TRUE(schedule().empty());
    EXPECT_NE(shell::logText().find("Cancellazione FATT.ACC n. 2026000001"), std::string::npos);
}

TEST_F(AccompanyingReceiptSessionTest, AnAccompanyingInvoiceFromAnOrderAndACopyOfIt) {
    importNew(2);  // blank, "FATT. ACC.", "ORDINE    "
    run("pr46_menu");
    auto h = rowsOf("Q_FATACC", {"NUM_FAC", "ORD_OP", "ANNOORD", "IMPORTO"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ORD_OP").text(), "ORDINE    ");
    EXPECT_EQ(h[0].at("ANNOORD").text(), "2026");  // fulfilled
    EXPECT_DOUBLE_EQ(amount(h[0], "IMPORTO"), 125);
    EXPECT_EQ(rowsOf("Q_RIORD", {"QTAORD"})[0].at("QTAORD").number(), 0);
    EXPECT_EQ(movements(), (std::vector<std::string>{"2|000001|ART1|-10.000"}));
    EXPECT_EQ(schedule(), (std::vector<std::string>{"000001|152.50"}));

    duplicateNew();
    run("pr46_menu");
    h = rowsOf("Q_FATACC", {"NUM_FAC", "RAG_SOC", "IMPORTO"});
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].at("NUM_FAC").text(), "000002");
    EXPECT_EQ(base::Trim(h[1].at("RAG_SOC").text()), "Rossi Srl");
    EXPECT_DOUBLE_EQ(amount(h[1], "IMPORTO"), 125);
    const auto copied = rowsText("Q_RIFFAC", "NUM_FAC");
    EXPECT_EQ(std::count_if(copied.begin(), copied.end(), [](const std::string& r) { return r.starts_with("000002|"); }),
              std::count_if(copied.begin(), copied.end(), [](const std::string& r) { return r.starts_with("000001|"); }));
    EXPECT_EQ(movements(), (std::vector<std::string>{"2|000001|ART1|-10.000", "2|000002|ART1|-10.000"}));
    EXPECT_EQ(schedule(), (std::vector<std::string>{"000001|152.50", "000002|152.50"}));
}

// The journal carries a document's year and number, not its kind: a sales
// invoice and an accompanying invoice of the same year and number each keep
// their entry when the other is deleted.
TEST_F(AccompanyingReceiptSessionTest, DeletingOneOfTwoDocumentsOfTheSameNumberLeavesTheOthersJournalEntry) {
    struct Case {
        const char* program;
        const char* gone;   // the journal number deleted with it
        const char* stays;  // the other's
    };
    for (const Case& c : {Case{"pr46_menu", "000002", "000001"}, Case{"pr41_menu", "000001", "000002"}}) {
        SCOPED_TRACE(c.program);
        makeTable("Q_FATTUR", {header("2026", "000001", {{"CODICE", "CLI1"}, {"DAT_FAT", Date::fromYmd(2026, 5, 4)}})});
        makeTable("Q_FATACC", {{{"ANNOFAC", "2026"}, {"NUM_FAC", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                                {"DAT_FAC", Date::fromYmd(2026, 5, 6)}}});
        makeTable("Q_RIFATT", {line("2026", "000001", 1, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}})});
        makeTable("Q_RIFFAC", {{{"ANNOFAC", "2026"}, {"NUM_FAC", "000001"}, {"ITEM", 1}, {"TIPOREG", "C"},
                                {"DESCRIZ", "nota"}}});
        makeTable("Q_IVA", {{{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"ANNOFAT", "2026"}, {"NDOCUME", "000001"},
                             {"NOTE", "DA FATTURA N. 000001"}},
                            {{"ANN_IVA", "2026"}, {"NUM_IVA", "000002"}, {"ANNOFAT", "2026"}, {"NDOCUME", "000001"},
                             {"NOTE", "FATTURA ACCOMPAGNATORIA 000001"}}});
        makeTable("Q_MOVIVA", {{{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"ITEM", 1}, {"CODICE", "CLI1"}, {"IMPORTO", 10}},
                               {{"ANN_IVA", "2026"}, {"NUM_IVA", "000002"}, {"ITEM", 1}, {"CODICE", "CLI1"}, {"IMPORTO", 20}},
                               {{"ANN_IVA", "2026"}, {"NUM_IVA", "000002"}, {"ITEM", 2}, {"CODICE", "RICAVI"}, {"IMPORTO", 20}}});
        deleteNumber("1");
        run(c.program);
        const auto entries = rowsOf("Q_IVA", {"NUM_IVA"});
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].at("NUM_IVA").text(), c.stays);
        const auto rows = rowsOf("Q_MOVIVA", {"NUM_IVA"});
        EXPECT_EQ(rows.size(), std::string(c.stays) == "000001" ? 1u : 2u);
        for (const Row& r : rows) EXPECT_EQ(r.at("NUM_IVA").text(), c.stays);
        EXPECT_EQ(rowsOf("Q_FATACC", {}).size() + rowsOf("Q_FATTUR", {}).size(), 1u);
    }
}

TEST_F(AccompanyingReceiptSessionTest, AReceiptIsTypedChangedAndDeletedWithItsTotalAndStock) {
    keys({K_PGDN});  // the proposal 2026/000001
    receiptHeader();
    row("ART1", "2");
    row("ART2", "5");
    saveAndLeave();
    run("pr49");
    auto h = rowsOf("Q_RICEVU", {"ANNORIC", "NUM_RIC", "DAT_RIC", "RAG_SOC", "TRASPOR", "IMPORTO"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ANNORIC").text() + h[0].at("NUM_RIC").text(), "2026000001");
    EXPECT_EQ(h[0].at("DAT_RIC").date(), Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(base::Trim(h[0].at("RAG_SOC").text()), "Rossi Srl");
    EXPECT_EQ(base::Trim(h[0].at("TRASPOR").text()), "Vendita");
    // The rows take the articles' prices with VAT.
    EXPECT_EQ(rowsText("Q_RIRICE", "NUM_RIC"),
              (std::vector<std::string>{"000001|1|ART1|2.000|24.40", "000001|2|ART2|5.000|12.20"}));
    EXPECT_EQ(movements(), (std::vector<std::string>{"3|000001|ART1|-2.000", "3|000001|ART2|-5.000"}));
    EXPECT_DOUBLE_EQ(amount(h[0], "IMPORTO"), 109.8);
    EXPECT_TRUE(schedule().empty());
    EXPECT_TRUE(rowsOf("Q_IVA", {}).empty());

    // Changed: one row more, its total stored again.
    openNumber("1");
    receiptHeader();  // typed again as it is
    row("ART2", "1");
    saveAndLeave();
    run("pr49");
    h = rowsOf("Q_RICEVU", {"IMPORTO"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_DOUBLE_EQ(amount(h[0], "IMPORTO"), 122);
    EXPECT_EQ(movements().size(), 3u);

    // A number typed past every receipt becomes the year's next.
    keys({K_ENTER});
    type("50");
    keys({K_PGDN, K_ESC, K_ESC});
    run("pr49");
    EXPECT_TRUE(rowsOf("Q_RICEVU", {}).size() == 1u);  // Esc on a new receipt removes it again

    deleteNumber("1");
    run("pr49");
    EXPECT_TRUE(rowsOf("Q_RICEVU", {}).empty());
    EXPECT_TRUE(rowsOf("Q_RIRICE", {}).empty());
    EXPECT_TRUE(movements().empty());
    EXPECT_NE(shell::logText().find("Cancellazione RICEVUTA n. 2026000001"), std::string::npos);

    // A user of level 3 only views: no new receipt.
    setPublic("sys_liv", 3);
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run("pr49");
    EXPECT_TRUE(rowsOf("Q_RICEVU", {}).empty());
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().title, "Inserimento Ricevute");
    EXPECT_EQ(hl.messageBoxes().back().text, "Inserimento nuova voce::\r\nPrivilegi insufficienti.");
}

TEST_F(AccompanyingReceiptSessionTest, AReceiptFromAnOrderAndACopyOfIt) {
    importNew(2);  // blank, "RICEVUTA  ", "ORDINE    "
    run("pr49");
    auto h = rowsOf("Q_RICEVU", {"NUM_RIC", "ORD_OP", "ANNOORD", "IMPORTO"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ORD_OP").text(), "ORDINE    ");
    EXPECT_EQ(h[0].at("ANNOORD").text(), "2026");
    EXPECT_DOUBLE_EQ(amount(h[0], "IMPORTO"), 152.5);  // the order's 12.50 with VAT, ten of them
    EXPECT_EQ(rowsOf("Q_RIORD", {"QTAORD"})[0].at("QTAORD").number(), 0);
    EXPECT_EQ(movements(), (std::vector<std::string>{"3|000001|ART1|-10.000"}));

    duplicateNew();
    run("pr49");
    h = rowsOf("Q_RICEVU", {"NUM_RIC", "IMPORTO"});
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].at("NUM_RIC").text(), "000002");
    EXPECT_DOUBLE_EQ(amount(h[1], "IMPORTO"), 152.5);
    EXPECT_EQ(movements(), (std::vector<std::string>{"3|000001|ART1|-10.000", "3|000002|ART1|-10.000"}));
}
