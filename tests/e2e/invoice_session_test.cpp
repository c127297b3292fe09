// A session of the real program under a virtual X display through the sales
// invoice screen: Vendite > Inserimento Documenti > Fatture, a new invoice of
// three rows typed and saved, then found again by its number; F9 on the key
// form opens the invoice print. The invoice, its rows and movements read back
// afterwards. A new invoice asked while the index of the movements is
// damaged: the clerk is told which index and the way out, the screen closes,
// and no invoice is left on file. An invoice whose delete another
// workstation left half-way, opened by its number: the look at the saves
// left half-way completes the delete and says so, and the screen opens a new
// invoice of that number instead of the header taken away.
#include <fstream>

#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;

namespace {

// The firm with stock kept in warehouse 01, which invoices move, and the
// invoices' masters.
void firmWithStock() {
    using base::Value;
    appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MAGAZZ", Value("S")},
                           {"MAGFAT", Value("S")}, {"NMAG", Value("01")}},
              true);
    appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
    invoiceMasters();
}

// The records of `table` not marked deleted.
std::size_t liveRecords(const std::string& table) {
    std::size_t n = 0;
    table::closeAll();
    if (table::use(table) != table::OpenResult::Ok) return n;
    table::WorkArea& w = *table::current();
    for (std::uint32_t r = 1; r <= w.recCount(); ++r) {
        w.goTo(r);
        if (!w.deleted()) ++n;
    }
    table::closeAll();
    return n;
}

} // namespace

TEST_F(SessionTest, AnInvoiceOfThreeRowsTypedSavedAndFoundAgain) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        firmWithStock();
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
    const std::string box = opened({"Escape"});  // "Salvo i dati modificati?": Si'
    ASSERT_FALSE(box.empty()) << "no question on Esc: " << titles();
    screenshot("e2e_invoice_save.png");
    ASSERT_TRUE(press({"Left", "Left", "space"}, 30s, box)) << titles();
    ASSERT_TRUE(settled());  // the invoice stored, its key form drawn again
    screenshot("e2e_invoice_saved.png");
    // Found again by its number.
    keys({"Return"});
    type("1");
    ASSERT_TRUE(press({"Next"})) << "the invoice not found again: " << titles();
    screenshot("e2e_invoice_found.png");
    ASSERT_TRUE(press({"Escape"})) << titles();  // back to the key form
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

TEST_F(SessionTest, ANewInvoiceOverADamagedIndexOfTheMovementsIsToldAndTheScreenCloses) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        firmWithStock();
        appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value("000001")}, {"COD_ART", Value("VITE")},
                               {"QUANTIT", Value(1000)}, {"NMAG", Value("01")}});
    });
    start("e2e_invoice_damaged_index.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    // Damaged while the program waits at its menu, the table closed.
    ASSERT_NO_FATAL_FAILURE(damageAtTheMenu("alt+v", "Q_MOVMAG"));
    keys({"i", "f"});  // on from the menu open
    ASSERT_TRUE(window("Inserimento Fatture")) << "invoice screen not shown: " << titles();
    keys({"Next"});  // the proposal: a new invoice
    ASSERT_TRUE(window("Indice danneggiato")) << "the damaged index not told: " << titles();
    EXPECT_EQ(windows("Errore.*").size(), 0u) << titles();
    screenshot("e2e_invoice_damaged_index.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Indice danneggiato")) << titles();
    EXPECT_TRUE(gone("Inserimento Fatture")) << "the invoice screen stayed open: " << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::size_t kept = 0;
    inData([&] { kept = liveRecords("Q_FATTUR"); });
    EXPECT_EQ(kept, 0u);
}

TEST_F(SessionTest, AnInvoiceWhoseDeleteWasLeftHalfWayOpensAsANewOneOnceTheDeleteIsCompleted) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        firmWithStock();
        appendRow("Q_FATTUR", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value("000001")}, {"TIPO", Value("C")},
                               {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}});
        for (int i = 1; i <= 2; ++i)
            appendRow("Q_RIFATT", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value("000001")}, {"ITEM", Value(i)},
                                   {"TIPOREG", Value("A")}, {"COD_ART", Value("VITE")}, {"QUANTIT", Value(i)},
                                   {"PREZZO", Value(0.5)}, {"COD_IVA", Value("22")}});
    });
    start("e2e_invoice_left_delete.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    // Another workstation's delete of it, dead before it reached its rows,
    // after this one's start looked at the folder.
    inData([] {
        std::ofstream("QSAVE_ALTRA_0000ABCD.TXT") << "programma=pr41_new\npostazione=ALTRA\ndocumento=2026000001\n"
                                                     "passo=cancella\nordini=N\narticoli=\ntestata=1\n";
    });
    keys({"alt+v", "i", "f"});
    ASSERT_TRUE(window("Inserimento Fatture")) << "invoice screen not shown: " << titles();
    keys({"Return"});
    type("1");
    keys({"Next"});
    ASSERT_TRUE(window("Salvataggio interrotto")) << "the delete left half-way not told: " << titles();
    screenshot("e2e_invoice_left_delete.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Salvataggio interrotto")) << titles();
    ASSERT_TRUE(settled()) << titles();
    screenshot("e2e_invoice_left_delete_new.png");
    // A new invoice: Esc takes it back, and the key form is drawn again.
    ASSERT_TRUE(press({"Escape"})) << titles();
    ASSERT_TRUE(escapeFrom("Inserimento Fatture")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::size_t headers = 0, rows = 0, records = 0;
    inData([&] {
        headers = liveRecords("Q_FATTUR");
        rows = liveRecords("Q_RIFATT");
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
            records += e.path().filename().string().rfind("QSAVE_", 0) == 0;
    });
    EXPECT_EQ(headers, 0u);
    EXPECT_EQ(rows, 0u);
    EXPECT_EQ(records, 0u);
}
