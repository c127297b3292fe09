// The invoice and transport-document screens run as the menu runs them, a new
// document imported on the way: an invoice from a customer order through the
// wizard (the order fulfilled on leaving), a transport document from a quote;
// rows, movements and orders checked afterwards.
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

class DocumentImportSessionTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}}});
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}});
        makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Sede"}}});
        makeTable("Q_ORDINI", {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                                {"STATUS", " "}, {"RAG_SOC", "Rossi Srl"}, {"DAT_ORD", Date::fromYmd(2026, 3, 2)}}});
        makeTable("Q_RIORD", {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                               {"COD_ART", "ART1"}, {"DESCRIZ", "Vite"}, {"QUANTIT", 10}, {"QTAORD", 10},
                               {"STATUS", " "}, {"PREZZO", 12.5}, {"COD_IVA", "22 "}}});
        makeTable("Q_PREV", {{{"ANNOPRE", "2026"}, {"NUM_PRE", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                              {"RAG_SOC", "Rossi Srl"}, {"DAT_PRE", Date::fromYmd(2026, 2, 14)}}});
        makeTable("Q_RIPRE", {{{"ANNOPRE", "2026"}, {"NUM_PRE", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                               {"COD_ART", "ART5"}, {"DESCRIZ", "Tassello"}, {"QUANTIT", 8}, {"PREZZO", 10},
                               {"COD_IVA", "22 "}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Vite"}}, {{"COD_ART", "ART5"}, {"DESCRIZ", "Tassello"}}});
        for (const char* t : {"Q_SCARIG", "Q_MOVIVA", "Q_FATBOL", "Q_AGENTE"}) makeTable(t);
        // 100 of each loaded by hand, so that no stock goes below zero.
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000001"}, {"COD_ART", "ART1"}, {"QUANTIT", 100}},
                               {{"ANNOMAG", "2026"}, {"NUM_MAG", "000002"}, {"COD_ART", "ART5"}, {"QUANTIT", 100}}});
        for (const char* a : {"ART1", "ART5"}) stock::Ricagia(a, false);  // the figures the loads make
        table::closeAll();
    }
    void run(const char* program) { runProgram(program); }
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ZZ", "COD_ART", "QUANTIT"}))
            if (r.at("ZZ").text() != " ") out.push_back(r.at("ZZ").text() + "|" + base::Trim(r.at("COD_ART").text()) + "|" +
                          base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 3)));
        return out;
    }
};

TEST_F(DocumentImportSessionTest, AnInvoiceFromAnOrderFulfilsItOnLeaving) {
    importNew(2);  // blank, "FATTURA   ", "ORDINE    "
    run("pr41_menu");
    const auto h = rowsOf("Q_FATTUR", {"NUM_FAT", "CODICE", "ORD_OP", "ANNOORD"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ORD_OP").text(), "ORDINE    ");
    EXPECT_EQ(h[0].at("ANNOORD").text(), "2026");  // fulfilled
    EXPECT_EQ(rowsOf("Q_RIORD", {"QTAORD"})[0].at("QTAORD").number(), 0);
    EXPECT_EQ(movements(), (std::vector<std::string>{"4|ART1|-10.000"}));

    // Opened and left again: the fulfilment is given back and posted once more.
    keys({K_ENTER});
    type("1");
    keys({K_PGDN, K_ESC, K_ESC});
    run("pr41_menu");
    EXPECT_EQ(rowsOf("Q_RIORD", {"QTAORD"})[0].at("QTAORD").number(), 0);
    EXPECT_EQ(rowsOf("Q_FATTUR", {"ANNOORD"})[0].at("ANNOORD").text(), "2026");
}

TEST_F(DocumentImportSessionTest, ATransportDocumentFromAQuote) {
    importNew(2);  // blank, "ORDINE    ", "PREV./PROF"
    run("pr42");
    const auto h = rowsOf("Q_BOLLE", {"ANNOBOL", "NUM_BOL", "DAT_BOL", "TIPO", "SPESE", "NMAG", "ORD_OP", "RAG_SOC"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ANNOBOL").text() + h[0].at("NUM_BOL").text(), "2026000001");
    EXPECT_EQ(h[0].at("DAT_BOL").date(), Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(h[0].at("TIPO").text() + h[0].at("SPESE").text() + h[0].at("NMAG").text(), "CN01");
    EXPECT_EQ(h[0].at("ORD_OP").text(), "PREV./PROF");
    EXPECT_EQ(base::Trim(h[0].at("RAG_SOC").text()), "Rossi Srl");
    const auto rows = rowsOf("Q_RIBOLL", {"ITEM", "TIPOREG", "COD_ART", "QUANTIT"});
    ASSERT_EQ(rows.size(), 3u);  // the quote's comment row, its row, the closing row
    EXPECT_EQ(base::Trim(rows[1].at("COD_ART").text()), "ART5");
    EXPECT_EQ(movements(), (std::vector<std::string>{"1|ART5|-8.000"}));
    EXPECT_NE(shell::logText().find("Nuovo D.D.T. : 2026/000001"), std::string::npos);

    // Deleted: rows and movements go.
    keys({K_ENTER});
    type("1");
    keys({K_PGDN, K_PGUP});
    hl.answer(Answer::Ok);  // "Confermi cancellazione Record?"
    keys({K_ESC});
    run("pr42");
    EXPECT_TRUE(rowsOf("Q_BOLLE", {"NUM_BOL"}).empty());
    EXPECT_TRUE(rowsOf("Q_RIBOLL", {"ITEM"}).empty());
    EXPECT_TRUE(movements().empty());
}
