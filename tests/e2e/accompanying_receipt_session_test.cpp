// Sessions of the real program under a virtual X display through the
// accompanying-invoice and receipt screens, each opened from its menu entry
// (Vendite > Inserimento Documenti > Fattura Accompagnatoria / Ricevute
// Fiscali): a new document of one row typed and saved, and F9 on the key form
// opening the document's print; the headers, rows and movements read back
// afterwards.
#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;

namespace {

void prepare() {
    using base::Value;
    appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MAGAZZ", Value("S")},
                           {"MAGFAT", Value("S")}, {"NMAG", Value("01")}},
              true);
    appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
    appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
    appendRow("Q_TABE02", {{"COD_PAG", Value("B1")}, {"DES_PAG", Value("Bonifico 30 gg")}, {"TIPOP", Value("B")},
                           {"NRIM", Value(1)}, {"GG1", Value(30)}});
    appendRow("Q_CAUVEN", {{"COD_VEN", Value("VE")}, {"DES_VEN", Value("Vendita")}});
    appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                           {"COD_PAG", Value("B1")}, {"DESTINA", Value("Cantiere Rossi")}});
    appendRow("Q_ARTICO", {{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite M6")}, {"PREZZO", Value(0.5)},
                           {"PREZZOI", Value(0.61)}, {"COD_IVA", Value("22")}});
    appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value("000001")}, {"COD_ART", Value("VITE")},
                           {"QUANTIT", Value(1000)}, {"NMAG", Value("01")}});
}

} // namespace

TEST_F(SessionTest, AnAccompanyingInvoiceAndAReceiptOpenedFromTheMenuTypedAndSaved) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData(prepare);
    start("e2e_accompanying_receipt.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    // One row of 100 screws, from the row browse; then the save question answered Si'.
    const auto rowAndSave = [this](const std::string& shot) {
        keys({"ctrl+Insert", "Return", "Return"});
        type("vite");
        keys({"Return", "Right", "Right", "Return"});
        type("100");
        keys({"Return", "Left", "Left", "Left"});
        screenshot(shot);
        const std::string box = opened({"Escape"});  // "Salvo i dati modificati?": Si'
        ASSERT_FALSE(box.empty()) << "no question on Esc: " << titles();
        ASSERT_TRUE(press({"Left", "Left", "space"}, 30s, box)) << titles();
        ASSERT_TRUE(settled());  // the document stored, its screen drawn again
    };

    choose("v", {"i", "a"});
    ASSERT_TRUE(window("Inserimento Fatture Accompagnatorie")) << "screen not shown: " << titles();
    keys({"Next"});  // the proposal 2026/000001
    keys({"Return", "Return"});
    type("rossi");
    keys({"Return", "Return"});
    type("VE");
    keys({"Return"});  // typed at once: stays in the field reached
    for (int i = 0; i < 8; ++i) keys({"Return"});
    type("V");
    keys({"Return"});  // typed at once: stays in the field reached
    for (int i = 0; i < 10; ++i) keys({"Return"});
    ASSERT_NO_FATAL_FAILURE(rowAndSave("e2e_accompanying_rows.png"));
    // F9 on the key form: the accompanying invoices' print, Esc back.
    keys({"F9"});
    ASSERT_TRUE(window("Stampa fatture Acc.")) << "F9 did not open the print: " << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa fatture Acc.")) << titles();
    ASSERT_TRUE(escapeFrom("Inserimento Fatture Accompagnatorie")) << titles();

    choose("v", {"i", "r"});
    ASSERT_TRUE(window("Inserimento Ricevute")) << "screen not shown: " << titles();
    keys({"Next"});
    keys({"Return", "Return"});
    type("rossi");
    for (int i = 0; i < 5; ++i) keys({"Return"});
    type("VE");
    keys({"Return"});  // typed at once: stays in the field reached
    keys({"Return", "Return"});
    ASSERT_NO_FATAL_FAILURE(rowAndSave("e2e_receipt_rows.png"));
    keys({"F9"});
    ASSERT_TRUE(window("Stampa Ricevute fiscali")) << "F9 did not open the print: " << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa Ricevute fiscali")) << titles();
    ASSERT_TRUE(escapeFrom("Inserimento Ricevute")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> accompanying, receipts, moves;
    inData([&] {
        accompanying = readTable("Q_FATACC", {"NUM_FAC", "RAG_SOC", "DESTINA", "TRASPOR", "IMPORTO", "IVA"});
        receipts = readTable("Q_RICEVU", {"NUM_RIC", "RAG_SOC", "IMPORTO"});
        moves = readTable("Q_MOVMAG", {"ZZ", "COD_ART", "QUANTIT"});
    });
    ASSERT_EQ(accompanying.size(), 1u);
    EXPECT_EQ(accompanying[0][0], "000001");
    EXPECT_EQ(base::Trim(accompanying[0][1]), "Rossi Srl");
    EXPECT_EQ(base::Trim(accompanying[0][2]), "Cantiere Rossi");
    EXPECT_EQ(accompanying[0][3], "V");
    EXPECT_EQ(base::Trim(accompanying[0][4]), "50");
    EXPECT_EQ(base::Trim(accompanying[0][5]), "11");
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0][0], "000001");
    EXPECT_EQ(base::Trim(receipts[0][2]), "61");
    std::vector<std::string> kinds;
    for (const auto& m : moves)
        if (m[0] != " " && !m[0].empty()) kinds.push_back(m[0] + "|" + base::Trim(m[2]));
    EXPECT_EQ(kinds, (std::vector<std::string>{"2|-100", "3|-100"}));
}
