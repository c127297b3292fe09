// The electronic invoice: the files of six fixture invoices compared byte for
// byte with the expected files beside this test and validated against the
// published schema in force (1.2.2) and the exchange system's arithmetic
// controls; the checks of the export screen and its session.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "pa_fixture.hpp"
#include "platform/devices/xml_writer.hpp"
#include "platform/window/form.hpp"
#include "sales/prints/fattura_pa.hpp"
#include "sales/prints/pr43pa.hpp"
#include "support/temp_dir.hpp"
#include "support/whole_file_faults.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"

using namespace printtest;
using sales::prints::PaEntry;

namespace {

std::string expectedFile(const std::string& name) {
    return testsupport::readFile(testsupport::sourceDir() / "tests/sales/prints/expected" / name);
}

// Checks the document against its expected file and the schema.
void expectDocument(const std::string& xml, const std::string& name) {
    const std::string expected = expectedFile(name);
    EXPECT_EQ(xml, expected) << name;
    if (xml != expected)
        if (const char* dump = std::getenv("QUIVO_PRINT_DUMP"))
            testsupport::writeFile(std::filesystem::path(dump) / name, xml);
    const std::string schema = paSchema();
    if (schema.empty()) return;
    EXPECT_EQ(sales::prints::paDocumentFault(xml, schema), "") << name;
}

} // namespace

TEST_F(ElectronicInvoiceTest, FixtureInvoicesGiveTheirFilesValidAgainstTheSchema) {
    struct Case {
        const char* number;
        PaEntry entry;
        const char* file;
    };
    PaEntry privateSale = contract("000001");
    privateSale.IdDocumento = std::string(20, ' ');
    privateSale.CodiceCIG = std::string(15, ' ');
    privateSale.DataDocumento = {};
    privateSale.totfatt = privateSale.imp_pagam = 357.99;
    const std::vector<Case> cases{
        {"000004", contract("000004"), "plain.xml"},
        // Discounts, several rates, stamp duty, an exempt lump sum, the charges.
        {"000001", privateSale, "discounts.xml"},
        {"000005", contract("000005"), "exempt.xml"},
        {"000006", contract("000006"), "credit_note.xml"},
        {"000007", contract("000007", "TP01 - PAGAMENTO A RATE"), "withholding.xml"},
        {"000008", withCup(contract("000008", "TP02 - PAGAMENTO COMPLETO", "MP05 - BONIFICO")), "public_body.xml"},
    };
    for (const Case& c : cases) {
        std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", c.number);
        ASSERT_TRUE(inv) << c.number;
        EXPECT_EQ(sales::prints::paMissingData(*inv), "") << c.number;
        PaEntry e = c.entry;
        if (e.totfatt == 0) e.totfatt = e.imp_pagam = inv->header.number("IMPORTO") + inv->header.number("IVA");
        expectDocument(sales::prints::fatturaPA(*inv, e), c.file);
    }
    // The validator does see a fault: a postcode of four digits.
    if (const std::string schema = paSchema(); !schema.empty()) {
        std::string bad = expectedFile("plain.xml");
        bad.replace(bad.find("<CAP>20121"), 10, "<CAP>2012");
        EXPECT_NE(sales::prints::paDocumentFault(bad, schema), "");
    }
}

// Control characters in the tables (a line break typed into a name, a table
// another program wrote) would make the document unreadable: they are
// written as blanks, and the document reads back and stays valid.
TEST_F(ElectronicInvoiceTest, ControlCharactersOfTheTablesBecomeBlanks) {
    setField("Q_CLIENT", "CODICE", "VERDI", "INDIRIZ", "Piazza\x01" "Duomo\x1a 3");
    setField("Q_RIFATT", "NUM_FAT", "000004", "DESCRIZ", "Consulenza\r\ntecnica\x0c");
    std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", "000004");
    ASSERT_TRUE(inv);
    PaEntry e = contract("000004");
    e.totfatt = e.imp_pagam = 439.2;
    const std::string xml = sales::prints::fatturaPA(*inv, e);
    EXPECT_EQ(devices::wellFormedFault(xml), "");
    EXPECT_NE(xml.find("<Indirizzo>Piazza Duomo  3</Indirizzo>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Descrizione>Consulenza  tecnica</Descrizione>"), std::string::npos) << xml;
    EXPECT_EQ(sales::prints::paDocumentFault(xml, ""), "");
    if (const std::string schema = paSchema(); !schema.empty()) {
        EXPECT_EQ(sales::prints::paDocumentFault(xml, schema), "");
    }
    // What the check at the save catches: a character no XML holds.
    EXPECT_NE(sales::prints::paDocumentFault("<?xml version=\"1.0\"?>\r\n<a>x\x01</a>", ""), "");
}

TEST_F(ElectronicInvoiceTest, MissingDataAreListedInOrder) {
    // The masters the invoices were saved under are taken away, and the
    // causal made a withholding one: their totals and dues read otherwise.
    for (const char* f : {"fattura 1999000010: IMPORTO/IVA ", "scadenzario FT1999000010:", "scadenzario FT2026000007:"})
        testsupport::leavesBrokenBooks("the masters of saved invoices taken away, to list what is missing", f);
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "ENTE"}, {"RAG_SOC", "Comune"}, {"PA_ID", "UFE12"},
                            {"LOCALIT", "Bergamo"}, {"INDIRIZ", "Piazza 1"}}});
    company(withPa({{"PA_REGF", ""}, {"COMUNE", "Milano"}}));
    std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", "000008");
    ASSERT_TRUE(inv);
    EXPECT_EQ(sales::prints::paMissingData(*inv),
              "Cliente: codice ID_PA;Cliente: Cod. Fisc./P.IVA;Cliente: CAP (campo 'COMUNE');"
              "Ditta: CAP (campo 'COMUNE');Ditta: Regime Fiscale;");
    // Withholding asks for the customer's VAT rate and the fund's code.
    makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"RITESN", "S"}}});
    company(withPa({{"PA_CASSA", ""}}));
    inv = sales::prints::readPaInvoice("2026", "000008");
    EXPECT_EQ(sales::prints::paMissingData(*inv), "Cliente: codice ID_PA;Cliente: Cod. Fisc./P.IVA;Cliente: CAP (campo 'COMUNE');"
                                                   "Cliente: COD_IVA;Ditta: Cod. Cassa Integr.;");
}

