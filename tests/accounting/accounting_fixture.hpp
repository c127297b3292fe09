#pragma once
// The accounting programs over real tables: the document world (programs
// registered as the start-up registers them, user 007 at level 1, working
// date 19/12/2026), a small chart of accounts with customers and suppliers,
// accounting causals, VAT codes and a small journal: an invoice, a credit
// note, a purchase whose VAT code has since been deleted, a payment, a gap
// in the numbers, an entry of the year before and a memorandum entry.
#include <cmath>
#include <cstdint>
#include <string>

#include "accounting/batch_posting.hpp"
#include "documents/documents_fixture.hpp"
#include "platform/base/strings.hpp"
#include "sales/pr45_auto.hpp"

class AccountingTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("Q_CAUCON", {causal("01", "FATTURA VENDITA"), causal("02", "NOTA CREDITO"),
                               causal("03", "FATTURA ACQUISTO"), causal("05", "GIROCONTO"),
                               causal("06", "GIROCONTO 2"), causal("08", "PAGAMENTO")});
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}},
                               {{"COD_IVA", "10 "}, {"ALI_IVA", 10}},
                               {{"COD_IVA", "N50"}, {"ALI_IVA", 22}, {"INDETRA", 50}}});
        makeTable("Q_CLIENT", chart());
        makeTable("Q_IVA");
        makeTable("Q_MOVIVA");
    }

    static Row causal(const std::string& code, const std::string& des) {
        return {{"COD_CAU", code}, {"DES_CAU", des}, {"TIPO", "P"}, {"CODICE", "03010001"}};
    }
    static Row account(const std::string& tipo, const std::string& code, const std::string& name,
                       const std::string& categor = "", const std::string& bilanc = "", const std::string& riclas = "",
                       const std::string& codicep = "") {
        return {{"TIPO", tipo},       {"CODICE", code},     {"RAG_SOC", name}, {"CATEGOR", categor},
                {"BILANC", bilanc},   {"RICLAS", riclas},   {"CODICEP", codicep}};
    }
    static std::vector<Row> chart() {
        return {
            account("C", "CLI00001", "ROSSI SPA", "P", "A", "", "01010001"),
            account("F", "FOR00001", "BIANCHI SRL", "P", "P"),
            account("P", "01", "ATTIVITA'"),
            account("P", "0101", "CREDITI"),
            account("P", "01010001", "CREDITI V/CLIENTI", "P", "A", "A.II.1"),
            account("P", "01010002", "BANCA C/C", "P", "A", "A.IV.1"),
            account("P", "02", "RICAVI"),
            account("P", "0201", "VENDITE"),
            account("P", "02010001", "MERCI C/VENDITE", "E", "R", "A.1"),
            account("P", "03", "PASSIVITA'"),
            account("P", "0301", "DEBITI TRIBUTARI"),
            account("P", "03010001", "ERARIO C/IVA", "P", "P", "D.12"),
            account("P", "04", "COSTI"),
            account("P", "0401", "ACQUISTI"),
            account("P", "04010001", "MERCI C/ACQUISTI", "E", "C", "B.6"),
            account("P", "09", "CONTI D'ORDINE"),
            account("P", "09010001", "BENI DI TERZI", "P", "O", "Z.1"),
            account("P", "09010002", "TERZI C/BENI", "O", "O"),
        };
    }

    static Row header(const std::string& year, const std::string& num, const std::string& cau,
                      const std::string& causale, base::Date dat, Row more = {}) {
        more["ANN_IVA"] = year;
        more["NUM_IVA"] = num;
        more["COD_CAU"] = cau;
        more["CAUSALE"] = causale;
        more["DAT_IVA"] = dat;
        return more;
    }
    static Row row(const std::string& year, const std::string& num, int item, const std::string& tipo,
                   const std::string& code, const std::string& segno, double importo, const std::string& aliquot = "",
                   double imposta = 0) {
        return {{"ANN_IVA", year},     {"NUM_IVA", num},     {"ITEM", item},         {"TIPO", tipo},
                {"CODICE", code},      {"SEGNO", segno},     {"IMPORTO", importo},   {"ALIQUOT", aliquot},
                {"IMPOSTA", imposta},  {"RAG_SOC", code}};
    }
    static base::Date d(int y, int m, int dd) { return base::Date::fromYmd(y, m, dd); }

    // The journal of the prints (000003 of 2026 is missing).
    void journal() {
        makeTable("Q_IVA",
                  {header("2026", "000001", "01", "FATTURA VENDITA", d(2026, 3, 10),
                          {{"PROTIVA", "000001"}, {"NDOCUME", "000010"}, {"DATA", d(2026, 3, 10)},
                           {"SCADENZ", d(2026, 4, 10)}, {"NOTE", "DA FATTURA N. 000010"}}),
                   header("2026", "000002", "02", "NOTA CREDITO", d(2026, 3, 15),
                          {{"PROTIVA", "000002"}, {"NDOCUME", "000011"}, {"DATA", d(2026, 3, 15)}}),
                   header("2026", "000004", "03", "FATTURA ACQUISTO", d(2026, 3, 20),
                          {{"PROTIVA", "000001"}, {"NDOCUME", "A55"}, {"DATA", d(2026, 3, 18)}}),
                   header("2026", "000005", "08", "PAGAMENTO", d(2026, 3, 31), {{"SCADENZ", d(2026, 4, 10)}}),
                   header("2025", "000006", "05", "GIROCONTO", d(2025, 12, 31)),
                   header("2026", "000007", "06", "MERCI IN DEPOSITO", d(2026, 4, 1))});
        makeTable("Q_MOVIVA", {
            row("2026", "000001", 1, "C", "CLI00001", "D", 122),
            row("2026", "000001", 2, "P", "02010001", "A", 100, "22 ", 22),
            row("2026", "000001", 3, "P", "03010001", "A", 22),
            row("2026", "000002", 1, "C", "CLI00001", "A", 24.4),
            row("2026", "000002", 2, "P", "02010001", "D", 20, "22 ", 4.4),
            row("2026", "000002", 3, "P", "03010001", "D", 4.4),
            row("2026", "000004", 1, "F", "FOR00001", "A", 61),
            row("2026", "000004", 2, "P", "04010001", "D", 50, "X22", 11),  // a VAT code deleted since
            row("2026", "000004", 3, "P", "03010001", "D", 11),
            row("2026", "000005", 1, "P", "01010002", "D", 97.6),
            row("2026", "000005", 2, "C", "CLI00001", "A", 97.6),
            row("2025", "000006", 1, "P", "01010002", "D", 10),
            row("2025", "000006", 2, "P", "02010001", "A", 10),
            row("2026", "000007", 1, "P", "09010001", "D", 500),
            row("2026", "000007", 2, "P", "09010002", "A", 500),
        });
    }

