// The chart prints written as PDF files by Qt and read back with poppler: the
// table's figures where a reader finds them, and the chart's faces and
// sectors filled in their colours on the rendered page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/macro/functions.hpp"
#include "platform/qt/qt_print.hpp"
#include "sales/prints/qt/pdf_pages.hpp"
#include "stats/charts/charts_fixture.hpp"
#include "support/required_tool.hpp"

namespace fs = std::filesystem;
using namespace event;

namespace {

// Drives the chart screens with scripted input while a Qt PDF writer is installed, then checks the
// file each print leaves in the test's folder. Setup installs the writer and teardown removes it,
// so the two must stay paired. A test queues its invoices, the PDF's name and the whole script of
// keys before it calls the screen's macro, which uses them up as it runs. The text check proves
// the figures, and the pixel counts prove that the shapes were really filled.
class ChartPdfTest : public ChartsTest {
protected:
    void SetUp() override {
        ChartsTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        qtui::installPdfWriter();
    }
    void TearDown() override {
        // An empty factory undoes the installation, so the Qt writer does not stay in place for
        // tests that run later in the same process.
        prn::setPdfWriterFactory({});
        ChartsTest::TearDown();
    }
    void button(int key) {
        // The event is posted when the script reaches this step, so it passes by the field in
        // focus, which would take a typed key.
        probe([key] { event::PostAppEvent(key); });
    }
    // Pixels of the first page (rendered at 50 dpi) within 3 of `rgb`.
    static long pixelsOf(const fs::path& pdf, window::Rgb rgb) {
        const fs::path ppm = pdf.parent_path() / "page";
        // With -singlefile the tool adds just ".ppm" to the name, without a page number. Each call
        // overwrites the image of the one before.
        commandOutput("pdftoppm -r 50 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + ppm.string() + "'");
        std::ifstream in(ppm.string() + ".ppm", std::ios::binary);
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        // One whitespace byte ends the PPM header. Left unread, it would shift every colour triple
        // by one byte.
        in.get();
        const std::string data{std::istreambuf_iterator<char>(in), {}};
        long n = 0;
        // Three bytes a pixel; an image that is missing gives empty data and a count of 0.
        for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
            const auto near = [](unsigned char c, int v) { return std::abs(static_cast<int>(c) - v) <= 3; };
            // Plain char may be signed: without the cast 245 could read as -11 and never match.
            if (near(static_cast<unsigned char>(data[i]), rgb.r) && near(static_cast<unsigned char>(data[i + 1]), rgb.g) &&
                near(static_cast<unsigned char>(data[i + 2]), rgb.b))
                ++n;
        }
        return n;
    }
    static bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
};

TEST_F(ChartPdfTest, TheMonthlySalesPageHoldsTheTableAndTheBars) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    // March 2026 is 2 x 400 = 800 and July 2025 is 3 x 250 = 750; 2024 has no invoice but keeps
    // its column.
    invoices({head("2026", "000001", "CLI1", base::Date::fromYmd(2026, 3, 15), "VE", ""),
              head("2025", "000007", "CLI2", base::Date::fromYmd(2025, 7, 1), "VE", "")},
             {row("2025", "000007", 1, "VITE", 3, 250, "22 "), row("2026", "000001", 1, "VITE", 2, 400, "22 ")});
    setPublic("prn_pdf", "grafico.pdf");
    keys({K_PGDN, K_F9, K_ESC, K_ESC});
    EXPECT_TRUE(macro::callFunction("pr497").logical());
    const fs::path pdf = dir_.path() / "grafico.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdftest::pages(pdf), 1);
    const std::string text = pdftest::pageText(pdf, 1);
    for (const char* s : {"Statistica Venduto Imponibile per Mese", "MAR", "800.00", "750.00", "TOTALI", "2024",
                          "Picco massimo mese (MAR 2026):"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
    // The fronts of 2026's bars, the walls.
    EXPECT_GT(pixelsOf(pdf, {153, 153, 255}), 300) << "the legend square alone has about 60";
    EXPECT_GT(pixelsOf(pdf, {153, 51, 102}), 200);
    EXPECT_GT(pixelsOf(pdf, {245, 245, 245}), 1000);
}

TEST_F(ChartPdfTest, TheTurnoverPageHoldsTheTableAndThePie) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    invoices({head("2026", "000001", "C01", day(), "VE", "", {{"RAG_SOC", "Rossi"}, {"IMPORTO", 300}}),
              head("2026", "000002", "C02", day(), "VE", "", {{"RAG_SOC", "Bianchi"}, {"IMPORTO", 100}})});
    setPublic("prn_pdf", "torta.pdf");
    keys({K_PGDN});
    button(K_F9);
    button(K_ESC);
    keys({K_ESC});
    EXPECT_TRUE(macro::callFunction("pr497_c").logical());
    const fs::path pdf = dir_.path() / "torta.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = pdftest::pageText(pdf, 1);
    for (const char* s : {"FATTURATO PER CLIENTE ANNO 2026", "1 - Rossi", "300.00", "75.00", "TOTALE", "400.00"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
    // Three quarters of the disc in the first colour, a quarter in the second.
    const long first = pixelsOf(pdf, {153, 153, 255}), second = pixelsOf(pdf, {153, 51, 102});
    // A floor on the smaller count, since a handful of stray pixels could give the right ratio by
    // chance.
    EXPECT_GT(second, 100);
    // 300 against 100 makes 3; the tolerance allows for pixels blended along the edges.
    EXPECT_NEAR(static_cast<double>(first) / static_cast<double>(second), 3.0, 0.4);
}

} // namespace
