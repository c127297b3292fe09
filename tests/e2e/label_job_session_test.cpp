// A session of the real program through the production label job: from
// "~Kesmo S.p.a." > "~Produzione KS" > "~Etichette", where the season is
// asked first, the header typed, a row added to the list, the groups' screen
// opened from its button and left, the fur matching list shown, and the job
// printed through the print dialog into a PDF file, which the clerk is told
// of, read back and rendered; leaving the job keeps its header for the next
// run.
#include "customers/labels/label_pictures.hpp"
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

class LabelJobSession : public SessionTest {
protected:
    // Season S26, drop 1 in Italian and German sizes, a group of the Asian
    // type, a composition with its materials, a fur, and two job rows.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_TAG", {{"NAZ", Value("DE")},
                                 {"DROP", Value("1")},
                                 {"DESCRIZ", Value("Donna")},
                                 {"T01", Value("34")},
                                 {"T02", Value("36")}});
            appendRow("KS_TAG", {{"NAZ", Value("IT")},
                                 {"DROP", Value("1")},
                                 {"DESCRIZ", Value("Donna")},
                                 {"T01", Value("40")},
                                 {"T02", Value("42")}});
            appendRow("KS_ETI_G", {{"STAG", Value("S26")},
                                   {"COD", Value("A")},
                                   {"MADE_IN", Value("MADE IN ITALY")},
                                   {"ETICHETTA", Value("ETA1")},
                                   {"FORN_ET", Value("1")},
                                   {"COD_LING", Value("3")}});
            appendRow("KS_ETI_C", {{"STAG", Value("S26")},
                                   {"COD", Value("C1")},
                                   {"TES_COD", Value("T100")},
                                   {"PRC1", Value(100)},
                                   {"ETI_M1", Value("LANA")},
                                   {"SIMBOLI", Value("3 1 0")},
                                   {"ETI1_FORN", Value("F001")}});
            appendRow("KS_ETI_M", {{"COD", Value("TESSUTO")}, {"DESLING1", Value("Fabric")}});
            appendRow("KS_ETI_M", {{"COD", Value("LANA")},
                                   {"BMP", Value("LA")},
                                   {"DESLING1", Value("Wool")},
                                   {"DESLING2", Value("Wolle")}});
            appendRow("KS_ETI_P", {{"STAG", Value("S26")},
                                   {"COD", Value("VOLPE")},
                                   {"DESCRIZ", Value("VOLPE")},
                                   {"DESCR_E", Value("FOX")}});
            appendRow("KS_ETI_R", {{"MOD", Value("GIACCA")},
                                   {"TAG", Value("40")},
                                   {"ETI_G", Value("A")},
                                   {"ETI_C", Value("C1")},
                                   {"ETI_P", Value("VOLPE")},
                                   {"QTA", Value(2)},
                                   {"PROGRESS", Value(1)}});
            appendRow("Z_INI",
                      {{"CATEG", Value("KS_ETICH")}, {"COD", Value("reg.tess")}, {"VALORE", Value("RN 4455")}});
        });
        for (const char* p : {"L3", "A1", "P0"})
            labelpictures::write(data_.path(), std::string("KSM/SYMBOL/") + p + ".PNG", 40, 40, 40, 90, 200);
        labelpictures::write(data_.path(), "KSM/SYMBOL/ASIA/M-LA.PNG", 70, 20, 120, 60, 160);
    }
};

} // namespace

