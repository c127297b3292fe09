// A month of a small firm's books kept through the program: four invoices
// and a credit note saved as the invoice screen saves them (one in dollars,
// one with a stamp row, one with collection and transport charges and a
// second discount), five transport documents invoiced by the automatic run
// (the transport account on the customer for one customer, on the documents
// for the other), the month's invoices posted by Contabilizzazione Fatture
// with the collections of their bank receipts, four till receipts, and the
// entries keyed by hand with their document numbers: purchases under the
// causals 03, 04, 11 and 12, the month's takings, a collection and a
// supplier's payment. Every figure is worked out here by hand and compared
// to the cent with what the program stored and printed: the documents and
// their schedules, the journal, the VAT registers, the settlement, the trial
// balance, the sales statistics (every kind, and one article with the credit
// note among them) and the monthly chart; the check of the books finds
// nothing.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "accounting/accounting_fixture.hpp"
#include "accounting/balances.hpp"
#include "accounting/batch_posting.hpp"
#include "accounting/vat_registers.hpp"
#include "accounting/vat_settlement.hpp"
#include "documents/totals.hpp"
#include "platform/macro/variables.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/pr45_auto.hpp"
#include "stats/charts/sales_chart.hpp"
#include "stats/pr48.hpp"
#include "stats/report.hpp"
#include "support/books_check.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

std::string money(double v) { return base::Alltrim(base::Str(v, 16, 2)); }

// An amount as an Italian picture prints it: thousands points, a decimal
// comma, right-aligned in `width`.
std::string it(double v, int width) {
    const std::int64_t c = std::llround(std::fabs(v) * 100);
    std::string whole = std::to_string(c / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ".");
    std::string t = whole + "," + (c % 100 < 10 ? "0" : "") + std::to_string(c % 100);
    if (v < 0 && c != 0) t = "-" + t;
    return base::Padl(t, width);
}

// One journal row as "entry|item|tipo|code|side|amount|VAT code|VAT".
struct JournalRow {
    const char* entry;
    int item;
    const char* tipo;
    const char* code;
    const char* segno;
    double importo;
    const char* aliquot = "";
    double imposta = 0;
    std::string text() const {
        return std::string(entry) + "|" + std::to_string(item) + "|" + tipo + "|" + code + "|" + segno + "|" +
               money(importo) + "|" + aliquot + "|" + money(imposta);
    }
};

class MonthBooksTest : public AccountingTest {
protected:
    static base::Date nov(int day) { return d(2026, 11, day); }

