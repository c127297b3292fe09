// The quote entry end to end: keys through the event queue into the key form,
// the header form and its row browse, over real tables; the quotes, their
// rows, the movements, the screen log and the message boxes checked after.
#include <gtest/gtest.h>

#include <memory>

#include "orders/quote_fixture.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/table_lock.hpp"

using namespace event;
using base::Value;
using window::Answer;

class QuoteEntryTest : public QuoteTest {
protected:
    // From the date of the header form to the first cell of its rows: the
    // additional-data form that leaving "Validita' Offerta" opens is left with Esc.
    void toRows(int fields = 10) {
        for (int i = 0; i < fields; ++i) keys({K_ENTER});
        keys({K_ESC, K_ENTER});
    }
    // A new article row from the browse: its type kept, the code typed.
    void newRow(const std::string& code) {
        keys({K_CTRL_INS, K_ENTER, K_ENTER});
        type(code);
        keys({K_ENTER});
    }
    // Types `text` into the cell `n` columns right of the description (where
    // leaving the code cell goes) and comes back to the code cell.
    void cell(int n, const std::string& text) {
        for (int i = 0; i < n; ++i) keys({K_RIGHT});
        keys({K_ENTER});
        type(text);
        keys({K_ENTER});
        for (int i = 0; i <= n; ++i) keys({K_LEFT});
    }
    // A stored quote 2026/000001 of CLI1 marked for unloading, with two article rows.
    void storedQuote() {
        makeTable("Q_PREV", {quote("000001", {{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"},
                                              {"MAGASN", "S"}, {"COD_MAG", "01"}})});
        makeTable("Q_RIPRE", {quoteRow("000001", 1, {{"COD_ART", "ART1"}, {"DESCRIZ", "Vite M6"}, {"QUANTIT", 3},
                                                     {"PREZZO", 10}, {"COD_IVA", "22 "}}),
                              quoteRow("000001", 2, {{"COD_ART", "ART2"}, {"DESCRIZ", "Dado M6"}, {"QUANTIT", 4},
                                                     {"PREZZO", 2.5}, {"COD_IVA", "10 "}})});
        table::closeAll();
    }
    std::string bandLine() {
        const std::string s = shown();
        const std::size_t at = s.find("IMP:");
        return at == std::string::npos ? std::string() : s.substr(at, s.find('\n', at) - at);
    }
    double stockOf(const std::string& code) {
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"}))
            if (base::Trim(r.at("COD_ART").text()) == code) return r.at("GIACENZ").number();
        return -1;
    }
};

TEST_F(QuoteEntryTest, ANewQuoteIsTypedWithItsAdditionalDataAndRowsAndUnloadsWhenSaved) {
    keys({K_PGDN});            // the proposal: the year's first quote
    keys({K_ENTER});           // the date as proposed
    type("C");                 // the type, then the code: the customer's data come
    type("CLI1");
    keys({K_ENTER, K_ENTER, K_ENTER});
    type("FORNITURA VITERIA");
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER});
    type("30 gg");
    keys({K_ENTER});           // leaving "Validita' Offerta": the additional data
    type("120");
    keys({K_ENTER, K_ENTER});  // km, closing date
    type("02");                // the van as warehouse, filled: on to the agent
    keys({K_ENTER});           // typed at once: stays in the agent
    keys({K_ENTER});
    type("f");                 // "F", no list
    keys({K_PGDN});
    type("S");                 // unloads stock; on into the rows
    newRow("ART1");
    cell(2, "3");
    newRow("ART2");
    cell(2, "4");
    probe([this] { EXPECT_EQ(bandLine(), "IMP:          39.00           IVA:           7.50          TOT:          46.50"); });
    keys({K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
    keys({K_ESC});
    run();

    const auto q = quotes();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].at("ANNOPRE").text() + q[0].at("NUM_PRE").text(), "2026000001");
    EXPECT_EQ(q[0].at("DAT_PRE").date(), base::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(q[0].at("DATACHIU").date(), base::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(q[0].at("TIPO").text() + q[0].at("CODICE").text(), "CCLI1    ");
    EXPECT_EQ(base::Trim(q[0].at("RAG_SOC").text()), "Rossi Srl");
    EXPECT_EQ(q[0].at("COD_PAG").text() + q[0].at("COD_AGE").text(), "R30A01");
    EXPECT_EQ(base::Trim(q[0].at("OGGETTO1").text()), "FORNITURA VITERIA");
    EXPECT_EQ(base::Trim(q[0].at("VALIDITA").text()), "30 GG");
    EXPECT_EQ(q[0].at("KM").number(), 120);
    EXPECT_EQ(q[0].at("COD_MAG").text(), "02");
    EXPECT_EQ(q[0].at("FATTINT").text(), "F");
    EXPECT_EQ(q[0].at("MAGASN").text(), "S");

    const auto r = quoteRows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("ITEM").number(), 1);
    EXPECT_EQ(r[0].at("NUM_PRE").text(), "000001");
    EXPECT_EQ(base::Trim(r[0].at("DESCRIZ").text()) + "/" + base::Trim(r[0].at("DESCRI2").text()), "Vite M6/zincata");
    EXPECT_EQ(r[0].at("UNIMIS").text() + r[0].at("COD_IVA").text(), "PZ22 ");
    EXPECT_EQ(r[0].at("QUANTIT").number(), 3);
    EXPECT_EQ(r[1].at("ITEM").number(), 2);
    EXPECT_EQ(r[1].at("PREZZO").number(), 2.5);
    EXPECT_EQ(r[1].at("SCONTO").number(), 10);

    const auto m = movements();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[2].at("ZZ").text() + m[2].at("NUM_BOL").text() + m[2].at("NMAG").text(), "600000102");
    EXPECT_EQ(m[3].at("QUANTIT").number(), -4);
    EXPECT_EQ(m[3].at("PREZZO").number(), 2.25);
    EXPECT_EQ(stockOf("ART1"), 97);
    EXPECT_EQ(screenLog(), "Nuovo Prev./Prof : 2026/000001\r\n");
}

