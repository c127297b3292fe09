// A session of the real program under a virtual X display through the
// invoice print: two invoices put in the tables first, then Vendite > Stampa
// Documenti > Stampa Fatture, a range typed, the plain-paper layout into the
// user's print file, the file handed to the desktop's opener. The opener is
// a script on the program's PATH that notes what it was given, in a desktop
// session (elsewhere prints show in the program's own viewer).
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