public:
    // A print line built by columns: each text at its column from 0.
    struct Line {
        std::string s;
        Line& at(std::size_t col, const std::string& t) {
            if (s.size() < col + t.size()) s.resize(col + t.size(), ' ');
            s.replace(col, t.size(), t);
            return *this;
        }
    };
    // An amount as an "@E" picture of `width` characters shows it: a decimal
    // comma, no thousands separator, right-aligned.
    static std::string eur(double v, int width = 14) {
        const std::int64_t c = std::llround(std::fabs(v) * 100);
        std::string t = std::to_string(c / 100) + "," + (c % 100 < 10 ? "0" : "") + std::to_string(c % 100);
        if (v < 0 && c != 0) t = "-" + t;
        return base::Padl(t, width);
    }
    static std::string pad(const std::string& s, int n) { return base::Padr(s, n); }

protected:

    // The print file's lines as the text print writes them.
    std::string printed(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += "\r\n" + l;
        return out;
    }
    std::string printFile() { return file("FILE007.TXT"); }

    // Fatture Automatiche da Bolle as a clerk runs it: the month proposed,
    // the causal typed, confirmed.
    void autoInvoicing() {
        keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
        type("VE");
        keys({event::K_ENTER});
        hl.answer(window::Answer::Yes);
        answerOk();  // "Creazione Fatture completata."
        keys({event::K_ESC});
        EXPECT_TRUE(sales::pr45_auto());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }

    // Contabilizzazione Fatture over the year's invoices, registered on 30
    // November 2026.
    void batchPosting() {
        field("2026", 4);
        field("000001", 6);
        field("999999", 6);
        field("30112026", 8);
        keys({event::K_PGDN});
        EXPECT_TRUE(accounting::pr394());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }

    // A dialog field: cleared, typed, and left unless typed full.
    void field(const std::string& value, int width) {
        keys({event::K_CTRL_Y});
        type(value);
        if (static_cast<int>(value.size()) < width) keys({event::K_ENTER});
    }
};
