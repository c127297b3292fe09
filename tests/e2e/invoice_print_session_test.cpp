// A session of the real program under a virtual X display through the
// invoice print: two invoices put in the tables first, then Vendite > Stampa
// Documenti > Stampa Fatture, a range typed, the plain-paper layout into the
// user's print file, the file handed to the desktop's opener. The opener is
// a script on the program's PATH that notes what it was given, in a desktop
// session (elsewhere prints show in the program's own viewer). The graphic
// layout from the same entry, written as a PDF and mailed.
#include <algorithm>

#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, InvoicePrintFromTheMenuIntoTheUsersFile) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MODSTA", Value("C")}},
                  true);
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}});
        for (const char* num : {"000001", "000002"}) {
            appendRow("Q_FATTUR", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(num)}, {"TIPO", Value("C")},
                                   {"CODICE", Value("ROSSI")}, {"DAT_FAT", Value(base::Date::fromYmd(2026, 3, 2))}});
            appendRow("Q_RIFATT", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(num)}, {"ITEM", Value(1)},
                                   {"TIPOREG", Value("A")}, {"COD_ART", Value("TRAPANO")},
                                   {"DESCRIZ", Value("Trapano a percussione")}, {"QUANTIT", Value(2)},
                                   {"PREZZO", Value(89.9)}, {"COD_IVA", Value("22")}});
        }
    });
    testsupport::TempDir bin;
    const std::string opened = (bin / "opened.txt").string();
    testsupport::writeFile(bin / "xdg-open", "#!/bin/sh\necho \"$@\" >> '" + opened + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // A desktop session, whose opener the program hands its prints to.
    start("e2e_invoice_print.log",
          {"PATH=" + bin.str() + ":" + (path ? path : "/usr/bin:/bin"), "XDG_CURRENT_DESKTOP=GNOME"});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Vendite > Stampa Documenti > Stampa Fatture, by their letters.
    keys({"alt+v", "s", "f"});
    ASSERT_TRUE(window("Stampa fatture")) << "invoice print not shown: " << titles();
    // The year as proposed, the range 1 to 2; the letter fills its field and
    // moves on to the Email box; PgDn prints.
    keys({"Return"});
    type("1");
    keys({"Return"});
    type("2");
    keys({"Return"});
    type("C");
    screenshot("e2e_invoice_print.png");
    keys({"Next"});
    for (int i = 0; i < 240 && !fs::exists(opened); ++i) std::this_thread::sleep_for(250ms);
    ASSERT_TRUE(fs::exists(opened)) << "the print file was not opened: " << titles();
    ASSERT_TRUE(window("Stampa fatture")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa fatture")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string file = testsupport::readFile(data_.path() / "FILE000.TXT");
    EXPECT_NE(file.find("FATTURA N.:000001/2026  DEL 02-03-2026  PAGINA : 01"), std::string::npos) << file;
    EXPECT_NE(file.find("FATTURA N.:000002/2026"), std::string::npos);
    EXPECT_NE(file.find("T.Fattura:      219,36"), std::string::npos);
    EXPECT_EQ(strip(testsupport::readFile(opened)), (data_.path() / "FILE000.TXT").string());
}

// Layout "G" with the Email box from the same menu entry: the invoice of
// three pages written as a PDF in the data folder's PDF folder, the path told,
// and the mail handed to the desktop's mail client, here a script on the
// program's PATH that notes its argument vector.
TEST_F(SessionTest, GraphicInvoiceFromTheMenuWrittenAsPdfAndMailed) {
    QUIVO_REQUIRE_TOOL(onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MODSTA", Value("G")},
                               {"E_TEXT1", Value("Gentile cliente,")}, {"E_TEXT2", Value("in allegato la fattura.")}},
                  true);
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                               {"HTTP", Value("rossi@example.it")}});
        appendRow("Q_FATTUR", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value("000001")}, {"TIPO", Value("C")},
                               {"CODICE", Value("ROSSI")}, {"DAT_FAT", Value(base::Date::fromYmd(2026, 3, 2))}});
        for (int i = 1; i <= 120; ++i)
            appendRow("Q_RIFATT", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value("000001")}, {"ITEM", Value(i)},
                                   {"TIPOREG", Value("A")}, {"COD_ART", Value("L" + base::StrZero(i, 3))},
                                   {"DESCRIZ", Value("Listello " + base::StrZero(i, 3))}, {"QUANTIT", Value(1)},
                                   {"PREZZO", Value(1.5)}, {"COD_IVA", Value("22")}});
    });
    testsupport::TempDir bin;
    const std::string argv = (bin / "argv.txt").string();
    testsupport::writeFile(bin / "xdg-email",
                           "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > '" + argv + ".part'\n"
                           "mv '" + argv + ".part' '" + argv + "'\n");
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    start("e2e_invoice_mail.log", {"PATH=" + bin.str() + ":" + (path ? path : "/usr/bin:/bin")});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    keys({"alt+v", "s", "f"});
    ASSERT_TRUE(window("Stampa fatture")) << "invoice print not shown: " << titles();
    // The year as proposed, the range 1 to 1, "G" and the Email box.
    keys({"Return"});
    type("1");
    keys({"Return"});
    type("1");
    keys({"Return"});
    type("G");
    type("X");
    screenshot("e2e_invoice_mail.png");
    keys({"Next"});
    // The PDF's path told in a box.
    ASSERT_TRUE(window("Documento PDF")) << titles();
    screenshot("e2e_invoice_mail_told.png");
    keys({"Return"});
    for (int i = 0; i < 240 && !fs::exists(argv); ++i) std::this_thread::sleep_for(250ms);
    ASSERT_TRUE(fs::exists(argv)) << "the mail client was not started: " << titles();
    ASSERT_TRUE(window("Stampa fatture")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa fatture")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const fs::path pdf = data_.path() / "PDF" / "Fattura_2026_000001.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << titles();
    std::string body = base::Padr("Gentile cliente,", 103) + "\n" + base::Padr("in allegato la fattura.", 103);
    for (int i = 3; i <= 9; ++i) body += "\n" + std::string(103, ' ');
    std::string expected;
    for (const std::string& a : {std::string("--utf8"), std::string("--subject"), std::string("Invio Fattura_2026_000001"),
                                 std::string("--body"), body, std::string("--attach"), pdf.string(),
                                 std::string("rossi@example.it")})
        expected += a + "\n--\n";
    EXPECT_EQ(testsupport::readFile(argv), expected);
    // Three pages: 56 rows, 56 rows "segue ->", the last 8 rows and the totals.
    const auto [rc, text] = capture({"pdftotext", "-layout", pdf.string(), "-"}, {});
    ASSERT_EQ(rc, 0);
    std::vector<std::string> pages{""};
    for (const char c : text) {
        if (c == '\f') pages.emplace_back();
        else pages.back() += c;
    }
    ASSERT_EQ(pages.size(), 4u) << text;  // three pages, each ended by a form feed
    const std::string &p1 = pages[0], &p2 = pages[1], &p3 = pages[2];
    EXPECT_TRUE(p1.find("Rossi Srl") != std::string::npos && p1.find("000001/2026") != std::string::npos &&
                p1.find("01/03") != std::string::npos && p1.find("segue ->") != std::string::npos)
        << p1;
    EXPECT_TRUE(p2.find("02/03") != std::string::npos && p2.find("Listello 112") != std::string::npos) << p2;
    EXPECT_TRUE(p3.find("03/03") != std::string::npos && p3.find("Listello 120") != std::string::npos &&
                p3.find("Tot.Fattura") != std::string::npos && p3.find("219,60") != std::string::npos)
        << p3;
}
