// A month of a customer invoiced in pounds beside an Italian one: their
// transport documents invoiced in one automatic run, a document of the
// pounds customer in euro left out of his invoice, and the import of the
// same pounds document into an invoice of its own. Every figure is worked
// out here by hand, in decimal (each row in pounds at its rate 1.1650,
// rounded to the cent, then its discount; the transport charges of the
// document converted at the header's rate), and compared to the cent with
// what the program stored, posted, entered in the VAT register and wrote in
// the electronic invoice; a document in another currency than the invoice
// it is put on is refused, told, and nothing of it written.
#include <algorithm>
#include <filesystem>
#include <map>

#include "accounting/accounting_fixture.hpp"
#include "accounting/batch_posting.hpp"
#include "accounting/invoice_journal.hpp"
#include "accounting/vat_registers.hpp"
#include "documents/document_sheet.hpp"
#include "documents/save_intent.hpp"
#include "documents/stock_poster.hpp"
#include "documents/totals.hpp"
#include "orders/order_entry.hpp"
#include "orders/profiles.hpp"
#include "purchases/pr59.hpp"
#include "purchases/profiles.hpp"
#include "platform/macro/variables.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/pr46_sca.hpp"
#include "stats/row_figures.hpp"
#include "stock/ricagia.hpp"
#include "sales/pr45.hpp"
#include "sales/pr45_auto.hpp"
#include "sales/prints/fattura_pa.hpp"
#include "support/books_check.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

std::string money(double v) { return base::Alltrim(base::Str(v, 16, 2)); }

class CurrencyBooksTest : public AccountingTest {
protected:
    static base::Date nov(int day) { return d(2026, 11, day); }

