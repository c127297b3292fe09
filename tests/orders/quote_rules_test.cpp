// The quote screen's rules: the numbering of new quotes, the key fields'
// checks, what each access level may do, the header's date, customer and
// additional-data rules, and the totals strip.
#include <gtest/gtest.h>

#include "orders/quote_fixture.hpp"

using namespace event;
using base::Date;
using base::Value;
using window::Answer;

class QuoteRulesTest : public QuoteTest {
protected:
    // A new quote of the key typed (the year kept when empty), left at once.
    void typedKey(const std::string& year, const std::string& number) {
        if (year.empty()) keys({K_ENTER});
        else type(year);
        type(number);
        keys({K_ENTER, K_ESC});  // confirmed past the import source; the header left again
    }
};

TEST_F(QuoteRulesTest, ATypedNumberPastTheLastFollowsItAndOneInAGapOrBelowALaterKeyStays) {
    struct Case {
        const char* name;
        std::vector<std::string> onFile;  // year + number
        const char* year;
        const char* typed;
        const char* created;
    };
    const Case cases[] = {
        {"first of the year", {}, "", "100", "2026000001"},
        {"past the last of the year", {"2026000012"}, "", "100", "2026000013"},
        {"below a later year's key", {"2026000012", "2027000001"}, "", "100", "2026000100"},
        {"inside a gap", {"2026000004", "2026000006"}, "", "5", "2026000005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> rows;
        for (const std::string& k : c.onFile) rows.push_back({{"ANNOPRE", k.substr(0, 4)}, {"NUM_PRE", k.substr(4)}});
        makeTable("Q_PREV", rows);
        table::closeAll();
        // The new quote is kept by confirming its header form, once its
        // customer is named (PgDn before it goes to its field).
        keys({K_ENTER});
        type(c.typed);
        keys({K_ENTER, K_ENTER, K_PGDN});
        type("CLI1");
        keys({K_ENTER, K_PGDN, K_ESC});
        run();
        bool found = false;
        for (const Row& q : quotes())
            found = found || q.at("ANNOPRE").text() + q.at("NUM_PRE").text() == c.created;
        EXPECT_TRUE(found);
        EXPECT_EQ(quotes().size(), c.onFile.size() + 1);
    }
}

TEST_F(QuoteRulesTest, TheKeyFieldsHoldTheYearFrom1992AndAPositiveNumber) {
    type("1991");             // refused: the cursor stays in the year
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "m->annopre"); });
    keys({K_ESC});
    run();
    keys({K_ENTER});
    type("0");
    keys({K_ENTER});          // refused: the cursor stays in the number
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "m->num_pre"); });
    keys({K_ESC});
    run();
    EXPECT_TRUE(quotes().empty());
}

TEST_F(QuoteRulesTest, AViewerOpensQuotesWithoutLockOrImportAndIsRefusedNewOnes) {
    makeTable("Q_PREV", {quote("000001", {{"TIPO", "C"}, {"CODICE", "CLI1"}})});
    makeTable("Q_RIPRE", {quoteRow("000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 1}, {"PREZZO", 10}})});
    table::closeAll();
    setPublic("sys_liv", 3);
    keys({K_ENTER});
    type("2");                // a new number: refused
    keys({K_ENTER});          // no import source for a viewer: confirmed
    answerOk();
    keys({K_ENTER});
    type("1");
    keys({K_ENTER});
    probe([this] {
        const std::string s = shown();
        EXPECT_NE(s.find("VIEW"), std::string::npos);
        EXPECT_TRUE(table::area("Q_PREV")->lockList().empty());  // the viewer holds no lock
        EXPECT_EQ(s.find("Rossi Srl"), std::string::npos);       // the customer rule writes nothing
    });
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Inserimento Preventivi/Proforma: Inserimento nuova voce::\r\nPrivilegi insufficienti."}));
    // Nothing was written: the name stays empty, no movement.
    EXPECT_EQ(base::Trim(quotes()[0].at("RAG_SOC").text()), "");
    EXPECT_EQ(movements().size(), 2u);
}

TEST_F(QuoteRulesTest, TheHeaderRulesDateCustomerAndAdditionalData) {
    makeTable("Q_PREV", {quote("000001", {{"DAT_PRE", Date::fromYmd(2025, 3, 15)}, {"MAGASN", "N"}}),
                         quote("000002", {{"RAG_SOC", "Prospect Sas"}, {"FATTINT", "G"}, {"MAGASN", "N"}})});
    table::closeAll();
    // 000001: a date of another year is replaced by the working date.
    keys({K_ENTER});
    type("1");
    keys({K_ENTER, K_ENTER});
    answerOk();
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "DAT_PRE"); });
    keys({K_ENTER});
    type("C");
    type("CLI1");
    keys({K_ENTER, K_PGDN});
    // 000002: a name already there stays; Esc in the additional data puts
    // them back; "x" is not an intervention code: the list, W chosen.
    keys({K_ENTER});
    type("2");
    keys({K_ENTER, K_ENTER});
    type("C");
    type("CLI1");
    for (int i = 0; i < 8; ++i) keys({K_ENTER});
    type("50");
    keys({K_ESC});
    keys({K_UP, K_ENTER});    // "Validita' Offerta" once more
    keys({K_ENTER, K_ENTER});
    type("01");               // the warehouse, filled: on to the agent
    keys({K_ENTER});          // typed at once: stays in the agent
    keys({K_ENTER});
    type("x");
    keys({K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_ENTER, K_SPACE, K_PGDN});
    keys({K_PGDN, K_ESC});
    run();
    const auto q = quotes();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].at("DAT_PRE").date(), Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(base::Trim(q[0].at("RAG_SOC").text()), "Rossi Srl");
    EXPECT_EQ(q[0].at("COD_PAG").text() + q[0].at("COD_AGE").text(), "R30A01");
    EXPECT_EQ(base::Trim(q[1].at("RAG_SOC").text()), "Prospect Sas");
    EXPECT_EQ(q[1].at("COD_PAG").text(), "   ");
    EXPECT_EQ(q[1].at("KM").number(), 0);
    EXPECT_EQ(q[1].at("COD_MAG").text(), "01");
    EXPECT_EQ(q[1].at("FATTINT").text(), "W");
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes()[0].title, "Campo Data");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Data 15-03-2025 NON CONGRUENTE\r\ncon l'anno del documento (2026).\r\n\r\nSuggerisco la data del "
              "19-12-2026.");
}

