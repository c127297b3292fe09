// Quotes that start from other documents, through the quote screen: rows of
// a customer's invoices or open orders imported by the wizard, a copy of
// another quote; and a quote imported into a new invoice by the invoice's
// wizard. The sources are only read.
#include <gtest/gtest.h>

#include "orders/quote_fixture.hpp"
#include "sales/pr41.hpp"
#include "sales/pr41_sca.hpp"
#include "support/settled_documents.hpp"

using namespace event;
using base::Date;
using base::Value;
using window::Answer;

class QuoteImportTest : public QuoteTest {
protected:
    void SetUp() override {
        QuoteTest::SetUp();
        // Invoices of CLI1: 1 and 3 (rows with notes); of CLI2: 2.
        makeTable("Q_FATTUR", {header("2026", "000001", {{"CODICE", "CLI1"}, {"DAT_FAT", Date::fromYmd(2026, 5, 4)}}),
                               header("2026", "000002", {{"CODICE", "CLI2"}}),
                               header("2026", "000003", {{"CODICE", "CLI1"}, {"DAT_FAT", Date::fromYmd(2026, 6, 8)}})});
        makeTable("Q_RIFATT",
                  {line("2026", "000001", 1, {{"COD_ART", "ART1"}, {"DESCRIZ", "Vite M6"}, {"QUANTIT", 7},
                                              {"PREZZO", 9}, {"COD_IVA", "22 "}, {"NOTE01", "PRIMA NOTA"}}),
                   line("2026", "000001", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "a parte"}}),
                   line("2026", "000002", 1, {{"COD_ART", "ART2"}, {"QUANTIT", 1}}),
                   line("2026", "000003", 4, {{"COD_ART", "ART2"}, {"QUANTIT", 2}, {"PREZZO", 2}, {"SCONTO", 5},
                                              {"NOTE08", "ULTIMA NOTA"}})});
        // An order of CLI1, one row delivered, one partly.
        makeTable("Q_ORDINI", {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                                {"STATUS", " "}, {"RAG_SOC", "Rossi Srl"}}});
        makeTable("Q_RIORD", {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                               {"COD_ART", "ART1"}, {"QUANTIT", 10}, {"QTAORD", 6}, {"STATUS", "I"}, {"PREZZO", 8}},
                              {{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"ITEM", 2}, {"TIPOREG", "A"},
                               {"COD_ART", "ART2"}, {"QUANTIT", 4}, {"QTAORD", 0}, {"STATUS", "E"}}});
        makeTable("Q_SCARIG");
        testsupport::settleDocumentsKeepingDueRows();
    }
    // The key form with the proposed key and an import source typed.
    void newQuoteFrom(const std::string& source) {
        keys({K_ENTER, K_ENTER});
        type(source);
        keys({K_ENTER});  // past the last field: confirmed
    }
    // The wizard: the customer, then every document and row as offered.
    void wizard(const std::string& code) {
        type(code);
        keys({K_PGDN});
        for (int i = 0; i < 2; ++i) probe([] { PostAppEvent(K_PGDN); });
        answerOk();  // "Importazione eseguita con successo."
    }
    std::string rowLine(const Row& r) {
        return r.at("NUM_PRE").text() + base::Str(r.at("ITEM").number(), 3, 0) + " " + r.at("TIPOREG").text() + " " +
               base::Trim(r.at("COD_ART").text()) + " " + base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 3)) +
               " " + base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 2)) + " " +
               base::Trim(r.at("NOTE01").text()) + "|" + r.at("STAG").text() + "|";
    }
};

TEST_F(QuoteImportTest, TheRowsOfACustomersInvoicesComeWithTheirNotesNumberedInOrder) {
    newQuoteFrom("FATTURA");
    wizard("CLI1");
    keys({K_PGDN, K_ESC});  // the header form saved, the key form left
    run();
    EXPECT_EQ(hl.messageBoxes().back().title, "Importazione");
    const auto q = quotes();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].at("TIPO").text() + q[0].at("CODICE").text() + q[0].at("COD_PAG").text(), "CCLI1    R30");
    EXPECT_EQ(base::Trim(q[0].at("RAG_SOC").text()), "Rossi Srl");
    std::vector<std::string> rows;
    for (const Row& r : quoteRows()) rows.push_back(rowLine(r));
    // Rows only: no comment row naming the source, none closing the import.
    EXPECT_EQ(rows, (std::vector<std::string>{"000001  1 A ART1 7.000 9.00 PRIMA NOTA|   |",
                                              "000001  2 C  0.000 0.00 |   |", "000001  3 A ART2 2.000 2.00 |   |"}));
    EXPECT_EQ(base::Trim(rowsOf("Q_RIPRE", {"NOTE08"})[2].at("NOTE08").text()), "ULTIMA NOTA");
}