    void SetUp() override {
        AccountingTest::SetUp();
        base::Date::setToday(nov(30));
        setPublic("sys_data", nov(30));
        company({{"CONTAB", "S"}, {"MAGAZZ", "N"}, {"MAGFAT", "N"}, {"VIA", "Via Roma 1"}, {"COMUNE", "20121 Milano"},
                 {"PROV", "MI"}, {"PIVA", "01234567890"}, {"COD_FIX", "BNCGPP60A01F205Z"}, {"PA_REGF", "RF01"},
                 {"PA_CAUP", "A"}, {"SEFISI", "N"}});
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}, {"DES_IVA", "IVA 22%"}},
                               {{"COD_IVA", "10 "}, {"ALI_IVA", 10}, {"DES_IVA", "IVA 10%"}}});
        makeTable("Q_TABE02",
                  {{{"COD_PAG", "B1"}, {"DES_PAG", "BONIFICO 30 GG"}, {"TIPOP", "B"}, {"PART", "F"}, {"NRIM", 1},
                    {"GG1", 30}}});
        makeTable("VALUTE", {{{"COD_VAL", "GBP"}, {"DES_VAL", "Sterlina"}, {"CAMBIO", 1.165}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"FATTUR", "S"}, {"COD_CAU", "01"},
                                {"CODICE", "02010001"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite"}}, {{"COD_ART", "A2"}, {"DESCRIZ", "Colla"}}});
        const auto customer = [](const char* code, const char* name, Row more) {
            return party("C", code, name, "B1", std::move(more));
        };
        std::vector<Row> parties = chart();
        parties.push_back(customer("CLI00005", "HARRIS ITALIA SRL",
                                   {{"COD_VAL", "GBP"}, {"SPESE", "S"}, {"CODICEST", "02020001"},
                                    {"COD_FIS", "03456789012"}}));
        parties.push_back(customer("CLI00006", "ROSSI SPA",
                                   {{"SPESE", "N"}, {"CODICEST", "02020001"}, {"COD_FIS", "09876543210"}}));
        parties.push_back(account("P", "0202", "PROVENTI ACCESSORI"));
        parties.push_back(account("P", "02020001", "RIMBORSO TRASPORTI", "E", "R"));
        makeTable("Q_CLIENT", parties);
        for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_SCARIG", "Q_FATBOL", "Z_INI"}) makeTable(t);
        // Harris's document in pounds with its rows at the rate of the day
        // and 8.00 pounds of transport; Rossi's in euro; a document of
        // Harris's typed in euro.
        makeTable("Q_BOLLE", {ddt("000001", nov(5), "CLI00005", "GBP", 8), ddt("000002", nov(6), "CLI00006", "", 0),
                              ddt("000003", nov(9), "CLI00005", "EUR", 4)});
        makeTable("Q_RIBOLL", {ddtRow("000001", 1, "A1", 3, 45.5, "22 ", 1.165),
                               ddtRow("000001", 2, "A2", 10, 17.25, "10 ", 1.165, 5),
                               ddtRow("000002", 1, "A1", 2, 30, "22 ", 0),
                               ddtRow("000003", 1, "A2", 1, 99, "22 ", 0)});
    }

    // A customer ("C") or supplier ("F") at the VAT code 22 for every charge, of terms `cod_pag`.
    static Row party(const char* tipo, const char* code, const char* name, const char* cod_pag, Row more = {}) {
        const bool customer = std::string(tipo) == "C";
        Row r = account(tipo, code, name, "P", customer ? "A" : "P", "", customer ? "01010001" : "");
        r["COD_PAG"] = cod_pag;
        r["COD_IVA"] = "22 ";
        r["COD_IVA1"] = "22 ";
        r["INDIRIZ"] = "Via Dante 4";
        r["LOCALIT"] = "24100 Bergamo";
        r["PROVINC"] = "BG";
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    static Row ddt(const char* num, base::Date day, const char* customer, const char* currency, double spesetr) {
        return {{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"DAT_BOL", day},         {"TIPO", "C"},
                {"CODICE", customer}, {"COD_VEN", "VE"}, {"COD_VAL", currency}, {"SPESETR", spesetr},
                {"SPESE", "N"},       {"CAUSALE", "Vendita"}};
    }
    static Row ddtRow(const char* num, int item, const char* art, double q, double price, const char* code,
                      double cambio, double sconto = 0) {
        return {{"ANNOBOL", "2026"}, {"NUM_BOL", num},   {"ITEM", item},     {"TIPOREG", "A"},
                {"COD_ART", art},    {"DESCRIZ", std::string("Riga ") + art}, {"QUANTIT", q},
                {"PREZZO", price},   {"COD_IVA", code},  {"UNIMIS", "PZ"},   {"CAMBIO", cambio},
                {"SCONTO", sconto}};
    }


    // The invoice `num` of 2026 left as its screen leaves it: posted to the
    // journal, then scheduled.
    void leave(const std::string& num) {
        openInvoice("2026", num);
        ASSERT_TRUE(table::current()->rlock());
        EXPECT_EQ(accounting::pr41_pp2(invoice("2026", num)), accounting::Posting::Done);
        EXPECT_TRUE(sales::pr41_sca(invoice("2026", num)));
        table::closeAll();
    }
    std::string header(const std::string& num) {
        for (const Row& r : rowsOf("Q_FATTUR", {"NUM_FAT", "CODICE", "COD_VAL", "IMPORTO", "IVA"}))
            if (r.at("NUM_FAT").text() == num)
                return base::Trim(r.at("CODICE").text()) + " " + base::Trim(r.at("COD_VAL").text()) + " " +
                       money(r.at("IMPORTO").number()) + " " + money(r.at("IVA").number());
        return "missing " + num;
    }
    std::vector<std::string> rows(const std::string& num) {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_RIFATT", {"NUM_FAT", "TIPOREG", "COD_ART", "PREZZO", "CAMBIO"}))
            if (r.at("NUM_FAT").text() == num && r.at("TIPOREG").text() == "A")
                out.push_back(base::Trim(r.at("COD_ART").text()) + " " + base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 4)) +
                              " " + base::Alltrim(base::Str(r.at("CAMBIO").number(), 14, 4)));
        return out;
    }
    std::vector<std::string> dues(const std::string& num) {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_SCARIG", {"NUM_FAT", "IMPO"}))
            if (r.at("NUM_FAT").text() == num) out.push_back(money(r.at("IMPO").number()));
        return out;
    }
    // The electronic invoice of `num` as the export writes it, with nothing missing.
    std::string eInvoice(const std::string& num) {
        std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", num);
        EXPECT_TRUE(inv);
        if (!inv) return {};
        EXPECT_EQ(sales::prints::paMissingData(*inv), "");
        sales::prints::PaEntry e;
        e.annofat = "2026";
        e.num_fat = num;
        e.cond_pagam = "TP02 - PAGAMENTO COMPLETO";
        e.mod_pagam = "MP05 - BONIFICO";
        e.esig_iva = "IMMEDIATA";
        e.imp_pagam = inv->totals.due();
        e.scad_pagam = d(2026, 12, 31);
        e.pa_num = "00001";
        const std::string xml = sales::prints::fatturaPA(*inv, e);
        table::closeAll();
        std::string one;
        for (char c : xml)
            if (c != '\r' && c != '\n') one += c;
        std::string out;
        for (std::size_t i = 0; i < one.size(); ++i)
            if (one[i] != ' ' || (i > 0 && one[i - 1] != '>' && one[i - 1] != ' ')) out += one[i];
        schemaFault_ = sales::prints::paDocumentFault(xml, schema());
        return out;
    }
    static std::string schema() {
        for (const char* up : {"..", "../.."}) {
            const std::filesystem::path f = testsupport::sourceDir() / up / "shared/reference/fatturapa-1.2.2";
            if (std::filesystem::is_directory(f)) return sales::prints::paSchemaFile(f);
        }
        return {};
    }
    std::string schemaFault_;
};

