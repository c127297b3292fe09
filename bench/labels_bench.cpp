// The production label print over a generated job of 500 labels: 50 rows of
// 10 labels of the three label types (standard, Spanish, Asian with its
// face), each with a lining and, on every other row, inserts, a fur and a
// descriptive page, on every fifth the animal-origin notice, the materials in nine languages and the care-symbol
// pictures; written to a PDF file by the Qt print path, whose fonts measure
// the material names. Figure: the whole print of the job, the mean of 3 runs.
#include <filesystem>
#include <fstream>
#include <string>

#include "../tests/customers/labels/label_pictures.hpp"
#include "bench_support.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/labels/label_codes.hpp"
#include "customers/labels/programs.hpp"
#include "dictionary/z_load.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/qt/qt_application.hpp"
#include "platform/qt/qt_print.hpp"
#include "platform/window/dialogs.hpp"
#include "print/print_job.hpp"
#include "print/programs.hpp"
#include "ui/table_access.hpp"

namespace {

using base::Value;

// kPerRow is both the quantity of each job row and the step of its PROGRESS number. The page
// counts checked at the end of main() are written for 50 and 10.
constexpr int kRows = 50, kPerRow = 10;

void put(table::WorkArea& w, std::initializer_list<std::pair<const char*, Value>> fields) {
    w.appendBlank();
    for (const auto& [f, v] : fields) w.fieldPut(f, v);
}

Value text(const std::string& s) { return Value(s); }

// Writes the tables and picture files the print reads, once, before any run. The picture paths are
// relative, so they land under the current folder.
void fill() {
    bench::build("KS_STAG", [](table::WorkArea& w) { put(w, {{"COD", text("S26")}, {"DESCRIZ", text("Estate")}}); });
    bench::build("KS_TAG", [](table::WorkArea& w) {
        // Each country gets the same twelve sizes: T01 is 38 + 2 = 40 and T12 is 38 + 24 = 62. The
        // job rows take their TAG from this same range.
        for (const char* naz : {"IT", "DE", "FR", "GB", "US"}) {
            w.appendBlank();
            w.fieldPut("NAZ", text(naz));
            w.fieldPut("DROP", text("1"));
            for (int k = 1; k <= 12; ++k)
                w.fieldPut("T" + std::string(k < 10 ? "0" : "") + std::to_string(k), text(std::to_string(38 + 2 * k)));
        }
    });
    bench::build("KS_ETI_G", [](table::WorkArea& w) {
        // Three label types, coded 1 to 3, each with the language code of its own number. The job
        // rows pick one through ETI_G.
        for (int t = 1; t <= 3; ++t)
            put(w, {{"STAG", text("S26")},
                    {"COD", text(std::to_string(t))},
                    {"ETICHETTA", text("ET0" + std::to_string(t))},
                    {"MADE_IN", text("MADE IN ITALY")},
                    {"MADE_BY", text("by Kesmo")},
                    {"FORN_ET", text("1")},
                    {"COD_LING", text(std::to_string(t))}});
    });
    const char* mats[] = {"LANA", "SETA", "COTONE", "VISCOSA", "POLIAMMIDE", "ELASTAN"};
    bench::build("KS_ETI_M", [&](table::WorkArea& w) {
        // The section headings share the table with the materials, and both fill all nine DESLING
        // columns.
        for (const char* h : {"TESSUTO", "INSERTI", "FODERA"}) {
            w.appendBlank();
            w.fieldPut("COD", text(h));
            for (int d = 1; d <= 9; ++d)
                w.fieldPut("DESLING" + std::to_string(d), text(std::string(h) + " l" + std::to_string(d)));
        }
        for (const char* m : mats) {
            w.appendBlank();
            w.fieldPut("COD", text(m));
            // The first two letters, such as LA for LANA, are the ending of the material's picture
            // file M-LA.PNG written below; a new material needs its picture there too.
            w.fieldPut("BMP", text(std::string(m).substr(0, 2)));
            // At most five letters and the language number: COTONE becomes coton1 to coton9.
            for (int d = 1; d <= 9; ++d)
                w.fieldPut("DESLING" + std::to_string(d),
                           text(base::Lower(std::string(m).substr(0, 5)) + std::to_string(d)));
        }
    });
    bench::build("KS_ETI_C", [&](table::WorkArea& w) {
        // Compositions C0 to C3 mix two neighbouring materials at 70 and 30 percent, which add up
        // to 100. C0 is SETA with COTONE, C3 POLIAMMIDE with ELASTAN.
        for (int c = 0; c < 4; ++c) {
            w.appendBlank();
            w.fieldPut("STAG", text("S26"));
            w.fieldPut("COD", text("C" + std::to_string(c)));
            w.fieldPut("TES_COD", text("T10" + std::to_string(c)));
            // Every character of these codes must be among those in the pictures string below, or
            // it would have no picture file.
            w.fieldPut("SIMBOLI", text(c % 2 ? "M1202" : "31A0C"));
            w.fieldPut("ETI1_FORN", text("F001"));
            for (int k = 1; k <= 2; ++k) {
                w.fieldPut("PRC" + std::to_string(k), Value(k == 1 ? 70.0 : 30.0));
                w.fieldPut("ETI_M" + std::to_string(k), text(mats[(c + k) % 6]));
            }
        }
    });
    bench::build("KS_ETI_F", [](table::WorkArea& w) {
        put(w, {{"STAG", text("S26")}, {"COD", text("F01")}, {"PRC1", Value(100.0)}, {"ETI_M1", text("VISCOSA")}});
    });
    bench::build("KS_ETI_P", [](table::WorkArea& w) {
        put(w, {{"STAG", text("S26")},
                {"COD", text("VOLPE")},
                {"DESCRIZ", text("VOLPE")},
                {"DESCR_E", text("FOX")},
                {"SIMBOLI", text("  2 X")}});
    });
    bench::build("KS_ETI_D", [](table::WorkArea& w) {
        w.appendBlank();
        w.fieldPut("COD", text("D1"));
        for (int k = 1; k <= 13; ++k) {
            const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
            w.fieldPut("ITA" + n, text("Riga italiana del capo numero " + n));
            w.fieldPut("ENG" + n, text("English line of the garment " + n));
        }
    });
    table::use("KS_ETI_R", table::OpenMode::Exclusive);
    table::WorkArea& r = *table::current();
    // Odd rows carry inserts, fur and descriptive text: 25 rows, or 250 labels. The insert's
    // composition is the one after the main one, so row 1 has C1 with inserts of C2. X1 is set on
    // rows 0, 5, 10 and so on. PROGRESS runs 1, 11, 21, up to 491, so the last row ends at label
    // 500.
    for (int i = 0; i < kRows; ++i)
        put(r, {{"MOD", text("MOD" + std::to_string(i))},
                {"TAG", text(std::to_string(40 + 2 * (i % 12)))},
                {"ETI_G", text(std::to_string(1 + i % 3))},
                {"ETI_C", text("C" + std::to_string(i % 4))},
                {"ETI_I", text(i % 2 ? "C" + std::to_string((i + 1) % 4) : "")},
                {"ETI_F", text("F01")},
                {"ETI_P", text(i % 2 ? "VOLPE" : "")},
                {"ETI_D1", text(i % 2 ? "D1" : "")},
                {"X1", text(i % 5 ? "" : "X")},
                {"QTA", Value(double(kPerRow))},
                {"PROGRESS", Value(double(1 + i * kPerRow))}});
    // run() opens what it needs itself, so the exclusive table must be released first.
    table::closeAll();
    const std::string pictures = "0123ABCMX ";
    // Five letters times ten characters give 50 symbols, each written as a plain and an Asian
    // picture. The blank at the end of the string counts, since the fur's code contains blanks.
    for (char c : std::string("LCASP"))
        for (char s : pictures) {
            std::filesystem::create_directories("KSM/SYMBOL/ASIA");
            const std::string cs = std::string(1, c) + s;
            // The stream is a temporary, closed at the end of the statement, so the file is
            // complete before a print reads it.
            std::ofstream("KSM/SYMBOL/" + cs + ".PNG", std::ios::binary) << labelpictures::png(40, 40, 40, 90, 200);
            std::ofstream("KSM/SYMBOL/ASIA/" + cs + "-TEX.PNG", std::ios::binary)
                << labelpictures::png(150, 40, 60, 160, 60);
        }
    for (const char* m : {"M-TX", "M-X1", "M-FX", "M-LA", "M-SE", "M-CO", "M-VI", "M-PO", "M-EL"})
        std::ofstream(std::string("KSM/SYMBOL/ASIA/") + m + ".PNG", std::ios::binary)
            << labelpictures::png(80, 20, 120, 60, 160);
}

// One print of the job into its PDF file; its size.
std::uintmax_t run() {
    // Each run closes all tables at its end, so the next one has to set the season scope and
    // select the job table again before calculating and printing.
    kesmo::applySeasonScope("S26");
    ui::GSelect("KS_ETI_R");
    macro::callFunction("etich_r_calc");
    print::GStampa("etich_stampa", 1, 2, 1, 1, 4);
    table::closeAll();
    std::error_code ec;
    return std::filesystem::file_size("etichette.pdf", ec);
}

} // namespace

