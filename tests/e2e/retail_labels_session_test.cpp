// A session of the real program through the retail label job: from
// "Nuvela ~Retail" > "~Etichette Retail", where the season is asked first,
// the total typed, the options set (heading lines and the import's 10 %), an
// order imported from the outside ERP (a database file of the embedded
// engine reached through the installation's data source), the article
// details, the compositions and the linings opened from their buttons and
// left, an imported row's quantity edited in its cell, and the job printed
// on the default printer into one PDF file of every row, read back and
// rendered; leaving the job keeps its settings.
#include "customers/labels/label_pictures.hpp"
#include "e2e/session.hpp"
#include "platform/devices/odbc_session.hpp"
#include "support/odbc_sources.hpp"

using namespace e2e;
using base::Value;

namespace {

// The settings rows of the data folder `data`: value by key, trailing blanks
// cut (a number keeps its leading ones).
std::map<std::string, std::string> storedSettings(const fs::path& data) {
    const std::vector<std::string> keysStored = fieldOfRecords(data / "Z_INI.DBF", "COD");
    const std::vector<std::string> values = fieldOfRecords(data / "Z_INI.DBF", "VALORE");
    std::map<std::string, std::string> stored;
    for (std::size_t i = 0; i < keysStored.size(); ++i) stored[base::Trim(keysStored[i])] = base::Trim(values[i]);
    return stored;
}

// Nuvela Retail > Etichette Retail, the season asked first taken as proposed.
void toRetailJob(Screen& s) {
    s.choose("r", {"e"});
    for (const char* w : {"Stagione di Produzione", "Tabella stagioni di produzione", "Stagione di produzione"}) {
        ASSERT_TRUE(s.window(w, 40s)) << s.titles();
        s.keys({"Return"});
    }
}

class RetailLabelsSession : public SessionTest {
protected:
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("NV_ETI_C", {{"STAG", Value("S26")},
                                   {"COD", Value("C1")},
                                   {"DESCRIZ", Value("Lana e seta")},
                                   {"PRC1", Value(80)},
                                   {"ETI_M1", Value("LANA")},
                                   {"PRC2", Value(20)},
                                   {"ETI_M2", Value("SETA")},
                                   {"SIMBOLI", Value("A1 2C")}});
            appendRow("NV_ETI_F", {{"STAG", Value("S26")},
                                   {"COD", Value("F01")},
                                   {"DESCRIZ", Value("Viscosa")},
                                   {"PRC1", Value(100)},
                                   {"ETI_M1", Value("VISCOSA")},
                                   {"SIMBOLI", Value("0 1 A")}});
            appendRow("NV_ETI_D", {{"STAG", Value("S26")},
                                   {"COD", Value("GIACCA")},
                                   {"ETINV_C", Value("C1")},
                                   {"XANIM", Value("X")},
                                   {"NOTE", Value("bottoni in corno")}});
            appendRow("KS_ETI_M", {{"COD", Value("LANA")}, {"BMP", Value("LA")}});
            appendRow("KS_ETI_M", {{"COD", Value("SETA")}, {"BMP", Value("SE")}});
            appendRow("KS_ETI_M", {{"COD", Value("VISCOSA")}, {"BMP", Value("VI")}});
        });
        for (const char* p : {"L0", "C1", "A1", "S2", "PC"})
            labelpictures::write(data_.path(), std::string("KSM/SYMBOL/") + p + ".PNG", 40, 40, 40, 90, 200);
        for (const char* h : {"M-TX", "M-FX"})
            labelpictures::write(data_.path(), std::string("NVR/SYMBOL/TEX/") + h + ".PNG", 200, 24, 220, 60, 40);
        for (const char* m : {"M-LA", "M-VI"})
            labelpictures::write(data_.path(), std::string("NVR/SYMBOL/TEX/") + m + ".PNG", 160, 24, 120, 60, 160);
        labelpictures::write(data_.path(), "NVR/SYMBOL/TEX/M-SE.PNG", 160, 48, 60, 160, 60);

        // The installation's data source "VEST"; its database "AHR_65" is a
        // file of the embedded engine in the program's current folder.
        testsupport::OdbcIni ini(odbc_.path());
        ini.add("VEST", {{"Driver", "FileEngine"}, {"Database", (data_.path() / "AHR_65").string()},
                         {"UID", "etichette"}, {"PWD", "Nvr;pw{1}"}});
        ini.install();
        devices::OdbcSession erp;
        ASSERT_TRUE(erp.connectDsn("VEST", "", "", {{"DATABASE", (data_.path() / "AHR_65").string()}}))
            << erp.error();
        std::string runs = "NUCODNUM VARCHAR(3)";
        for (int n = 1; n <= 10; ++n) runs += std::string(", NUNUME") + (n < 10 ? "0" : "") + std::to_string(n);
        for (const std::string& sql : {
                 "CREATE TABLE ZUP01TCNUMERA (" + runs + ")",
                 std::string("CREATE TABLE ZUP01TCSCHMAS (STSERIAL, STCODART, STSTAGIO)"),
                 std::string("CREATE TABLE ZUP01TCSCHTEC (STSERIAL, STARTICO)"),
                 std::string("CREATE TABLE ZUP01DOC_MAST (MVSERIAL, MVTIPDOC, MVSTAGIO, MVNUMDOC INTEGER)"),
                 std::string("CREATE TABLE ZUP01DOC_DETT (MVSERIAL, CPROWNUM INTEGER, MVCODART, MVTIPRIG)"),
                 std::string("CREATE TABLE ZUP01TCDOCTAG (QTSERIAL, QTROWNUM INTEGER, QTCODNUM, QTQTAT01, QTQTAT02)"),
                 std::string("INSERT INTO ZUP01TCNUMERA (NUCODNUM, NUNUME01, NUNUME02) VALUES ('STP', '38', '40')"),
                 std::string("INSERT INTO ZUP01TCSCHMAS VALUES ('T1', 'GIACCA C1  A', 'S26')"),
                 std::string("INSERT INTO ZUP01TCSCHTEC VALUES ('T1', 'F01')"),
                 std::string("INSERT INTO ZUP01DOC_MAST VALUES ('OR15', 'OR', 'S26', 15)"),
                 std::string("INSERT INTO ZUP01DOC_DETT VALUES ('OR15', 1, 'GIACCA C1  A', 'R')"),
                 std::string("INSERT INTO ZUP01TCDOCTAG VALUES ('OR15', 1, 'STP', 5, 10)"),
             })
            ASSERT_GE(erp.execute(sql), 0) << sql << ": " << erp.error();
    }
    testsupport::TempDir odbc_;
};

} // namespace

