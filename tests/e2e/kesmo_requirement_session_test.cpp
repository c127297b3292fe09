// A session of the real program through the season component requirement,
// from "~Kesmo S.p.a." > "~Merceria" > "Calcolo ~Fabbisogno": the season
// chosen, the calculation run with totals, the requirement and the error
// pages looked at, and both prints (F9 on each page) written through the
// print dialog into PDF files, read back with poppler's tools.
#include <algorithm>

#include "e2e/session.hpp"
#include "platform/base/strings.hpp"

using namespace e2e;
using base::Value;

namespace {

class KesmoRequirementSession : public SessionTest {
protected:
    // Season S26: one line, its size table, the model GIACCA with 6 of B10 a
    // garment, an order of 10 GIACCA and 4 of a model that is not there, 50
    // buttons loaded and 20 ordered from a supplier.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_TAG", {{"NAZ", Value("IT")}, {"DROP", Value("1")}, {"T01", Value("42")},
                                 {"T02", Value("44")}});
            appendRow("KS_LINEE", {{"STAG", Value("S26")}, {"COD", Value("PQ")}, {"DROP", Value("1")}});
            appendRow("KS_CAT_C", {{"STAG", Value("S26")}, {"COD", Value("BOT")}, {"NOME", Value("BOTT")},
                                   {"SUP", Value("A")}, {"TAB_COL_C", Value("C01")}, {"DESCRIZ", Value("Bottoni")}});
            appendRow("KS_COMP", {{"STAG", Value("S26")}, {"CAT_COD", Value("BOT")}, {"COD", Value("B10")},
                                  {"DESCRIZ", Value("Bottone 10 mm")}, {"UM", Value("N.")}});
            appendRow("KS_MOD", {{"STAG", Value("S26")}, {"COD", Value("GIACCA")}});
            appendRow("KS_MOD_R", {{"STAG", Value("S26")}, {"MOD_COD", Value("GIACCA")}, {"COMP_COD", Value("B10")},
                                   {"QTA", Value(6)}});
            appendRow("KS_TAB_C", {{"STAG", Value("S26")}, {"TES_COD", Value("LIN1")}, {"COL_COD", Value("01")},
                                   {"C01", Value("NERO")}});
            appendRow("Q_ORDINI", {{"ANNOORD", Value("2026")}, {"ORDINE", Value("000001")}, {"STAG", Value("S26")},
                                   {"SGL_ORD", Value("2026-GPQ-000101")}, {"RAG_SOC", Value("ROSSI SPA")}});
            for (const auto& [item, art, qta] : {std::tuple{1, "GIACCA LIN101", 10}, std::tuple{2, "NOMOD  LIN101", 4}})
                appendRow("Q_RIORD", {{"ANNOORD", Value("2026")}, {"ORDINE", Value("000001")}, {"ITEM", Value(item)},
                                      {"TIPOREG", Value("A")}, {"COD_ART", Value(art)}, {"QUANTIT", Value(qta)},
                                      {"QTAORD", Value(qta)}, {"QTAT01", Value(qta)}});
            appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value("000001")}, {"NMAG", Value("02")},
                                   {"STAG", Value("S26")}, {"COD_ART", Value("B10       NERO   ---")},
                                   {"COD_VEN", Value("CI")}, {"QUANTIT", Value(50)}});
            appendRow("ORDRIG", {{"ANNOFOR", Value("2026")}, {"ORDFOR", Value("000001")}, {"ITEM", Value(1)},
                                 {"STAG", Value("S26")}, {"COD_ART", Value("B10       NERO   ---")},
                                 {"QUANTIT", Value(20)}, {"QTAORD", Value(5)}});
        });
    }
    // F9 on the page in front, the range form confirmed, the print dialog's
    // PDF target taken: the text of the PDF file `name` when it comes.
    std::string printToPdf(const std::string& form, const std::string& name, const std::string& shot) {
        keys({"F9"});
        if (!window(form, 40s)) return "no form: " + titles();
        screenshot(shot);
        keys({"Next"});
        if (!window("Stampa", 40s)) return "no print dialog: " + titles();
        settled(40s);
        keys({"Return"});
        return pdfText(data_.path() / "PDF" / name, "e2e_kesmo_requirement_" + name.substr(0, name.size() - 4));
    }
};

} // namespace

TEST_F(KesmoRequirementSession, TheSeasonRequirementFromItsMenu) {
    QUIVO_REQUIRE_TOOL(onPath("pdftoppm") && onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_kesmo_requirement.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Merceria's fourteenth entry; no season is chosen yet: S26 is picked.
    std::vector<std::string> path{"m"};
    path.insert(path.end(), 13, "Down");
    path.push_back("Return");
    choose("k", path);
    ASSERT_TRUE(season()) << titles();

    const std::string form = "S26 - Calcolo fabbisogno componenti NEW";
    ASSERT_TRUE(window(form, 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_requirement_actions.png");
    // Totals and partials, then the calculation and its closing message.
    keys({"Return"});
    type("TOTALI E PARZIALI");
    ASSERT_TRUE(press({"Return"})) << titles();
    keys({"alt+c"});
    ASSERT_TRUE(window("Calcolo Fabbisogno", 40s)) << titles();
    screenshot("e2e_kesmo_requirement_done.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Calcolo Fabbisogno", 40s)) << titles();

    keys({"alt+f"});
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_requirement_list.png");
    const std::string list = printToPdf("S26 - Stampa Fabbisogno componenti", "Stampa Fabbisogno.pdf",
                                        "e2e_kesmo_requirement_list_range.png");
    for (const char* s : {"S26 - Fabbisogno Componenti", "Bottoni", "Pag. n. 1", "B10", "NERO",
                          "60.00", "50.00", "20.00", "15.00", "10.00", "TOTALE"})
        EXPECT_NE(list.find(s), std::string::npos) << s << "\n" << list;
    ASSERT_TRUE(window(form, 40s)) << titles();

    keys({"alt+e"});
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_requirement_errors.png");
    const std::string errors = printToPdf("S26 - Stampa errori merceria", "Stampa Fabb_err.pdf",
                                          "e2e_kesmo_requirement_errors_range.png");
    for (const char* s : {"Calcolo Errori", "03 MODELLI INESISTENTI", "Modello", "Cliente", "NOMOD", "ROSSI SPA"})
        EXPECT_NE(errors.find(s), std::string::npos) << s << "\n" << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\f'), 1) << errors;
    ASSERT_TRUE(window(form, 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone(form, 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_ARTICO.DBF", "COD_ART"),
              (std::vector<std::string>{"B10       NERO   ---"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_ARTICO.DBF", "DESCRIZ"), (std::vector<std::string>{base::Padr("Accessori", 34)}));
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