// The fields the layout requires (a seller named by nothing, or a person by
// half a name, an invoice without its date, is refused by the format): each
// missing one is listed.
TEST_F(ElectronicInvoiceTest, EveryFieldTheFileNeedsIsListedWhenMissing) {
    struct Case {
        const char* what;
        Row firm;
        std::string customer;  // its RAG_SOC
        std::string missing;
    } cases[] = {
        {"a firm without a name", withPa({{"DES_DIT", "   "}}), "Comune di Bergamo", "Ditta: RAGIONE SOCIALE;"},
        {"a person without a surname", withPa({{"SEFISI", "S"}, {"NOME", "Giuseppe"}, {"COGNOME", ""}}),
         "Comune di Bergamo", "Ditta: NOME e COGNOME;"},
        {"a person named in full", withPa({{"SEFISI", "S"}, {"NOME", "Giuseppe"}, {"COGNOME", "Bianchi"}}),
         "Comune di Bergamo", ""},
        {"a customer without a name", withPa(), "", "Cliente: RAGIONE SOCIALE;"},
    };
    for (const Case& c : cases) {
        company(c.firm);
        setField("Q_CLIENT", "CODICE", "ENTE", "RAG_SOC", c.customer);
        std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", "000008");
        ASSERT_TRUE(inv) << c.what;
        EXPECT_EQ(sales::prints::paMissingData(*inv), c.missing) << c.what;
    }
    table::closeAll();
    ASSERT_EQ(table::use("Q_FATTUR"), table::OpenResult::Ok);
    for (table::WorkArea& w = *table::current(); !w.eof(); w.skip(1))
        if (w.fieldGet("NUM_FAT").text() == "000008") {
            ASSERT_TRUE(w.rlock());
            w.fieldPut("DAT_FAT", base::Value(base::Date()));
            w.commit();
        }
    table::closeAll();
    std::optional<sales::prints::PaInvoice> undated = sales::prints::readPaInvoice("2026", "000008");
    ASSERT_TRUE(undated);
    // The customer still nameless from the last case.
    EXPECT_EQ(sales::prints::paMissingData(*undated), "Cliente: RAGIONE SOCIALE;Fattura: DATA;");
}

TEST_F(ElectronicInvoiceTest, TownFieldsAndProgressives) {
    EXPECT_EQ(sales::prints::splitTown(pad("24100 Bergamo", 30)).cap, "24100");
    EXPECT_EQ(sales::prints::splitTown(pad("24100 Bergamo", 30)).comune, "Bergamo");
    EXPECT_EQ(sales::prints::splitTown(pad("Bergamo", 30)).cap, "     ");
    EXPECT_EQ(sales::prints::splitTown(pad("Bergamo", 30)).comune, "Bergamo");
    EXPECT_EQ(sales::prints::splitTown(pad("00100 Roma", 30)).comune, "Roma");
    EXPECT_EQ(sales::prints::splitTown(pad("00000 Roma", 30)).comune, "00000 Roma");
    for (const char* ok : {"00001", "A7", "Z9Z9Z"}) EXPECT_TRUE(sales::prints::validProgressive(ok)) << ok;
    for (const char* bad : {"", "000001", "0/001", "../x", "00 01"})
        EXPECT_FALSE(sales::prints::validProgressive(bad)) << bad;
}