TEST_F(QuoteEntryTest, AStoredQuoteIsChangedARowDeletedAndItsUnloadingFollows) {
    storedQuote();
    keys({K_ENTER});
    type("1");                // 000001 once left; the import source is skipped: opened
    keys({K_ENTER});
    toRows();
    keys({K_RIGHT, K_RIGHT});  // from the type to the description of row 1
    cell(2, "5");             // row 1: five screws
    keys({K_DOWN, K_CTRL_DEL});
    answerOk();               // row 2 deleted
    keys({K_ESC});
    hl.answer(Answer::Yes);   // "Salvo i dati modificati?"
    keys({K_ESC});
    run();
    const auto r = quoteRows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("QUANTIT").number(), 5);
    const auto m = movements();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[2].at("QUANTIT").number(), -5);
    EXPECT_EQ(stockOf("ART1"), 95);
    EXPECT_EQ(stockOf("ART2"), 100);
    EXPECT_EQ(screenLog(), "Edit  Prev./Prof : 2026/000001\r\n");
}

TEST_F(QuoteEntryTest, DeletingAQuoteRemovesItsRowsAndMovementsUnlessARowIsHeldElsewhere) {
    storedQuote();
    // Another workstation holds the second row: nothing is deleted.
    {
        ASSERT_TRUE(ui::GSelect("Q_RIPRE"));
        const std::unique_ptr<table::File> other = table::fileSystem().open(table::current()->path(), false);
        table::closeAll();
        ASSERT_TRUE(other->lock(table::locks::kRecordBase + 2, 1, table::LockKind::Exclusive, false));
        keys({K_ENTER});
        type("1");
        keys({K_ENTER, K_F3});
        answerOk();         // "Confermi cancellazione Record?"
        giveUpLockedDelete();  // told so, and told the delete was not done
        keys({K_ESC});
        run();
    }
    EXPECT_EQ(quotes().size(), 1u);
    EXPECT_EQ(quoteRows().size(), 2u);
    EXPECT_EQ(screenLog().find("Cancellazione"), std::string::npos);

    keys({K_ENTER});
    type("1");
    keys({K_ENTER, K_F3});
    answerOk();
    keys({K_ESC});
    run();
    EXPECT_TRUE(quotes().empty());
    EXPECT_TRUE(quoteRows().empty());
    EXPECT_EQ(movements().size(), 2u);  // the loads only
    EXPECT_NE(screenLog().find("Cancellazione pr61. 2026000001"), std::string::npos);
}

TEST_F(QuoteEntryTest, EscOnANewQuoteTakesItBackWithItsRows) {
    keys({K_PGDN, K_ENTER});
    type("C");
    type("CLI1");
    keys({K_ENTER});
    toRows(7);  // from the name
    newRow("ART1");
    keys({K_ESC});
    hl.answer(Answer::No);  // "Salvo i dati modificati?"
    keys({K_ESC});
    run();
    EXPECT_TRUE(quotes().empty());
    EXPECT_TRUE(quoteRows().empty());
    EXPECT_EQ(movements().size(), 2u);
    EXPECT_EQ(screenLog(), "Cancellazione pr61. 2026000001\r\nNuovo Prev./Prof : 2026/000001\r\n");
}
