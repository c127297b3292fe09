// Sessions of the real program under a virtual X display at the till: the
// receipt screen opened from the menu, loaves rung up and the receipt
// confirmed in the total form. Sent to the fiscal printer, whose driver is a
// script of the test's own that keeps the command file it gets; or printed on
// the till's printer, a queue of a private print service that keeps the job.
// The receipt rows, its movement and the command file or the job are read back.
// And a receipt turned into an invoice after another till's conversion of it
// was cut short.
#include <sys/stat.h>

#include <fstream>

#include "e2e/session.hpp"
#include "support/private_cups.hpp"
#include "support/station_ini.hpp"

using namespace e2e;

namespace {

// The shop, its warehouse in mode "S", one article and its load, and the
// fiscal-printer settings.
void shop(const std::string& scfisc, const std::string& scexe) {
    using base::Value;
    appendRow("Q_TABE01", {{"DES_DIT", Value("Forno Bianchi")}, {"NMAG", Value("01")}, {"MAGAZZ", Value("S")},
                           {"NDECIM", Value(2)}},
              true);
    appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Negozio")}});
    appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"ALI_IVA", Value(22)}});
    appendRow("CATSTAT", {{"CATEGOR", Value("ALI")}, {"DESCRIZ", Value("Alimentari")}});
    appendRow("Q_ARTICO", {{"COD_ART", Value("PANE")}, {"DESCRIZ", Value("Pane casereccio")}, {"PREZZO", Value(10.0)},
                           {"COD_IVA", Value("22")}, {"CATEGOR", Value("ALI")}});
    appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2025")}, {"NUM_MAG", Value("000001")}, {"COD_ART", Value("PANE")},
                           {"QUANTIT", Value(100)}, {"NMAG", Value("01")}});
    appendRow("Z_INI", {{"CATEG", Value("SYSTEM")}, {"COD", Value("scfisc")}, {"VALORE", Value(scfisc)}});
    appendRow("Z_INI", {{"CATEG", Value("SYSTEM")}, {"COD", Value("scexe")}, {"VALORE", Value(scexe)}});
}

} // namespace

class TillSession : public SessionTest {
protected:
    // Vendite > Inserimento Documenti > Scontrino fiscale, by their letters,
    // and the proposed number taken: a new receipt.
    void openTill() {
        keys({"alt+v", "i", "s"});
        ASSERT_TRUE(window("Scontrini di vendita")) << "till receipts not shown: " << titles();
        keys({"Next"});
    }
    // The receipt confirmed: the total form.
    void confirm() {
        keys({"Next"});
        ASSERT_TRUE(window("Totale Scontrino")) << titles();
    }
    // Back at the key form after the output: Esc leaves the till, then the program.
    void leave() {
        ASSERT_TRUE(gone("Totale Scontrino")) << titles();
        ASSERT_TRUE(window("Scontrini di vendita")) << titles();
        keys({"Escape"});
        ASSERT_TRUE(gone("Scontrini di vendita")) << titles();
        ASSERT_NO_FATAL_FAILURE(quit());
    }
};

TEST_F(TillSession, ATillReceiptRungUpRoundedAndSentToTheFiscalPrinter) {
    ASSERT_NO_FATAL_FAILURE(install());
    const fs::path driver = data_.path() / "driver.sh";
    std::ofstream(driver) << "#!/bin/sh\ncp \"$1\" \"$0.file\"\nexit 0\n";
    chmod(driver.c_str(), 0755);
    // The workstation lists the driver; the settings store names it.
    testsupport::StationIni station;
    station.set("scontrini", "cassa", driver.string());
    inData([&] { shop("X", "cassa"); });
    start("e2e_till.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    ASSERT_NO_FATAL_FAILURE(openTill());
    keys({"shift+Tab"});                   // back from the article to the quantity
    type("2");
    keys({"Tab"});
    type("pane");
    keys({"Return"});
    screenshot("e2e_till_receipt.png");
    ASSERT_NO_FATAL_FAILURE(confirm());
    type("24");                            // rounded down from 24.40
    keys({"Return"});
    ASSERT_NO_FATAL_FAILURE(leave());

    std::vector<std::vector<std::string>> rows, moves;
    inData([&] {
        rows = readTable("SCONTRI", {"ANNOSCO", "NUM_SCO", "ITEM", "COD_ART", "QUANTIT", "PREZZO", "INCASSO", "SCONTO1"});
        moves = readTable("Q_MOVMAG", {"ZZ", "NUM_BOL", "COD_ART", "QUANTIT"});
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "000001");   // the first of the year, whichever year the clock says
    EXPECT_EQ(base::Trim(rows[0][3]), "PANE");
    EXPECT_EQ(rows[0][4], "2");
    EXPECT_EQ(rows[0][5], "12.2");
    EXPECT_EQ(rows[0][6], "24");
    EXPECT_EQ(rows[0][7], "1.64");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1][0] + moves[1][1] + base::Trim(moves[1][2]) + moves[1][3], "5" + rows[0][1] + "PANE-2");
    EXPECT_EQ(testsupport::readFile(data_.path() / "driver.sh.file"),
              "OPENSF\r\n(PANE)\r\nPLU,Pane casereccio,24.00,1,1\r\nCASH,24.00");
    // The till keeps no activity log of its own: the login and the logout only.
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(TillSession, ATillReceiptPrintedOnTheTillsPrinter) {
    PrivateCups cups;  // its address is handed on to the program through the environment
    QUIVO_REQUIRE_TOOL(cups.ok(), "no private print service: " << cups.why());
    testsupport::TempDir spool;
    const fs::path job = spool / "cassa.job";
    ASSERT_TRUE(cups.addQueue("Cassa", job.string(), true));
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] { shop(" ", ""); });
    start("e2e_till_print.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    ASSERT_NO_FATAL_FAILURE(openTill());
    type("pane");
    keys({"Return"});
    ASSERT_NO_FATAL_FAILURE(confirm());
    keys({"Return"});                      // the total as it is: printed, no row touched
    ASSERT_TRUE(window("Print|Stampa")) << "print dialog not shown: " << titles();
    screenshot("e2e_till_print_dialog.png");
    keys({"Return"});
    ASSERT_NO_FATAL_FAILURE(leave());
    ASSERT_TRUE(cups.idle());

    std::vector<std::vector<std::string>> rows;
    inData([&] { rows = readTable("SCONTRI", {"NUM_SCO", "INCASSO", "SCONTO1"}); });
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"000001", "12.2", "0"}}));
    ASSERT_TRUE(fs::exists(job)) << "no job reached the queue";
    EXPECT_EQ(testsupport::readFile(job).substr(0, 5), "%PDF-");
    const auto [code, text] = capture({"pdftotext", "-layout", job.string(), "-"}, {});
    ASSERT_EQ(code, 0);
    for (const char* line : {"Forno Bianchi", "Scontrino di vendita", "Articolo               Prezzo", "PANE",
                             "Pane casereccio         12.20", "TOTALE:                 12.20", "Sc. n. 0001 - Ref."})
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in:\n" << text;
}

