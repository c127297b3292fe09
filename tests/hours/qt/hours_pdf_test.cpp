// The cards and the list as PDF files: one landscape page per employee with
// the figures where a reader finds them, and the list on a portrait page.
#include <gtest/gtest.h>

#include <filesystem>

#include "hours/hours_fixture.hpp"
#include "platform/qt/qt_print.hpp"
#include "print/print_job.hpp"
#include "sales/prints/qt/pdf_pages.hpp"
#include "support/required_tool.hpp"
#include "ui/table_access.hpp"

namespace fs = std::filesystem;
using namespace event;

// The print is written by the Qt writer and read back by poppler, so the checks are made on the
// text a reader gets from the file and not on the calls that drew it.
class HoursPdfTest : public HoursTest {
protected:
    void SetUp() override {
        HoursTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        settings("2026", " 1.2500");
        qtui::installPdfWriter();
    }
    void TearDown() override {
        // An empty factory takes out the writer that SetUp installed, so a later test in the same
        // process does not print through it.
        prn::setPdfWriterFactory({});
        HoursTest::TearDown();
    }
    // One print from the dialog into `file` of the data folder.
    fs::path print(const std::string& kind, const std::string& file) {
        setPublic("prn_pdf", file);
        type(kind);
        // The answers are queued before anything reads them, because GStampa runs the dialog to
        // its end in one call; the count after it proves that no key was left over.
        keys({K_PGDN, K_ESC});
        // An ASSERT_ macro returns without a value, so this function, which returns a path, has to
        // use EXPECT_.
        EXPECT_TRUE(ui::GSelect("CONT_DIP"));
        table::current()->goTop();
        print::GStampa("cont_dip_st", 1, 2, 1, 1, 4);
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return dir_ / file;
    }
    static bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
};

TEST_F(HoursPdfTest, OneLandscapeCardPerEmployee) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    const fs::path pdf = print("SCHEDE", "schede.pdf");
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    ASSERT_EQ(pdftest::pages(pdf), 3);
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    // A4 on its side is 297 by 210 mm, which at 72 points to the inch is 841.89 x 595.276; any one
    // of the three spellings of the page size is enough.
    EXPECT_TRUE(has(info, "landscape") || has(info, "841.89 x 595.276") || has(info, "842 x 595")) << info;
    const std::string first = pdftest::pageText(pdf, 1);
    for (const char* s : {"ROSSI MARIO", "Anno 2026", "ORE MATURATE", "ORE FRUITE", "TOTALI ORE",
                          "CALCOLO DELLE MENSILITA' DIFFERITE", "1° ACCONTO (con stip. LUG)",
                          "2° ACCONTO (con stip. OTT)", "Importi dovuti a SALDO", "Ore Disponibili", "64.81",
                          "710.00", "2080.00", "maternita'", "Dicembre"})
        EXPECT_TRUE(has(first, s)) << s << "\n" << first;
    EXPECT_TRUE(has(pdftest::pageText(pdf, 2), "BIANCHI LUCA"));
    const std::string third = pdftest::pageText(pdf, 3);
    EXPECT_TRUE(has(third, "VERDI ANNA") && has(third, "Patrono") && has(third, "-12.50")) << third;
}

TEST_F(HoursPdfTest, TheListOnAPortraitPage) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    // The trailing blank brings LISTA to the six characters of SCHEDE, so both kinds type the same
    // number of keys before the PgDn.
    const fs::path pdf = print("LISTA ", "lista.pdf");
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    ASSERT_EQ(pdftest::pages(pdf), 1);
    const std::string text = pdftest::pageText(pdf, 1);
    for (const char* s : {"Liste dipendenti dal A1", "Cognome e Nome", "ROSSI MARIO", "BIANCHI LUCA", "VERDI ANNA",
                          "-12.50", "710.00", "Totale item: 3"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
}