    void SetUp() override {
        AccountingTest::SetUp();
        base::Date::setToday(nov(30));
        setPublic("sys_data", nov(30));
        company({{"CONTAB", "S"}, {"CONTAS", "S"}, {"MAGAZZ", "N"}, {"MAGFAT", "N"}});
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}, {"DES_IVA", "IVA 22%"}},
                               {{"COD_IVA", "10 "}, {"ALI_IVA", 10}, {"DES_IVA", "IVA 10%"}},
                               {{"COD_IVA", "4  "}, {"ALI_IVA", 4}, {"DES_IVA", "IVA 4%"}},
                               {{"COD_IVA", "E15"}, {"ALI_IVA", 0}, {"DES_IVA", "ESCLUSO ART.15"}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "B1"}, {"DES_PAG", "BONIFICO 30 GG"}, {"TIPOP", "B"}, {"PART", "F"},
                                {"NRIM", 1}, {"GG1", 30}},
                               {{"COD_PAG", "R2"}, {"DES_PAG", "RIBA 30/60"}, {"TIPOP", "R"}, {"PART", "F"},
                                {"NRIM", 2}, {"GG1", 30}, {"GG2", 60}}});
        makeTable("VALUTE", {{{"COD_VAL", "USD"}, {"DES_VAL", "Dollaro USA"}, {"CAMBIO", 0.92}}});
        makeTable("CCPCO", {{{"COD_CCP", "BNK01"}, {"DES_CCP", "BANCA UNO"}, {"CODICE", "01010002"}}});
        makeTable("Q_CAUCON", {vatCausal("01", "FATTURA VENDITA", "03010001"), vatCausal("02", "NOTA CREDITO", "03010001"),
                               vatCausal("03", "FATTURA ACQUISTO", "03010002"),
                               vatCausal("04", "NOTA CREDITO ACQ.", "03010002"),
                               vatCausal("05", "CORRISPETTIVI", "03010001"), causal("07", "PAGAMENTO FORNIT."),
                               causal("08", "PAGAMENTO"), causal("09", "INCASSO"),
                               vatCausal("11", "ACQUISTO SERVIZI", "03010002"),
                               vatCausal("12", "BENI STRUMENTALI", "03010002")});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"FATTUR", "S"}, {"COD_CAU", "01"},
                                {"CODICE", "02010001"}},
                               {{"COD_VEN", "NC"}, {"DES_VEN", "Nota di credito"}, {"FATTUR", "N"}, {"COD_CAU", "01"},
                                {"CODICE", "02010002"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite"}, {"CATEGOR", "MET"}, {"PROVVI", 4}},
                               {{"COD_ART", "A2"}, {"DESCRIZ", "Colla"}, {"CATEGOR", "CHI"}, {"PROVVI", 2}},
                               {{"COD_ART", "A3"}, {"DESCRIZ", "Dado"}, {"CATEGOR", "MET"}},
                               {{"COD_ART", "BOLLO"}, {"DESCRIZ", "Bollo"}}});
        makeTable("Q_CLIENT", parties());
        for (const char* t : {"Q_SCARIG", "Q_FATBOL", "Q_RICEVU", "Q_RIRICE", "SCONTRI"}) makeTable(t);

        // The invoices and the credit note as the invoice screen stores them.
        makeTable("Q_FATTUR",
                  {invoiceHead("000001", nov(3), "CLI00004", "B1"),
                   invoiceHead("000002", nov(5), "CLI00003", "B1", {{"COD_VAL", "USD"}}),
                   invoiceHead("000003", nov(10), "CLI00001", "R2",
                               {{"SPESE", "S"}, {"SPESEBA", 2}, {"SPESETR", 5}, {"CODICESB", "02020002"},
                                {"CODICEST", "02020001"}, {"COD_CCP", "BNK01"}}),
                   invoiceHead("000004", nov(20), "CLI00004", "B1",
                               {{"COD_VEN", "NC"}, {"SPESE", "S"}, {"SPESETR", 3}, {"CODICEST", "02020001"}})});
        makeTable("Q_RIFATT", {sale("000003", 2, "A2", 1, 80, "22 ", {{"SCONTO1", 10}}),
                               sale("000001", 1, "A1", 2, 100, "22 ", {{"SCONTO", 10}}),
                               sale("000004", 1, "A1", 1, 100, "22 "),
                               sale("000002", 1, "A1", 3, 162.5, "22 ", {{"CAMBIO", 0.92}}),
                               sale("000001", 2, "A2", 1, 50, "10 "),
                               sale("000003", 1, "A1", 3, 33.33, "22 "),
                               sale("000001", 3, "BOLLO", 1, 2, "E15")});
        for (const char* num : {"000001", "000002", "000003", "000004"}) save(num);

        // The transport documents of the month, invoiced by the automatic run.
        makeTable("Q_BOLLE", {ddt("000001", nov(5), "CLI00001", 6, {}),
                              ddt("000003", nov(7), "CLI00002", 7.5, {{"SPESE", "S"}, {"CODICEST", "02020003"}}),
                              ddt("000002", nov(12), "CLI00001", 4, {}),
                              ddt("000004", nov(14), "CLI00002", 0, {}),
                              ddt("000005", nov(21), "CLI00002", 2.5, {{"CODICEST", "02020003"}})});
        makeTable("Q_RIBOLL", {ddtRow("000004", "A3", 10, 1.99, "4  "), ddtRow("000001", "A2", 5, 12.34, "10 "),
                               ddtRow("000003", "A1", 4, 25, "22 "), ddtRow("000005", "A2", 2, 15, "10 "),
                               ddtRow("000002", "A1", 1, 99.8, "22 ", {{"SCONTO", 5}})});
        makeTable("Q_FATBOL");
        autoInvoicing();
        // The firm's bank on the bank receipts, as the clerk gives it in the
        // schedule's maintenance before they are issued and collected.
        ASSERT_EQ(table::use("Q_SCARIG", table::OpenMode::Exclusive), table::OpenResult::Ok);
        for (table::current()->goTop(); !table::current()->eof(); table::current()->skip(1))
            if (table::current()->fieldGet("TIPOP").text() == "R")
                table::current()->fieldPut("COD_CCP", Value(std::string("BNK01")));
        table::closeAll();

        // The till receipts of the walk-in customer.
        makeTable("SCONTRI", {till("000010", 1, nov(6), "A1", 12.2, "22 "), till("000012", 2, nov(20), "A1", 1, "22 "),
                              till("000011", 1, nov(13), "A1", 9.99, "22 "), till("000010", 2, nov(6), "A2", 3.3, "10 "),
                              till("000012", 1, nov(20), "A2", 5.55, "10 "),
                              till("000013", 1, nov(27), "A1", 9.99, "22 ")});

        // The entries keyed by hand (no document year, no due row), each with
        // the other party's document number.
        const auto entry = [](const char* num, const char* cau, const char* des, base::Date reg, base::Date doc,
                              const char* ndocume, const char* protiva) {
            return header("2026", num, cau, des, reg,
                          {{"DATA", doc}, {"SCADENZ", doc}, {"NDOCUME", ndocume}, {"PROTIVA", protiva}});
        };
        makeTable("Q_IVA", {entry("000001", "03", "FATTURA ACQUISTO", nov(4), nov(2), "A123", "000001"),
                            entry("000002", "04", "NOTA CREDITO ACQ.", nov(15), nov(14), "NC7", "000002"),
                            entry("000003", "11", "ACQUISTO SERVIZI", nov(18), nov(17), "55", "000003"),
                            entry("000004", "12", "BENI STRUMENTALI", nov(25), nov(24), "56", "000004"),
                            entry("000005", "05", "CORRISPETTIVI", nov(30), nov(30), "000013", "000000"),
                            entry("000006", "09", "INCASSO", nov(28), nov(3), "000001", "000000"),
                            entry("000007", "07", "PAGAMENTO FORNIT.", nov(29), nov(2), "A123", "000000")});
        std::vector<Row> rows;
        for (const JournalRow& r : keyedRows())
            rows.push_back(row("2026", r.entry, r.item, r.tipo, r.code, r.segno, r.importo, r.aliquot, r.imposta));
        makeTable("Q_MOVIVA", rows);

        batchPosting();
    }

    static Row vatCausal(const char* code, const char* des, const char* vatAccount) {
        return {{"COD_CAU", code}, {"DES_CAU", des}, {"TIPO", "P"}, {"CODICE", vatAccount}};
    }
    static Row causal(const char* code, const char* des) { return {{"COD_CAU", code}, {"DES_CAU", des}}; }
    static std::vector<Row> parties() {
        return {
            customer("CLI00001", "ROSSI SPA", "R2",
                     {{"SPESE", "S"}, {"SPESEBA", 2}, {"SPESETR", 5}, {"CODICESB", "02020002"},
                      {"CODICEST", "02020001"}, {"COD_CCP", "BNK01"}}),
            customer("CLI00002", "BIANCHI SRL", "B1", {{"SPESE", "N"}}),
            customer("CLI00003", "SMITH INC", "B1", {{"COD_VAL", "USD"}}),
            customer("CLI00004", "VERDI SNC", "B1", {}),
            customer("CLI00009", "CLIENTE BANCO", "", {}),
            account("F", "FOR00001", "FERRO SPA", "P", "P"),
            account("F", "FOR00002", "SERVIZI SRL", "P", "P"),
            account("P", "01", "ATTIVITA'"),
            account("P", "0101", "CREDITI"),
            account("P", "01010001", "CREDITI V/CLIENTI", "P", "A"),
            account("P", "01010002", "BANCA C/C", "P", "A"),
            account("P", "01010003", "CASSA", "P", "A"),
            account("P", "02", "RICAVI"),
            account("P", "0201", "VENDITE"),
            account("P", "02010001", "MERCI C/VENDITE", "E", "R"),
            account("P", "02010002", "RESI SU VENDITE", "E", "R"),
            account("P", "02010003", "CORRISPETTIVI", "E", "R"),
            account("P", "0202", "PROVENTI ACCESSORI"),
            account("P", "02020001", "RIMBORSO TRASPORTI", "E", "R"),
            account("P", "02020002", "RIMBORSO SPESE INCASSO", "E", "R"),
            account("P", "02020003", "TRASPORTI DA DDT", "E", "R"),
            account("P", "03", "PASSIVITA'"),
            account("P", "0301", "DEBITI TRIBUTARI"),
            account("P", "03010001", "ERARIO C/IVA VENDITE", "P", "P"),
            account("P", "03010002", "ERARIO C/IVA ACQUISTI", "P", "P"),
            account("P", "04", "COSTI"),
            account("P", "0401", "ACQUISTI"),
            account("P", "04010001", "MERCI C/ACQUISTI", "E", "C"),
            account("P", "04010002", "SERVIZI", "E", "C"),
            account("P", "04010003", "BENI STRUMENTALI", "E", "C"),
        };
    }
    static Row customer(const char* code, const char* name, const char* cod_pag, const Row& more) {
        Row r = account("C", code, name, "P", "A", "", "01010001");
        r["COD_PAG"] = cod_pag;
        r["COD_IVA"] = "22 ";
        r["COD_IVA1"] = "22 ";
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    static Row invoiceHead(const char* num, base::Date day, const char* customer, const char* cod_pag, Row more = {}) {
        const std::map<std::string, std::string> names{{"CLI00001", "ROSSI SPA"}, {"CLI00003", "SMITH INC"},
                                                       {"CLI00004", "VERDI SNC"}};
        Row h{{"DAT_FAT", day}, {"CODICE", customer}, {"RAG_SOC", names.at(customer)}, {"COD_PAG", cod_pag},
              {"COD_VEN", "VE"}, {"MAGASN", "N"}, {"SPESE", "N"}};
        for (const auto& [k, v] : more) h[k] = v;
        return DocumentTest::header("2026", num, h);
    }
    static Row sale(const char* num, int item, const char* art, double q, double price, const char* code,
                    Row more = {}) {
        Row r{{"COD_ART", art}, {"DESCRIZ", std::string("Riga ") + art}, {"QUANTIT", q}, {"PREZZO", price},
              {"COD_IVA", code}};
        for (const auto& [k, v] : more) r[k] = v;
        return line("2026", num, item, r);
    }
    static Row ddt(const char* num, base::Date day, const char* customer, double spesetr, Row more) {
        Row r{{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"DAT_BOL", day}, {"TIPO", "C"}, {"CODICE", customer},
              {"COD_VEN", "VE"}, {"SPESETR", spesetr}, {"SPESE", "N"}};
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    static Row ddtRow(const char* num, const char* art, double q, double price, const char* code, Row more = {}) {
        Row r{{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"ITEM", 1}, {"TIPOREG", "A"}, {"COD_ART", art},
              {"DESCRIZ", std::string("Riga ") + art}, {"QUANTIT", q}, {"PREZZO", price}, {"COD_IVA", code},
              {"UNIMIS", "PZ"}};
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    static Row till(const char* num, int item, base::Date day, const char* art, double incasso, const char* code) {
        return {{"ANNOSCO", "2026"}, {"NUM_SCO", num},      {"ITEM", item},       {"DAT_SCO", day},
                {"CODICE", "CLI00009"}, {"TIPOREG", "A"},  {"COD_ART", art},     {"DESCRIZ", std::string("Banco ") + art},
                {"QUANTIT", 1},      {"PREZZO", incasso},  {"INCASSO", incasso}, {"COD_IVA", code}, {"COD_VEN", "VE"}};
    }

    // The save of the invoice screen: the schedule, which stores the totals,
    // or for a credit note the totals alone.
    void save(const std::string& num) {
        openInvoice("2026", num);
        table::WorkArea& h = *table::current();
        ASSERT_TRUE(h.rlock());
        if (h.fieldGet("COD_VEN").text() == "NC") {
            documents::prcomm_totfatt();
            table::current()->unlock(h.recNo());
        } else {
            EXPECT_TRUE(sales::pr41_sca(invoice("2026", num)));
        }
        table::closeAll();
    }


    // The entries keyed by hand.
    static std::vector<JournalRow> keyedRows() {
        return {
            // A supplier's invoice of 1000.00 at 22 %, and his credit note of 100.00.
            {"000001", 1, "F", "FOR00001", "A", 1220}, {"000001", 2, "P", "04010001", "D", 1000, "22", 220},
            {"000001", 3, "P", "03010002", "D", 220},
            {"000002", 1, "F", "FOR00001", "D", 122}, {"000002", 2, "P", "04010001", "A", 100, "22", 22},
            {"000002", 3, "P", "03010002", "A", 22},
            // Under the firm's own purchase causals: services at 10 %, an asset at 22 %.
            {"000003", 1, "F", "FOR00002", "A", 330}, {"000003", 2, "P", "04010002", "D", 300, "10", 30},
            {"000003", 3, "P", "03010002", "D", 30},
            {"000004", 1, "F", "FOR00002", "A", 610}, {"000004", 2, "P", "04010003", "D", 500, "22", 110},
            {"000004", 3, "P", "03010002", "D", 110},
            // The month's takings by rate: 12.20 + 9.99 + 1.00 + 9.99 = 33.18 at
            // 22 % (27.20 and 5.98), 3.30 + 5.55 = 8.85 at 10 % (8.05 and 0.80).
            {"000005", 1, "P", "01010003", "D", 42.03}, {"000005", 2, "P", "02010003", "A", 27.2, "22", 5.98},
            {"000005", 3, "P", "02010003", "A", 8.05, "10", 0.8}, {"000005", 4, "P", "03010001", "A", 6.78},
            // Invoice 000001 collected by bank transfer; the supplier paid his balance.
            {"000006", 1, "P", "01010002", "D", 276.6}, {"000006", 2, "C", "CLI00004", "A", 276.6},
            {"000007", 1, "F", "FOR00001", "D", 1098}, {"000007", 2, "P", "01010002", "A", 1098},
        };
    }

    // What the batch posting writes, worked from the invoices.
    static std::vector<JournalRow> postedRows() {
        return {
            // 000001: 2 x 100 less 10 % = 180.00 at 22 % (39.60), 50.00 at 10 %
            // (5.00), the stamp of 2.00: 276.60.
            {"000008", 1, "C", "CLI00004", "D", 276.6}, {"000008", 2, "P", "02010001", "A", 180, "22", 39.6},
            {"000008", 3, "P", "02010001", "A", 50, "10", 5}, {"000008", 4, "P", "02010001", "A", 2, "E15", 0},
            {"000008", 5, "P", "03010001", "A", 44.6},
            // 000002: 3 x 162.50 dollars at 0.92 = 448.50, 98.67 of VAT.
            {"000009", 1, "C", "CLI00003", "D", 547.17}, {"000009", 2, "P", "02010001", "A", 448.5, "22", 98.67},
            {"000009", 3, "P", "03010001", "A", 98.67},
            // 000003: 3 x 33.33 = 99.99 and 80 less the second discount of 10 % =
            // 72.00; collection charges 2 x 2 instalments = 4.00, transport 5.00;
            // all at 22 %: 180.99 and 39.82 (the rows' 37.84: 22.00 + 15.84).
            {"000010", 1, "C", "CLI00001", "D", 220.81}, {"000010", 2, "P", "02020002", "A", 4, "22", 0.88},
            {"000010", 3, "P", "02020001", "A", 5, "22", 1.1}, {"000010", 4, "P", "02010001", "A", 171.99, "22", 37.84},
            {"000010", 5, "P", "03010001", "A", 39.82},
            // Its two bank receipts: 220.81 / 2, the last one the rounding.
            {"000011", 1, "C", "CLI00001", "A", 110.41}, {"000011", 2, "P", "01010002", "D", 110.41},
            {"000012", 1, "C", "CLI00001", "A", 110.4}, {"000012", 2, "P", "01010002", "D", 110.4},
            // The credit note 000004 of one article, every side the other way
            // round: 100.00 and the transport 3.00 at 22 % (22.66).
            {"000013", 1, "C", "CLI00004", "A", 125.66}, {"000013", 2, "P", "02020001", "D", 3, "22", 0.66},
            {"000013", 3, "P", "02010002", "D", 100, "22", 22}, {"000013", 4, "P", "03010001", "D", 22.66},
            // 000005, Bianchi's three documents: 4 x 25 = 100.00 and the
            // documents' transport 7.50 + 2.50 on their own account at 22 %
            // (24.20), 2 x 15 = 30.00 at 10 % (3.00), 10 x 1.99 = 19.90 at 4 % (0.80).
            {"000014", 1, "C", "CLI00002", "D", 187.9}, {"000014", 2, "P", "02020003", "A", 10, "22", 2.2},
            {"000014", 3, "P", "02010001", "A", 100, "22", 22}, {"000014", 4, "P", "02010001", "A", 30, "10", 3},
            {"000014", 5, "P", "02010001", "A", 19.9, "4", 0.8}, {"000014", 6, "P", "03010001", "A", 28},
            // 000006, Rossi's two: 99.80 less 5 % = 94.81, the collection charges
            // 4.00 and the transport 6 + 4 = 10.00 on his accounts, at 22 %
            // (108.81, 23.94); 5 x 12.34 = 61.70 at 10 % (6.17).
            {"000015", 1, "C", "CLI00001", "D", 200.62}, {"000015", 2, "P", "02020002", "A", 4, "22", 0.88},
            {"000015", 3, "P", "02020001", "A", 10, "22", 2.2}, {"000015", 4, "P", "02010001", "A", 94.81, "22", 20.86},
            {"000015", 5, "P", "02010001", "A", 61.7, "10", 6.17}, {"000015", 6, "P", "03010001", "A", 30.11},
            {"000016", 1, "C", "CLI00001", "A", 100.31}, {"000016", 2, "P", "01010002", "D", 100.31},
            {"000017", 1, "C", "CLI00001", "A", 100.31}, {"000017", 2, "P", "01010002", "D", 100.31},
        };
    }

    std::string printFile() {
        const std::string text = file("FILE007.TXT");
        std::filesystem::remove(dir_ / "FILE007.TXT");
        return text;
    }
};

TEST_F(MonthBooksTest, TheStoredDocumentsTheirSchedulesAndTheTransportAccounts) {
    // The automatic run's question and its completion: no posting was refused.
    std::vector<std::string> told;
    for (const auto& b : hl.messageBoxes()) told.push_back(b.text);
    EXPECT_EQ(told, (std::vector<std::string>{"Confermi Operazione?", "Creazione Fatture completata."}));
    std::vector<std::string> heads;
    for (const Row& r : rowsOf("Q_FATTUR", {"NUM_FAT", "DAT_FAT", "CODICE", "COD_VEN", "SPESE", "SPESEBA", "CODICESB",
                                            "SPESETR", "CODICEST", "IMPORTO", "IVA"}))
        heads.push_back(r.at("NUM_FAT").text() + "|" + r.at("DAT_FAT").date().dtos() + "|" +
                        base::Trim(r.at("CODICE").text()) + "|" + r.at("COD_VEN").text() + "|" +
                        r.at("SPESE").text() + "|" + money(r.at("SPESEBA").number()) + "|" +
                        base::Trim(r.at("CODICESB").text()) + "|" + money(r.at("SPESETR").number()) + "|" +
                        base::Trim(r.at("CODICEST").text()) + "|" + money(r.at("IMPORTO").number()) + "|" +
                        money(r.at("IVA").number()));
    std::sort(heads.begin(), heads.end());
    EXPECT_EQ(heads, (std::vector<std::string>{
                         // 180 + 50 + the stamp 2; 39.60 + 5.00.
                         "000001|20261103|CLI00004|VE|N|0.00||0.00||232.00|44.60",
                         "000002|20261105|CLI00003|VE|N|0.00||0.00||448.50|98.67",
                         "000003|20261110|CLI00001|VE|S|2.00|02020002|5.00|02020001|180.99|39.82",
                         "000004|20261120|CLI00004|NC|S|0.00||3.00|02020001|103.00|22.66",
                         // The automatic run, by the customers' names: Bianchi's
                         // transport account is his documents', Rossi's his own.
                         "000005|20261130|CLI00002|VE|S|0.00||10.00|02020003|159.90|28.00",
                         "000006|20261130|CLI00001|VE|S|2.00|02020002|10.00|02020001|170.51|30.11"}));
    std::vector<std::string> dues;
    for (const Row& r : rowsOf("Q_SCARIG", {"NUM_FAT", "ITEM", "TIPOP", "IMPO"}))
        dues.push_back(r.at("NUM_FAT").text() + "/" + base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" +
                       r.at("TIPOP").text() + "|" + money(r.at("IMPO").number()));
    std::sort(dues.begin(), dues.end());
    EXPECT_EQ(dues, (std::vector<std::string>{"000001/1|B|276.60", "000002/1|B|547.17", "000003/1|R|110.41",
                                              "000003/2|R|110.40", "000005/1|B|187.90", "000006/1|R|100.31",
                                              "000006/2|R|100.31"}));
    std::vector<std::string> links;
    for (const Row& r : rowsOf("Q_FATBOL", {"NUM_FAT", "NUM_BOL"}))
        links.push_back(r.at("NUM_FAT").text() + " " + r.at("NUM_BOL").text());
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links, (std::vector<std::string>{"000005 000003", "000005 000004", "000005 000005", "000006 000001",
                                               "000006 000002"}));
}

TEST_F(MonthBooksTest, TheJournalHoldsTheKeyedEntriesAndEveryInvoicePostedWithItsCharges) {
    std::vector<std::string> headers;
    for (const Row& r : rowsOf("Q_IVA", {"NUM_IVA", "COD_CAU", "PROTIVA", "DAT_IVA", "ANNOFAT", "NDOCUME", "ITEMSCAD"}))
        headers.push_back(r.at("NUM_IVA").text() + "|" + r.at("COD_CAU").text() + "|" + r.at("PROTIVA").text() + "|" +
                          r.at("DAT_IVA").date().dtos() + "|" + r.at("ANNOFAT").text() + "/" +
                          base::Trim(r.at("NDOCUME").text()) + "|" +
                          base::Alltrim(base::Str(r.at("ITEMSCAD").number(), 3, 0)));
    std::sort(headers.begin(), headers.end());
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "000001|03|000001|20261104|    /A123|0", "000002|04|000002|20261115|    /NC7|0",
                           "000003|11|000003|20261118|    /55|0", "000004|12|000004|20261125|    /56|0",
                           "000005|05|000000|20261130|    /000013|0", "000006|09|000000|20261128|    /000001|0",
                           "000007|07|000000|20261129|    /A123|0",
                           // The invoices and the credit note in the sales protocols,
                           // the bank receipts' collections after their invoices.
                           "000008|01|000001|20261130|2026/000001|0", "000009|01|000002|20261130|2026/000002|0",
                           "000010|01|000003|20261130|2026/000003|0", "000011|08|000000|20261130|2026/000003|1",
                           "000012|08|000000|20261130|2026/000003|2", "000013|02|000004|20261130|2026/000004|0",
                           "000014|01|000005|20261130|2026/000005|0", "000015|01|000006|20261130|2026/000006|0",
                           "000016|08|000000|20261130|2026/000006|1", "000017|08|000000|20261130|2026/000006|2"}));
    std::vector<std::string> want, got;
    for (const auto& list : {keyedRows(), postedRows()})
        for (const JournalRow& r : list) want.push_back(r.text());
    for (const Row& r : rowsOf("Q_MOVIVA", {"NUM_IVA", "ITEM", "TIPO", "CODICE", "SEGNO", "IMPORTO", "ALIQUOT", "IMPOSTA"}))
        got.push_back(r.at("NUM_IVA").text() + "|" + base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" +
                      r.at("TIPO").text() + "|" + base::Trim(r.at("CODICE").text()) + "|" + r.at("SEGNO").text() +
                      "|" + money(r.at("IMPORTO").number()) + "|" + base::Trim(r.at("ALIQUOT").text()) + "|" +
                      money(r.at("IMPOSTA").number()));
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    std::vector<std::string> missing, extra;
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(extra, std::vector<std::string>{});
}