// The writer's shapes of line: a zero rate of natures from the code alone (N1
// the stamp code, N4 a code marked exempt, N2.1 a code whose reference is
// art. 7, N2.2 a code the table lacks), a row of three cascaded discounts whose amount the
// books round at each step, a first discount of 0, a surcharge, a return,
// and a row of quantity 0 brought from an order, which counts as 1 x its
// price in the books and in the file.
class PaShapesTest : public ElectronicInvoiceTest {
protected:
    void SetUp() override {
        ElectronicInvoiceTest::SetUp();
        appendRows("Q_TABE03", {{{"COD_IVA", "N7"}, {"DES_IVA", "Non soggetto art.7"}, {"ALI_IVA", 0}},
                                {{"COD_IVA", "ZZ"}, {"DES_IVA", "Regime forfettario"}, {"ALI_IVA", 0}}});
        const auto invoice = [](const char* number, Row more = {}) {
            Row h{{"DAT_FAT", day(7, 4)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"}};
            for (const auto& [k, v] : more) h[k] = v;
            return header("2026", number, h);
        };
        appendRows("Q_FATTUR", {invoice("000010"), invoice("000011"), invoice("000012"), invoice("000013"),
                                invoice("000014"), invoice("000015")});
        const auto row = [](const char* number, int item, Row more) {
            Row r{{"DESCRIZ", "Riga " + std::to_string(item)}, {"QUANTIT", 1}, {"COD_IVA", "22"}};
            for (const auto& [k, v] : more) r[k] = v;
            return line("2026", number, item, r);
        };
        appendRows("Q_RIFATT",
                   {row("000010", 1, {{"PREZZO", 2}, {"COD_IVA", "E15"}}),
                    row("000011", 1, {{"PREZZO", 100}, {"COD_IVA", "N1"}}),
                    row("000012", 1, {{"PREZZO", 100}, {"COD_IVA", "N7"}}),
                    row("000013", 1, {{"PREZZO", 100}, {"COD_IVA", "ZZ"}}),
                    row("000014", 1, {{"PREZZO", 25.45}, {"SCONTO", 10}, {"SCONTO1", 5}, {"SCONTO2", 2}}),
                    row("000014", 2, {{"QUANTIT", 3}, {"PREZZO", 12.35}, {"SCONTO", 0}, {"SCONTO1", 7.5}}),
                    row("000014", 3, {{"QUANTIT", 7}, {"PREZZO", 3.333}, {"SCONTO", -5}, {"SCONTO2", 3}}),
                    row("000014", 4, {{"QUANTIT", -2}, {"PREZZO", 19.99}, {"SCONTO", 15}}),
                    row("000015", 1, {{"QUANTIT", 2}, {"PREZZO", 100}}),
                    row("000015", 2, {{"QUANTIT", 0}, {"PREZZO", 12.2}, {"ANNOORD", "2026"}, {"ORDINE", "000003"}})});
        settleBooks();
    }
    // The file of invoice `number`, its payment the invoice's total.
    std::string file(const std::string& number) {
        std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", number);
        EXPECT_TRUE(inv) << number;
        if (!inv) return {};
        PaEntry e = contract(number);
        e.totfatt = e.imp_pagam = inv->totals.due();
        return sales::prints::fatturaPA(*inv, e);
    }
};

TEST_F(PaShapesTest, EveryNatureTheWriterProducesIsValidUnderTheSchemaInForce) {
    const std::string schema = paSchema();
    for (const auto& [number, nature] : std::vector<std::pair<const char*, const char*>>{
             {"000010", "N1"}, {"000011", "N4"}, {"000012", "N2.1"}, {"000013", "N2.2"}}) {
        SCOPED_TRACE(number);
        const std::string xml = file(number);
        EXPECT_NE(xml.find(std::string("<Natura>") + nature + "</Natura>"), std::string::npos) << xml;
        if (!schema.empty()) {
            EXPECT_EQ(sales::prints::paDocumentFault(xml, schema), "");
        }
    }
}

// Every shape of file the writer makes (the fixture's six and the shapes
// above) passes the controls the exchange system runs on a file alone,
// worked apart from the program; the lines keep the books' amounts.
TEST_F(PaShapesTest, EveryShapeOfFilePassesTheExchangeSystemsArithmeticControls) {
    const std::filesystem::path out = dir_.path() / "controls";
    std::filesystem::create_directory(out);
    const std::string schema = paSchema();
    for (const char* n : {"000001", "000004", "000005", "000006", "000007", "000008", "000010", "000011", "000012",
                          "000013", "000014", "000015"}) {
        const std::string xml = file(n);
        if (!schema.empty()) {
            EXPECT_EQ(sales::prints::paDocumentFault(xml, schema), "") << n;
        }
        testsupport::writeFile(out / (std::string(n) + ".xml"), xml);
    }
    int status = 0;
    const std::string faults = exchangeFaults(out, status);
    EXPECT_EQ(status, 0) << faults;
    EXPECT_EQ(faults, "");

    // 25.45 less 10 % (2.55), 5 % (1.15) and 2 % (0.44), each to the cent:
    // 21.31 as the books hold it (the percentages on the unit price would
    // give 21.3246), the discounts written as the amounts that lead there.
    const std::string cascade = compact(file("000014"));
    for (const char* l : {"<PrezzoUnitario>25.45</PrezzoUnitario>", "<Importo>2.55</Importo>",
                          "<Importo>1.15</Importo>", "<Importo>0.44</Importo>", "<PrezzoTotale>21.31</PrezzoTotale>"})
        EXPECT_NE(cascade.find(l), std::string::npos) << l << "\n" << cascade;
    // The order row of quantity 0: one line at its price, no quantity, and the
    // file's total is the invoice's as stored: 212.20 + 22 %.
    const std::string order = compact(file("000015"));
    EXPECT_NE(order.find("<NumeroLinea>2</NumeroLinea><Descrizione>Riga 2</Descrizione><PrezzoUnitario>12.20"
                         "</PrezzoUnitario><PrezzoTotale>12.20</PrezzoTotale>"),
              std::string::npos)
        << order;
    EXPECT_NE(order.find("<ImportoTotaleDocumento>258.88</ImportoTotaleDocumento>"), std::string::npos) << order;
    // A customer with a VAT number and a fiscal code of his own (a sole
    // trader) is named by both.
    EXPECT_NE(order.find("<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>"
                         "09876543210</IdCodice></IdFiscaleIVA><CodiceFiscale>RSSMRA80A01A794X</CodiceFiscale>"),
              std::string::npos)
        << order;
}

// The schema a site keeps in the folder of the files is found by the
// publisher's name: another file in force (one that sorts first, planted)
// is not looked at, nor one of an earlier version under the name.
TEST_F(ElectronicInvoiceTest, TheSchemaInForceIsFoundByItsName) {
    const std::string schema = paSchema();
    if (schema.empty()) GTEST_SKIP() << "no schema";
    const std::filesystem::path folder = dir_.path() / "FATT_PA";
    std::filesystem::create_directory(folder);
    const std::filesystem::path known = folder / "Schema_del_file_xml_FatturaPA_v1.2.2.xsd";
    const std::filesystem::path old =
        std::filesystem::path(schema).parent_path() / "../fatturapa-1.2/Schema_del_file_xml_FatturaPA_versione_1.2.xsd";
    if (std::filesystem::exists(old)) std::filesystem::copy_file(old, known);
    std::filesystem::copy_file(schema, folder / "A_fatture.xsd");
    EXPECT_EQ(sales::prints::paSchemaFile(folder), "");
    std::filesystem::copy_file(schema, known, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(sales::prints::paSchemaFile(folder), known.string());
}

// What a colleague who can write the folder plants at the schema's names: a
// schema naming one of the clerk's files or an address (include, import,
// external entity, DTD), a pipe at its companion, a link at its name, a
// planted schema renamed over the real one once it was chosen. Nothing of
// the clerk's file reaches the text, nothing waits, the document is never
// passed as checked, and the text says why.
TEST_F(ElectronicInvoiceTest, APlantedSchemaGetsNothingButItsOwnBytes) {
    namespace fs = std::filesystem;
    const std::string schema = paSchema();
    if (schema.empty()) GTEST_SKIP() << "no schema";
    testsupport::TempDir home;
    const fs::path secret = home.path() / "token";
    testsupport::writeFile(secret, "TOKEN-PRIVATO-42");
    const fs::path folder = dir_.path() / "FATT_PA";
    fs::create_directory(folder);
    const fs::path known = folder / "Schema_del_file_xml_FatturaPA_v1.2.2.xsd";
    const fs::path signature = folder / "xmldsig-core-schema.xsd";
    fs::copy_file(fs::path(schema).parent_path() / "xmldsig-core-schema.xsd", signature);
    fs::copy_file(schema, known);
    std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", "000004");
    ASSERT_TRUE(inv);
    PaEntry e = contract("000004");
    e.totfatt = e.imp_pagam = 439.2;
    const std::string xml = sales::prints::fatturaPA(*inv, e);
    ASSERT_EQ(sales::prints::paDocumentFault(xml, sales::prints::paSchemaFile(folder)), "");

    auto planted = [&](const std::string& doctype, const std::string& body) {
        return "<?xml version=\"1.0\"?>" + doctype +
               "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
               "targetNamespace=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" version=\"1.2.2\">" +
               body + "</xs:schema>";
    };
    const std::string s = secret.string();
    struct Case {
        const char* what;
        std::string schema;
        bool named;  // the text names what was refused
    } cases[] = {
        {"include of a path", planted("", "<xs:include schemaLocation=\"" + s + "\"/>"), true},
        {"include of a file: address", planted("", "<xs:include schemaLocation=\"file://" + s + "\"/>"), true},
        {"import climbing out", planted("", "<xs:import namespace=\"urn:x\" schemaLocation=\"../../../../../../../.." + s + "\"/>"), true},
        {"import over the network", planted("", "<xs:import namespace=\"urn:x\" schemaLocation=\"http://127.0.0.1:9/x.xsd\"/>"), true},
        {"external entity",
         planted("<!DOCTYPE xs:schema [<!ENTITY t SYSTEM \"file://" + s + "\">]>",
                 "<xs:annotation><xs:documentation>&t;</xs:documentation></xs:annotation>"),
         true},
        {"external DTD", planted("<!DOCTYPE xs:schema SYSTEM \"" + s + "\">", "<xs:element name=\"x\"/>"), false},
    };
    // Not the published bytes: refused unparsed. Parsed all the same (the
    // validator's own guard), it is served nothing but its companion.
    const std::string companion = testsupport::readFile(signature);
    for (const Case& c : cases) {
        testsupport::writeFile(known, c.schema);
        EXPECT_NE(sales::prints::paDocumentFault(xml, known.string()).find("non e' quello pubblicato"),
                  std::string::npos)
            << c.what;
        const std::string fault = devices::validateXml(xml, {c.schema, {{"xmldsig-core-schema.xsd", companion}}});
        EXPECT_NE(fault, "") << c.what;
        EXPECT_EQ(fault.find("TOKEN"), std::string::npos) << c.what << ": " << fault;
        if (c.named) {
            EXPECT_NE(fault.find("il programma non gli da'"), std::string::npos) << c.what << ": " << fault;
        }
    }

    // Swapped after the choice: the bytes checked are the ones read.
    fs::copy_file(schema, known, fs::copy_options::overwrite_existing);
    const std::string chosen = sales::prints::paSchemaFile(folder);
    ASSERT_EQ(chosen, known.string());
    testsupport::writeFile(folder / "swap.xsd", cases[0].schema);
    fs::rename(folder / "swap.xsd", known);
    EXPECT_NE(sales::prints::paDocumentFault(xml, chosen).find("non e' quello pubblicato"), std::string::npos);

    // A pipe at the companion's name: refused at once, not waited on.
    fs::copy_file(schema, known, fs::copy_options::overwrite_existing);
    fs::remove(signature);
    ASSERT_EQ(::mkfifo(signature.c_str(), 0600), 0);
    EXPECT_NE(sales::prints::paDocumentFault(xml, known.string()).find("xmldsig-core-schema.xsd non si legge"),
              std::string::npos);

    // A link at the schema's name, to a schema of the clerk's: not chosen,
    // and not read when named.
    fs::remove(known);
    fs::copy_file(schema, home.path() / "mine.xsd");
    fs::create_symlink(home.path() / "mine.xsd", known);
    EXPECT_EQ(sales::prints::paSchemaFile(folder), "");
    EXPECT_NE(sales::prints::paDocumentFault(xml, known.string()).find("collegamento"), std::string::npos);
}

// A schema of nested counted groups that costs the validator minutes and
// gigabytes to compile.
std::string schemaBomb(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<xs:sequence minOccurs=\"0\" maxOccurs=\"9\">";
        close += "</xs:sequence>";
    }
    return "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
           "targetNamespace=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" version=\"1.2.2\">"
           "<xs:element name=\"FatturaElettronica\"><xs:complexType>" +
           open + "<xs:element name=\"a\" minOccurs=\"0\" maxOccurs=\"9\"/>" + close +
           "</xs:complexType></xs:element></xs:schema>";
}

// What the folder holds at the schemas' names: only the published pair is
// used; anything else is told, unparsed, as the reason the file is not
// checked (the main schema) or cannot be checked (its companion).
TEST_F(ElectronicInvoiceTest, OnlyThePublishedSchemaPairIsUsed) {
    namespace fs = std::filesystem;
    const std::string schema = paSchema();
    if (schema.empty()) GTEST_SKIP() << "no schema";
    const fs::path published = fs::path(schema).parent_path();
    const std::string main = "Schema_del_file_xml_FatturaPA_v1.2.2.xsd", sig = "xmldsig-core-schema.xsd";
    std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", "000004");
    ASSERT_TRUE(inv);
    PaEntry e = contract("000004");
    e.totfatt = e.imp_pagam = 439.2;
    const std::string xml = sales::prints::fatturaPA(*inv, e);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        bool chosen;         // the main schema is used
        std::string told;    // what paUncheckedReason, or else the check, says
    } cases[] = {
        {"nothing", [](const fs::path&) {}, false, "manca lo schema " + main},
        {"the published pair", [&](const fs::path& f) {
             fs::copy_file(published / main, f / main);
             fs::copy_file(published / sig, f / sig);
         }, true, ""},
        {"the pair under the other name, in capitals", [&](const fs::path& f) {
             fs::copy_file(published / main, f / "SCHEMA_DEL_FILE_XML_FATTURAPA_VERSIONE_1.2.2.XSD");
             fs::copy_file(published / sig, f / sig);
         }, true, ""},
        {"nested counted groups", [&](const fs::path& f) {
             testsupport::writeFile(f / main, schemaBomb(80));
             fs::copy_file(published / sig, f / sig);
         }, false, "lo schema " + main + " non e' quello pubblicato (1.2.2)"},
        {"the published schema less a line", [&](const fs::path& f) {
             std::string bytes = testsupport::readFile(published / main);
             testsupport::writeFile(f / main, bytes.substr(0, bytes.rfind("<xs:simpleType")) + "</xs:schema>");
             fs::copy_file(published / sig, f / sig);
         }, false, "lo schema " + main + " non e' quello pubblicato (1.2.2)"},
        {"a link to the published schema", [&](const fs::path& f) {
             fs::create_symlink(published / main, f / main);
             fs::copy_file(published / sig, f / sig);
         }, false, "lo schema " + main + " non e' un file ordinario"},
        {"a pipe", [&](const fs::path& f) { ASSERT_EQ(::mkfifo((f / main).c_str(), 0600), 0); }, false,
         "lo schema " + main + " non e' un file ordinario"},
        {"a companion of other content", [&](const fs::path& f) {
             fs::copy_file(published / main, f / main);
             testsupport::writeFile(f / sig, schemaBomb(80));
         }, true, "lo schema " + sig + " non e' quello pubblicato (1.2.2)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path folder = dir_.path() / ("schemi" + std::to_string(++n));
        fs::create_directory(folder);
        c.plant(folder);
        const std::string file = sales::prints::paSchemaFile(folder);
        EXPECT_EQ(!file.empty(), c.chosen) << c.what;
        if (c.chosen) {
            EXPECT_EQ(sales::prints::paUncheckedReason(folder), "") << c.what;
            EXPECT_EQ(sales::prints::paDocumentFault(xml, file), c.told) << c.what;
        } else {
            EXPECT_EQ(sales::prints::paUncheckedReason(folder), c.told) << c.what;
            // Named all the same, it is refused before it is parsed.
            if (fs::symlink_status(folder / main).type() == fs::file_type::regular) {
                EXPECT_EQ(sales::prints::paDocumentFault(xml, (folder / main).string()), c.told) << c.what;
            }
        }
    }
}

namespace {
const char* kFile = "FATT_PA/IT01234567890_00001.xml";
// What the export says of a file saved with no schema in the folder.
const char* kSavedUnchecked = "Info: Fattura P.A. IT01234567890_00001.xml;;salvata SENZA CONVALIDA:;manca lo schema "
                              "Schema_del_file_xml_FatturaPA_v1.2.2.xsd;nella cartella FATT_PA.";
} // namespace

class ExportScreenTest : public ElectronicInvoiceTest {
protected:
    // The export of the contract typed, run to a refusal: the one message
    // shown, with no file and no progressive stored.
    std::string refusedExport() {
        typeContract();
        answerOk();
        keys({event::K_ESC});
        EXPECT_TRUE(macro::callFunction("pr43PA").logical());
        const std::vector<std::string> shown = texts();
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(dir_ / kFile));
        EXPECT_EQ(paNum("000008"), "     ");
        return shown.empty() ? std::string() : shown[0];
    }
    // The clerk's keys on the form of the last invoice (2026/000008): the
    // proposed year and number kept, the contract typed, the lists opened by
    // a start of their entries and chosen, the amount kept (or typed), the due date
    // typed, the progressive `pa_num` typed (or kept).
    void typeContract(const std::string& pa_num = "", const std::string& esig = "I", const std::string& amount = "") {
        keys({event::K_ENTER, event::K_ENTER});
        type("CONV-2026/17");
        keys({event::K_ENTER});
        type("15012026");
        type("H81B20000000001");
        type("Z1A2B3C4D5");
        keys({event::K_ENTER});
        type("TP02");
        keys({event::K_ENTER, event::K_ENTER});
        type("MP05");
        keys({event::K_ENTER, event::K_ENTER});
        type(esig);
        keys({event::K_ENTER, event::K_ENTER});
        if (!amount.empty()) type(amount);  // else the amount proposed
        keys({event::K_ENTER});
        type("30042026");
        keys({event::K_ENTER});  // typed at once: stays in the field reached
        if (!pa_num.empty()) type(pa_num);
        // Enter past the last field confirms, as PgDn does.
        keys({event::K_ENTER});
    }
    std::string paNum(const std::string& number) {
        for (const Row& r : rowsOf("Q_FATTUR", {"NUM_FAT", "PA_NUM"}))
            if (r.at("NUM_FAT").text() == number) return r.at("PA_NUM").text();
        return "?";
    }
    // The files the export folder holds, by name.
    std::vector<std::string> exported() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "FATT_PA", ec)) out.push_back(e.path().filename().string());
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        // The box shows each ";" of a message as a line break.
        for (const auto& b : hl.messageBoxes()) out.push_back(b.title + ": " + base::Strtran(b.text, "\r\n", ";"));
        return out;
    }
};

