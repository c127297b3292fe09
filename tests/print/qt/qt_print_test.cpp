// Graphic prints that leave the program: a job written as a PDF, whose pages
// are rendered back with poppler's tools and checked at key pixels and by the
// PDF's own text, and jobs handed to the private print service.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/qt/qt_print.hpp"
#include "print/dbf2xpr.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "print/print_fixture.hpp"
#include "private_cups.hpp"
#include "support/required_tool.hpp"
#include "ui/gsay.hpp"

using namespace print;

namespace {

bool havePoppler() { return std::filesystem::exists("/usr/bin/pdftoppm") && std::filesystem::exists("/usr/bin/pdftotext"); }

// Waits until `path` holds at least `bytes` bytes.
std::string waitFor(const std::filesystem::path& path, std::size_t bytes) {
    for (int i = 0; i < 200; ++i) {
        std::string s = testsupport::readFile(path);
        if (s.size() >= bytes) return s;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return testsupport::readFile(path);
}

} // namespace

class QtPrintTest : public PrintTest {
protected:
    QtPrintTest() {
        graphicJob(3);
        qtui::installPdfWriter();
    }
    ~QtPrintTest() override {
        macro::setPublic("prn_pdf", "");
        prn::setPdfWriterFactory({});
    }
    // A text print on the printer "lpt1": the heading "Titolo", then each of
    // `lines` on a page of its own, and the eject.
    void printToLpt1(const std::vector<std::string>& lines) {
        macro::PrivateScope scope;
        scope.declare("sys_model", "printer");
        scope.declare("sys_prn", "lpt1");
        ASSERT_TRUE(sel_prn(7));
        ASSERT_TRUE(controlla());
        ASSERT_TRUE(openPrintOutput());
        PgHd_Init();
        scope.declare("header_", base::Array{std::string("Titolo")});
        for (const std::string& line : lines) {
            PageHead();
            NextLine(1, line);
        }
        PrnEject();
        PrintOff();
        closePrintOutput();
    }
};

TEST_F(QtPrintTest, AListingWrittenAsPdfShowsItsPagesTextsAndColours) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    ASSERT_TRUE(table::create("ARTICOLI", {{"CODICE", 'C', 8, 0}, {"DESCR", 'C', 20, 0}}));
    ASSERT_EQ(table::use("ARTICOLI"), table::OpenResult::Ok);
    for (int i = 1; i <= 70; ++i) {
        ASSERT_TRUE(table::current()->appendBlank());
        table::current()->fieldPut("CODICE", "A" + std::to_string(100 + i));
        table::current()->fieldPut("DESCR", "Articolo " + std::to_string(i));
    }
    table::current()->unlock();
    macro::setPublic("prn_pdf", "lista.pdf");
    ASSERT_TRUE(Stampa_ON("Lista"));
    EXPECT_EQ(num("prn_maxrow"), 70);  // 2970 / 42 on the whole A4 sheet
    ASSERT_TRUE(DBF2XPR());
    ASSERT_TRUE(Stampa_OFF());

    // The recorded job ...
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(hl.prints().jobs()[0]->pages.size(), 2u);
    // ... and the same job as a PDF.
    const std::string pdf = (dir_ / "lista.pdf").string();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string page1 = commandOutput("pdftotext -layout -f 1 -l 1 " + pdf + " -");
    const std::string page2 = commandOutput("pdftotext -layout -f 2 -l 2 " + pdf + " -");
    EXPECT_NE(page1.find("Stampa Archivio ARTICOLI Pag. 1/2"), std::string::npos) << page1;  // one blank as text
    EXPECT_NE(page1.find("segue ->"), std::string::npos);
    EXPECT_NE(page1.find("A101"), std::string::npos);
    EXPECT_NE(page2.find("Pag. 2/2"), std::string::npos) << page2;
    EXPECT_NE(page2.find("Articolo 70"), std::string::npos);
    EXPECT_NE(page2.find("Totale item: 70"), std::string::npos);
    EXPECT_EQ(page2.find("segue ->"), std::string::npos);

