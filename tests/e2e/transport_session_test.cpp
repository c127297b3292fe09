// A session of the real program under a virtual X display through the
// transport-document screen: Vendite > Inserimento Documenti > Documento di
// Trasporto, a new document whose customer is typed, an alternative
// destination of that customer chosen from its list, one row, saved; opened
// again by its number, the customer code changed to another customer's and
// the question answered No (the code goes back). The header and its movement
// read back afterwards.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, ATransportDocumentWithAnAlternativeDestinationSavedAndReopened) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MAGAZZ", Value("S")},
                               {"NMAG", Value("01")}},
                  true);
        appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
        appendRow("Q_CAUVEN", {{"COD_VEN", Value("VE")}, {"DES_VEN", Value("Vendita")}});
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                               {"DESTINA", Value("Rossi sede")}, {"DESLOCA", Value("Milano")}});
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("VERDI")}, {"RAG_SOC", Value("Verdi Spa")}});
        appendRow("Q_DESTIN", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"COD_DEST", Value("D1")},
                               {"DESTINA", Value("Cantiere Pavia")}, {"DESLOCA", Value("Pavia")},
                               {"DESPROV", Value("PV")}, {"P_IVA", Value("01234567890")}});
        appendRow("Q_DESTIN", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"COD_DEST", Value("D2")},
                               {"DESTINA", Value("Magazzino Lodi")}, {"DESLOCA", Value("Lodi")},
                               {"DESPROV", Value("LO")}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite M6")}, {"PREZZO", Value(0.5)},
                               {"COD_IVA", Value("22")}});
        appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value("000001")}, {"COD_ART", Value("VITE")},
                               {"QUANTIT", Value(1000)}, {"NMAG", Value("01")}});
    });
    start("e2e_transport.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    keys({"alt+v", "i", "d"});
    ASSERT_TRUE(window("Documento di Trasporto")) << "transport screen not shown: " << titles();
    ASSERT_TRUE(press({"Next"})) << titles();  // the proposal 2026/000001
    keys({"Return", "Return", "Return"});  // date, warehouse, type
    type("rossi");
    keys({"Return", "Return", "Return", "Return"});  // the customer's block; name, currency, agent
    type("S");  // one character: the field is left as it fills
    ASSERT_TRUE(window("Gestione Righe Destinaz. Alternative")) << "destination list not shown: " << titles();
    screenshot("e2e_transport_destinations.png");
    keys({"Down", "Return"});  // the second: Magazzino Lodi
    ASSERT_TRUE(gone("Gestione Righe Destinaz. Alternative")) << titles();
    ASSERT_TRUE(window("Documento di Trasporto")) << titles();
    screenshot("e2e_transport_header.png");
    // Down to the rows: destination, "Porto", the carrier kind, the carrier,
    // the causal, the goods' look and weights, the charges.
    for (int i = 0; i < 6; ++i) keys({"Return"});
    type("v");  // fills the field: on to the carrier's code
    keys({"Return"});  // typed at once: stays in the field reached
    keys({"Return", "Return"});
    type("VE");  // fills the field: on to the causal's text
    keys({"Return"});  // typed at once: stays in the field reached
    for (int i = 0; i < 6; ++i) keys({"Return"});
    typeRows({{"vite", "10"}});
    screenshot("e2e_transport_rows.png");
    const std::string box = opened({"Escape"});  // "Salvo i dati modificati?": Si'
    ASSERT_FALSE(box.empty()) << "no question on Esc: " << titles();
    ASSERT_TRUE(press({"Left", "Left", "space"}, 30s, box)) << titles();
    ASSERT_TRUE(settled());  // the document stored, its key form drawn again

    // Opened again: the destination and its "S" shown; another customer's
    // code refused.
    keys({"Return"});
    type("1");
    ASSERT_TRUE(press({"Next"})) << "the document not opened again: " << titles();
    screenshot("e2e_transport_reopened.png");
    keys({"Return", "Return", "Return"});
    type("verdi");
    keys({"Return"});
    ASSERT_TRUE(window("Codice Cliente")) << "no question on the customer change: " << titles();
    screenshot("e2e_transport_customer_question.png");
    keys({"Right", "space"});  // No
    ASSERT_TRUE(gone("Codice Cliente")) << titles();
    ASSERT_TRUE(window("Documento di Trasporto")) << titles();
    ASSERT_TRUE(press({"Next"})) << titles();
    ASSERT_TRUE(escapeFrom("Documento di Trasporto")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> headers, moves;
    inData([&] {
        headers = readTable("Q_BOLLE", {"NUM_BOL", "CODICE", "RAG_SOC", "DESTINA", "DESLOCA", "DESPROV", "P_IVA",
                                        "TRASPOR", "CAUSALE"});
        for (const auto& m : readTable("Q_MOVMAG", {"ZZ", "COD_ART", "QUANTIT"}))
            if (m[0] == "1") moves.push_back(m);
    });
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0][0], "000001");
    EXPECT_EQ(base::Trim(headers[0][1]), "ROSSI");
    EXPECT_EQ(base::Trim(headers[0][2]), "Rossi Srl");
    EXPECT_EQ(base::Trim(headers[0][3]), "Magazzino Lodi");
    EXPECT_EQ(base::Trim(headers[0][4]) + "|" + base::Trim(headers[0][5]) + "|" + base::Trim(headers[0][6]), "Lodi|LO|");
    EXPECT_EQ(headers[0][7] + "|" + base::Trim(headers[0][8]), "V|Vendita");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(base::Trim(moves[0][1]), "VITE");
}