TEST_F(LabelJobSession, TheJobFromTheMenuThroughItsButtonsAndThePrint) {
    QUIVO_REQUIRE_TOOL(onPath("pdftoppm") && onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_label_job.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    choose("k", {"p", "e"});
    ASSERT_TRUE(seasonThen("S26 - Stampa Etichette")) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_label_job.png");

    // The header: year and disposition fill their fields, the drop is kept,
    // the total is 3; then a row of one label added to the list.
    type("26");
    type("D123");
    keys({"Tab"});
    type("3");
    keys({"Tab", "Tab", "Tab"});
    ASSERT_TRUE(press({"ctrl+Insert"})) << "no new row: " << titles();
    type("GONNA");
    ASSERT_TRUE(press({"Return"})) << "the model not taken: " << titles();
    screenshot("e2e_label_job_row.png");

    // The groups from their button's key, and back.
    ASSERT_NO_FATAL_FAILURE(glance("alt+g", "S26 - Scheda Gruppi per Etichette", "e2e_label_job_groups.png"));
    ASSERT_TRUE(window("S26 - Stampa Etichette", 40s)) << titles();

    // The fur matching list in the print viewer: the sheet of the row's fur.
    keys({"alt+a"});
    const fs::path furs = data_.path() / "FILE000.TXT";
    EXPECT_TRUE(eventually([&] { return fs::exists(furs) && testsupport::readFile(furs).find("VOLPE") != std::string::npos; }))
        << titles();
    EXPECT_NE(testsupport::readFile(furs).find("ABBINAMENTO PELLICCIA"), std::string::npos) << testsupport::readFile(furs);
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_label_job_furs.png");
    ASSERT_TRUE(press({"Escape"})) << "the viewer not left: " << titles();
    ASSERT_TRUE(window("S26 - Stampa Etichette", 40s)) << titles();

    // PgDn: the print dialog, confirmed into a PDF file.
    ASSERT_NE(opened({"Next"}, 60s), "") << "no print dialog: " << titles();
    screenshot("e2e_label_job_dialog.png");
    keys({"Return"});
    const fs::path pdf = pdfIn(data_.path() / "PDF");
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    // The dialog's file, the one the clerk is then told of.
    EXPECT_EQ(pdf.filename(), "Stampa Etichette.pdf");
    ASSERT_TRUE(window("Stampa Etichette", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_label_job_printed_where.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Stampa Etichette", 40s)) << titles();
    ASSERT_TRUE(window("S26 - Stampa Etichette", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_label_job_printed.png");
    ASSERT_NO_FATAL_FAILURE(leaveSaving("S26 - Stampa Etichette"));  // the header typed
    ASSERT_NO_FATAL_FAILURE(quit());

    // Labels 1 and 2 of GIACCA (main, fur and Asian pages) and label 3 of
    // GONNA, which copied the row before: 7 pages, the highest number first.
    const auto [rc, text] = capture({"pdftotext", "-layout", pdf.string(), "-"}, {});
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 9) << text;
    const std::size_t three = text.find("Nr. 3"), two = text.find("Nr. 2"), one = text.find("Nr. 1");
    ASSERT_NE(three, std::string::npos) << text;
    EXPECT_LT(three, two);
    EXPECT_LT(two, one);
    for (const char* s : {"MADE IN ITALY", "ETA1 F001", "1/GONNA /D123-26/RN 4455", "Fur trimmings:", "Tessuto"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    fs::copy_file(pdf, std::string(QUIVO_ARTEFACTS) + "/e2e_label_job.pdf", fs::copy_options::overwrite_existing);
    EXPECT_EQ(run({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "3", pdf.string(),
                   std::string(QUIVO_ARTEFACTS) + "/e2e_label_job_page"}),
              0);

    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_ETI_R.DBF", "MOD"), (std::vector<std::string>{"GIACCA ", "GONNA  "}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_ETI_R.DBF", "PROGRESS"), (std::vector<std::string>{"  1", "  3"}));
    const std::vector<std::string> keysStored = fieldOfRecords(data_.path() / "Z_INI.DBF", "COD");
    const std::vector<std::string> values = fieldOfRecords(data_.path() / "Z_INI.DBF", "VALORE");
    for (std::size_t i = 0; i < keysStored.size(); ++i) {
        if (base::Trim(keysStored[i]) == "n.dispo") {
            EXPECT_EQ(base::Trim(values[i]), "D123");
        }
        if (base::Trim(keysStored[i]) == "n.etich") {
            EXPECT_EQ(base::Alltrim(values[i]), "3");
        }
    }
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