    // 100 dots an inch: a tenth of a millimetre is 100 / 254 dots.
    commandOutput("pdftoppm -r 100 -png " + pdf + " " + (dir_ / "pagina").string());
    QImage img((dir_ / "pagina-1.png").string().c_str());
    ASSERT_FALSE(img.isNull());
    auto at = [&](double row, double col) {
        const QColor c = img.pixelColor(static_cast<int>(col * 25 * 100 / 254), static_cast<int>(row * 42 * 100 / 254));
        return window::Rgb{c.red(), c.green(), c.blue()};
    };
    EXPECT_EQ(at(2.5, 0.6), (window::Rgb{231, 192, 155}));   // the heading band, colour 17
    EXPECT_EQ(at(4.5, 0.6), (window::Rgb{247, 234, 221}));   // an alternate row, colour 18
    EXPECT_EQ(at(3.5, 0.6), (window::Rgb{255, 255, 255}));   // the row between
    EXPECT_EQ(at(30, 75), (window::Rgb{255, 255, 255}));     // right of the grid
}

// A link planted under the name of a PDF the program will write (another
// user's file behind it) is replaced by the PDF: the file it points to is
// never written, and nothing of the write is left beside it.
TEST_F(QtPrintTest, APdfReplacesALinkPlantedUnderItsNameAndNeverWritesThroughIt) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    const std::filesystem::path folder = dir_ / "PDF", victim = dir_ / "documento_altrui.odt";
    std::filesystem::create_directories(folder);
    testsupport::writeFile(victim, "il documento di un altro");
    const std::filesystem::path pdf = folder / "Fattura 2026-000012.pdf";
    std::filesystem::create_symlink(victim, pdf);
    macro::setPublic("prn_pdf", "PDF\\Fattura 2026-000012.pdf");
    ASSERT_TRUE(Stampa_ON("Fattura"));
    ui::GSay(3, 4, std::string("Fattura 2026-000012"));
    ASSERT_TRUE(Stampa_OFF());
    EXPECT_EQ(testsupport::readFile(victim), "il documento di un altro");
    EXPECT_FALSE(std::filesystem::is_symlink(pdf));
    EXPECT_NE(commandOutput("pdftotext '" + pdf.string() + "' -").find("Fattura 2026-000012"), std::string::npos);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Fattura 2026-000012.pdf"});
}

TEST_F(QtPrintTest, JobsReachThePrivatePrintService) {
    QUIVO_REQUIRE_TOOL(privateCups().ok(), "no private print service: " << privateCups().why());
    qtui::QtPrintService cups;
    prn::PrintService* recorder = prn::setPrintService(&cups);
    devices::ProcessLauncher* recording = devices::setProcessLauncher(nullptr);  // the real programs

    // No queue yet: the PDF file target is the graphic printer, and the
    // default one; the print lands in the folder PDF under its title.
    EXPECT_EQ(cups.printers(), std::vector<std::string>{prn::kPdfPrinter});
    EXPECT_EQ(cups.defaultPrinter(), prn::kPdfPrinter);
    ASSERT_TRUE(Stampa_ON("Prova: senza coda", true, "default"));
    ui::GSay(3, 4, std::string("Pagina senza stampante"));
    ASSERT_TRUE(Stampa_OFF());
    EXPECT_TRUE(hl.messageBoxes().empty());
    const std::string pdf = (dir_ / "PDF" / "Prova_ senza coda.pdf").string();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NE(commandOutput("pdftotext '" + pdf + "' -").find("Pagina senza stampante"), std::string::npos);

    const std::filesystem::path graphic = dir_ / "grafica.out", raw = dir_ / "lpt1.out";
    ASSERT_TRUE(privateCups().addQueue("Grafica", graphic.string()));
    ASSERT_TRUE(privateCups().addQueue("LPT1", raw.string()));

    // A graphic job on a queue named in the call.
    ASSERT_TRUE(Stampa_ON("Prova grafica", true, "Grafica"));
    ui::GSay(3, 4, std::string("Pagina di prova"));
    ASSERT_TRUE(Stampa_OFF());
    const std::string job = waitFor(graphic, 100);
    EXPECT_EQ(job.substr(0, 5), "%PDF-");
    testsupport::writeFile(dir_ / "grafica.pdf", job);
    EXPECT_NE(commandOutput("pdftotext " + (dir_ / "grafica.pdf").string() + " -").find("Pagina di prova"), std::string::npos);

    // A text print to "lpt1" arrives byte for byte as a raw job.
    makePrinters({printerRow("Aghi", "lpt1", {}, {{"PINIT", "CHR(27)+'@'"}, {"PEXIT", "CHR(12)"}})});
    printToLpt1({"riga \xD5 1", "riga \xD5 2"});
    if (HasFatalFailure()) return;
    EXPECT_EQ(waitFor(raw, 30), "\x1b@\r\nTitolo\r\nriga \xD5 1\r\nriga \xD5 2\x0c");
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_TRUE(privateCups().idle());
    devices::setProcessLauncher(recording);
    prn::setPrintService(recorder);
}

