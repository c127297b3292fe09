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

#include "accounting/accounting_fixture.hpp"
#include "accounting/batch_posting.hpp"
#include "accounting/vat_registers.hpp"
#include "documents/totals.hpp"
#include "platform/macro/variables.hpp"
#include "sales/pr41_sca.hpp"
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
            Row r = account("C", code, name, "P", "A", "", "01010001");
            r["COD_PAG"] = "B1";
            r["COD_IVA"] = "22 ";
            r["COD_IVA1"] = "22 ";
            r["INDIRIZ"] = "Via Dante 4";
            r["LOCALIT"] = "24100 Bergamo";
            r["PROVINC"] = "BG";
            for (const auto& [k, v] : more) r[k] = v;
            return r;
        };
        std::vector<Row> parties = chart();
        parties.push_back(customer("CLI00005", "HARRIS ITALIA SRL",
                                   {{"COD_VAL", "GBP"}, {"SPESE", "S"}, {"CODICEST", "02020001"},
                                    {"COD_FIS", "03456789012"}}));
        parties.push_back(customer("CLI00006", "ROSSI SPA", {{"SPESE", "N"}, {"COD_FIS", "09876543210"}}));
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
// header in pounds, its rows at their rate: 159.02 + 190.91 = 349.93, VAT
// 34.98 + 19.09 = 54.07, total 404.00 (the import takes the customer's
// charges, none here, not the document's). Into an invoice in euro the
// document is refused, told, and nothing of it written.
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

    // Into a new invoice.
    const sales::DdtImport into{"2026", "000010", nov(30), true, true};
    EXPECT_EQ(sales::importDocument(into, "2026", "000001"), sales::ImportOutcome::Done);
    table::closeAll();
    openInvoice("2026", "000010");
    ASSERT_TRUE(table::current()->rlock());
    EXPECT_TRUE(sales::pr41_sca(invoice("2026", "000010")));
    table::closeAll();
    EXPECT_EQ(header("000010"), "CLI00005 GBP 349.93 54.07");
    EXPECT_EQ(rows("000010"), (std::vector<std::string>{"A1 45.5000 1.1650", "A2 17.2500 1.1650"}));
    EXPECT_EQ(dues("000010"), std::vector<std::string>{"404.00"});
    const std::string xml = eInvoice("000010");
    EXPECT_NE(xml.find("<ImportoTotaleDocumento>404.00</ImportoTotaleDocumento>"), std::string::npos) << xml;
    EXPECT_EQ(schemaFault_, "");
}

} // namespace