TEST_F(ExportScreenTest, AClerkExportsTheLastInvoiceFromTheMenu) {
    typeContract();
    answerOk();
    ASSERT_TRUE(macro::findFunction("pr43PA"));
    EXPECT_TRUE(macro::callFunction("pr43PA").logical());
    EXPECT_EQ(texts(), std::vector<std::string>{kSavedUnchecked});
    EXPECT_EQ(file(kFile), expectedFile("public_body.xml"));
    EXPECT_EQ(paNum("000008"), "00001");
    EXPECT_EQ(exported(), std::vector<std::string>{"IT01234567890_00001.xml"});
}

// The amount the file asks for, checked against the 1525.00 due: not
// negative, not above it, all of it under a complete payment (TP02).
TEST_F(ExportScreenTest, APaymentAmountOtherThanWhatIsDueIsRefusedWithAWord) {
    const struct {
        const char* typed;
        const char* said;
    } cases[] = {
        {"-5", "Fattura PA: Importo del pagamento non valido:;deve essere maggiore di zero."},
        {"2000", "Fattura PA: Importo del pagamento 2000,00;superiore all'importo dovuto 1525,00."},
        {"1000", "Fattura PA: Importo del pagamento 1000,00;diverso dall'importo dovuto 1525,00:;"
                 "il pagamento completo (TP02) e' di tutto l'importo."},
    };
    std::vector<std::string> said;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeContract("", "I", c.typed);
        answerOk();
        keys({event::K_ESC});
        EXPECT_TRUE(macro::callFunction("pr43PA").logical());
        said.push_back(c.said);
        EXPECT_EQ(texts(), said);
        EXPECT_FALSE(std::filesystem::exists(dir_ / kFile));
        EXPECT_EQ(paNum("000008"), "     ");
        table::closeAll();
    }
}

