// A session of the real program through the clothing maker's stock screens,
// each from its entry of "~Kesmo S.p.a." > "~Stock" or "Maga~Zzino KS", with
// season S26 chosen at the first: the free stock list with its drops and
// filter, the stock movement print into the viewer, the set-aside garments
// calculated, the fast order list with both pages of an order's card, and
// the web stock with its conversion table. The screens are looked at in
// their pictures; the garment of the order that another customer holds is
// drawn in colour 3 on the order's "~Rilasci" page.
#include <fstream>

#include "e2e/session.hpp"
#include "support/odbc_sources.hpp"

using namespace e2e;
using base::Value;

namespace {

class KesmoStockSession : public SessionTest {
protected:
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            for (const auto& [drop, a, b] : {std::tuple{"1", "38", "40"}, std::tuple{"6", "S ", "M "}})
                appendRow("KS_TAG", {{"NAZ", Value("IT")}, {"DROP", Value(drop)}, {"T01", Value(a)}, {"T02", Value(b)}});
            appendRow("KS_LINEE", {{"STAG", Value("S26")}, {"COD", Value("L1")}, {"DROP", Value("1")}});
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("C0000100")},
                                   {"RAG_SOC", Value("Boutique Alfa")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("MOD0001TES101")}, {"DESCRIZ", Value("Giacca lino")},
                                   {"CODICEP", Value("8002005 ")}, {"DESL1_1", Value("Giacca")}});
            appendRow("Q_ORDINI", {{"TIPO", Value("C")}, {"CODICE", Value("C0000100")}, {"STAG", Value("S26")},
                                   {"SGL_ORD", Value("ORD26AL10000001")}, {"RAG_SOC", Value("Boutique Alfa")}});
            appendRow("Q_RIORD", {{"STAG", Value("S26")}, {"SGL_ORDEXT", Value("ORD26AL10000001 0001")},
                                  {"TIPOREG", Value("A")}, {"COD_ART", Value("MOD0001TES101")}, {"PREZZO", Value(100)},
                                  {"QTAT01", Value(2)}, {"QTAT02", Value(1)}, {"QUANTIT", Value(3)},
                                  {"QTAORD", Value(3)}});
            const auto garment = [](const char* barcode, const char* customer, const char* drop, const char* size,
                                    const char* status, const char* ordext) {
                appendRow("KS_R_BAR", {{"STAG", Value("S26")}, {"COD_RIL", Value("R1")}, {"BARCODE", Value(barcode)},
                                       {"X_STATUS", Value(status)}, {"CODICE", Value(customer)},
                                       {"MOD_ACC", Value("M")}, {"COD_ART", Value("MOD0001TES101")},
                                       {"DROP", Value(drop)}, {"TAGLIA", Value(size)}, {"SGL_ORDEXT", Value(ordext)}});
            };
            garment("000000000001", "C0000000", "1", "38", "ASS", "");
            garment("000000000002", "C0000000", "1", "40", "   ", "");
            garment("000000000003", "C0000000", "6", "M ", "ASS", "");
            garment("000000000004", "C0000100", "1", "38", "APP", "ORD26AL10000001 0001");
            garment("000000000005", "C0000100", "1", "40", "ASS", "ORD26AL10000001 0001");
            garment("000000000006", "C0000999", "1", "40", "ASS", "ORD26AL10000001 0001");   // another customer's
            appendRow("KS_STOCK", {{"STAG", Value("S26")}, {"DROP", Value("6")}, {"COD_ART", Value("MOD0001TES101")},
                                   {"DESCRIZ", Value("Giacca")}, {"T02", Value(1)}, {"TOTCAPI", Value(1)}});
            appendRow("KS_STO_C", {{"STAG", Value("S26")}, {"COSA", Value("COLORE    ")}, {"COD", Value("TES101")},
                                   {"DESCRIZ", Value("Blu notte")}});
        });
    }
    // An entry of Kesmo S.p.a. > Magazzino KS (by its letter `z`) or, one
    // menu further down, of Stock; `n` its position (0 the first).
    void entry(bool stock, int n) {
        std::vector<std::string> k{"z"};
        if (stock) k.insert(k.end(), {"Left", "Down", "Return"});
        k.insert(k.end(), static_cast<std::size_t>(n), "Down");
        k.push_back("Return");
        choose("k", k);
    }
};

} // namespace