// The registers and the settlement of November: the sales of every invoice
// and credit note under their codes, the takings in the settlement, the
// purchases of the causals 03 and 04 in it and those of 11 and 12 listed
// under it, so that the two reconcile.
TEST_F(MonthBooksTest, TheRegistersAndTheSettlementSumTheMonthsEntriesAndReconcile) {
    const auto sum = [](const char* code, const char* des, double imp, double iva) {
        return Line().at(0, "     " + pad(code, 3) + " " + pad(des, 35)).at(52, base::Padl(money(imp), 13))
            .at(66, base::Padl(money(iva), 13)).at(80, base::Padl(money(imp + iva), 13)).s;
    };
    ASSERT_TRUE(accounting::printVatRegister({accounting::VatRegister::Ordinary, "C", nov(1), nov(30)}));
    table::closeAll();
    const std::string sales = printFile();
    // 22 %: 180 + 448.50 + 180.99 - 103 + 110 + 108.81 and 39.60 + 98.67 +
    // 39.82 - 22.66 + 24.20 + 23.94; 10 %: 50 + 30 + 61.70 and 5 + 3 + 6.17;
    // 4 %: 19.90 and 0.80; the stamp 2.00.
    for (const std::string& l : {sum("22", "IVA 22%", 925.3, 203.57), sum("10", "IVA 10%", 141.7, 14.17),
                                 sum("4", "IVA 4%", 19.9, 0.8), sum("E15", "ESCLUSO ART.15", 2, 0)})
        EXPECT_NE(sales.find(l), std::string::npos) << l << "\n" << sales;
    ASSERT_TRUE(accounting::printVatRegister({accounting::VatRegister::Ordinary, "F", nov(1), nov(30)}));
    table::closeAll();
    const std::string purchases = printFile();
    // 22 %: 1000 - 100 + 500 and 220 - 22 + 110; 10 %: 300 and 30.
    for (const std::string& l : {sum("22", "IVA 22%", 1400, 308), sum("10", "IVA 10%", 300, 30),
                                 sum("4", "IVA 4%", 0, 0)})
        EXPECT_NE(purchases.find(l), std::string::npos) << l << "\n" << purchases;

    const auto codeLine = [](const char* code, const char* des, const std::string& imp, const std::string& iva) {
        return Line().at(0, "     " + pad(code, 3) + " " + pad(des, 35)).at(46, base::Padl(imp, 13))
            .at(62, base::Padl(iva, 13)).s;
    };
    const std::optional<std::int64_t> due = accounting::printVatSettlement({nov(1), nov(30), 0});
    table::closeAll();
    // Sales and takings: 925.30 + 27.20 at 22 % (203.57 + 5.98), 141.70 +
    // 8.05 at 10 % (14.17 + 0.80); purchases of 03 and 04: 900.00 and 198.00.
    // 225.32 - 198.00 = 27.32 to pay.
    ASSERT_TRUE(due);
    EXPECT_EQ(*due, 2732);
    const std::string page = printFile();
    for (const std::string& l :
         {codeLine("22", "IVA 22%", "952.50", "209.55"), codeLine("10", "IVA 10%", "149.75", "14.97"),
          codeLine("4", "IVA 4%", "19.90", "0.80"), codeLine("E15", "ESCLUSO ART.15", "2.00", "0.00"),
          Line().at(0, "Totali :      ").at(46, base::Padl("1124.15", 13)).at(62, base::Padl("225.32", 13)).s,
          codeLine("22", "IVA 22%", "900.00", "198.00"),
          Line().at(0, "Totali :      ").at(46, base::Padl("900.00", 13)).at(62, base::Padl("198.00", 13)).s,
          Line().at(0, "I.v.a. (Vendita-Acquisti)  :").at(30, base::Padl("27.32", 13)).s,
          Line().at(0, "Totale Iva da Versare      :").at(30, base::Padl("27.32", 13)).s,
          // Left out: 11 and 12, 300 + 500 and 30 + 110; with them the
          // purchases are the register's 1700.00 and 338.00.
          Line().at(0, "  000003 18-11-2026 11    ACQUISTO SERVIZI     F").at(50, base::Padl("300.00", 13))
              .at(65, base::Padl("30.00", 13)).s,
          Line().at(0, "  000004 25-11-2026 12    BENI STRUMENTALI     F").at(50, base::Padl("500.00", 13))
              .at(65, base::Padl("110.00", 13)).s,
          Line().at(0, "Totali Acquisti :").at(50, base::Padl("800.00", 13)).at(65, base::Padl("140.00", 13)).s})
        EXPECT_NE(page.find(l), std::string::npos) << l << "\n" << page;
}

