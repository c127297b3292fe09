// The electronic invoice: the files of six fixture invoices compared byte for
// byte with the expected files beside this test and validated against the
// published 1.2 schema; the checks of the export screen and its session.
#include <filesystem>

#include "pa_fixture.hpp"
#include "platform/devices/xml_writer.hpp"
#include "platform/window/form.hpp"
#include "sales/prints/fattura_pa.hpp"
#include "sales/prints/pr43pa.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"

using namespace printtest;
using sales::prints::PaEntry;

namespace {

std::string expectedFile(const std::string& name) {
    const char* src = std::getenv("QUIVO_SOURCE_DIR");
    return testsupport::readFile(std::filesystem::path(src ? src : ".") / "tests/sales/prints/expected" / name);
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
    EXPECT_EQ(devices::validateXml(xml, schema), "") << name;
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
    privateSale.totfatt = privateSale.imp_pagam = 346.61;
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
        EXPECT_NE(devices::validateXml(bad, schema), "");
    }
}

TEST_F(ElectronicInvoiceTest, MissingDataAreListedInOrder) {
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

namespace {
const char* kFile = "FATT_PA/IT01234567890_00001.xml";
} // namespace

class ExportScreenTest : public ElectronicInvoiceTest {
protected:
    // The clerk's keys on the form of the last invoice (2026/000008): the
    // proposed year and number kept, the contract typed, the lists opened by
    // a start of their entries and chosen, the amount kept, the due date
    // typed, the progressive `pa_num` typed (or kept).
    void typeContract(const std::string& pa_num = "") {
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
        type("I");
        keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
        type("30042026");
        if (!pa_num.empty()) type(pa_num);
        // Enter past the last field confirms, as PgDn does.
        keys({event::K_ENTER});
    }
    std::string paNum(const std::string& number) {
        for (const Row& r : rowsOf("Q_FATTUR", {"NUM_FAT", "PA_NUM"}))
            if (r.at("NUM_FAT").text() == number) return r.at("PA_NUM").text();
        return "?";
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
    EXPECT_EQ(texts(), std::vector<std::string>{"Info: Fattura P.A. IT01234567890_00001.xml;;salvata correttamente."});
    EXPECT_EQ(file(kFile), expectedFile("public_body.xml"));
    EXPECT_EQ(paNum("000008"), "00001");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FATT_PA/IT01234567890_00001.xml.part"));
}

TEST_F(ExportScreenTest, AnotherInvoiceOpenElsewhereDoesNotHoldUpTheExport) {
    table::closeAll();
    testsupport::LockHolder other("Q_FATTUR", 1);  // a clerk editing invoice 1
    ASSERT_TRUE(other.locked());
    typeContract();
    answerOk();
    EXPECT_TRUE(macro::callFunction("pr43PA").logical());
    EXPECT_EQ(texts(), std::vector<std::string>{"Info: Fattura P.A. IT01234567890_00001.xml;;salvata correttamente."});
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
    EXPECT_NE(probe.lines[19].find("1068.80"), std::string::npos) << probe.lines[19];  // less the withholding
}

TEST_F(ExportScreenTest, EmptyFieldsAndAnEmptyTable) {
    keys({event::K_PGDN});
    answerOk();
    keys({event::K_ESC});
    EXPECT_TRUE(sales::prints::pr43PA());
    EXPECT_EQ(texts(), std::vector<std::string>{"Fattura PA: Compilare tutti i campi"});
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FATT_PA"));
    makeTable("Q_FATTUR");
    answerOk();
    EXPECT_FALSE(sales::prints::pr43PA());
    EXPECT_EQ(texts().back(), "Fattura Elettronica: Non vi sono fatture in archivio.");
}