TEST_F(QuoteImportTest, AnOrdersRowsStillToDeliverComeWithWhatIsLeftAndTheOrderStaysAsItWas) {
    newQuoteFrom("ORDINE");
    wizard("CLI1");
    keys({K_PGDN, K_ESC});
    run();
    std::vector<std::string> rows;
    for (const Row& r : quoteRows()) rows.push_back(rowLine(r));
    EXPECT_EQ(rows, (std::vector<std::string>{"000001  1 A ART1 6.000 8.00 |   |"}));
    const auto o = rowsOf("Q_RIORD", {"QTAORD", "STATUS"});
    EXPECT_EQ(o[0].at("QTAORD").number(), 6);
    EXPECT_EQ(o[0].at("STATUS").text(), "I");
    EXPECT_EQ(rowsOf("Q_ORDINI", {"STATUS"})[0].at("STATUS").text(), " ");
}

TEST_F(QuoteImportTest, ACustomerWithoutInvoicesIsToldAndTheQuoteKeepsTheCustomer) {
    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI9"}, {"RAG_SOC", "Bianchi Snc"}}});
    table::closeAll();
    newQuoteFrom("FATTURA");
    type("CLI9");
    keys({K_PGDN});
    answerOk();
    keys({K_PGDN, K_ESC});
    run();
    EXPECT_EQ(hl.messageBoxes().back().text, "Nessun fattura presente.");
    ASSERT_EQ(quotes().size(), 1u);
    EXPECT_EQ(base::Trim(quotes()[0].at("RAG_SOC").text()), "Bianchi Snc");
    EXPECT_TRUE(quoteRows().empty());
}

TEST_F(QuoteImportTest, ACopyOfAMarkedQuoteKeepsItsRowNumbersAndNotesTakesTheWorkingDateAndUnloads) {
    auto past = [](Row r) {
        r["ANNOPRE"] = "2025";
        return r;
    };
    makeTable("Q_PREV", {past(quote("000003", {{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"},
                                               {"OGGETTO1", "IMPIANTO"}, {"MAGASN", "S"}, {"COD_MAG", "01"}})),
                         quote("000001")});
    makeTable("Q_RIPRE", {past(quoteRow("000003", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 3}, {"PREZZO", 10}})),
                          past(quoteRow("000003", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "posa"}, {"DES_AGG", "IN GIORNATA"}})),
                          past(quoteRow("000003", 5, {{"COD_ART", "ART2"}, {"QUANTIT", 1}, {"NOTE01", "NOTA"}}))});
    table::closeAll();
    // 2025/000007: a number below a later key stays as typed.
    type("2025");             // filled: on to the number
    type("7");
    keys({K_ENTER});
    type("P");                // the sources' list opens on leaving, at "PREV./PROF"
    keys({K_ENTER, K_ENTER, K_SPACE});  // chosen (the list takes the key typed after it): confirmed
    keys({K_ENTER});          // the quotes' list opens at the year's first quote: 2025/000003
    hl.answer(Answer::Yes);   // "Vuoi duplicare il preventivo/Proforma n. 2025/000003?"
    // The copy is dated with the working date, not 31-12-2025; the date's own
    // rule then holds it to the quote's year when the form is confirmed.
    probe([] { EXPECT_EQ(table::area("Q_PREV")->fieldGet("DAT_PRE").date(), Date::fromYmd(2026, 12, 19)); });
    keys({K_PGDN});
    answerOk();               // "Campo Data": 31-12-2025 suggested
    keys({K_PGDN, K_ESC});
    run();
    EXPECT_EQ(hl.messageBoxes()[0].text, "Vuoi duplicare il preventivo/Proforma n. 2025/000003?");
    const auto q = quotes();
    ASSERT_EQ(q.size(), 3u);
    // In key order: 2025/000003, the copy 2025/000007, 2026/000001.
    EXPECT_EQ(q[1].at("ANNOPRE").text() + q[1].at("NUM_PRE").text(), "2025000007");
    EXPECT_EQ(q[1].at("DAT_PRE").date(), Date::fromYmd(2025, 12, 31));
    EXPECT_EQ(base::Trim(q[1].at("OGGETTO1").text()), "IMPIANTO");
    EXPECT_EQ(q[1].at("MAGASN").text(), "S");
    std::vector<std::string> rows;
    const auto all = quoteRows();
    ASSERT_EQ(all.size(), 6u);
    for (std::size_t i = 3; i < all.size(); ++i) rows.push_back(rowLine(all[i]));
    EXPECT_EQ(rows, (std::vector<std::string>{"000007  1 A ART1 3.000 10.00 |   |", "000007  2 C  0.000 0.00 |   |",
                                              "000007  5 A ART2 1.000 0.00 NOTA|   |"}));
    EXPECT_EQ(base::Trim(rowsOf("Q_RIPRE", {"DES_AGG"})[4].at("DES_AGG").text()), "IN GIORNATA");
    // The copy unloads its own stock: kind "6" of 2025/000007.
    std::vector<std::string> moved;
    for (const Row& m : movements())
        if (m.at("ZZ").text() == "6") moved.push_back(m.at("ANNOMAG").text() + m.at("NUM_BOL").text() + " " +
                                                      base::Trim(m.at("COD_ART").text()));
    EXPECT_EQ(moved, (std::vector<std::string>{"2025000007 ART1", "2025000007 ART2"}));
}