// The trial balance of November: each account's debit and credit are the
// sums of its rows in the journal worked out above, and the whole squares.
TEST_F(MonthBooksTest, TheTrialBalanceIsTheJournalsAccountsAndSquares) {
    ASSERT_TRUE(accounting::printBalance(accounting::BalanceKind::Trial, {"2026", nov(1), nov(30), false}));
    table::closeAll();
    const std::string page = printFile();
    std::map<std::pair<std::string, std::string>, std::pair<std::int64_t, std::int64_t>> accounts;
    std::int64_t debit = 0, credit = 0;
    for (const auto& list : {keyedRows(), postedRows()})
        for (const JournalRow& r : list) {
            auto& a = accounts[{r.tipo, r.code}];
            const std::int64_t c = std::llround(r.importo * 100);
            (std::string(r.segno) == "D" ? a.first : a.second) += c;
            (std::string(r.segno) == "D" ? debit : credit) += c;
        }
    EXPECT_EQ(debit, 567882);
    EXPECT_EQ(credit, 567882);
    const std::map<std::string, std::pair<std::string, std::string>> chart = [] {
        std::map<std::string, std::pair<std::string, std::string>> m;
        for (const Row& p : parties())
            m[p.at("CODICE").text()] = {p.at("RAG_SOC").text(), p.at("CATEGOR").text()};
        return m;
    }();
    for (const auto& [key, sums] : accounts) {
        const auto& [name, cat] = chart.at(key.second);
        const double d = static_cast<double>(sums.first) / 100, a = static_cast<double>(sums.second) / 100;
        if (d == a) continue;  // "Saldi a Zero" off: no line
        const std::string l = Line().at(0, key.first).at(2, key.second).at(11, pad(name, 37)).at(58, cat)
                                  .at(60, eur(d)).at(75, eur(a)).at(90, eur(d - a)).s;
        EXPECT_NE(page.find(l), std::string::npos) << l << "\n" << page;
    }
    EXPECT_NE(page.find(Line().at(0, "Totale a quadratura : ").at(60, eur(5678.82)).at(75, eur(5678.82))
                            .at(90, eur(0)).s),
              std::string::npos)
        << page;
}

