// A session of the real program under a virtual X display through the
// electronic invoice: an invoice to a German customer (an intra-EU supply and
// goods given free) put in the tables, the schema in force kept in the folder
// of the files as a site keeps it, then Vendite > Stampa Documenti > Stampa
// Fatture PA (XML), the payment typed, the file saved and told. The file is
// read back by the independent validator. A schema planted under the
// published name is not used, and the save says so.
#include "e2e/session.hpp"
#include "support/books_check.hpp"

using namespace e2e;
using base::Value;

namespace {

// The schema in force of the reference folder beside the checkout (or beside
// the folder of worktrees it is one of); "" when there is none.
fs::path schemaFolder() {
    for (const char* up : {"..", "../.."}) {
        const fs::path f = testsupport::sourceDir() / up / "shared/reference/fatturapa-1.2.2";
        if (fs::exists(f / "Schema_del_file_xml_FatturaPA_v1.2.2.xsd")) return f;
    }
    return {};
}

} // namespace

class EInvoiceSession : public SessionTest {
protected:
    // The export of the invoice abroad; with `planted`, a schema of costly
    // nested groups in place of the published one under its name.
    void exportAbroad(bool planted);
};

TEST_F(EInvoiceSession, AnElectronicInvoiceToACustomerAbroadFromTheMenu) { exportAbroad(false); }

// Other content under the schema's name is not parsed: the file is saved at
// once and the message says it was not validated, and why.
TEST_F(EInvoiceSession, APlantedSchemaIsNotUsedAndTheSaveSaysSo) { exportAbroad(true); }

void EInvoiceSession::exportAbroad(bool planted) {
    const fs::path schema = schemaFolder();
    QUIVO_REQUIRE_TOOL(!schema.empty(), "the schema of the electronic invoice is not beside the checkout");
    QUIVO_REQUIRE_TOOL(onPath("xmllint"), "xmllint is not installed");
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        appendRow("Q_TABE01",
                  {{"DES_DIT", Value("Ferramenta Bianchi")},
                   {"NDECIM", Value(2)},
                   {"VIA", Value("Via Roma 1")},
                   {"COMUNE", Value("20121 Milano")},
                   {"PROV", Value("MI")},
                   {"PIVA", Value("01234567890")},
                   {"COD_FIX", Value("BNCGPP60A01F205Z")},
                   {"PA_REGF", Value("RF01")},
                   {"PA_CAUP", Value("A")},
                   {"SEFISI", Value("N")}},
                  true);
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_TABE03",
                  {{"COD_IVA", Value("41")}, {"DES_IVA", Value("Non imp. art.41 DL 331/93")}, {"ALI_IVA", Value(0)}});
        appendRow("Q_CAUVEN", {{"COD_VEN", Value("VE")}, {"DES_VEN", Value("Vendita")}, {"RITESN", Value("N")}});
        appendRow("Q_CLIENT", {{"TIPO", Value("C")},
                               {"CODICE", Value("MUELLER")},
                               {"RAG_SOC", Value("Mueller GmbH")},
                               {"INDIRIZ", Value("Hauptstrasse 5")},
                               {"LOCALIT", Value("10115 Berlin")},
                               {"COD_FIS", Value("DE123456789")},
                               {"COD_IVA", Value("41")}});
        appendRow("Q_FATTUR", {{"ANNOFAT", Value("2026")},
                               {"NUM_FAT", Value("000001")},
                               {"TIPO", Value("C")},
                               {"CODICE", Value("MUELLER")},
                               {"COD_VEN", Value("VE")},
                               {"DAT_FAT", Value(base::Date::fromYmd(2026, 3, 2))},
                               {"IMPORTO", Value(450.0)}});
        const auto row = [](int item, const char* what, double qty, double price) {
            appendRow("Q_RIFATT", {{"ANNOFAT", Value("2026")},
                                   {"NUM_FAT", Value("000001")},
                                   {"ITEM", Value(item)},
                                   {"TIPOREG", Value("A")},
                                   {"DESCRIZ", Value(what)},
                                   {"QUANTIT", Value(qty)},
                                   {"PREZZO", Value(price)},
                                   {"COD_IVA", Value("41")}});
        };
        row(1, "Trapano a percussione", 10, 45);
        row(2, "Punte in omaggio", 2, 0);
        indexTables();
        testsupport::settleDocuments();
    });
    fs::create_directories(data_.path() / "FATT_PA");
    for (const auto& e : fs::directory_iterator(schema))
        if (e.path().extension() == ".xsd") fs::copy_file(e.path(), data_.path() / "FATT_PA" / e.path().filename());
    if (planted) {
        std::string groups = "<xs:element name=\"a\" minOccurs=\"0\" maxOccurs=\"9\"/>";
        for (int i = 0; i < 80; ++i) groups = "<xs:sequence minOccurs=\"0\" maxOccurs=\"9\">" + groups + "</xs:sequence>";
        testsupport::writeFile(data_.path() / "FATT_PA" / "Schema_del_file_xml_FatturaPA_v1.2.2.xsd",
                               "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                               "targetNamespace=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" "
                               "version=\"1.2.2\"><xs:element name=\"FatturaElettronica\"><xs:complexType>" +
                                   groups + "</xs:complexType></xs:element></xs:schema>");
    }
    start(planted ? "e2e_einvoice_planted.log" : "e2e_einvoice.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // "p" is the letter of two entries of the submenu: it marks the first,
    // "Stampa Fatture ~PA (XML)", which Return then runs.
    keys({"alt+v", "s", "p"});
    if (!window("Fattura Elettronica", 3s)) keys({"Return"});
    ASSERT_TRUE(window("Fattura Elettronica")) << "export not shown: " << titles();
    // Year and number proposed; no contract for a private customer; the
    // lists chosen by the start of an entry; the amount as proposed.
    keys({"Return", "Return", "Return", "Return", "Return", "Return"});
    type("TP02");
    keys({"Return", "Return"});
    type("MP12");
    keys({"Return", "Return"});
    type("I");
    keys({"Return", "Return", "Return"});
    type("30042026");
    if (!planted) screenshot("e2e_einvoice_form.png");
    keys({"Return", "Return"});
    const bool told = window("Info", planted ? 30s : 120s);
    screenshot(planted ? "e2e_einvoice_saved_unchecked.png" : "e2e_einvoice_saved.png");
    ASSERT_TRUE(told) << "not saved: " << titles();
    keys({"Return"});
    ASSERT_TRUE(gone("Fattura Elettronica")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const fs::path file = data_.path() / "FATT_PA" / "IT01234567890_00001.xml";
    ASSERT_TRUE(fs::exists(file)) << titles();
    const auto [rc, said] = capture({"xmllint", "--noout", "--schema",
                                     (schema / "Schema_del_file_xml_FatturaPA_v1.2.2.xsd").string(), file.string()},
                                    {});
    EXPECT_EQ(rc, 0) << said;
    const std::string xml = testsupport::readFile(file);
    for (const char* s : {"<CodiceDestinatario>XXXXXXX</CodiceDestinatario>", "<IdPaese>DE</IdPaese>",
                          "<IdCodice>123456789</IdCodice>", "<Nazione>DE</Nazione>", "<Natura>N3.2</Natura>",
                          "<Descrizione>Punte in omaggio</Descrizione>", "<ImportoPagamento>450.00</ImportoPagamento>"})
        EXPECT_NE(xml.find(s), std::string::npos) << s << "\n" << xml;
    inData([] { EXPECT_EQ(readTable("Q_FATTUR", {"PA_NUM"}), (std::vector<std::vector<std::string>>{{"00001"}})); });
}