TEST_F(KesmoStockSession, TheStockScreensFromTheirMenus) {
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_kesmo_stock.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // The free stock list, after the season: the second drop, the filter.
    entry(true, 0);
    ASSERT_TRUE(seasonThen("S26 - Elenco Stock")) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_kesmo_stock_list.png");
    ASSERT_TRUE(press({"alt+Next"})) << "the second drop not shown: " << titles();
    screenshot("e2e_kesmo_stock_list_drop6.png");
    keys({"alt+f"});
    ASSERT_TRUE(window("Filtro Stock", 40s)) << titles();
    screenshot("e2e_kesmo_stock_filter.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Filtro Stock", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Elenco Stock", 40s)) << titles();

    // The stock movement print of today into the user's print file, shown.
    entry(true, 1);
    ASSERT_TRUE(window("Stampa Movimenti Stock", 40s)) << titles();
    screenshot("e2e_kesmo_stock_movements.png");
    keys({"Next"});
    ASSERT_TRUE(window(".*Visualizza stampe", 40s)) << titles();
    {
        const std::string shown = testsupport::readFile(data_.path() / "FILE000.TXT");
        for (const char* t : {"S26 - Movimenti Stock dal", "Tot. Mov. Stagione"})
            EXPECT_NE(shown.find(t), std::string::npos) << t << " not in:\n" << shown;
    }
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_kesmo_stock_movements_print.png");
    keys({"Escape"});
    ASSERT_TRUE(gone(".*Visualizza stampe", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa Movimenti Stock", 40s)) << titles();

    // The set-aside garments of every customer.
    entry(false, 4);
    ASSERT_TRUE(window("S26 - Lista Appartati", 40s)) << titles();
    ASSERT_TRUE(press({"alt+c"}, 40s)) << "the set-aside garments not listed: " << titles();
    screenshot("e2e_kesmo_stock_set_aside.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Lista Appartati", 40s)) << titles();

    // The fast orders: the order's card, both pages.
    entry(false, 6);
    ASSERT_TRUE(window("S26 - Gestione Ordini/merce", 40s)) << titles();
    screenshot("e2e_kesmo_stock_orders.png");
    keys({"Next"});
    ASSERT_TRUE(window("S26 - Scheda Barcode Ordine", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_kesmo_stock_order_general.png");
    ASSERT_TRUE(press({"alt+r"})) << "the releases page not shown: " << titles();
    screenshot("e2e_kesmo_stock_order_releases.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Scheda Barcode Ordine", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Gestione Ordini/merce", 40s)) << titles();

    // The web stock and its conversion table.
    entry(true, 2);
    ASSERT_TRUE(window("S26 - Stock WEB", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_kesmo_stock_web.png");
    keys({"alt+t"});
    ASSERT_TRUE(window("S26 - WEB Conversione", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_kesmo_stock_conversion.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - WEB Conversione", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Stock WEB", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

// The web stock recounted and published by the real program, through the
// driver manager's files named in its environment, into a database file of
// the embedded engine, which the engine's own command-line client reads back.
TEST_F(KesmoStockSession, TheWebStockImportedAndPublished) {
    QUIVO_REQUIRE_TOOL(testsupport::fileDriverPresent() && onPath("sqlite3"),
                       "the embedded engine, its ODBC driver or its client is not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    const fs::path db = data_.path() / "web.db";
    std::string columns = "COD_ART VARCHAR(20), COD_MOD VARCHAR(4), CODICEP VARCHAR(8), DESCRIZ VARCHAR(81), "
                          "STAG VARCHAR(3)";
    for (int n = 1; n <= 12; ++n) columns += ", T" + std::string(n < 10 ? "0" : "") + std::to_string(n) + " INTEGER";
    columns += ", TOTCAPI INTEGER, COLORE VARCHAR(20)";
    ASSERT_EQ(run({"sqlite3", db.string(), "CREATE TABLE stock (" + columns + "); INSERT INTO stock (COD_ART) VALUES ('OLD');"}), 0);
    std::ofstream(data_.path() / "odbcinst.ini") << "[FileEngine]\nDriver=" << testsupport::kFileDriver << "\n";
    std::ofstream(data_.path() / "odbc.ini") << "[kesmo_stock]\nDriver=FileEngine\nDatabase=" << db.string() << "\n";
    start("e2e_kesmo_stock_web.log", {"ODBCINI=" + (data_.path() / "odbc.ini").string(),
                                      "ODBCSYSINI=" + data_.path().string()});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    entry(true, 2);
    ASSERT_TRUE(seasonThen("S26 - Stock WEB")) << titles();
    // The import, "Si'" of its question (No stands first).
    keys({"alt+i"});
    ASSERT_TRUE(window("Importazione", 40s)) << titles();
    keys({"Tab", "space"});
    ASSERT_TRUE(gone("Importazione", 40s)) << titles();
    ASSERT_TRUE(gone("Importazione Stock", 60s)) << titles();
    EXPECT_TRUE(settled(60s)) << titles();
    screenshot("e2e_kesmo_stock_web_imported.png");
    keys({"alt+e"});
    ASSERT_TRUE(window("Esportazione", 40s)) << titles();
    keys({"Tab", "space"});
    // The web table holds the season's stock, and the export is told.
    const std::string published = "MOD0001TES101       |MOD0|Giacca |0|1|1|Blu notte           \n";
    const std::string query = "SELECT COD_ART, COD_MOD, DESCRIZ, T01, T02, TOTCAPI, COLORE FROM stock;";
    EXPECT_TRUE(eventually([&] { return capture({"sqlite3", db.string(), query}, {}).second == published; }))
        << "the web table not written: " << titles();
    ASSERT_TRUE(gone("Esportazione WEB", 60s)) << titles();
    ASSERT_TRUE(window("Esportazione", 40s)) << titles();
    screenshot("e2e_kesmo_stock_web_exported.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Esportazione", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Stock WEB", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    const auto [rc, rows] = capture({"sqlite3", db.string(), query}, {});
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(rows, published);
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