TEST_F(RetailLabelsSession, TheJobFromTheMenuThroughEveryScreenAndThePrint) {
    QUIVO_REQUIRE_TOOL(onPath("pdftoppm") && onPath("pdftotext"), "poppler's tools are not installed");
    QUIVO_REQUIRE_TOOL(testsupport::fileDriverPresent(), "the embedded engine's ODBC driver is not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    std::vector<std::string> env = kBareMachine;
    env.push_back("ODBCINI=" + (odbc_ / "odbc.ini").string());
    env.push_back("ODBCSYSINI=" + odbc_.str());
    start("e2e_retail_labels.log", env);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    choose("r", {"e"});
    ASSERT_TRUE(seasonThen("S26 - Stampa Etichette NVR")) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_retail_job.png");

    // The total: 30 labels.
    type("30");
    ASSERT_TRUE(press({"Tab"})) << titles();

    // The options: the first heading's lines typed, 10 % more on import.
    keys({"alt+o"});
    ASSERT_TRUE(window("Config. Etichette", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    type("1");
    ASSERT_TRUE(press({"Tab"})) << "no pick list: " << titles(); // the heading's pick list, on the first heading
    ASSERT_TRUE(press({"Return"})) << titles();
    type("NUVELA");
    keys({"Tab"});
    type("Made in Italy");
    keys({"Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(typedOn(*screen_, "10")) << titles();
    screenshot("e2e_retail_options.png");
    ASSERT_NE(opened({"Next"}), "") << "no question: " << titles();
    keys({"Return"}); // "Confermi i valori inseriti?": Yes
    ASSERT_TRUE(gone("Config. Etichette", 40s)) << titles();
    // The options stored as they are confirmed.
    EXPECT_TRUE(eventually([&] { return storedSettings(data_.path())["naddimp"] == " 10"; })) << titles();
    ASSERT_TRUE(window("S26 - Stampa Etichette NVR", 40s)) << titles();

    // The import of order 15: 5 and 10 labels become 6 and 12.
    keys({"alt+i"});
    ASSERT_TRUE(window("S26 - Importazione Etichette", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    type("15");
    screenshot("e2e_retail_import.png");
    ASSERT_NE(opened({"Next"}), "") << "no question: " << titles();
    keys({"Tab", "space"}); // OK, past the preselected Cancel
    ASSERT_TRUE(gone("S26 - Importazione Etichette", 40s)) << titles();
    // The order's two sizes appended to the job, 10 % more each.
    const fs::path rows = data_.path() / "NV_ETI_R.DBF";
    EXPECT_TRUE(eventually([&] { return fieldOfRecords(rows, "QTA") == std::vector<std::string>{"  6", " 12"}; }))
        << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_retail_imported.png");

    // The details of the job's first row, the compositions and the linings.
    ASSERT_NO_FATAL_FAILURE(glance("alt+d", "Dettagli Art.", "e2e_retail_details.png"));
    ASSERT_NO_FATAL_FAILURE(glance("alt+c", "S26 - Scheda Composiz.*", "e2e_retail_compositions.png"));
    ASSERT_NO_FATAL_FAILURE(glance("alt+f", "S26 - Scheda Fodere.*", "e2e_retail_linings.png"));
    ASSERT_TRUE(window("S26 - Stampa Etichette NVR", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();

    // The imported rows take their editor: the first row's quantity (the
    // sixth column) made 2.
    ASSERT_TRUE(press({"Tab"})) << titles();
    for (int k = 0; k < 5; ++k) keys({"Right"});
    ASSERT_TRUE(press({"Return"})) << "no cell editor: " << titles();
    type("2");
    screenshot("e2e_retail_row_edited.png");
    keys({"Return"});
    EXPECT_TRUE(eventually([&] { return fieldOfRecords(rows, "QTA") == std::vector<std::string>{"  2", " 12"}; }))
        << titles();
    EXPECT_TRUE(settled(40s)) << titles();

    // F10 from the list: the rows on the default printer, here one PDF file.
    keys({"F10"});
    const fs::path pdf = pdfIn(data_.path() / "PDF");
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    // The clerk is told which file the labels went to.
    ASSERT_TRUE(window("Stampa Etichette", 40s)) << titles();
    screenshot("e2e_retail_printed_where.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Stampa Etichette", 40s)) << titles();
    ASSERT_TRUE(window("S26 - Stampa Etichette NVR", 40s)) << titles();
    screenshot("e2e_retail_printed.png");
    ASSERT_NO_FATAL_FAILURE(leaveSaving("S26 - Stampa Etichette NVR"));  // the total typed
    ASSERT_NO_FATAL_FAILURE(quit());

    // Both rows in the file told, in their order: 2 labels of size 38, then
    // 12 of size 40.
    EXPECT_EQ(pdf.filename(), "Stampa Etichette.pdf");
    const auto [rc, text] = capture({"pdftotext", "-layout", pdf.string(), "-"}, {});
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 14) << text;
    for (const auto& [page, size] :
         {std::pair{"1", "38"}, std::pair{"2", "38"}, std::pair{"3", "40"}, std::pair{"14", "40"}}) {
        const auto [prc, one] = capture({"pdftotext", "-layout", "-f", page, "-l", page, pdf.string(), "-"}, {});
        ASSERT_EQ(prc, 0);
        EXPECT_NE(one.find(std::string("IT")), std::string::npos) << page << "\n" << one;
        EXPECT_NE(one.find(size), std::string::npos) << page << ": " << size << "\n" << one;
    }
    for (const char* s : {"NUVELA", "Made in Italy", "Solo lavaggio a secco", "80%", "100%", "GIACCA C1",
                          "Contiene parti non tessili"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    fs::copy_file(pdf, std::string(QUIVO_ARTEFACTS) + "/e2e_retail_labels.pdf", fs::copy_options::overwrite_existing);
    EXPECT_EQ(run({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", pdf.string(),
                   std::string(QUIVO_ARTEFACTS) + "/e2e_retail_labels_page"}),
              0);

    EXPECT_EQ(fieldOfRecords(data_.path() / "NV_ETI_R.DBF", "TAG"), (std::vector<std::string>{"38  ", "40  "}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "NV_ETI_R.DBF", "QTA"), (std::vector<std::string>{"  2", " 12"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "NV_ETI_R.DBF", "ETINV_F"),
              (std::vector<std::string>{base::Padr("F01", 15), base::Padr("F01", 15)}));
    std::map<std::string, std::string> stored = storedSettings(data_.path());
    EXPECT_EQ(stored["n.etich"], " 30");
    EXPECT_EQ(stored["naddimp"], " 10");
    EXPECT_EQ(stored["tit_num"], "1");
    EXPECT_EQ(stored["titolo1"].substr(0, 38), base::Padr("NUVELA", 32) + "Made i");
    for (const auto& [k, v] : stored) EXPECT_EQ(v.find("Nvr;pw"), std::string::npos) << k << ": no password stored";
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

// The total and the list share the keys as the focus shows them: a click on
// "Totale Etichette" from the list, an unknown composition typed in the row
// and its list left with Esc (the row keeps its blank), Shift+Tab back to it, the read begun
// again after the compositions and after the print each put the digits into
// the total and none into the list; the print tells the file it wrote, and
// the labels are there.
TEST_F(SessionTest, TheLabelTotalTakesTheKeysWhereItsFocusIsShown) {
    QUIVO_REQUIRE_TOOL(onPath("pdftotext"), "poppler's tools are not installed");
    constexpr const char* kJobForm = "S26 - Stampa Etichette NVR";
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
        appendRow("NV_ETI_R", {{"MOD", Value("GIACCA")}, {"TAG", Value("40")}, {"QTA", Value(2)}});
        appendRow("NV_ETI_C", {{"STAG", Value("S26")}, {"COD", Value("C1")}, {"DESCRIZ", Value("Lana")}});
    });
    start("e2e_retail_focus.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(toRetailJob(*screen_));
    ASSERT_TRUE(window(kJobForm, 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    type("30");
    ASSERT_TRUE(press({"Tab"})) << titles();  // into the list

    // The form is 32 x 89 cells; the total stands on row 7 from column 17.
    const std::string inList = picture();
    screen_->clickCell(windows(kJobForm).back(), 32, 89, 7, 18);
    ASSERT_TRUE(changedFrom(inList)) << "the click not taken: " << titles();
    ASSERT_TRUE(typedOn(*screen_, "7")) << titles();
    screenshot("e2e_retail_focus_click.png");
    ASSERT_TRUE(press({"Tab"})) << titles();
    type("PANTA");  // the model cell of the first row
    ASSERT_TRUE(press({"Return"})) << titles();
    // An unknown composition: its list opens; Esc there keeps the cell, back
    // to blank, and Esc on the cell leaves the row without it.
    type("ZZ");
    keys({"Return"});
    ASSERT_TRUE(window("Codici Composiz per Etichette NV", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_retail_unknown_composition.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Codici Composiz per Etichette NV", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_retail_unknown_composition_kept.png");
    ASSERT_TRUE(press({"Escape"})) << titles();  // the cell left; the job stays
    ASSERT_TRUE(window(kJobForm, 40s)) << titles();
    ASSERT_TRUE(press({"shift+Tab"})) << titles();
    type("9");
    screenshot("e2e_retail_focus_back.png");
    ASSERT_TRUE(press({"Tab"})) << titles();

    // Back from the compositions the read starts again on the total.
    ASSERT_NO_FATAL_FAILURE(glance("alt+c", "S26 - Scheda Composiz.*", "e2e_retail_focus_comp.png"));
    ASSERT_TRUE(window(kJobForm, 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    type("12");
    ASSERT_TRUE(press({"Tab"})) << titles();

    // The print from the list: the clerk is told the file; then the total
    // again.
    keys({"F10"});
    ASSERT_TRUE(window("Stampa Etichette", 60s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_retail_focus_printed.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Stampa Etichette", 40s)) << titles();
    ASSERT_TRUE(window(kJobForm, 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    type("15");
    screenshot("e2e_retail_focus_after_print.png");
    ASSERT_TRUE(press({"Tab"})) << titles();
    ASSERT_NO_FATAL_FAILURE(leaveSaving(kJobForm));
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::vector<std::string> models = fieldOfRecords(data_.path() / "NV_ETI_R.DBF", "MOD");
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(base::Trim(models[0]), "PANTA");
    EXPECT_EQ(fieldOfRecords(data_.path() / "NV_ETI_R.DBF", "ETINV_C"), (std::vector<std::string>{"    "}))
        << "the unknown ZZ is not stored";
    std::map<std::string, std::string> stored = storedSettings(data_.path());
    EXPECT_EQ(stored["n.etich"], " 15");
    // The file told: the labels of the row, two pages.
    const fs::path pdf = data_.path() / "PDF" / "Stampa Etichette.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << titles();
    const auto [rc, text] = capture({"pdftotext", "-layout", pdf.string(), "-"}, {});
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;
    EXPECT_NE(text.find("PANTA"), std::string::npos) << text;
}

// Ins. under the list clicked while the total reads, the model and the
// composition typed with Return: the keys are the list's, on the lining
// cell, and so is the read: the list draws its current cell, the total is
// not drawn selected. A click on the total gives it the keys (1 typed there
// is its own, no lining list opens); Esc then asks "Salvo i dati
// modificati?", and "Si'" keeps the total of 1.
TEST_F(SessionTest, TheLabelTotalIsDrawnSelectedOnlyWhileItHasTheKeys) {
    constexpr const char* kJobForm = "S26 - Stampa Etichette NVR";
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
        appendRow("NV_ETI_C", {{"STAG", Value("S26")}, {"COD", Value("C1")}, {"DESCRIZ", Value("Lana")}});
        appendRow("NV_ETI_F", {{"STAG", Value("S26")}, {"COD", Value("F01")}, {"DESCRIZ", Value("Viscosa")}});
    });
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_retail_total_keys.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(toRetailJob(*screen_));
    ASSERT_TRUE(window(kJobForm, 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    // The form is 32 x 89 cells: the total on row 7 from column 17, the
    // list from row 9, its buttons on row 27 from column 17 ("Ins." first).
    // Where the form lies on the screen: the pointer put on its first pixel.
    const std::string form = windows(kJobForm).back();
    int x0 = 0, y0 = 0, width = 0, height = 0;
    screen_->xdo({"mousemove", "--window", form, "0", "0"});
    for (const std::string& out : {screen_->xdo({"getmouselocation", "--shell"}).second,
                                   screen_->xdo({"getwindowgeometry", "--shell", form}).second}) {
        std::istringstream shell(out);
        for (std::string line; std::getline(shell, line);) {
            const auto value = [&line](const char* key) { return std::stoi(line.substr(std::strlen(key))); };
            if (line.rfind("X=", 0) == 0 && x0 == 0) x0 = value("X=");
            if (line.rfind("Y=", 0) == 0 && y0 == 0) y0 = value("Y=");
            if (line.rfind("WIDTH=", 0) == 0) width = value("WIDTH=");
            if (line.rfind("HEIGHT=", 0) == 0) height = value("HEIGHT=");
        }
    }
    const double cw = width / 89.0, ch = height / 32.0;
    const fs::path artefacts(QUIVO_ARTEFACTS);
    // Whether the total's first cell, and any cell of the list's rows, stand
    // on the blue ground of what has the keys (a field drawn selected, the
    // list's current cell in navy) in the screen now.
    const auto look = [&](const std::string& name) {
        screenshot(name);
        const Shot shot = readShot(artefacts / name);
        const auto blue = [&shot](int x, int y) {
            const std::size_t at = (std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 3;
            return shot.rgb[at] == 0 && shot.rgb[at + 1] == 0 && std::uint8_t(shot.rgb[at + 2]) >= 128;
        };
        const bool total = blue(int(x0 + 17.5 * cw), int(y0 + 7.5 * ch));
        bool list = false;
        for (int y = int(y0 + 10 * ch); y < int(y0 + 26 * ch) && !list; ++y)
            for (int x = int(x0 + 17 * cw); x < int(x0 + 68 * cw) && !list; ++x) list = blue(x, y);
        return std::pair{total, list};
    };
    EXPECT_EQ(look("e2e_retail_total_keys_open.ppm"), (std::pair{true, false}))
        << "the total has the keys; the form at " << x0 << "," << y0 << " " << width << "x" << height;

    screen_->clickCell(form, 32, 89, 27, 20);  // Ins.
    ASSERT_TRUE(settled()) << titles();
    type("PANTA");
    ASSERT_TRUE(press({"Return"})) << titles();
    type("C1");
    ASSERT_TRUE(press({"Return"})) << titles();  // on to the lining
    EXPECT_EQ(look("e2e_retail_total_keys_lining.ppm"), (std::pair{false, true}))
        << "the list has the keys, the total is not drawn selected";

    const std::string before = picture();
    screen_->clickCell(form, 32, 89, 7, 18);
    ASSERT_TRUE(changedFrom(before)) << "the click not taken: " << titles();
    EXPECT_EQ(look("e2e_retail_total_keys_clicked.ppm"), (std::pair{true, false})) << "the total has the keys again";
    ASSERT_TRUE(typedOn(*screen_, "1")) << titles();
    EXPECT_TRUE(windows("Codici.*").empty()) << "a list opened: " << titles();
    ASSERT_TRUE(press({"Tab"})) << titles();
    screenshot("e2e_retail_total_keys_typed.png");
    ASSERT_NO_FATAL_FAILURE(leaveSaving(kJobForm));
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(storedSettings(data_.path())["n.etich"], "  1");
    const auto trimmed = [this](const char* field) {
        std::vector<std::string> out;
        for (const std::string& v : fieldOfRecords(data_.path() / "NV_ETI_R.DBF", field)) out.push_back(base::Trim(v));
        return out;
    };
    EXPECT_EQ(trimmed("MOD"), std::vector<std::string>{"PANTA"});
    EXPECT_EQ(trimmed("ETINV_C"), std::vector<std::string>{"C1"});
    EXPECT_EQ(trimmed("ETINV_F"), std::vector<std::string>{""}) << "nothing typed into the lining";
}