// Harris's invoice, worked out from his document:
//   A1 3 x 45.50 = 136.50 pounds x 1.1650 = 159.0225: 159.02 at 22 %;
//   A2 10 x 17.25 = 172.50 x 1.1650 = 200.9625: 200.96, less 5 % (10.048:
//      10.05) = 190.91 at 10 %;
//   transport 8.00 pounds x 1.1650 = 9.32 at 22 %;
//   22 %: 159.02 + 9.32 = 168.34, VAT 37.0348: 37.03 (the rows' 34.98 and
//   the transport's 2.05); 10 %: 190.91, VAT 19.091: 19.09;
//   taxable 359.25, VAT 56.12, total 415.37.
// Rossi's: 2 x 30.00 = 60.00 at 22 %, VAT 13.20, total 73.20.
TEST_F(CurrencyBooksTest, ThePoundsDocumentIsInvoicedInEuroEverywhereTheInvoiceIsRead) {
    autoInvoicing();
    EXPECT_EQ(header("000001"), "CLI00005 GBP 359.25 56.12");
    EXPECT_EQ(header("000002"), "CLI00006  60.00 13.20");
    // The rows keep their prices in pounds at their rate.
    EXPECT_EQ(rows("000001"), (std::vector<std::string>{"A1 45.5000 1.1650", "A2 17.2500 1.1650"}));
    EXPECT_EQ(dues("000001"), std::vector<std::string>{"415.37"});
    EXPECT_EQ(dues("000002"), std::vector<std::string>{"73.20"});
    // The document in euro is on no invoice.
    std::vector<std::string> links;
    for (const Row& r : rowsOf("Q_FATBOL", {"NUM_FAT", "NUM_BOL"}))
        links.push_back(r.at("NUM_FAT").text() + " " + r.at("NUM_BOL").text());
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links, (std::vector<std::string>{"000001 000001", "000002 000002"}));

    batchPosting();
    std::vector<std::string> got;
    for (const Row& r : rowsOf("Q_MOVIVA", {"NUM_IVA", "TIPO", "CODICE", "SEGNO", "IMPORTO", "ALIQUOT", "IMPOSTA"}))
        got.push_back(r.at("NUM_IVA").text() + "|" + r.at("TIPO").text() + "|" + base::Trim(r.at("CODICE").text()) +
                      "|" + r.at("SEGNO").text() + "|" + money(r.at("IMPORTO").number()) + "|" +
                      base::Trim(r.at("ALIQUOT").text()) + "|" + money(r.at("IMPOSTA").number()));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{
                       "000001|C|CLI00005|D|415.37||0.00", "000001|P|02010001|A|159.02|22|34.98",
                       "000001|P|02010001|A|190.91|10|19.09", "000001|P|02020001|A|9.32|22|2.05",
                       "000001|P|03010001|A|56.12||0.00", "000002|C|CLI00006|D|73.20||0.00",
                       "000002|P|02010001|A|60.00|22|13.20", "000002|P|03010001|A|13.20||0.00"}));

    // The register: 22 % 168.34 + 60.00 = 228.34 and 37.03 + 13.20 = 50.23;
    // 10 % 190.91 and 19.09.
    ASSERT_TRUE(accounting::printVatRegister({accounting::VatRegister::Ordinary, "C", nov(1), nov(30)}));
    table::closeAll();
    const std::string page = printFile();
    const auto sum = [](const char* code, const char* des, double imp, double iva) {
        return Line().at(0, "     " + pad(code, 3) + " " + pad(des, 35)).at(52, base::Padl(money(imp), 13))
            .at(66, base::Padl(money(iva), 13)).at(80, base::Padl(money(imp + iva), 13)).s;
    };
    for (const std::string& l : {sum("22", "IVA 22%", 228.34, 50.23), sum("10", "IVA 10%", 190.91, 19.09)})
        EXPECT_NE(page.find(l), std::string::npos) << l << "\n" << page;

    // The electronic invoice: in euro, each price at its row's rate (45.50 x
    // 1.1650 = 53.0075, 17.25 x 1.1650 = 20.09625, its discount 1.00 a unit
    // with the rounding), the transport in euro.
    const std::string xml = eInvoice("000001");
    for (const char* p :
         {"<Divisa>EUR</Divisa>", "<ImportoTotaleDocumento>415.37</ImportoTotaleDocumento>",
          "<Quantita>3.00</Quantita><PrezzoUnitario>53.0075</PrezzoUnitario><PrezzoTotale>159.02</PrezzoTotale>",
          "<Quantita>10.00</Quantita><PrezzoUnitario>20.09625</PrezzoUnitario><ScontoMaggiorazione><Tipo>SC</Tipo>"
          "<Importo>1.00525</Importo></ScontoMaggiorazione><PrezzoTotale>190.91</PrezzoTotale>",
          "<Descrizione>Spese trasporto</Descrizione><PrezzoUnitario>9.32</PrezzoUnitario>",
          "<AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>168.34</ImponibileImporto><Imposta>37.03</Imposta>",
          "<AliquotaIVA>10.00</AliquotaIVA><ImponibileImporto>190.91</ImponibileImporto><Imposta>19.09</Imposta>",
          "<ImportoPagamento>415.37</ImportoPagamento>"})
        EXPECT_NE(xml.find(p), std::string::npos) << p << "\n" << xml;
    EXPECT_EQ(schemaFault_, "");

    const std::vector<std::string> findings = testsupport::booksFindings();
    EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
}

