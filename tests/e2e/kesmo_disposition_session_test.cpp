// Sessions of the real program through the production screens of a
// disposition: the requirement of disposition 12 from "~Merceria" >
// "Fabbisogno per ~Dispo" with its print in a PDF file; the cutting markers
// imported from the CAD's exchange folder and browsed; the releases of an
// article from "~Ordini e Disposizioni" > "~Articoli per dispo", printed.
#include <fstream>

#include "e2e/session.hpp"
#include "platform/base/strings.hpp"

using namespace e2e;
using base::Value;

namespace {

class KesmoDispositionSession : public SessionTest {
protected:
    // Season S26: GIACCA needs 6 buttons B10 a garment, black on LIN1/01;
    // release R1 of disposition 12 (line PQ, brand "MARCHIO UNO") holds two
    // GIACCA LIN101, one of them shipped.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_LINEE", {{"STAG", Value("S26")}, {"COD", Value("PQ")}, {"DROP", Value("1")},
                                   {"NOTE", Value("MARCHIO UNO")}});
            appendRow("KS_CAT_C", {{"STAG", Value("S26")}, {"COD", Value("BOT")}, {"NOME", Value("BOTT")},
                                   {"TAB_COL_C", Value("C01")}, {"DESCRIZ", Value("Bottoni")}});
            appendRow("KS_COMP", {{"STAG", Value("S26")}, {"CAT_COD", Value("BOT")}, {"COD", Value("B10")},
                                  {"DESCRIZ", Value("Bottone 10 mm")}, {"UM", Value("N.")}});
            appendRow("KS_MOD", {{"STAG", Value("S26")}, {"COD", Value("GIACCA")}});
            appendRow("KS_MOD_R", {{"STAG", Value("S26")}, {"MOD_COD", Value("GIACCA")}, {"COMP_COD", Value("B10")},
                                   {"QTA", Value(6)}});
            appendRow("KS_TAB_C", {{"STAG", Value("S26")}, {"TES_COD", Value("LIN1")}, {"COL_COD", Value("01")},
                                   {"C01", Value("NERO")}});
            appendRow("KS_T_BAR", {{"STAG", Value("S26")}, {"COD_RIL", Value("R1")}, {"DISP", Value("  12")},
                                   {"SGL_STAG", Value("2PQ")}, {"COD_STAB", Value("01")},
                                   {"DATA_1", Value(base::Date::fromYmd(2026, 3, 2))}});
            for (const auto& [bar, status] : {std::pair{"000000000011", ""}, std::pair{"000000000012", "SPE"}})
                appendRow("KS_R_BAR", {{"STAG", Value("S26")}, {"COD_RIL", Value("R1")}, {"MOD_ACC", Value("M")},
                                       {"COD_ART", Value("GIACCA LIN101")}, {"DROP", Value("1")},
                                       {"TAGLIA", Value("44")}, {"BARCODE", Value(bar)}, {"X_STATUS", Value(status)}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("GIACCA LIN101")}, {"DESCRIZ", Value("Giacca lino")}});
        });
    }
    // The keys of a menu's entry: the menu's letter, then `downs` times Down.
    static std::vector<std::string> entry(const char* letter, int downs) {
        std::vector<std::string> path{letter};
        path.insert(path.end(), static_cast<std::size_t>(downs), "Down");
        path.push_back("Return");
        return path;
    }
    // F9, the print dialog's PDF target taken: the text of PDF file `name`.
    std::string printToPdf(const std::string& name) {
        keys({"F9"});
        if (!window("Stampa", 40s)) return "no print dialog: " + titles();
        settled(40s);
        keys({"Return"});
        const fs::path pdf = data_.path() / "PDF" / name;
        const std::string text = pdfText(pdf, "e2e_kesmo_disposition_" + name.substr(0, name.size() - 4));
        fs::remove(pdf);
        return text;
    }
};

} // namespace

