// Print figures: a text print of 100,000 lines into the user's print file
// (printer choice, page headings and line control as a list print makes
// them), and the table listing of a 10,000-row table written as a PDF file
// through Qt's PDF writer; each with its page count.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "dictionary/z_stru.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/settings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/qt/qt_application.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "print/dbf2xpr.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Fractional seconds on the steady clock, so a change of the wall time during a run cannot distort
// a figure.
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform already set in the environment. The call has to come before the
    // application object is built, because Qt chooses its platform plugin there.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path dir = bench::freshDataFolder("print_bench", false);
    if (dir.empty()) return 1;
    qtui::Application app(argc, argv);
    window::FormSetup setup;
    setup.title = "Quivo";
    setup.rows = 40;
    setup.cols = 120;
    window::Form* main = window::CreateForm(setup);
    window::SetAppWindow(main);

    // The fields of the matching dictionary entries are collected in dictionary order, and an
    // entry for another table adds nothing.
    std::vector<table::FieldDef> fields;
    for (const dict::StruEntry& e : dict::siteStru())
        if (e.file == "Z_PRINT")
            for (const dict::FieldDef& f : e.fields) fields.push_back({f.name, f.type, f.len, f.dec});
    table::create("Z_PRINT", fields);

    {
        // The clock starts before the printer is chosen and is read after the output is closed, so
        // the figure holds the whole job and not only the lines.
        const auto t0 = Clock::now();
        macro::PrivateScope scope;
        scope.declare("sys_model", "printer");
        scope.declare("sys_prn", "lpt1");
        print::sel_prn(0);
        print::controlla();
        print::openPrintOutput();
        print::PgHd_Init();
        scope.declare("header_", base::Array{std::string("Elenco di prova"), std::string("pag."), std::string(80, '-')});
        for (int i = 1; i <= 100000; ++i) {
            // Called before every line, not only at the top of a page, so its cost is counted
            // 100,000 times.
            print::PageHead();
            print::NextLine(1, "riga " + std::to_string(i));
            print::SameLine(2, static_cast<double>(i) * 1.25);
            print::SameLine(2, std::string("descrizione della riga"));
        }
        print::PrnEject();
        print::PrintOff();
        print::closePrintOutput();
        std::printf("text_print_100000_lines: %.3f s\n", secondsSince(t0));
        std::printf("text_print_pages: %.0f pages\n", print::num("prn_page"));
    }

    table::create("LISTA", {{"CODICE", 'C', 8, 0}, {"DESCR", 'C', 30, 0}, {"QTA", 'N', 10, 2}, {"DATA", 'D', 8, 0}});
    table::use("LISTA", table::OpenMode::Exclusive);
    table::WorkArea& w = *table::current();
    for (int i = 1; i <= 10000; ++i) {
        w.appendBlank();
        // Adding 100000 keeps the number at six digits: the codes run from C100001 to C110000,
        // seven characters in a field of eight.
        w.fieldPut("CODICE", "C" + std::to_string(100000 + i));
        w.fieldPut("DESCR", "Articolo numero " + std::to_string(i));
        w.fieldPut("QTA", i * 0.5);
        // Months stay within 1 to 12 and days within 1 to 28, so the date exists in whichever
        // month it falls. Row 10,000 gives 5 May 2026.
        w.fieldPut("DATA", base::Date::fromYmd(2026, 1 + i % 12, 1 + i % 28));
    }
    w.unlock();
    // The appends leave the last row current, so the table is moved back to its first row before
    // the listing.
    w.goTop();
    for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo"}) macro::setPublic(v, 0);
    for (const char* v : {"prn_device", "prn_orient", "prn_copies", "prn_size"}) macro::setPublic(v, 1);
    macro::setPublic("prn_color", 3);
    macro::setPublic("prn_fill", true);
    // The same name is used below to count the pages; the two must change together.
    macro::setPublic("prn_pdf", "lista.pdf");
    {
        const auto t0 = Clock::now();
        // Stampa_OFF is paired with a Stampa_ON that returned true; otherwise neither it nor the
        // listing runs.
        if (print::Stampa_ON("Lista")) {
            print::Dbf2XprArgs args;
            args.nSum = 3;
            print::DBF2XPR(args);
            print::Stampa_OFF();
        }
        std::printf("dbf2xpr_10000_rows_pdf: %.3f s\n", secondsSince(t0));
        // The pages are counted after the time has been taken, so reading the PDF back is not part
        // of the figure.
        std::printf("dbf2xpr_pdf_pages: %d pages\n", bench::pdfPages(dir / "lista.pdf"));
    }
    table::closeAll();
    window::Desktop().destroyChildren();
    // The process moves out first, so that it does not stand in the folder being deleted.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