// The one-document import of the same document into a new invoice: its
// header in pounds with the document's 8.00 pounds of transport, its rows at
// their rate: the figures of the automatic run, 359.25 + 56.12 = 415.37.
// Into an invoice in euro the document is refused, told, and nothing of it
// written; a document in euro put on it adds its transport to the invoice's.
TEST_F(CurrencyBooksTest, TheImportOfThePoundsDocumentKeepsItsRateAndAnInvoiceInEuroRefusesIt) {
    // Rossi's invoice in euro, then Harris's pounds document put on it.
    const sales::DdtImport rossi{"2026", "000011", nov(30), true, true};
    EXPECT_EQ(sales::importDocument(rossi, "2026", "000002"), sales::ImportOutcome::Done);
    table::closeAll();
    const std::size_t before = rowsOf("Q_RIFATT", {"NUM_FAT"}).size();
    hl.answer(Answer::Ok);
    EXPECT_EQ(sales::importDocument(rossi, "2026", "000001"), sales::ImportOutcome::Currency);
    table::closeAll();
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(base::Strtran(hl.messageBoxes().back().text, "\r\n", ";"),
              "Bolla N.000001 Del 05-11-2026 in GBP:;la fattura e' in EUR.;La bolla non e' stata fatturata.");
    EXPECT_EQ(rowsOf("Q_RIFATT", {"NUM_FAT"}).size(), before);
    for (const Row& r : rowsOf("Q_FATBOL", {"NUM_FAT", "NUM_BOL"}))
        EXPECT_FALSE(r.at("NUM_FAT").text() == "000011" && r.at("NUM_BOL").text() == "000001");
    // A second document of Rossi's, 10.00 with 3.00 of transport, put on his
    // invoice: its transport joins the invoice's (none before).
    appendRows("Q_BOLLE", {ddt("000004", nov(12), "CLI00006", "", 3)});
    appendRows("Q_RIBOLL", {ddtRow("000004", 1, "A2", 1, 10, "22 ", 0)});
    EXPECT_EQ(sales::importDocument(rossi, "2026", "000004"), sales::ImportOutcome::Done);
    table::closeAll();
    leave("000011");
    EXPECT_EQ(header("000011"), "CLI00006  73.00 16.06");
    EXPECT_EQ(dues("000011"), std::vector<std::string>{"89.06"});

    // Into a new invoice.
    const sales::DdtImport into{"2026", "000010", nov(30), true, true};
    EXPECT_EQ(sales::importDocument(into, "2026", "000001"), sales::ImportOutcome::Done);
    table::closeAll();
    leave("000010");
    EXPECT_EQ(header("000010"), "CLI00005 GBP 359.25 56.12");
    EXPECT_EQ(rows("000010"), (std::vector<std::string>{"A1 45.5000 1.1650", "A2 17.2500 1.1650"}));
    EXPECT_EQ(dues("000010"), std::vector<std::string>{"415.37"});
    const std::string xml = eInvoice("000010");
    for (const char* p : {"<ImportoTotaleDocumento>415.37</ImportoTotaleDocumento>",
                          "<Descrizione>Spese trasporto</Descrizione><PrezzoUnitario>9.32</PrezzoUnitario>"})
        EXPECT_NE(xml.find(p), std::string::npos) << p << "\n" << xml;
    EXPECT_EQ(schemaFault_, "");
}

} // namespace