// The statistics' lines are each document's own amounts, the dollar invoice
// in euro, and their totals the sums of those lines; under an article the
// credit note, as every invoice, counts that article's rows and no charges.
TEST_F(MonthBooksTest, TheStatisticsListTheDocumentsAmountsAndAddUpTheirLines) {
    const std::string columns = "      Anno N.Doc.    Data    Cliente" + std::string(40, ' ') +
                                "Imponib.           Iva          Totale          Provv.";
    const auto heading = [&](const std::string& art, const std::string& des) {
        return std::vector<std::string>{"Statistica Venduto", "Pag.0001 Data 30-11-2026",
                                        "Da data:01-11-2026 a Data:30-11-2026  Art:" + pad(art, 20) + " " + des, "",
                                        columns, std::string(130, '-')};
    };
    struct Line48 {
        const char* label;
        const char* num;
        int day;
        const char* code;
        const char* name;
        double taxable, vat, total;
        double commission = -1e9;  // invoices only
    };
    const auto lines = [&](const std::vector<Line48>& ls, double taxable, double vat, double total,
                           const std::string& art, const std::string& des) {
        std::vector<std::string> out = heading(art, des);
        for (const Line48& l : ls) {
            std::string s = std::string(l.label) + " 2026 " + l.num + " " + base::Dtoc(nov(l.day)) + " C " +
                            pad(l.code, 8) + " " + pad(l.name, 28) + it(l.taxable, 16) + it(l.vat, 14) + it(l.total, 16);
            if (l.commission > -1e8) s += it(l.commission, 16);
            out.push_back(s);
        }
        out.push_back(std::string(130, '='));
        out.push_back("Totali :");
        out.push_back("Imponibile :" + it(taxable, 14) + "    Iva :" + it(vat, 14) + "    Fatturato :" + it(total, 14));
        return printed(out);
    };
    stats::SalesFilter f;
    f.datada = nov(1);
    f.dataal = nov(30);
    ASSERT_TRUE(stats::choosePrinter());
    stats::printSales(f);
    table::closeAll();
    // The invoices' figures are those stored (the stamp in the total, not in
    // the taxable); a receipt's are its rows split one by one: 9.99 is 8.19
    // and 1.80, 5.55 at 10 % and 1.00 at 22 % are 5.87 and 0.68. The
    // totals add up the lines: 1086.90 + 35.25, 218.54 + 6.78, 1307.44 + 42.03.
    EXPECT_EQ(printFile(),
              lines({{"FT VE", "000001", 3, "CLI00004", "VERDI SNC", 230, 44.6, 276.6, 8.2},
                     {"FT VE", "000002", 5, "CLI00003", "SMITH INC", 448.5, 98.67, 547.17, 17.94},
                     {"FT VE", "000003", 10, "CLI00001", "ROSSI SPA", 180.99, 39.82, 220.81, 5.44},
                     {"FT NC", "000004", 20, "CLI00004", "VERDI SNC", -103, -22.66, -125.66, -4},
                     {"FT VE", "000005", 30, "CLI00002", "BIANCHI SRL", 159.9, 28, 187.9, 4.6},
                     {"FT VE", "000006", 30, "CLI00001", "ROSSI SPA", 170.51, 30.11, 200.62, 5.03},
                     {"SC VE", "000010", 6, "CLI00009", "CLIENTE BANCO", 13, 2.5, 15.5},
                     {"SC VE", "000011", 13, "CLI00009", "CLIENTE BANCO", 8.19, 1.8, 9.99},
                     {"SC VE", "000012", 20, "CLI00009", "CLIENTE BANCO", 5.87, 0.68, 6.55},
                     {"SC VE", "000013", 27, "CLI00009", "CLIENTE BANCO", 8.19, 1.8, 9.99}},
                    1122.15, 225.32, 1349.47, "", ""));

    // One article: its rows alone, no charges on any invoice nor on the
    // credit note.
    f.cod_art = "A1";
    ASSERT_TRUE(stats::choosePrinter());
    stats::printSales(f);
    table::closeAll();
    EXPECT_EQ(printFile(),
              lines({{"FT VE", "000001", 3, "CLI00004", "VERDI SNC", 180, 39.6, 219.6, 7.2},
                     {"FT VE", "000002", 5, "CLI00003", "SMITH INC", 448.5, 98.67, 547.17, 17.94},
                     {"FT VE", "000003", 10, "CLI00001", "ROSSI SPA", 99.99, 22, 121.99, 4},
                     {"FT NC", "000004", 20, "CLI00004", "VERDI SNC", -100, -22, -122, -4},
                     {"FT VE", "000005", 30, "CLI00002", "BIANCHI SRL", 100, 22, 122, 4},
                     {"FT VE", "000006", 30, "CLI00001", "ROSSI SPA", 94.81, 20.86, 115.67, 3.79},
                     {"SC VE", "000010", 6, "CLI00009", "CLIENTE BANCO", 10, 2.2, 12.2},
                     {"SC VE", "000011", 13, "CLI00009", "CLIENTE BANCO", 8.19, 1.8, 9.99},
                     {"SC VE", "000012", 20, "CLI00009", "CLIENTE BANCO", 0.82, 0.18, 1},
                     {"SC VE", "000013", 27, "CLI00009", "CLIENTE BANCO", 8.19, 1.8, 9.99}},
                    850.5, 187.11, 1037.61, "A1", pad("Vite", 34)));
}

