// A session of the real program under a virtual X display through the sales
// invoice screen: Vendite > Inserimento Documenti > Fatture, a new invoice of
// three rows typed and saved, then found again by its number; F9 on the key
// form opens the invoice print. The invoice, its rows and movements read back
// afterwards.
#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;

TEST_F(SessionTest, AnInvoiceOfThreeRowsTypedSavedAndFoundAgain) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MAGAZZ", Value("S")},
                               {"MAGFAT", Value("S")}, {"NMAG", Value("01")}},
                  true);
        appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
        invoiceMasters();
        appendRow("Q_ARTICO", {{"COD_ART", Value("TRAPANO")}, {"DESCRIZ", Value("Trapano")}, {"PREZZO", Value(89.9)},
                               {"COD_IVA", Value("22")}});
        // A load of each article by hand, so that the invoice takes no stock below zero.
        int n = 0;
        for (const char* a : {"VITE", "DADO", "TRAPANO"})
            appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value(base::StrZero(++n, 6))},
                                   {"COD_ART", Value(a)}, {"QUANTIT", Value(1000)}, {"NMAG", Value("01")}});
    });
    start("e2e_invoice.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Vendite > Inserimento Documenti > Fatture, by their letters.
    keys({"alt+v", "i", "f"});
    ASSERT_TRUE(window("Inserimento Fatture")) << "invoice screen not shown: " << titles();
    screenshot("e2e_invoice_key.png");
    keys({"Next"});  // the proposal 2026/000001 (the working date's year)
    keys({"Return", "Return"});
    type("rossi");
    keys({"Return", "Return"});
    type("VE");
    keys({"Return"});  // typed at once: stays in the field reached
    for (int i = 0; i < 12; ++i) keys({"Return"});
    typeRows({{"vite", "100"}, {"dado", "100"}, {"trapano", "1"}});
    screenshot("e2e_invoice_rows.png");
    keys({"Escape"});  // "Salvo i dati modificati?": Si'
    std::this_thread::sleep_for(2s);
    screenshot("e2e_invoice_save.png");
    keys({"Left", "Left", "space"});
    std::this_thread::sleep_for(5s);
    screenshot("e2e_invoice_saved.png");
    // Found again by its number.
    keys({"Return"});
    type("1");
    keys({"Next"});
    std::this_thread::sleep_for(5s);
    screenshot("e2e_invoice_found.png");
    keys({"Escape"});
    std::this_thread::sleep_for(1s);
    // F9 on the key form: the invoice print, and Esc back to the key form.
    keys({"F9"});
    ASSERT_TRUE(window("Stampa fatture")) << "F9 did not open the invoice print: " << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa fatture")) << titles();
    ASSERT_TRUE(escapeFrom("Inserimento Fatture")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> headers, lines, moves;
    inData([&] {
        headers = readTable("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "CODICE", "RAG_SOC", "IMPORTO"});
        lines = readTable("Q_RIFATT", {"ITEM", "COD_ART", "QUANTIT", "PREZZO"});
        for (const auto& m : readTable("Q_MOVMAG", {"ZZ", "COD_ART", "QUANTIT"}))
            if (m[0] == "4") moves.push_back(m);
    });
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0][1], "000001");
    EXPECT_EQ(base::Trim(headers[0][3]), "Rossi Srl");
    EXPECT_EQ(base::Trim(headers[0][4]), "159.9");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(base::Trim(lines[2][1]), "TRAPANO");
    EXPECT_EQ(moves.size(), 3u);
}
