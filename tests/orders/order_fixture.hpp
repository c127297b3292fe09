#pragma once
// The order screens' world: the quote fixture's tables and customer, the
// supplier order tables, a supplier with its own discounts, an agent with a
// commission, the customer's price list for one article, a bank account and a
// causal.
#include <string>
#include <vector>

#include "orders/order_entry.hpp"
#include "quote_fixture.hpp"

class OrderTest : public QuoteTest {
protected:
    void SetUp() override {
        QuoteTest::SetUp();
        for (const char* t : {"ORDFOR", "ORDRIG"}) makeTable(t);
        makeTable("Q_AGENTE", {{{"COD_AGE", "A01"}, {"DES_AGE", "Bianchi Mario"}, {"PROVVIG", 3.5}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}, {"COD_PAG", "R30"},
                                {"COD_AGE", "A01"}, {"BANCA", "Banca Rossi"}, {"COD_VAL", "EUR"}},
                               {{"TIPO", "F"}, {"CODICE", "FOR1"}, {"RAG_SOC", "Viterie Verdi Spa"},
                                {"COD_PAG", "R30"}, {"BANCA", "Banca Verdi"}, {"COD_IVA", "10 "}, {"SCONTO", 8},
                                {"SCONTO1", 2}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Vite M6"}, {"DESCRI2", "zincata"}, {"UNIMIS", "PZ"},
                                {"PREZZO", 10}, {"COSTO", 6}, {"PROVVI", 2}, {"COD_IVA", "22 "}},
                               {{"COD_ART", "ART2"}, {"DESCRIZ", "Dado M6"}, {"UNIMIS", "PZ"}, {"PREZZO", 2.5},
                                {"COSTO", 1.5}, {"SCONTO", 10}, {"SCONTO3", 4}, {"COD_IVA", "10 "}}});
        for (const char* a : {"ART1", "ART2"}) stock::Ricagia(a, false);  // the loads of 100 the quotes' fixture keeps
        makeTable("LISTINI", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_ART", "ART2"}, {"PREZZO", 2.2},
                               {"SCONTO", 5}}});
        makeTable("CCPCO", {{{"COD_CCP", "BPM01"}, {"DES_CCP", "Banca Popolare c/c 123"}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "01"}, {"DES_VEN", "Vendita a clienti privati"}}});
        table::closeAll();
    }

    // Runs the screen of `k` over the keys scripted; the screen closed, every key read.
    void run(const orders::OrderKind& k) {
        EXPECT_TRUE(orders::orderEntry(k));
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }

    // A header and a row of kind k's tables.
    static Row head(const orders::OrderKind& k, const std::string& num, Row more = {}) {
        const documents::DocumentProfile& p = k.profile();
        if (!more.count(p.yearField)) more[p.yearField] = "2026";
        more[p.numberField] = num;
        if (!more.count("DAT_ORD")) more["DAT_ORD"] = base::Date::fromYmd(2026, 3, 2);
        if (!more.count("TIPO")) more["TIPO"] = k.partyType;
        return more;
    }
    static Row row(const orders::OrderKind& k, const std::string& num, int item, Row more) {
        const documents::DocumentProfile& p = k.profile();
        more[p.yearField] = "2026";
        more[p.numberField] = num;
        more["ITEM"] = item;
        if (!more.count("TIPOREG")) more["TIPOREG"] = "A";
        return more;
    }
    std::vector<Row> headers(const orders::OrderKind& k) {
        const documents::DocumentProfile& p = k.profile();
        return rowsOf(p.header, {p.yearField, p.numberField, "DAT_ORD", "TIPO", "CODICE", "RAG_SOC", "COD_PAG",
                                 "COD_AGE", "COD_VEN", "TRASPOR", "COD_CCP", "BANAPPO", "COD_VAL", "NOTE", "STATUS",
                                 "STAG"});
    }
    std::vector<Row> rows(const orders::OrderKind& k) {
        const documents::DocumentProfile& p = k.profile();
        std::vector<std::string> fields{p.yearField, p.numberField, "ITEM",    "TIPOREG", "COD_ART", "DESCRIZ",
                                        "DESCRI2",   "UNIMIS",      "QUANTIT", "PREZZO",  "COD_IVA", "SCONTO",
                                        "SCONTO1",   "SCONTO2",     "STATUS",  "QTAORD",  "RAG_SOC", "DAT_ORD"};
        if (!k.supplier) fields.insert(fields.end(), {"PROVVI1", "PROVVI2"});
        return rowsOf(p.rows, fields);
    }

    // A new article row from the browse: its type kept, the code typed.
    void newRow(const std::string& code) {
        keys({event::K_CTRL_INS, event::K_ENTER, event::K_ENTER});
        type(code);
        keys({event::K_ENTER});
    }
    // Types `text` into the cell `n` columns right of the description (where
    // leaving the code cell goes) and comes back to the code cell.
    void cell(int n, const std::string& text) {
        for (int i = 0; i < n; ++i) keys({event::K_RIGHT});
        keys({event::K_ENTER});
        type(text);
        keys({event::K_ENTER});
        for (int i = 0; i <= n; ++i) keys({event::K_LEFT});
    }
    std::string totalsLine() {
        const std::string s = shown();
        const std::size_t at = s.find("TOTALE:");
        return at == std::string::npos ? std::string() : s.substr(at, s.find('\n', at) - at);
    }
};
