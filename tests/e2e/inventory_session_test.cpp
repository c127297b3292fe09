// A session of the real program at head office through the two garment
// inventories of "~Kesmo S.p.a." > "~Contabilita'/statistiche": each form
// with its season chosen from the pick list (and, for the warehouse, the
// colour box ticked), confirmed, the printer chosen from the terminal's two,
// the list looked at in the viewer and left with Esc; the print files read
// back.
#include "e2e/session.hpp"
#include "platform/base/strings.hpp"

using namespace e2e;
using base::Value;

namespace {

class InventorySession : public SessionTest {
protected:
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            for (const char* s : {"W25", "S26"}) appendRow("KS_STAG", {{"COD", Value(s)}, {"DESCRIZ", Value(s)}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("MOD0001TES101")}, {"DESCRIZ", Value("Giacca lino blu")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("MOD0002TES301")}, {"DESCRIZ", Value("Pantalone")}});
            const auto garment = [](const char* stag, const char* barcode, const char* art, const char* status) {
                appendRow("KS_R_BAR", {{"STAG", Value(stag)},
                                       {"COD_RIL", Value("0100000001")},
                                       {"CODICE", Value("C0000100")},
                                       {"MOD_ACC", Value("M")},
                                       {"COD_ART", Value(art)},
                                       {"BARCODE", Value(barcode)},
                                       {"X_STATUS", Value(status)}});
            };
            garment("S26", "260100000001", "MOD0001TES101", "ASS");
            garment("W25", "250100000002", "MOD0001TES101", "ASS");
            garment("S26", "260100000003", "MOD0001TES102", "FAL");
            garment("S26", "260100000004", "MOD0002TES301", "SPE");
            garment("S26", "260100000005", "MOD0002TES301", "APP");
            appendRow("KS_T_MAG", {{"STAG", Value("S26")},
                                   {"MOV_NUM", Value("00000001")},
                                   {"MOV_TIPO", Value("RESO    ")},
                                   {"MOV_STATUS", Value("CHIUSO  ")}});
            appendRow("KS_R_MAG",
                      {{"STAG", Value("S26")}, {"MOV_NUM", Value("00000001")}, {"BARCODE", Value("260100000005")}});
            // The terminal's two printers, both text files of the data folder.
            for (const char* p : {"FILE000.TXT", "FILE009.TXT"})
                appendRow(
                    "Z_PRINT",
                    {{"TERMINALE", Value(0)}, {"STAMPANTE", Value(std::string("Testo ") + p)}, {"PORTA", Value(p)}});
        });
    }
    // Kesmo S.p.a. > Contabilita'/statistiche > the entry `n` (0 the first).
    void entry(int n) {
        std::vector<std::string> k{"c"};
        k.insert(k.end(), static_cast<std::size_t>(n), "Down");
        k.push_back("Return");
        choose("k", k);
    }
    // The season S26 from the pick list (blank, W25, S26), `tick` the colour
    // box, then ok, the first printer of the choice and the viewer left.
    void run(const std::string& form, const std::string& shot, bool tick) {
        ASSERT_TRUE(window(form, 40s)) << titles();
        ASSERT_TRUE(settled());
        ASSERT_TRUE(press({"alt+Down"})) << "the season list not shown: " << titles();
        ASSERT_TRUE(press({"Down", "Down"})) << titles();
        screenshot("e2e_" + shot + "_seasons.png");
        ASSERT_TRUE(press({"Return"})) << "no season taken: " << titles();
        keys({"Return"});
        if (tick) keys({"space"});
        EXPECT_TRUE(settled(40s)) << titles();
        screenshot("e2e_" + shot + "_form.png");
        keys({"Next"});
        ASSERT_TRUE(window("Scelta stampante", 40s)) << titles();
        ASSERT_TRUE(settled());
        screenshot("e2e_" + shot + "_printer.png");
        keys({"Return"});
        ASSERT_TRUE(window(".*Visualizza stampe", 40s)) << titles();
        ASSERT_TRUE(settled());
        screenshot("e2e_" + shot + "_print.png");
        keys({"Escape"});
        ASSERT_TRUE(gone(".*Visualizza stampe", 40s)) << titles();
        ASSERT_TRUE(gone(form, 40s)) << titles();
    }
    // The print file's lines but the page line, which carries today's date.
    std::string printed(std::string& pageLine) {
        std::string text = testsupport::readFile(data_.path() / "FILE000.TXT");
        const std::size_t at = text.find("pag.0001 Data ");
        if (at == std::string::npos) return text;
        const std::size_t start = text.rfind('\n', at) + 1, end = text.find('\r', at);
        pageLine = text.substr(start, end - start);
        return text.erase(start, end - start);
    }
};

} // namespace

TEST_F(InventorySession, BothInventoriesFromTheirMenuEntries) {
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_inventory.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    const std::string rule(80, '-'), twin(80, '=');
    const std::string columns = "Articolo      | Descrizione                        | Qta    \r\n";

    entry(1);
    ASSERT_NO_FATAL_FAILURE(run("Stampa Inventario Capi", "inventory", true));
    std::string pageLine;
    EXPECT_EQ(printed(pageLine),
              "\r\n" + base::Padc("Stampa Inventario Capi a Magazzino - Stag: S26", 80) + "\r\n\r\n" + columns + rule +
                  "\r\nMOD0001TES1   | Giacca lino blu                    |       2"
                  "\r\nMOD0002TES3   | Pantalone                          |       1\r\n" +
                  twin + "\r\nTOTALE        |                                    |       3\r\n" + twin);
    EXPECT_EQ(pageLine.substr(0, 70), std::string(56, ' ') + "pag.0001 Data ");
    EXPECT_EQ(pageLine.size(), 80u);

    entry(2);
    ASSERT_NO_FATAL_FAILURE(run("Stampa Giacenza Resi", "returns", false));
    EXPECT_EQ(printed(pageLine), "\r\n" + base::Padc("Stampa Capi Resi a Magazzino - Stag: S26", 80) + "\r\n\r\n" +
                                     columns + rule +
                                     "\r\nMOD0002TES301 | Pantalone                          |       1\r\n" + twin +
                                     "\r\nTOTALE        |                                    |       1\r\n" + twin);
    EXPECT_FALSE(fs::exists(data_.path() / "FILE009.TXT"));
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
