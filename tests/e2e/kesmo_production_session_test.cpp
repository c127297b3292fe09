// A session of the real program through the clothing maker's production
// cycles, from "~Kesmo S.p.a." > "~Produzione KS" > "Cicli Produzione": the
// model and disposition typed and a row of carts added; the cycle table
// (Alt+C) with a composite cycle opened and its card shown; the model cycles
// (Alt+M) with a model opened and its cycle shown; the cart labels printed
// into the viewer and read back from the print file.
#include <fstream>

#include "e2e/session.hpp"
#include "platform/base/strings.hpp"

using namespace e2e;
using base::Value;

namespace {

class KesmoProductionSession : public SessionTest {
protected:
    // Two simple cycles and a composite of them; the model GIACCA of A and K.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            auto cycle = [](const char* cod, const char* descr, double ctm, const char* composite) {
                appendRow("Q_CICLI", {{"COD_CICLO", Value(cod)}, {"DESCRIZ", Value(descr)}, {"CTM", Value(ctm)},
                                      {"X_COMPOSIT", Value(composite)}, {"CAT_CICLO", Value("COLLO     ")}});
            };
            cycle("A", "Attaccare bottoni", 12, "");
            cycle("K", "Composito collo", 30, "X");
            cycle("C", "Cucire collo", 10, "");
            cycle("D", "Davanti", 20, "");
            for (const auto& [cod, descr, ctm] : {std::tuple{"C", "Cucire collo", 10.0}, std::tuple{"D", "Davanti", 20.0}})
                appendRow("Q_DCICLI", {{"COD_CICLO", Value("K")}, {"COD_CICLO1", Value(cod)}, {"DESCRIZ", Value(descr)},
                                       {"CTM", Value(ctm)}});
            appendRow("KS_CICMT", {{"COD", Value("GIACCA")}, {"DESCRIZ", Value("Giacca lino")}, {"CTM", Value(42)},
                                   {"LAVORAZ", Value(3)}});
            for (const auto& [item, cod, ctm] : {std::tuple{1, "A", 12.0}, std::tuple{2, "K", 30.0}})
                appendRow("KS_CICMR", {{"COD", Value("GIACCA")}, {"ITEM", Value(item)}, {"COD_CICLO", Value(cod)},
                                       {"CTM", Value(ctm)}});
        });
    }
    // The text print file the session's user wrote.
    std::string printFile() {
        for (const auto& e : fs::directory_iterator(data_.path()))
            if (e.path().filename().string().rfind("FILE", 0) == 0 && e.path().extension() == ".TXT") {
                std::ifstream in(e.path(), std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            }
        return {};
    }
    // The question after a print answered No: the file in the viewer.
    void view(const std::string& shot) {
        ASSERT_TRUE(window("Stampa", 40s)) << titles();
        keys({"Tab", "space"});
        ASSERT_TRUE(window(".*Visualizza stampe", 40s)) << titles();
        ASSERT_TRUE(settled());
        screenshot(shot);
        keys({"Escape"});
        ASSERT_TRUE(gone(".*Visualizza stampe", 40s)) << titles();
    }
};

} // namespace

TEST_F(KesmoProductionSession, TheProductionCyclesFromTheirMenu) {
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_kesmo_production.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    choose("k", {"p", "Down", "Return"});
    ASSERT_TRUE(window("Cicli Produzione", 40s)) << titles();
    type("GIACCA");
    keys({"Return"});
    type("D77");
    ASSERT_TRUE(press({"Return", "ctrl+Insert"})) << "no new row: " << titles();
    type("2");
    keys({"Return"});
    type("10");
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_production_carts.png");

    // The cycle table: the composite K and its card.
    keys({"alt+c"});
    ASSERT_TRUE(window("Tabella Cicli", 40s)) << titles();
    type("K");
    keys({"Next"});
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_production_cycle.png");
    keys({"F9"});
    ASSERT_NO_FATAL_FAILURE(view("e2e_kesmo_production_cycle_card.png"));
    ASSERT_TRUE(window("Tabella Cicli", 40s)) << titles();
    ASSERT_TRUE(press({"Escape"})) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Tabella Cicli", 40s)) << titles();
    EXPECT_NE(printFile().find("Scheda Ciclo: K"), std::string::npos);

    // The model cycles: GIACCA and its cycle.
    keys({"alt+m"});
    ASSERT_TRUE(window("Scheda Cicli Modello", 40s)) << titles();
    type("GIACCA");
    keys({"Next"});
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_production_model.png");
    keys({"F9"});
    ASSERT_NO_FATAL_FAILURE(view("e2e_kesmo_production_model_cycle.png"));
    ASSERT_TRUE(window("Scheda Cicli Modello", 40s)) << titles();
    ASSERT_TRUE(press({"Escape"})) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Scheda Cicli Modello", 40s)) << titles();
    EXPECT_NE(printFile().find(base::Padr("> C", 10) + " - " + base::Padr("Cucire collo", 50)), std::string::npos);

    // The labels of both carts.
    ASSERT_TRUE(window("Cicli Produzione", 40s)) << titles();
    keys({"Next"});
    ASSERT_TRUE(window("Stampa Etichette prod.", 40s)) << titles();
    screenshot("e2e_kesmo_production_label_dialog.png");
    keys({"Next"});
    ASSERT_NO_FATAL_FAILURE(view("e2e_kesmo_production_labels.png"));
    ASSERT_TRUE(window("Cicli Produzione", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Cicli Produzione", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string labels = printFile();
    const std::string head = "    GIACCA  /  10/    1 ";
    EXPECT_EQ(labels.substr(0, 3 * 24 + 2), head + head + head + "\r\n") << labels;
    EXPECT_NE(labels.find("    D       /  20/  200 "), std::string::npos) << labels;
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_CIC_R.DBF", "ITEM"), (std::vector<std::string>{"  2"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_CIC_R.DBF", "QTA_CAPI"), (std::vector<std::string>{"10"}));
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