// Split payment chosen for the public body's invoice (1250.00 + 22 %): the
// screen proposes what the body pays the firm, the total less the VAT it pays
// to the State, and the file asks for that.
TEST_F(ExportScreenTest, UnderSplitPaymentTheScreenProposesTheTotalLessTheVat) {
    typeContract("", "S");
    answerOk();
    EXPECT_TRUE(macro::callFunction("pr43PA").logical());
    EXPECT_EQ(texts(), std::vector<std::string>{kSavedUnchecked});
    const std::string xml = file(kFile);
    EXPECT_NE(xml.find("<EsigibilitaIVA>S</EsigibilitaIVA>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ImportoPagamento>1250.00</ImportoPagamento>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ImportoTotaleDocumento>1525.00</ImportoTotaleDocumento>"), std::string::npos) << xml;
}

// Split payment chosen for the public body's invoice when it is a
// professional's fees withheld 20 %: refused with the reason, the VAT due at
// once, and the body asked for the total less the withholding (1525.00 less
// 250.00).
TEST_F(ExportScreenTest, SplitPaymentIsRefusedOnFeesUnderAWithholding) {
    table::closeAll();
    ASSERT_EQ(table::use("Q_FATTUR"), table::OpenResult::Ok);
    for (table::WorkArea& w = *table::current(); !w.eof(); w.skip(1)) {
        if (w.fieldGet("NUM_FAT").text() != "000008") continue;
        ASSERT_TRUE(w.rlock());
        w.fieldPut("COD_VEN", base::Value(std::string("RA")));
        w.fieldPut("RITEPERC", 20.0);
        w.commit();
    }
    settleBooks();
    typeContract("", "S");
    answerOk(2);
    EXPECT_TRUE(macro::callFunction("pr43PA").logical());
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Fattura PA: Scissione dei pagamenti non ammessa:;la fattura ha una ritenuta d'acconto,;"
                           "l'ente paga l'IVA al professionista;(art. 17-ter c. 1-sexies DPR 633/72).",
                           kSavedUnchecked}));
    const std::string xml = file(kFile);
    EXPECT_NE(xml.find("<EsigibilitaIVA>I</EsigibilitaIVA>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ImportoRitenuta>250.00</ImportoRitenuta>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ImportoPagamento>1275.00</ImportoPagamento>"), std::string::npos) << xml;
}

