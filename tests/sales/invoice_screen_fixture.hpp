#pragma once
// The sales-invoice screen's world: customer CLI1, three articles with 100 of
// each loaded, the causals, and the keys a clerk types on the screen (a new
// invoice of three rows, the header, a row, a number opened); the invoice's
// rows, movements and stock read back.
#include <algorithm>
#include <functional>
#include <map>

#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "sales/schedule_fixture.hpp"
#include "support/books_check.hpp"

class InvoiceScreenTest : public PostingTest {
protected:
    using Answer = window::Answer;
    void SetUp() override {
        PostingTest::SetUp();
        company({{"CONTAB", "S"}});
        // With the revenue account the rows post to.
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "B1 "},
                                {"COD_AGE", "A1 "}},
                               {{"TIPO", "P"}, {"CODICE", "0401"}, {"RAG_SOC", "Ricavi"}}});
        makeTable("Q_AGENTE", {{{"COD_AGE", "A1 "}, {"DES_AGE", "Agente uno"}}});
        makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Sede"}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"COD_CAU", "01"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Vite"}, {"PREZZO", 20}, {"COD_IVA", "22 "}, {"CODICEP", "0401"}},
                               {{"COD_ART", "ART2"}, {"DESCRIZ", "Dado"}, {"PREZZO", 10}, {"COD_IVA", "22 "}, {"CODICEP", "0401"}},
                               {{"COD_ART", "ART3"}, {"DESCRIZ", "Rondella"}, {"PREZZO", 2.5}, {"COD_IVA", "22 "}, {"CODICEP", "0401"}}});
        // 100 of each loaded by hand, so that no stock goes below zero.
        std::vector<Row> loads;
        for (const char* a : {"ART1", "ART2", "ART3"})
            loads.push_back({{"ANNOMAG", "2026"}, {"NUM_MAG", base::StrZero(loads.size() + 1, 6)}, {"COD_ART", a},
                             {"QUANTIT", 100}, {"NMAG", "01"}, {"DAT_MAG", base::Date::fromYmd(2026, 1, 2)}});
        makeTable("Q_MOVMAG", loads);
        for (const char* a : {"ART1", "ART2", "ART3"}) stock::Ricagia(a, false);  // the figures the loads make
        table::closeAll();
        makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"DES_CAU", "Fattura di vendita"}, {"CODICE", "IVAVEN"}}});
        makeTable("LISTINI", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_ART", "ART2"}, {"PREZZO", 8}}});
        makeTable("Q_FATBOL");
        makeTable("Q_ORDINI");
        makeTable("Q_RIORD");
    }
    void run() { runProgram("pr41_menu"); }
    // From the date field to the row browse, the customer typed on the way.
    void header(const std::string& customer) {
        keys({event::K_ENTER, event::K_ENTER});  // date, party kind
        type(customer);
        keys({event::K_ENTER, event::K_ENTER});  // code (the customer's block copied), name
        type("VE");                // causal: fills the field, moves on
        keys({event::K_ENTER});    // typed at once: stays in the field reached
        for (int i = 0; i < 12; ++i) keys({event::K_ENTER});
    }
    // A new article row with its quantity.
    void row(const std::string& code, const std::string& qty) {
        keys({event::K_CTRL_INS, event::K_ENTER, event::K_ENTER});
        type(code);
        keys({event::K_ENTER, event::K_PGDN});  // the row's accounting form as proposed
        keys({event::K_RIGHT, event::K_RIGHT, event::K_ENTER});
        type(qty);
        keys({event::K_ENTER, event::K_LEFT, event::K_LEFT, event::K_LEFT});
    }
    // The key form: the proposed year, the number typed.
    void openNumber(const std::string& num) {
        keys({event::K_ENTER});
        type(num);
        keys({event::K_PGDN});
    }
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL", "COD_ART", "QUANTIT", "PREZZO"}))
            if (r.at("ZZ").text() == "4") out.push_back(r.at("ZZ").text() + "|" + base::Trim(r.at("NUM_BOL").text()) + "|" +
                          base::Trim(r.at("COD_ART").text()) + "|" + base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 3)) +
                          "|" + base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 2)));
        return out;
    }
    double stockOf(const std::string& code) {
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"}))
            if (base::Trim(r.at("COD_ART").text()) == code) return r.at("GIACENZ").number();
        return 1e9;
    }
    std::vector<std::string> rowsText() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_RIFATT", {"ANNOFAT", "NUM_FAT", "ITEM", "COD_ART", "QUANTIT", "PREZZO", "COD_IVA"}))
            out.push_back(r.at("ANNOFAT").text() + r.at("NUM_FAT").text() + "|" +
                          base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" + base::Trim(r.at("COD_ART").text()) +
                          "|" + base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 3)) + "|" +
                          base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 2)) + "|" + r.at("COD_IVA").text());
        return out;
    }
    // A new invoice of three rows typed and saved.
    void typeInvoice() {
        keys({event::K_PGDN});  // the proposal 2026/000001
        header("CLI1");
        row("ART1", "2");
        row("ART2", "5");
        row("ART3", "4");
        keys({event::K_ESC});            // out of the browse: the header changed
        hl.answer(Answer::Yes);   // "Salvo i dati modificati?"
        keys({event::K_ESC});            // the key form: the screen ends
        run();
    }
    // A new invoice of one row typed and saved, the screen left.
    void typeNewInvoice(const char* art, const char* quantity) {
        keys({event::K_PGDN});
        header("CLI1");
        row(art, quantity);
        keys({event::K_ESC});
        hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
        keys({event::K_ESC});
        run();
    }
    // The payment of open items from the menu: `amount` of CLI1's, confirmed.
    void payFromTheMenu(const char* amount) {
        type("CLI1");
        keys({event::K_TAB});
        type(amount);
        keys({event::K_PGDN});
        hl.answer(Answer::Yes);  // "Confermi il pagamento?"
        hl.answer(Answer::Ok);   // "Scadenziario aggiornato con successo."
        macro::callFunction("pr41_pag_menu");
    }
    std::size_t count(const char* t) { return rowsOf(t, {}).size(); }
    // Changes record `rec` of `t` as another program would, nothing else.
    void alter(const char* t, std::uint32_t rec, const std::function<void(table::WorkArea&)>& change) {
        table::closeAll();
        ASSERT_EQ(table::use(t), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        w.goTo(rec);
        ASSERT_TRUE(w.rlock());
        change(w);
        w.unlock();
        table::closeAll();
    }
    void expectBooksAgree() { EXPECT_EQ(testsupport::booksReport(testsupport::allFindings()), ""); }
};