// The monthly chart counts the invoices' rows by the documents' amounts
// (the dollar invoice in euro, the stamp in, no charges), the credit note
// subtracted.
TEST_F(MonthBooksTest, TheMonthlyChartCountsTheInvoicesRows) {
    charts::SalesFilter f{"", std::string(8, 'Z'), "", std::string(20, 'Z'), "2026", false, 1, true};
    // 232.00 + 448.50 + 171.99 - 100.00 + 149.90 + 156.51.
    charts::ChartData net = charts::collectSales(f);
    table::closeAll();
    ASSERT_EQ(net.rows.size(), 1u);
    EXPECT_EQ(money(net.rows[0].values[10]), "1058.90");
    for (int m = 0; m < 12; ++m) {
        if (m == 10) continue;
        EXPECT_EQ(net.rows[0].values[static_cast<std::size_t>(m)], 0) << m;
    }
    // With the rows' VAT: 44.60 + 98.67 + 37.84 - 22.00 + 25.80 + 27.03.
    f.withVat = true;
    EXPECT_EQ(money(charts::collectSales(f).rows[0].values[10]), "1270.84");
    table::closeAll();
}

TEST_F(MonthBooksTest, TheCheckOfTheBooksFindsNothing) {
    const std::vector<std::string> findings = testsupport::booksFindings();
    EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
}

} // namespace
