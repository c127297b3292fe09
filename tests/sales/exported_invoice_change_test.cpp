// An invoice typed on the invoice screen, exported as an electronic invoice
// on the export screen, then opened again on the invoice screen and a row
// changed: the screen lets the clerk save it, the file stays as it was
// exported and the invoice keeps its progressive, and the check of the books
// finds that change and nothing else.
#include <filesystem>

#include "sales/invoice_screen_fixture.hpp"
#include "support/books_check.hpp"
#include "support/temp_dir.hpp"

using namespace event;

namespace {

class ExportedInvoiceChangeTest : public InvoiceScreenTest {
protected:
    void SetUp() override {
        InvoiceScreenTest::SetUp();
        // The firm and the customer with what the electronic invoice needs.
        company({{"CONTAB", "S"}, {"DES_DIT", "Ferramenta Bianchi"}, {"VIA", "Via Roma 1"}, {"COMUNE", "20121 Milano"},
                 {"PROV", "MI"}, {"PIVA", "01234567890"}, {"COD_FIX", "BNCGPP60A01F205Z"}, {"PA_REGF", "RF01"},
                 {"PA_CAUP", "A"}, {"SEFISI", "N"}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "B1 "},
                                {"COD_AGE", "A1 "}, {"INDIRIZ", "Piazza Duomo 3"}, {"LOCALIT", "22100 Como"},
                                {"PROVINC", "CO"}, {"COD_FIX", "RSSMRA70B02C933Y"}},
                               {{"TIPO", "P"}, {"CODICE", "0401"}, {"RAG_SOC", "Ricavi"}}});
        makeTable("Z_INI");
    }
    // The export screen as a clerk runs it on the last invoice: its year and
    // number proposed, no contract, a complete payment in cash of the amount
    // proposed, due on 31/12/2026, the progressive proposed; saved and told.
    void exportLast() {
        for (int i = 0; i < 6; ++i) keys({K_ENTER});
        type("TP02");
        keys({K_ENTER, K_ENTER});
        type("MP01");
        keys({K_ENTER, K_ENTER});
        type("I");
        keys({K_ENTER, K_ENTER, K_ENTER});
        type("31122026");
        keys({K_ENTER, K_ENTER});
        answerOk();  // the file saved
        runProgram("pr43PA");
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    std::string stored(const char* field) { return rowsOf("Q_FATTUR", {field})[0].at(field).text(); }
};

TEST_F(ExportedInvoiceChangeTest, AnInvoiceChangedAfterItsExportIsSavedAndFoundAsSuch) {
    typeNewInvoice("ART1", "2");  // 40.00 + 8.80
    exportLast();
    const std::filesystem::path file = std::filesystem::current_path() / "FATT_PA" / "IT01234567890_00001.xml";
    ASSERT_TRUE(std::filesystem::exists(file)) << testsupport::booksReport(testsupport::allFindings());
    const std::string exported = testsupport::readFile(file);
    EXPECT_NE(exported.find("<ImportoTotaleDocumento>48.80</ImportoTotaleDocumento>"), std::string::npos) << exported;
    EXPECT_EQ(stored("PA_NUM"), "00001");
    EXPECT_EQ(testsupport::booksReport(testsupport::allFindings()), "");

    // Opened again: the quantity of its row made 3, saved, with no other word
    // than the question of every change.
    const std::size_t said = hl.messageBoxes().size();
    openNumber("1");
    header("CLI1");
    keys({K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT, K_ENTER});  // the row's quantity
    type("3");
    keys({K_ENTER});
    keys({K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.messageBoxes().size(), said + 1);
    EXPECT_EQ(hl.messageBoxes()[said].text, "Salvo i dati modificati?");

    EXPECT_EQ(rowsText(), std::vector<std::string>{"2026000001|1|ART1|3.000|20.00|22 "});
    EXPECT_EQ(stored("PA_NUM"), "00001");
    EXPECT_EQ(rowsOf("Q_FATTUR", {"IMPORTO"})[0].at("IMPORTO").number(), 60);
    EXPECT_EQ(rowsOf("Q_FATTUR", {"IVA"})[0].at("IVA").number(), 13.2);
    EXPECT_EQ(testsupport::readFile(file), exported);
    EXPECT_EQ(testsupport::allFindings(),
              std::vector<std::string>{"fattura elettronica IT01234567890_00001.xml: la fattura 2026000001 e' stata "
                                       "cambiata dopo l'esportazione (il file da' 48.80, la fattura 73.20)"});
    testsupport::allowChangesAfterExport();
    EXPECT_EQ(testsupport::booksReport(testsupport::allFindings()), "");
}

} // namespace