TEST_F(QuoteImportTest, AQuoteTypedOnTheScreenIsImportedIntoANewInvoice) {
    keys({K_PGDN, K_ENTER});
    type("C");
    type("CLI1");
    for (int i = 0; i < 8; ++i) keys({K_ENTER});
    keys({K_ESC, K_ENTER});  // the additional data left as they were; the rows
    keys({K_CTRL_INS, K_ENTER, K_ENTER});
    type("ART1");
    keys({K_ENTER, K_ESC});
    hl.answer(Answer::Yes);  // saved
    keys({K_ESC});
    run();
    ASSERT_EQ(quoteRows().size(), 1u);

    // The invoice screen's new invoice 2026/000009, importing from quotes.
    appendRows("Q_FATTUR", {header("2026", "000009", {{"RAG_SOC", ""}})});
    holdDocument(sales::invoiceProfile(), "2026", "000009");
    documents::DocumentContext ctx = contextOf(sales::invoiceProfile(), "2026", "000009");
    ctx.ord_op = "PREV./PROF";
    type("CLI1");
    keys({K_PGDN});
    for (int i = 0; i < 2; ++i) probe([] { PostAppEvent(K_PGDN); });
    answerOk();
    EXPECT_TRUE(sales::pr41_importaz(ctx));
    EXPECT_TRUE(sales::pr41_sca(ctx));  // the invoice's leaving schedules it
    table::closeAll();
    std::vector<std::string> rows;
    for (const Row& r : rowsOf("Q_RIFATT", {"NUM_FAT", "TIPOREG", "COD_ART", "DESCRIZ", "QUANTIT", "PREZZO"}))
        if (r.at("NUM_FAT").text() == "000009")
            rows.push_back(r.at("TIPOREG").text() + " " + base::Trim(r.at("COD_ART").text()) + " " +
                           base::Trim(r.at("DESCRIZ").text()) + " " + base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 2)));
    EXPECT_EQ(rows, (std::vector<std::string>{"C " + std::string(20, '-') + " Prev. 2026/000001 Del 19-12-2026 0.00",
                                              "A ART1 Vite M6 10.00",
                                              "C " + std::string(20, '-') + " " + std::string(34, '-') + " 0.00"}));
    EXPECT_EQ(rowsOf("Q_FATTUR", {"ORD_OP"}).back().at("ORD_OP").text(), "PREV./PROF");
    EXPECT_EQ(quoteRows().size(), 1u);  // the quote as it was
}
