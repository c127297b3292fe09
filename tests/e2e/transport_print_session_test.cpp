// A session of the real program under a virtual X display through the
// transport-document print: a document put in the tables first, then
// Vendite > Stampa Documenti > Stampa Documento di Trasporto, the proposed
// document (the last one) printed on plain paper into the user's print file,
// the form shown again, Esc.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, TransportDocumentPrintFromTheMenu) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MODSTA", Value("C")}},
                  true);
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}});
        for (const char* num : {"000001", "000002"}) {
            appendRow("Q_BOLLE", {{"ANNOBOL", Value("2026")}, {"NUM_BOL", Value(num)}, {"TIPO", Value("C")},
                                  {"CODICE", Value("ROSSI")}, {"DAT_BOL", Value(base::Date::fromYmd(2026, 3, 2))},
                                  {"TRASPOR", Value("V")}, {"VETTORE", Value("Corriere Veloce")}});
            appendRow("Q_RIBOLL", {{"ANNOBOL", Value("2026")}, {"NUM_BOL", Value(num)}, {"ITEM", Value(1)},
                                   {"TIPOREG", Value("A")}, {"COD_ART", Value("TRAPANO")},
                                   {"DESCRIZ", Value("Trapano a percussione")}, {"QUANTIT", Value(2)}});
        }
    });
    testsupport::TempDir bin;
    const std::string opened = (bin / "opened.txt").string();
    testsupport::writeFile(bin / "xdg-open", "#!/bin/sh\necho \"$@\" >> '" + opened + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    start("e2e_transport_print.log",
          {"PATH=" + bin.str() + ":" + (path ? path : "/usr/bin:/bin"), "XDG_CURRENT_DESKTOP=GNOME"});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    keys({"alt+v", "s", "d"});
    ASSERT_TRUE(window("Stampa documento di trasporto")) << "transport print not shown: " << titles();
    screenshot("e2e_transport_print.png");
    keys({"Next"});
    ASSERT_TRUE(eventually([&] { return fs::exists(opened); })) << "the print file was not opened: " << titles();
    ASSERT_TRUE(window("Stampa documento di trasporto")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa documento di trasporto")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string file = testsupport::readFile(data_.path() / "FILE000.TXT");
    // The last document is proposed.
    EXPECT_NE(file.find("Documento N. 000002  del 02-03-2026  Pag. 01"), std::string::npos) << file;
    EXPECT_EQ(file.find("Documento N. 000001"), std::string::npos);
    EXPECT_NE(file.find("Trapano a percussione"), std::string::npos);
    EXPECT_NE(file.find("Incaricato del trasporto: Vettore  Corriere Veloce"), std::string::npos);
    // The opener gets the clerk's own copy of the print file.
    EXPECT_EQ(strip(testsupport::readFile(opened)), testsupport::handedFile("FILE000.TXT").string());
}