// The quote's customer must be a party on file: a code typed with no kind
// is sought as a customer's; one not on file opens the party list and keeps
// the focus unless a party is picked there. A prospect keeps a blank code.
TEST_F(QuoteRulesTest, TheCustomerCodeMustBeAPartyOnFile) {
    makeTable("Q_PREV", {quote("000001", {{"MAGASN", "N"}}), quote("000002", {{"TIPO", "C"}, {"MAGASN", "N"}}),
                         quote("000003", {{"RAG_SOC", "Prospect Sas"}, {"MAGASN", "N"}})});
    table::closeAll();
    // 000001: no kind, the customer's code.
    keys({K_ENTER});
    type("1");
    keys({K_ENTER, K_ENTER, K_ENTER});  // the key, the date, the blank kind
    type("CLI1");
    keys({K_ENTER, K_PGDN});
    // 000002: a code not on file; the list left, the focus kept; then picked.
    keys({K_ENTER});
    type("2");
    keys({K_ENTER, K_ENTER, K_ENTER});
    type("NOBODY");
    keys({K_ENTER});
    std::string listTitle;
    probe([&] { listTitle = ui::topForm() ? ui::topForm()->title() : std::string(); });
    keys({K_ESC});
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "CODICE"); });
    keys({K_ENTER, K_ENTER});  // the list again: its first party picked
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "RAG_SOC"); });
    keys({K_PGDN});
    // 000003: a prospect, its code left blank.
    keys({K_ENTER});
    type("3");
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER});
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "RAG_SOC"); });
    keys({K_PGDN, K_ESC});
    run();
    EXPECT_EQ(listTitle, "Anagrafica Clienti/Piano dei Conti");
    const auto q = quotes();
    ASSERT_EQ(q.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(q[i].at("TIPO").text() + base::Trim(q[i].at("CODICE").text()), "CCLI1");
        EXPECT_EQ(base::Trim(q[i].at("RAG_SOC").text()), "Rossi Srl");
        EXPECT_EQ(q[i].at("COD_PAG").text(), "R30");
    }
    EXPECT_EQ(base::Trim(q[2].at("CODICE").text()), "");
    EXPECT_EQ(base::Trim(q[2].at("RAG_SOC").text()), "Prospect Sas");
}

TEST_F(QuoteRulesTest, TheTotalsCountEveryRowToTheCentAndShowTheVatRounded) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        double tot, toti;
        const char* band;
    };
    const auto row = [](double q, double p, const char* vat, double s = 0, double s1 = 0, double s2 = 0) {
        return Row{{"QUANTIT", q}, {"PREZZO", p}, {"COD_IVA", vat}, {"SCONTO", s}, {"SCONTO1", s1}, {"SCONTO2", s2}};
    };
    const Case cases[] = {
        {"a price without quantity counts once", {row(0, 10, "22 ")}, 10, 2.2, nullptr},
        {"three discounts in cascade, each to the cent", {row(3, 33.3333, "22 ", 10, 5, 0)}, 85.5, 18.81, nullptr},
        // Every discount counts, as the unloading's movement price nets all three.
        {"later discounts after a first of 0", {row(1, 100, "10 ", 0, 5, 5)}, 90.25, 9.025, nullptr},
        {"a code not in the VAT table has rate 0", {row(2, 5, "99 ")}, 10, 0, nullptr},
        {"the VAT summed unrounded, shown to the cent",
         {row(1, 0.01, "22 "), row(1, 0.01, "22 "), {{"TIPOREG", "C"}, {"QUANTIT", 1}, {"PREZZO", 0.01}, {"COD_IVA", "22 "}}},
         0.03, 0.0066, "IMP:           0.03           IVA:           0.01          TOT:           0.04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> rows;
        int item = 0;
        for (Row r : c.rows) rows.push_back(quoteRow("000001", ++item, r));
        makeTable("Q_PREV", {quote("000001")});
        makeTable("Q_RIPRE", rows);
        holdDocument(orders::quoteProfile(), "2026", "000001");
        ui::GForm("Preventivo", 30, 125, "L");
        documents::DocumentContext ctx = contextOf(orders::quoteProfile(), "2026", "000001");
        ctx.CurWindow = ui::topForm();
        const orders::QuoteTotals t = orders::pr61_tot(ctx);
        EXPECT_NEAR(t.tot, c.tot, 1e-9);
        EXPECT_NEAR(t.toti, c.toti, 1e-9);
        if (c.band) {
            const std::string s = shown();
            EXPECT_NE(s.find(c.band), std::string::npos) << s;
        }
        ui::GForm();
        table::closeAll();
    }
}
