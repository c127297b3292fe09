// The packing list's six prints and the disposition's development report
// written as PDF files and read back with poppler: each page's text where the
// report puts it, and each page rendered (QUIVO_KEEP_PACKING=folder keeps the
// pictures to be looked at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "customers/kesmo/packing/dispositions_fixture.hpp"
#include "customers/kesmo/packing/pack_ext_dispo.hpp"
#include "customers/kesmo/packing/reports_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/qt/qt_print.hpp"
#include "sales/prints/qt/pdf_pages.hpp"
#include "support/required_tool.hpp"

namespace fs = std::filesystem;

namespace {

// Renders every page of `pdf` as PNG files named after it; into the folder
// QUIVO_KEEP_PACKING names too, when set.
void render(const fs::path& pdf) {
    // pdftoppm takes this as a name prefix and adds the page number itself, so pack_1.pdf gives
    // pack_1-1.png beside the PDF.
    const fs::path out = pdf.parent_path() / pdf.stem();
    commandOutput("pdftoppm -r 70 -png '" + pdf.string() + "' '" + out.string() + "'");
    if (const char* keep = std::getenv("QUIVO_KEEP_PACKING")) {
        fs::create_directories(keep);
        // The pictures are found by the start of their name, because pdftoppm chose the rest of
        // it. Existing copies are overwritten, so a second run can use the same folder.
        for (const auto& e : fs::directory_iterator(pdf.parent_path()))
            if (e.path().extension() == ".png" && e.path().stem().string().rfind(pdf.stem().string(), 0) == 0)
                fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
    }
}

} // namespace

// Runs the prints of ReportsTest with a real PDF writer, so the same rows and print settings end
// up in a file instead of only in the recorder.
class PackingPdfTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        qtui::installPdfWriter();
    }
    void TearDown() override {
        // The factory outlives the test object, so it is emptied here, before the base class takes
        // its own state down.
        prn::setPdfWriterFactory({});
        ReportsTest::TearDown();
    }
};

TEST_F(PackingPdfTest, TheSixPrintsReadBackFromTheirPages) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    // The sums come from the rows of list 00003. In the packing list 8.860 + 3.000 kg gives 11.860
    // and 104.55 + 90.00 gives 194.55; in the differences 25.50 - 19.75 gives 5.75 and 20.00 -
    // 22.50 gives -2.50. Labels show just the footer, as no row there lacks a parcel.
    const struct {
        const char* choice;
        const char* file;
        std::vector<std::string> words;
    } cases[] = {
        {"1) LISTA COMPLETA     ", "pack_1", {"SP_EXT LISTA COMPLETA S26/00003 ordinata per CODICE", "Descr. ETIC01", "Qta Cons", "22.50", "Totale item: 4"}},
        {"2) ETICHETTE PER COLLI", "pack_2", {"Stampa del"}},
        {"3) RICHIESTA MAGAZZINO", "pack_3", {"KESMO Spa", "RICHIESTA MAGAZZINO TESSUTI", "LIN1-01", "19.75"}},
        {"4) F0GLIO DI LAVORO   ", "pack_4", {"Assegnazione colli: prox n.", "Qta. Calc", "22.500", "7.250"}},
        {"5) PACKING LIST       ", "pack_5", {"Packing List n.", "Destinatario", "Bulgaria", "ROTOLO", "Imballo:", "SCATOLA",
                                              "Parziale", "TOTALE", "11.860", "194.55"}},
        {"6) DIFFERENZE QUANTITA", "pack_6", {"Prezzo Un.", "Q.ta Cons", "5.75", "-2.50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // Must come before print(), which reads the target from this public; SetUp left it empty.
        // The bare file name ends up in dir_.
        setPublic("prn_pdf", std::string(c.file) + ".pdf");
        print("00003", c.choice);
        const fs::path pdf = dir_ / (std::string(c.file) + ".pdf");
        ASSERT_TRUE(fs::exists(pdf));
        EXPECT_EQ(pdftest::pages(pdf), 1);
        const std::string text = pdftest::pageText(pdf, 1);
        for (const std::string& w : c.words) EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
        render(pdf);
    }
    // Two labels on a list with two rows outside a parcel.
    appendRows("KS_R_EXT", {goods("S26", "00004", "C", "K1", 0, 1, 0, 0, 0, "", "N."),
                            goods("S26", "00004", "C", "K2", 0, 1, 0, 0, 0, "", "N.")});
    // Without a new name the public would still hold pack_6.pdf from the last turn of the loop.
    setPublic("prn_pdf", "pack_labels.pdf");
    print("00004", "2) ETICHETTE PER COLLI");
    const std::string labels = pdftest::pageText(dir_ / "pack_labels.pdf", 1);
    for (const char* w : {"Packing List S26/00004", "01-Bulgaria", "Art/Disp:", "Q.ta':", "COLLO:"})
        EXPECT_NE(labels.find(w), std::string::npos) << w << "\n" << labels;
    render(dir_ / "pack_labels.pdf");
}

class DispositionPdfTest : public DispositionsTest {
protected:
    void SetUp() override {
        DispositionsTest::SetUp();
        // The same five print settings that ReportsTest puts at 0, so both kinds of report are
        // laid out under equal conditions.
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        qtui::installPdfWriter();
    }
    void TearDown() override {
        prn::setPdfWriterFactory({});
        DispositionsTest::TearDown();
    }
};

TEST_F(DispositionPdfTest, TheDevelopmentReportReadsBackFromItsPage) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    setPublic("prn_pdf", "dispo.pdf");
    // The input is queued before the call, because Pack_ext_dispo reads it while it runs and
    // returns after the last key.
    type("12");
    keys({event::K_PGDN, event::K_F9, event::K_ESC, event::K_ESC});
    openList("00001");
    kesmo::packing::Pack_ext_dispo();
    // Nothing may be left in the queue: a leftover key would mean that the dialogue took another
    // path than the one scripted.
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    const fs::path pdf = dir_ / "dispo.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdftest::pages(pdf), 1);
    const std::string text = pdftest::pageText(pdf, 1);
    for (const char* w : {"SVILUPPO DISPOSIZIONE N. S26/", "Pag. 1", "= Rilasci associati: =", "R12-02", "BIA001 ---",
                          "Etichetta tessuta con logo rica", "= Accessori: =", "Stampato il"})
        EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
    render(pdf);
}