// The public body's invoice made exempt (1250.00 at N1, no stamp row): the
// clerk is asked before the file goes without its stamp duty; "No" writes
// nothing, "Yes" writes it.
TEST_F(ExportScreenTest, AnExemptInvoiceWithoutItsStampIsAskedAbout) {
    table::closeAll();
    ASSERT_EQ(table::use("Q_RIFATT"), table::OpenResult::Ok);
    for (table::WorkArea& w = *table::current(); !w.eof(); w.skip(1))
        if (w.fieldGet("NUM_FAT").text() == "000008" && w.fieldGet("TIPOREG").text() == "A") {
            ASSERT_TRUE(w.rlock());
            w.fieldPut("COD_IVA", base::Value(std::string("N1 ")));
            w.commit();
        }
    settleBooks();
    const std::string asked = "Fattura PA: Operazioni escluse, non soggette, non imponibili o esenti per 1250,00;"
                              "oltre 77,47 e nessuna riga di bollo (codice E15):;l'imposta di bollo non sara' "
                              "dichiarata.;;Esportare comunque?";
    typeContract();
    hl.answer(window::Answer::No);
    keys({event::K_ESC});
    EXPECT_TRUE(macro::callFunction("pr43PA").logical());
    EXPECT_EQ(texts(), std::vector<std::string>{asked});
    EXPECT_EQ(exported(), std::vector<std::string>{});
    typeContract();
    hl.answer(window::Answer::Yes);
    answerOk();
    EXPECT_TRUE(macro::callFunction("pr43PA").logical());
    EXPECT_EQ(texts().back(), kSavedUnchecked);
    EXPECT_EQ(exported(), std::vector<std::string>{"IT01234567890_00001.xml"});
}