namespace {

// A currency of the table and its document, in the currency: twelve units of
// article A1 less 10 % and 5 %, a transport charge and a collection charge
// per instalment (two of them), all at 22 %, and an advance. The figures in euro are worked
// out by hand in decimal, half a cent up, where the program rounds:
//   EUR 1:      12 x 34.50 = 414.00; 10 % 41.40: 372.60; 5 % 18.63: 353.97;
//               transport 10.00; collection 2 x 2.00 = 4.00;
//               taxable 367.97, VAT 80.9534: 80.95, total 448.92.
//   USD 0.9250: 414.00 x 0.9250 = 382.95; 10 % 38.295: 38.30, 344.65;
//               5 % 17.2325: 17.23, 327.42; transport 40.00 x 0.9250 = 37.00;
//               collection 2 x 2.50 = 5.00 x 0.9250 = 4.625: 4.63;
//               taxable 369.05, VAT 81.191: 81.19, total 450.24.
//   JPY 0.0061: 12 x 4350 = 52200 x 0.0061 = 318.42; 10 % 31.842: 31.84,
//               286.58; 5 % 14.329: 14.33, 272.25; transport 5000 x 0.0061 =
//               30.50; collection 2 x 300 = 600 x 0.0061 = 3.66;
//               taxable 306.41, VAT 67.4102: 67.41, total 373.82.
// The rows alone (the strips without charges): 353.97, 327.42, 272.25, VAT
// 77.8734, 72.0324, 59.895 (77.87, 72.03, 59.90 to the cent); the rows and
// the transport (a header without collection charges): 363.97, 364.42,
// 302.75, VAT 80.0734, 80.1724, 66.605 (80.07, 80.17, 66.61). A movement's
// price is the row's net price in euro, to the 4 decimals of its field:
// 34.50 x 0.90 x 0.95 = 29.4975; 34.50 x 0.9250 = 31.9125 x 0.855 =
// 27.2851875: 27.2852; 4350 x 0.0061 = 26.535 x 0.855 = 22.687425: 22.6874.
// An advance, where the header has one: 100.00; 50.01 x 0.9250 = 46.25925:
// 46.26; 10000 x 0.0061 = 61.00.
struct Money {
    const char* code;
    double rate;
    double price, spesetr, speseba, anticipo;  // in the currency
    double rows, rowsVat;            // in euro, to the cent
    double withTransport, withTransportVat;  // the rows and the transport
    double taxable, vat, total;
    double movementPrice;  // net of the discounts
    double advance;        // in euro
};
const Money kMoney[] = {
    {"EUR", 1, 34.50, 10, 2, 100, 353.97, 77.87, 363.97, 80.07, 367.97, 80.95, 448.92, 29.4975, 100},
    {"USD", 0.9250, 34.50, 40, 2.50, 50.01, 327.42, 72.03, 364.42, 80.17, 369.05, 81.19, 450.24, 27.2852, 46.26},
    {"JPY", 0.0061, 4350, 5000, 300, 10000, 272.25, 59.90, 302.75, 66.61, 306.41, 67.41, 373.82, 22.6874, 61},
};

// What the consumers of each kind of document are, by its program: the
// routine that rebuilds its schedule (and stores IMPORTO and IVA) where it has
// one, its party, and the amounts of its prints. The kinds themselves are
// the program's own list (documents::registeredDocumentKinds): a kind added
// there and not here fails the test until its consumers are told.
struct Consumers {
    bool (*schedule)(const documents::DocumentContext&);
    const char* scheduleTable;
    const char* party;  // TIPO + CODICE
    const documents::RoundingProfile* print;  // the amounts of its prints (none: it prints none)
};
const std::map<std::string, Consumers> kConsumers{
    {"pr41_new", {sales::pr41_sca, "Q_SCARIG", "CCLI00007", &documents::kDocumentAmounts}},
    {"pr42", {nullptr, "", "CCLI00007", &documents::kDocumentAmounts}},
    {"PR46", {sales::pr46_sca, "Q_SCARIG", "CCLI00007", &documents::kDocumentAmounts}},
    {"PR49", {nullptr, "", "CCLI00007", &documents::kDocumentAmounts}},
    {"PR59", {purchases::pr59_sca, "Q_SCAFOR", "FFOR00007", nullptr}},
    {"PR61", {nullptr, "", "CCLI00007", &documents::kQuoteScreenTotals}},
    {"PR63", {nullptr, "", "CCLI00007", &documents::kQuoteScreenTotals}},
    {"PR94", {nullptr, "", "FFOR00007", &documents::kQuoteScreenTotals}},
};

// Whether the dictionary gives table `name` the field `field`.
bool hasField(const std::string& name, const char* field) {
    const dict::StruEntry* e = dict::z_stru(name);
    if (!e) return false;
    for (const auto& f : dict::engineFields(*e))
        if (base::Upper(base::Trim(f.name)) == field) return true;
    return false;
}

} // namespace