// Prepares Qt, the programs, the variables and the data, prints once untimed and then three times
// timed. The exit code is 0 only if the page count is right and no message box appeared.
int main(int argc, char** argv) {
    // The last argument 0 keeps a platform the caller has already set. It must come before the
    // application object, which reads the variable when it is built.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qtui::Application app(argc, argv);
    bench::Session session("labels_bench");
    if (!session.ok()) return 1;
    // The print service is registered by address, so this object has to live through all runs. It
    // is declared after the application and therefore destroyed before it.
    qtui::QtPrintService qt;
    prn::setPrintService(&qt);
    dict::z_load("");
    // Both registrations come before run(), which calls the label programs by name.
    print::registerPrograms();
    labels::registerPrograms();
    kesmo::setCurrentSeason("S26");
    macro::setPublic("sys_utnr", "001");
    // The same name that run() measures and the page count opens; all three must agree.
    macro::setPublic("prn_pdf", Value(std::string("etichette.pdf")));
    for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
        macro::setPublic(v, Value(0.0));
    fill();
    // The variables declared here last until the end of main(), so the warm-up and the timed runs
    // all find them.
    macro::PrivateScope scope;
    scope.declare("cDispo", text("D123"));
    scope.declare("cAnno", text("26"));
    scope.declare("cDrp_ext", text("1 - DONNA   "));
    scope.declare("cNote1", text(base::Padr("Lotto di prova", 42)));
    scope.declare("cNote2", text(std::string(42, ' ')));
    // 50 * 10 = 500, the sum of QTA over the job rows.
    scope.declare("nEtichMax", Value(double(kRows * kPerRow)));
    scope.declare("nEtichUsed", Value(0.0));
    scope.declare("nEtichLeft", Value(0.0));
    base::Array sets;
    for (const std::string& s : labels::languageSets()) sets.push_back(text(s));
    scope.declare("aLingArray", Value(std::move(sets)));
    // A first print whose result is ignored, so that one-time costs such as loading fonts stay out
    // of the mean.
    run();
    constexpr int kRuns = 3;
    std::uintmax_t bytes = 0;
    const auto t0 = bench::Clock::now();
    for (int i = 0; i < kRuns; ++i) bytes = run();
    bench::figure("production_labels_500_pdf", bench::msSince(t0) / kRuns, "ms");
    // Counts the pages of the last run. The 160 Asian faces come from the rows with ETI_G 3, which
    // are i = 2, 5, up to 47: sixteen rows of ten labels.
    const int pages = bench::pdfPages("etichette.pdf");
    std::fprintf(stderr, "pdf file: %ju bytes, %d pages, %zu messages\n", bytes, pages,
                 session.screen().messageBoxes().size());
    // 500 main pages, 160 Asian faces, 250 fur and 250 descriptive pages.
    return bytes > 0 && pages == 500 + 160 + 250 + 250 && session.screen().messageBoxes().empty() ? 0 : 1;
}