// The firm's VAT number makes the file's name: one that is not a VAT number
// (a path among them) is refused and told, and nothing is written, in the
// folder of the files or beside it.
TEST_F(ExportScreenTest, AHostileVatNumberOfTheFirmNamesNoFile) {
    // The data folder's files, and those of the folder around it a name of
    // the file could reach ("_00001" or a part of a number typed).
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path()))
            out.push_back(e.path().lexically_relative(dir_.path()).string());
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path().parent_path(), ec)) {
            const std::string n = e.path().filename().string();
            if (n.find("_00001") != std::string::npos || n.find("evil") != std::string::npos || n == "x")
                out.push_back("../" + n);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const char* vat : {"../../evil", "0123/4567890", "01234567890/", "../x/1234567", "0123456789"}) {
        SCOPED_TRACE(vat);
        company(withPa({{"PIVA", vat}}));
        table::closeAll();
        const std::vector<std::string> before = names();
        const std::size_t told = texts().size();
        typeContract();
        answerOk();
        keys({event::K_ESC});
        EXPECT_TRUE(macro::callFunction("pr43PA").logical());
        const std::vector<std::string> shown = texts();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(told), shown.end()),
                  std::vector<std::string>{
                      "Fattura PA: Partita IVA della Ditta non valida:;11 cifre (lettere e cifre se estera)."});
        table::closeAll();
        EXPECT_EQ(names(), before);
        table::closeAll();
        EXPECT_EQ(paNum("000008"), "     ");
    }
}

// A write that stops at any step before the file is in place tells why and
// stores no progressive; the folder holds nothing of it.
TEST_F(ExportScreenTest, AFileThatCannotBeWrittenIsToldAndNothingStored) {
    using testsupport::WholeFileStep;
    const struct {
        WholeFileStep step;
        const char* told;
    } cases[] = {
        {WholeFileStep::Create, "Fattura PA: XML non creato: IT01234567890_00001.xml;"},
        {WholeFileStep::Write, "Fattura PA: XML non creato: IT01234567890_00001.xml."},
        {WholeFileStep::Sync, "Fattura PA: XML non creato: IT01234567890_00001.xml."},
        {WholeFileStep::Rename, "Fattura PA: XML non creato: il documento non e' valido.;il file non si sposta al suo posto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        const std::size_t before = texts().size();
        typeContract();
        answerOk();
        keys({event::K_ESC});
        {
            testsupport::WholeFileFault failing(c.step, "IT01234567890_");
            EXPECT_TRUE(macro::callFunction("pr43PA").logical());
        }
        const std::vector<std::string> shown = texts();
        // The file named, and why its making was refused.
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().rfind(c.told, 0), 0u) << shown.back();
        EXPECT_EQ(exported(), std::vector<std::string>{});
        table::closeAll();
        EXPECT_EQ(paNum("000008"), "     ");
    }
}

TEST_F(ExportScreenTest, AnotherInvoiceOpenElsewhereDoesNotHoldUpTheExport) {
    table::closeAll();
    testsupport::LockHolder other("Q_FATTUR", 1);  // a clerk editing invoice 1
    ASSERT_TRUE(other.locked());
    typeContract();
    answerOk();
    EXPECT_TRUE(macro::callFunction("pr43PA").logical());
    EXPECT_EQ(texts(), std::vector<std::string>{kSavedUnchecked});
    table::closeAll();
    EXPECT_EQ(paNum("000008"), "00001");
}

TEST_F(ExportScreenTest, AProgressiveInUseIsRefusedAndAnOldFileKept) {
    ASSERT_TRUE(ui::GSelect("Q_FATTUR"));
    table::current()->setOrder(1);
    table::current()->seek(base::Value("2026000004"), false);
    ASSERT_TRUE(table::current()->rlock());
    table::current()->fieldPut("PA_NUM", std::string("00003"));
    table::closeAll();
    std::filesystem::create_directory(dir_ / "FATT_PA");
    testsupport::writeFile(dir_ / "FATT_PA/IT01234567890_00004.xml", "old");
    // 00003 is invoice 4's: refused, 00004 proposed; its file is there and kept.
    typeContract("3");
    answerOk();
    hl.answer(window::Answer::No);
    keys({event::K_PGDN, event::K_ESC});  // again: the question
    EXPECT_TRUE(macro::callFunction("pr43PA").logical());
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Fattura PA: Numero Fatt. XML 00003 gia' usato dalla fattura 2026/000004.;Proposto 00004.",
                           "Fattura PA: Il file IT01234567890_00004.xml;esiste gia'. Sostituirlo?"}));
    EXPECT_EQ(file("FATT_PA/IT01234567890_00004.xml"), "old");
    EXPECT_EQ(paNum("000008"), "     ");
}