// The spool file of a text print lies in the workstation's private folder.
// Even a link to the clerk's private key renamed over it between the
// program's read and the queue's job gets nothing of the key to the queue:
// the queue is given the bytes the program read, never the name.
TEST_F(QtPrintTest, ASpoolFileSwappedForALinkBeforeTheQueueRunsSendsThePrintNotTheLink) {
    QUIVO_REQUIRE_TOOL(privateCups().ok(), "no private print service: " << privateCups().why());
    qtui::QtPrintService cups;
    prn::PrintService* recorder = prn::setPrintService(&cups);
    const std::filesystem::path raw = dir_ / "aghi.out", key = dir_ / "chiave";
    testsupport::writeFile(key, "CHIAVE PRIVATA DEL CONTABILE");
    ASSERT_TRUE(privateCups().addQueue("Aghi", raw.string()));
    macro::setPublic("sys_lpt1", "Aghi");

    // The real launcher, started once the name has been swapped.
    struct Swapping : devices::ProcessLauncher {
        devices::ProcessLauncher* real = nullptr;
        std::filesystem::path spool, key;
        devices::LaunchResult launch(const std::vector<std::string>& argv, devices::Wait wait,
                                     std::optional<std::string_view> input) override {
            std::filesystem::create_symlink(key, spool.string() + ".tmp");
            std::filesystem::rename(spool.string() + ".tmp", spool);
            return real->launch(argv, wait, input);
        }
        void stop(int id) override { real->stop(id); }
    } swapping;
    devices::ProcessLauncher* recording = devices::setProcessLauncher(nullptr);
    swapping.real = &devices::processLauncher();
    swapping.spool = testsupport::handedFile("SPOOL007.PRN");
    swapping.key = key;
    devices::setProcessLauncher(&swapping);

    makePrinters({printerRow("Aghi", "lpt1", {}, {{"PINIT", "'I'"}})});
    printToLpt1({"la stampa"});
    if (HasFatalFailure()) return;
    EXPECT_NE(waitFor(raw, 9).find("la stampa"), std::string::npos);
    EXPECT_TRUE(privateCups().idle());
    EXPECT_EQ(testsupport::readFile(raw).find("CHIAVE"), std::string::npos);
    for (const auto& box : hl.messageBoxes()) ADD_FAILURE() << box.title << ": " << box.text;
    devices::setProcessLauncher(recording);
    prn::setPrintService(recorder);
    // The service as the other tests expect it: no queue of this one left.
    EXPECT_TRUE(privateCups().removeQueue("Aghi"));
}