// Every kind of document in each currency, read by every consumer of its
// amounts that the kind has: the screen's strip, the stored IMPORTO and IVA
// and the schedule of the kinds that have one, the prints' sheet, the
// statistics' row figures, the stock movements, and for
// the sales invoice the journal entry and the electronic invoice. A kind
// whose header has no currency (COD_VAL) is in euro by its tables: it is
// read in euro only, and its rows have no rate either.
class CurrencyKindsTest : public CurrencyBooksTest {
protected:
    void SetUp() override {
        CurrencyBooksTest::SetUp();
        company({{"CONTAB", "S"}, {"MAGAZZ", "S"}, {"MAGFAT", "S"}, {"NMAG", "01"}, {"VIA", "Via Roma 1"},
                 {"COMUNE", "20121 Milano"}, {"PROV", "MI"}, {"PIVA", "01234567890"}, {"COD_FIX", "BNCGPP60A01F205Z"},
                 {"PA_REGF", "RF01"}, {"PA_CAUP", "A"}, {"SEFISI", "N"}});
        makeTable("VALUTE", {{{"COD_VAL", "USD"}, {"DES_VAL", "Dollaro"}, {"CAMBIO", 0.925}},
                             {{"COD_VAL", "JPY"}, {"DES_VAL", "Yen"}, {"CAMBIO", 0.0061}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "B2"}, {"DES_PAG", "RIBA 30 60"}, {"TIPOP", "R"}, {"PART", "F"},
                                {"NRIM", 2}, {"GG1", 30}, {"GG2", 60}}});
        makeTable("MAGAZZ", {{{"NMAG", "01"}}});
        const Row more{{"SPESE", "S"}, {"COD_FIS", "03456789012"}};
        appendRows("Q_CLIENT", {party("C", "CLI00007", "BECK ITALIA SRL", "B2", more),
                                party("F", "FOR00007", "OKADA SRL", "B2", more)});
        for (const char* t : {"Q_RICEVU", "Q_RIRICE", "Q_FTACQ", "Q_RIACQ", "Q_SCAFOR", "Q_PREV", "Q_RIPRE",
                              "Q_ORDINI", "Q_RIORD", "ORDFOR", "ORDRIG", "Q_BOLLE", "Q_RIBOLL", "Q_FATBOL"})
            makeTable(t);
        // Stock enough for every document.
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000001"}, {"ZZ", " "}, {"COD_ART", "A1"},
                                {"QUANTIT", 1000}, {"NMAG", "01"}, {"DAT_MAG", nov(1)}}});
        stock::Ricagia("A1", false);
        table::closeAll();
    }

    // Appends to `table` a record of the fields it has.
    void put(const std::string& table, const Row& r) {
        table::closeAll();
        ASSERT_EQ(table::use(table, table::OpenMode::Exclusive), table::OpenResult::Ok) << table;
        table::WorkArea& w = *table::current();
        ASSERT_TRUE(w.appendBlank());
        for (const auto& [field, value] : r)
            if (w.fieldPos(field) > 0) w.fieldPut(field, value);
        table::closeAll();
    }

    // Document 2026/`num` of kind `p` in currency `m`.
    void document(const documents::DocumentProfile& p, const Consumers& k, const std::string& num, const Money& m) {
        const std::string party = k.party;
        put(p.header, {{p.yearField, "2026"}, {p.numberField, num}, {p.dateField, nov(20)},
                       {"TIPO", party.substr(0, 1)}, {"CODICE", party.substr(1)}, {"RAG_SOC", "Cliente"},
                       {"COD_VAL", m.code}, {"SPESETR", m.spesetr}, {"SPESEBA", m.speseba}, {"SPESE", "S"},
                       {"COD_PAG", "B2"}, {"COD_VEN", "VE"}, {"MAGASN", "S"}, {"CODICESB", "02020001"},
                       {"CODICEST", "02020001"}, {"ANTICIPO", m.anticipo}});
        put(p.rows, {{p.yearField, "2026"}, {p.numberField, num}, {"ITEM", 1}, {"TIPOREG", "A"}, {"COD_ART", "A1"},
                     {"DESCRIZ", "Vite"}, {"QUANTIT", 12}, {"PREZZO", m.price}, {"SCONTO", 10}, {"SCONTO1", 5},
                     {"COD_IVA", "22 "}, {"UNIMIS", "PZ"}, {"CAMBIO", m.rate},
                     {"QTAORD", 12}});  // an order's row: all of it still to deliver
    }

    documents::DocumentContext held(const documents::DocumentProfile& p, const std::string& num, const Money& m) {
        holdDocument(p, "2026", num);
        documents::DocumentContext ctx = contextOf(p, "2026", num);
        ctx.cambio = m.rate;
        return ctx;
    }
};