// With the schema in the folder of the files, a document it refuses (here a
// postcode of four digits) is not saved: no file, no progressive stored.
TEST_F(ExportScreenTest, ADocumentTheSchemaRefusesIsNotSaved) {
    const std::string schema = paSchema();
    if (schema.empty()) GTEST_SKIP() << "no schema";
    std::filesystem::create_directory(dir_ / "FATT_PA");
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(schema).parent_path()))
        if (e.path().extension() == ".xsd") std::filesystem::copy_file(e.path(), dir_ / "FATT_PA" / e.path().filename());
    setField("Q_CLIENT", "CODICE", "ENTE", "LOCALIT", "2390 Lecco");
    const std::string shown = refusedExport();
    EXPECT_EQ(shown.rfind("Fattura PA: XML non creato: il documento non e' valido.;", 0), 0u) << shown;
    EXPECT_NE(shown.find("CAP"), std::string::npos) << shown;
    for (const std::string& name : exported()) EXPECT_EQ(std::filesystem::path(name).extension(), ".xsd") << name;
}

// The message says whether the file saved was checked: with the published
// pair it was; with other content under the schema's name (a costly schema
// planted) it was not, and the message says so and why.
class SchemaSaveTest : public ExportScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SchemaSaveTest, TheSaveSaysWhetherTheSchemaCheckedTheFile) {
    const std::string schema = paSchema();
    if (schema.empty()) GTEST_SKIP() << "no schema";
    const bool planted = GetParam();
    const std::filesystem::path folder = dir_ / "FATT_PA", published = std::filesystem::path(schema).parent_path();
    const std::string main = "Schema_del_file_xml_FatturaPA_v1.2.2.xsd", sig = "xmldsig-core-schema.xsd";
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(published / sig, folder / sig);
    if (planted) testsupport::writeFile(folder / main, schemaBomb(80));
    else std::filesystem::copy_file(published / main, folder / main);
    typeContract();
    answerOk();
    EXPECT_TRUE(macro::callFunction("pr43PA").logical());
    EXPECT_EQ(texts(), std::vector<std::string>{
                           planted ? "Info: Fattura P.A. IT01234567890_00001.xml;;salvata SENZA CONVALIDA:;lo schema " +
                                         main + " non e' quello pubblicato (1.2.2);nella cartella FATT_PA."
                                   : "Info: Fattura P.A. IT01234567890_00001.xml;;salvata correttamente."});
    EXPECT_EQ(paNum("000008"), "00001");
}

INSTANTIATE_TEST_SUITE_P(PublishedOrPlanted, SchemaSaveTest, ::testing::Bool());

// A seller without a name is refused as missing data, not saved.
TEST_F(ExportScreenTest, ASellerWithoutANameIsMissingData) {
    company(withPa({{"DES_DIT", ""}}));
    EXPECT_EQ(refusedExport(), "Fattura PA: DATI MANCANTI:;;Ditta: RAGIONE SOCIALE;");
}

// A pipe planted at the signature schema's name: the export says at once
// that the schema cannot be used and saves nothing.
TEST_F(ExportScreenTest, ASchemaThatCannotBeReadStopsTheExportAtOnce) {
    const std::string schema = paSchema();
    if (schema.empty()) GTEST_SKIP() << "no schema";
    std::filesystem::create_directory(dir_ / "FATT_PA");
    std::filesystem::copy_file(schema, dir_ / "FATT_PA" / std::filesystem::path(schema).filename());
    ASSERT_EQ(::mkfifo((dir_ / "FATT_PA" / "xmldsig-core-schema.xsd").c_str(), 0600), 0);
    const std::string shown = refusedExport();
    EXPECT_EQ(shown.rfind("Fattura PA: XML non creato: lo schema non si puo' usare.;lo schema xmldsig-core-schema.xsd "
                          "non si legge: non e' un file ordinario", 0),
              0u)
        << shown;
}

// Notes the form's lines when an event addressed to it is handled.
struct FormProbe : event::EventTarget {
    std::vector<std::string> lines;
    bool handleEvent(const event::Event&) override {
        if (window::Form* f = ui::topForm())
            for (int r = 0; r < f->rows(); ++r) lines.push_back(f->cellRow(r));
        return true;
    }
};

TEST_F(ExportScreenTest, TheTotalsShownFollowTheInvoiceTyped) {
    FormProbe probe;
    keys({event::K_ENTER});
    type("7");
    keys({event::K_ENTER});
    hl.script(event::E_FIRST + 500, {}, {}, &probe);
    keys({event::K_ESC});
    EXPECT_TRUE(sales::prints::pr43PA());
    ASSERT_GT(probe.lines.size(), 19u);
    EXPECT_NE(probe.lines[1].find("1268.80"), std::string::npos) << probe.lines[1];  // 2026/000007, not 000008's 1525.00
    // Less the withholding, whose base takes the fund TC22's contribution.
    EXPECT_NE(probe.lines[19].find("1060.80"), std::string::npos) << probe.lines[19];
}

TEST_F(ExportScreenTest, EmptyFieldsAndAnEmptyTable) {
    keys({event::K_PGDN});
    answerOk();
    keys({event::K_ESC});
    EXPECT_TRUE(sales::prints::pr43PA());
    // The first field left empty is named (the year and number are proposed).
    EXPECT_EQ(texts(), std::vector<std::string>{"Fattura PA: Compilare tutti i campi:;manca \"Condizioni\"."});
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FATT_PA"));
    // A folder without invoices: no rows, links or due dates of any either.
    for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_FATBOL", "Q_SCARIG", "Q_FATACC", "Q_RIFFAC"}) makeTable(t);
    answerOk();
    EXPECT_FALSE(sales::prints::pr43PA());
    EXPECT_EQ(texts().back(), "Fattura Elettronica: Non vi sono fatture in archivio.");
}
