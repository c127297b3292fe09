// A session of the real program through the garment releases, each screen
// from its entry of "~Kesmo S.p.a." > "Maga~Zzino KS" with season S26 chosen
// at the first: a release file imported, the release's additional data given
// before its card, a garment's label printed into a PDF file and its bars
// read back, and the garment's history card looked up by its barcode.
#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;
using base::Value;

namespace {

std::string releaseFile() {
    std::string s;
    for (const char* l : {"2026", "MPA", "01/02/2026", "03/02/2026", "93015", "42", "C0001234", "N", "x", "42", "x",
                          "1", "M", "GIACCA", "@articolo@", "TES1", "x", "BL", "ET000001", "x", "@misura@", "46", "x",
                          "2", "0000111111", "0000222222"})
        s += std::string(l) + "\r\n";
    return s;
}

class GarmentsSession : public SessionTest {
protected:
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_LINEE", {{"STAG", Value("S26")}, {"COD", Value("PA")}, {"DROP", Value("6")},
                                   {"DESCRIZ", Value("Primavera A")}});
            appendRow("KS_TAG", {{"NAZ", Value("IT")}, {"DROP", Value("6")}, {"T01", Value("46")}});
            appendRow("Q_RIORD", {{"STAG", Value("S26")}, {"SGL_ORDEXT", Value("2025-MPA-000042-0001")},
                                  {"PREZZO", Value(129)}});
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("C0001234")}, {"RAG_SOC", Value("Boutique Rossi")},
                                   {"CATST1", Value("FUL")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("GIACCA TES1BL")}, {"DESCRIZ", Value("Giacca lino")}});
        });
        fs::create_directories(data_.path() / "MASTER");
        testsupport::writeFile(data_.path() / "MASTER" / "R1.ri", releaseFile());
    }
    // Kesmo S.p.a. > Magazzino KS > its entry `n` (0 the first).
    void warehouse(int n) {
        std::vector<std::string> k{"z"};
        k.insert(k.end(), static_cast<std::size_t>(n), "Down");
        k.push_back("Return");
        choose("k", k);
    }
};

} // namespace

TEST_F(GarmentsSession, TheReleasesFromTheirMenu) {
    QUIVO_REQUIRE_TOOL(onPath("pdftoppm") && onPath("zbarimg"), "poppler's tools or zbarimg are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_garments.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // The import: no season chosen yet, S26 picked from the table; the start
    // confirmed (Cancel is the box's default button).
    warehouse(0);
    ASSERT_TRUE(seasonThen("S26- Importazione Rilasci")) << titles();
    screenshot("e2e_garments_import_ask.png");
    keys({"Left", "Return"});
    ASSERT_TRUE(window("S26 - Importazione rilasci", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_garments_import_log.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Importazione rilasci", 40s)) << titles();
    EXPECT_FALSE(fs::exists(data_.path() / "MASTER" / "R1.ri"));
    EXPECT_TRUE(fs::exists(data_.path() / "MASTER" / "S26" / "R1.ri"));

    // The release list: confirm on the release asks its data first, then the
    // card, where F9 prints the label of the garment under the cursor.
    warehouse(1);
    ASSERT_TRUE(window("S26 - Lista Rilasci", 40s)) << titles();
    screenshot("e2e_garments_list.png");
    keys({"Next"});
    ASSERT_TRUE(window("S26 - Info rilascio n. PA00000042", 40s)) << titles();
    type("12");
    keys({"Return"});
    type("01");
    screenshot("e2e_garments_release_data.png");
    keys({"Next"});
    ASSERT_TRUE(window("S26 - Rilascio n. PA00000042", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_garments_card.png");
    keys({"F9"});
    ASSERT_TRUE(window("Opzioni Stampa", 40s)) << titles();
    screenshot("e2e_garments_label_options.png");
    keys({"Next"});
    const fs::path pdf = pdfIn(data_.path() / "PDF");
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    ASSERT_TRUE(window("S26 - Rilascio n. PA00000042", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(window("S26 - Lista Rilasci", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Lista Rilasci", 40s)) << titles();

    // The history card: a barcode of twelve characters searches by itself.
    warehouse(11);
    ASSERT_TRUE(window("Scheda Barcode", 40s)) << titles();
    type("26PA00111111");
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_garments_history.png");
    // Tab leaves the barcode without a new search; the panel's OK (its place
    // on the centred card) then opens the price and cost of the garment found.
    ASSERT_TRUE(press({"Tab"})) << titles();
    screen_->xdo({"mousemove", "806", "173", "click", "1"});
    ASSERT_TRUE(window("Edit Barcode", 40s)) << titles();
    type("150");
    keys({"Return"});
    type("60");
    screenshot("e2e_garments_price.png");
    keys({"Next"});
    ASSERT_TRUE(gone("Edit Barcode", 40s)) << titles();
    EXPECT_TRUE(eventually([&] {
        const auto prices = fieldOfRecords(data_.path() / "KS_R_BAR.DBF", "PREZZO");
        return std::any_of(prices.begin(), prices.end(), [](const std::string& p) { return base::Val(p) == 150; });
    })) << "the price not stored: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Scheda Barcode", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    // The label read back by an independent reader.
    const std::string png = std::string(QUIVO_ARTEFACTS) + "/e2e_garments_label";
    ASSERT_EQ(run({"pdftoppm", "-png", "-r", "300", "-gray", "-singlefile", pdf.string(), png}), 0);
    const auto [rc, read] = capture({"zbarimg", "--quiet", "-Scode39.enable", png + ".png"}, {});
    EXPECT_NE(read.find("CODE-39:26PA00111111"), std::string::npos) << read;
    EXPECT_NE(read.find("EAN-13:8076190"), std::string::npos) << read;
    inData([] {
        const auto heads = readTable("KS_T_BAR", {"COD_RIL", "DISP", "COD_STAB", "NUM"});
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0][0] + "|" + heads[0][1] + "|" + heads[0][2], "PA00000042|  12|01");
        const auto garments = readTable("KS_R_BAR", {"BARCODE", "PREZZO", "COSTO"});
        ASSERT_EQ(garments.size(), 2u);
        for (const auto& g : garments)
            if (g[0] == "26PA00111111") {
                EXPECT_EQ(g[1] + "|" + g[2], "150|60");
            }
    });
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