TEST_F(KesmoDispositionSession, TheDispositionRequirementFromItsMenu) {
    QUIVO_REQUIRE_TOOL(onPath("pdftoppm") && onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_kesmo_disposition.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Merceria's thirteenth entry, season S26.
    choose("k", entry("m", 12));
    ASSERT_TRUE(season()) << titles();
    const std::string form = "S26 - Disposiz. Accessori";
    ASSERT_TRUE(window(form, 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_disposition_form.png");
    const std::string before = picture();
    type("12");
    keys({"Return"});
    ASSERT_TRUE(changedFrom(before));
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_disposition_report.png");

    const std::string report = printToPdf("Stampa.pdf");
    // The text with every run of blanks made one.
    std::string words;
    for (char c : report)
        if (c != ' ' || words.empty() || words.back() != ' ') words += c;
    for (const char* s : {"Fabbisogno Disposizione n. 12", "pag. 1/1", "Mod. Art. V. Stg CAPI - -", "B10\n",
                          "6.00\n", "1 GIACCA LIN1 01 2PQ 2 NERO 12\n", "=====[Etichette Marchio]======\n",
                          " MARCHIO UNO: 2\n"})
        EXPECT_NE(words.find(s), std::string::npos) << s << "\n" << report;
    // No separator is printed as a character: the lines are drawn.
    EXPECT_EQ(report.find('|'), std::string::npos) << report;
    ASSERT_TRUE(window(form, 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone(form, 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

TEST_F(KesmoDispositionSession, TheMarkersAndTheArticleReleasesFromTheirMenu) {
    QUIVO_REQUIRE_TOOL(onPath("pdftoppm") && onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    const fs::path folder = data_.path() / "CAD" / "PIAZZAMENTI";
    fs::create_directories(folder);
    const std::string marker =
        "** CAD\r\nbegin_of_marker\r\nmarker_name:1AGIACCA44\r\nwidth_value:1500\r\nmarker_length:4230\r\n"
        "begin_of_model\r\nmodel_variant:A\r\nmodel_size:44\r\nmodel_quantity:2\r\nend_of_model\r\nend_of_marker\r\n";
    std::ofstream(folder / "giacca.mkx", std::ios::binary) << marker;
    std::ofstream(folder / "rotto.mkx", std::ios::binary) << "** CAD\r\nend_of_marker\r\n";
    start("e2e_kesmo_markers.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // "~Ordini e Disposizioni": the import is the seventh entry; its
    // question has Cancel preselected.
    choose("k", entry("o", 6));
    ASSERT_TRUE(window("Importazione Piazzamenti", 40s)) << titles();
    screenshot("e2e_kesmo_markers_ask.png");
    ASSERT_TRUE(press({"Left", "Return"}, 60s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_markers_log.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Importazione Piazzamenti", 40s)) << titles();
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_PIAZZ.DBF", "COD"), std::vector<std::string>{base::Padr("1AGIACCA44", 20)});
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_PIAZZ.DBF", "SIZE"), std::vector<std::string>{base::Padr("44_44", 30)});

    // The browse, searched for "1a".
    choose("k", entry("o", 7));
    ASSERT_TRUE(window("DB Piazzamenti", 40s)) << titles();
    type("1a");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_markers_browse.png");
    ASSERT_TRUE(escapeFrom("DB Piazzamenti")) << titles();

    // The releases of GIACCA LIN101, printed.
    choose("k", entry("o", 5));
    const std::string form = "Info Produzione Articolo";
    ASSERT_TRUE(window(form, 40s)) << titles();
    type("GIACCA LIN101");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_kesmo_article_releases.png");
    const std::string list = printToPdf("Info Articolo.pdf");
    for (const char* s : {"KESMO", "Lista LANCI Per Articolo = GIACCA LIN101", "Rilascio", "S26-R1", "12", "2PQ",
                          "Bulgaria", "02-03-2026", "Pagina 1/1"})
        EXPECT_NE(list.find(s), std::string::npos) << s << "\n" << list;
    ASSERT_TRUE(escapeFrom(form)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