// Another till's conversion of the open receipt cut short (its invoice
// numbered, without its totals, its record left) while this till rings the
// receipt up: converting it here takes the other's invoice back first, told
// in a box, and the receipt becomes one invoice under the number the other
// had taken.
TEST_F(TillSession, AConversionAnotherTillLeftHalfWayIsTakenBackBeforeTheReceiptIsConvertedHere) {
    using base::Value;
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        shop(" ", "");
        appendRow("Q_TABE01", {{"COD_VEN", Value("VE")}}, true);
        appendRow("Q_CAUVEN", {{"COD_VEN", Value("VE")}, {"DES_VEN", Value("Vendita")}});
    });
    start("e2e_till_conversion.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openTill());
    type("pane");
    keys({"Return"});
    std::string year;
    ASSERT_TRUE(eventually([&] {
        inData([&] {
            const auto rows = readTable("SCONTRI", {"ANNOSCO"});
            if (!rows.empty()) year = rows[0][0];
        });
        return !year.empty();
    })) << "the receipt's row not stored";
    inData([&] {
        appendRow("Q_FATTUR", {{"ANNOFAT", Value(year)}, {"NUM_FAT", Value("000001")}, {"TIPO", Value("C")},
                               {"COD_VEN", Value("VE")}, {"MAGASN", Value(" ")}});
        appendRow("Q_RIFATT", {{"ANNOFAT", Value(year)}, {"NUM_FAT", Value("000001")}, {"ITEM", Value(1)},
                               {"TIPOREG", Value("A")}, {"COD_ART", Value("PANE")}, {"QUANTIT", Value(1)},
                               {"PREZZO", Value(8.2)}, {"COD_IVA", Value("22")}});
        std::ofstream(data_.path() / "QSAVE_ALTRA_00000001.TXT", std::ios::binary)
            << "programma=pr49s_conv\npostazione=ALTRA\nSCONTRINO=" << year << "000001\nFATTURA=" << year
            << "000001\nTESTATA=1\n";
    });
    keys({"alt+f"});                       // Converti Scontrino in Fattura
    ASSERT_TRUE(window("Conversione")) << "conversion question not shown: " << titles();
    keys({"Left", "Return"});              // Si (No is the default)
    ASSERT_TRUE(window("Ripristino")) << "the other till's conversion not told: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_till_conversion_taken_back.png");
    keys({"Return"});
    ASSERT_TRUE(window("Conversione")) << "conversion not told: " << titles();
    screenshot("e2e_till_conversion_done.png");
    keys({"Return"});
    ASSERT_TRUE(window("Inserimento Fatture")) << "invoice entry not shown: " << titles();
    ASSERT_TRUE(escapeFrom("Inserimento Fatture")) << titles();
    ASSERT_TRUE(window("Scontrini di vendita")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Scontrini di vendita")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> receipt, invoices, rows;
    inData([&] {
        receipt = readTable("SCONTRI", {"NUM_SCO"});
        invoices = readTable("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "IMPORTO"});
        rows = readTable("Q_RIFATT", {"NUM_FAT", "ITEM", "COD_ART", "QUANTIT"});
    });
    EXPECT_TRUE(receipt.empty());
    EXPECT_EQ(invoices, (std::vector<std::vector<std::string>>{{year, "000001", "10"}}));  // 12.20 less its VAT
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0] + " " + rows[0][1] + " " + base::Trim(rows[0][2]) + " " + rows[0][3], "000001 1 PANE 1");
    EXPECT_FALSE(fs::exists(data_.path() / "QSAVE_ALTRA_00000001.TXT"));
}