TEST_F(CurrencyKindsTest, EveryKindInEveryCurrencyGivesEveryConsumerItsFiguresInEuro) {
    int number = 0;
    std::vector<std::pair<std::string, const Money*>> invoices;
    const std::vector<const documents::DocumentProfile*> kinds = documents::registeredDocumentKinds();
    ASSERT_GE(kinds.size(), 8u);
    for (const documents::DocumentProfile* kind : kinds) {
        const documents::DocumentProfile& p = *kind;
        const auto told = kConsumers.find(p.program);
        ASSERT_NE(told, kConsumers.end()) << p.program << ": a kind of document whose consumers the test does not know";
        const Consumers& k = told->second;
        const bool currency = hasField(p.header, "COD_VAL");
        EXPECT_EQ(hasField(p.rows, "CAMBIO"), currency) << p.rows;
        const bool charges = hasField(p.header, "SPESETR");
        for (const Money& m : kMoney) {
            if (!currency && m.rate != 1) continue;
            const std::string num = "0000" + std::to_string(10 + ++number);
            SCOPED_TRACE(p.program + " " + m.code + " " + num);
            document(p, k, num, m);
            if (p.header == "Q_FATTUR") invoices.emplace_back(num, &m);

            // The strip: the documents' own amounts count the charges, the
            // other strips the rows alone.
            if (p.screenTotals) {
                const documents::DocumentContext ctx = held(p, num, m);
                const documents::DocumentTotals t = documents::screenTotals(p, ctx, true);
                table::closeAll();
                const bool withCharges = p.screenTotals->charges != documents::RoundingProfile::Charges::None;
                const double taxable = withCharges && charges ? m.taxable : m.rows;
                const double vat = withCharges && charges ? m.vat : m.rowsVat;
                EXPECT_EQ(documents::cents(t.importo()), documents::cents(taxable)) << "strip";
                if (p.band != documents::TotalsBand::Receipt) {
                    EXPECT_EQ(documents::cents(t.ivaf), documents::cents(vat)) << "strip";
                }
            } else {
                const orders::OrderKind& order = p.header == "ORDFOR" ? orders::supplierOrders() : orders::customerOrders();
                holdDocument(p, "2026", num);
                orders::OrderContext ctx;
                static_cast<documents::DocumentContext&>(ctx) = contextOf(p, "2026", num);
                ctx.kind = &order;
                const orders::OrderTotals t = orders::orderTotals(ctx, true);
                table::closeAll();
                EXPECT_EQ(documents::cents(t.total), documents::cents(m.rows)) << "order strip";
                EXPECT_EQ(documents::cents(t.vat), documents::cents(m.rowsVat)) << "order strip";
            }

            // The stored amounts and the schedule.
            if (k.schedule) {
                const documents::DocumentContext ctx = held(p, num, m);
                EXPECT_TRUE(k.schedule(ctx));
                table::closeAll();
                const Row h = rowsOf(p.header, {"IMPORTO", "IVA"}).back();
                const double taxable = charges ? m.taxable : m.rows;
                const double vat = charges ? m.vat : m.rowsVat;
                EXPECT_EQ(money(h.at("IMPORTO").number()), money(taxable)) << "stored";
                EXPECT_EQ(money(h.at("IVA").number()), money(vat)) << "stored";
                double due = 0;
                int rows = 0;
                std::string advance;
                for (const Row& r : rowsOf(k.scheduleTable, {"NUM_FAT", "IMPO", "TIPOP"}))
                    if (r.at("NUM_FAT").text() == num) {
                        due += r.at("IMPO").number(), ++rows;
                        if (r.at("TIPOP").text() == "A") advance = money(r.at("IMPO").number());
                    }
                const bool advanced = hasField(p.header, "ANTICIPO");
                EXPECT_EQ(rows, advanced ? 3 : 2) << "schedule";
                EXPECT_EQ(advance, advanced ? money(m.advance) : "") << "schedule";
                EXPECT_EQ(money(due), money(taxable + vat)) << "schedule";
            }

            // The prints: the document's sheet, its charges as its header has them.
            if (k.print) {
                documents::page::SheetReader reader(*k.print, {&p, "", false});
                ASSERT_TRUE(reader.ok());
                const std::optional<documents::page::DocumentSheet> sheet = reader.read("2026", num);
                table::closeAll();
                ASSERT_TRUE(sheet);
                const bool counted = k.print->charges != documents::RoundingProfile::Charges::None;
                const bool collection = counted && hasField(p.header, "SPESEBA");
                const bool transport = counted && charges;
                const double taxable = collection ? m.taxable : transport ? m.withTransport : m.rows;
                const double vat = collection ? m.vat : transport ? m.withTransportVat : m.rowsVat;
                EXPECT_EQ(documents::cents(sheet->totals.importo()), documents::cents(taxable)) << "print";
                EXPECT_EQ(documents::cents(sheet->totals.ivaf), documents::cents(vat)) << "print";
            }

            // The statistics: the row's figures, net of VAT where the kind's prices are.
            if (p.band != documents::TotalsBand::Receipt) {
                ASSERT_TRUE(ui::GSelect(p.rows));
                table::current()->setOrder(1);
                table::current()->setScope(base::Value("2026" + num), base::Value("2026" + num));
                documents::VatRates rates;
                stats::Sums sums;
                for (const documents::TotalsRow& r : documents::readTotalsRows(*table::current(), rates))
                    sums.add(stats::rowFigures(r, stats::Prices::NetOfVat));
                table::closeAll();
                EXPECT_EQ(documents::cents(sums.taxable()), documents::cents(m.rows)) << "statistics";
            }

            // The stock movements: the row's price in euro.
            if (!p.zz.empty()) {
                const documents::DocumentContext ctx = held(p, num, m);
                EXPECT_TRUE(documents::postDocumentStock(p, ctx));
                table::closeAll();
                int moved = 0;
                for (const Row& r : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL", "PREZZO", "QUANTIT"}))
                    if (r.at("ZZ").text() == p.zz && r.at("NUM_BOL").text() == num) {
                        ++moved;
                        EXPECT_EQ(base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 4)),
                                  base::Alltrim(base::Str(m.movementPrice, 14, 4)))
                            << "movement";
                    }
                EXPECT_EQ(moved, 1) << "movement";
            }
        }
    }

    // The sales invoices: the journal's customer row and the electronic
    // invoice's total and VAT.
    ASSERT_EQ(invoices.size(), 3u);
    batchPosting();
    for (const auto& [num, m] : invoices) {
        SCOPED_TRACE(std::string(m->code) + " " + num);
        std::string entry;
        for (const Row& r : rowsOf("Q_IVA", {"NUM_IVA", "NDOCUME", "ITEMSCAD"}))
            if (r.at("NDOCUME").text() == num && r.at("ITEMSCAD").number() == 0) entry = r.at("NUM_IVA").text();
        std::vector<std::string> customer;
        for (const Row& r : rowsOf("Q_MOVIVA", {"NUM_IVA", "TIPO", "SEGNO", "IMPORTO", "IMPOSTA"}))
            if (r.at("NUM_IVA").text() == entry && r.at("TIPO").text() == "C")
                customer.push_back(r.at("SEGNO").text() + " " + money(r.at("IMPORTO").number()));
        EXPECT_EQ(customer, std::vector<std::string>{"D " + money(m->total)}) << "journal";
        const std::string xml = eInvoice(num);
        for (const std::string& f : {"<ImportoTotaleDocumento>" + money(m->total) + "</ImportoTotaleDocumento>",
                                     "<ImponibileImporto>" + money(m->taxable) + "</ImponibileImporto><Imposta>" +
                                         money(m->vat) + "</Imposta>"})
            EXPECT_NE(xml.find(f), std::string::npos) << f << "\n" << xml;
        EXPECT_EQ(schemaFault_, "");
    }
    const std::vector<std::string> findings = testsupport::booksFindings();
    EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
}
