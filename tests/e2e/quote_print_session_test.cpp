// A session of the real program under a virtual X display through the quote
// print: a quote put in the tables first, then Vendite > Preventivi/Proforma >
// Stampa Preventivi/Proforma, the proposed quote printed as a proforma on
// plain paper into the user's print file, which the desktop's opener gets.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, QuotePrintFromTheMenuIntoTheUsersFile) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}}, true);
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}});
        appendRow("Q_PREV", {{"ANNOPRE", Value("2026")}, {"NUM_PRE", Value("000001")}, {"TIPO", Value("C")},
                             {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                             {"DAT_PRE", Value(base::Date::fromYmd(2026, 3, 2))}, {"OGGETTO1", Value("Trapani")}});
        appendRow("Q_RIPRE", {{"ANNOPRE", Value("2026")}, {"NUM_PRE", Value("000001")}, {"ITEM", Value(1)},
                              {"TIPOREG", Value("A")}, {"COD_ART", Value("TRAPANO")},
                              {"DESCRIZ", Value("Trapano a percussione")}, {"UNIMIS", Value("PZ")},
                              {"QUANTIT", Value(2)}, {"PREZZO", Value(89.9)}, {"COD_IVA", Value("22")}});
    });
    const NotingOpener opener;
    const std::string& opened = opener.opened();
    start("e2e_quote_print.log", opener.env());
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    keys({"alt+v", "p", "s"});
    ASSERT_TRUE(window("Stampa Preventivi/Proforma")) << "quote print not shown: " << titles();
    // The proposed year and number; "C" fills its field and moves on to the
    // kind, typed over; PgDn prints.
    keys({"Return", "Return"});
    type("C");
    type("PROFORMA");
    screenshot("e2e_quote_print.png");
    keys({"Next"});
    ASSERT_TRUE(eventually([&] { return fs::exists(opened); })) << "the print file was not opened: " << titles();
    ASSERT_TRUE(window("Stampa Preventivi/Proforma")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa Preventivi/Proforma")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string file = testsupport::readFile(data_.path() / "FILE000.TXT");
    EXPECT_NE(file.find("Proforma Numero : 000001  Del : 02-03-2026"), std::string::npos) << file;
    EXPECT_NE(file.find("Oggetto           : Trapani"), std::string::npos);
    // 179,80 at 22%: 219,36.
    EXPECT_NE(file.find("Totale Proforma :        219,36"), std::string::npos) << file;
    // The opener gets the clerk's own copy of the print file.
    EXPECT_EQ(strip(testsupport::readFile(opened)), testsupport::handedFile("FILE000.TXT").string());
}
