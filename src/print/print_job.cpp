// The graphic print job (Stampa_ON, Stampa_OFF, GStampa) and the form "Stampa Testo" of text prints.
#include "print/print_job.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/idle.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/print/outside_devices.hpp"
#include "platform/print/text_channel.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_page.hpp"
#include "print/print_vars.hpp"
#include "print/viewer.hpp"
#include "print/text_print.hpp"
#include "platform/get/read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace print {
namespace {

constexpr CellSize kSizes[] = {
    {"1) Large", 25, 42, 0}, {"2) Norm", 23, 40, 0}, {"3) Medium", 22, 36, 1},
    {"4) Small", 17, 28, 1}, {"5) xsmall", 14, 24, 1},
};
// GStampa's own presets of width and height (size 2 is 24 wide there).
constexpr double kPresets[5][2] = {{25, 42}, {24, 40}, {22, 36}, {17, 28}, {14, 24}};

struct Colours {
    const char* name;
    window::Rgb dark, light;
};
constexpr Colours kColours[] = {
    {"0) nessuno", {255, 255, 255}, {255, 255, 255}}, {"1) nero   ", {0, 0, 0}, {191, 191, 191}},
    {"2) grigio ", {127, 127, 127}, {225, 225, 225}}, {"3) tabacco", {127, 63, 0}, {231, 192, 155}},
    {"4) magenta", {127, 0, 127}, {255, 200, 255}},   {"5) muschio", {63, 127, 63}, {147, 194, 147}},
    {"6) marine ", {0, 63, 127}, {200, 255, 255}},    {"7) blu    ", {31, 63, 127}, {159, 223, 255}},
    {"8) Bianco ", {0, 0, 0}, {255, 255, 255}},
};

std::optional<window::Bitmap> logo;
// The file the last graphic print opened on a file target wrote ("" on a printer).
std::string fileWritten;

// A PDF file's document that a print run by name keeps open past a print's
// close, so that a further print of the run into the same file goes on with
// a new page instead of writing the file again over the pages before it. It
// is finished when the run ends or the program next waits for the clerk.
struct HeldPdf {
    std::unique_ptr<prn::PrintDocument> doc;
    std::string file;
    // The files of the run finished while it waited for the clerk: its next
    // print into one of them goes into a file beside it, so that the pages
    // printed before the wait (a lock's question between two labels) stay.
    std::set<std::string> finishedAtWait;
};
// Null outside a run by name.
HeldPdf* runPdf = nullptr;
// The PDF file of the running graphic print ("" on a printer).
std::string runningPdf;

void finishHeldPdf() {
    if (!runPdf) return;
    if (runPdf->doc) runPdf->doc->end();
    runPdf->doc.reset();
    runPdf->file.clear();
}

void finishHeldPdfAtWait() {
    if (runPdf && runPdf->doc) runPdf->finishedAtWait.insert(runPdf->file);
    finishHeldPdf();
}

// `file`, or when the run finished it at a wait, the first free name beside
// it: "Etichette (2).pdf", "Etichette (3).pdf"...
std::string unfinishedPdfFile(const std::string& file) {
    if (!runPdf || !runPdf->finishedAtWait.count(file)) return file;
    const std::filesystem::path p(file);
    for (int n = 2;; ++n) {
        std::filesystem::path next = p.parent_path() / (p.stem().string() + " (" + std::to_string(n) + ")" + p.extension().string());
        if (!base::fileExists(next) && !runPdf->finishedAtWait.count(next.string())) return next.string();
    }
}

// Which text-mode choice a value of the choice field is.
std::optional<int> choiceOf(const base::Value& v) {
    if (!v.isText()) return std::nullopt;
    const std::vector<std::string>& items = textChoices();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (base::Trim(items[i]) == base::Trim(v.text())) return static_cast<int>(i);
    return std::nullopt;
}

int extra(int c) { return (510 + c) / 3; }

std::string lptMessage(const std::string& port) {
    return "La stampante " + port + " non risponde.;" + "Verificare se la stampante e' collegata correttamente;" +
           "e se e' predisposta su ONLINE.";
}

} // namespace

std::string pdfTargetFile(const std::string& title) {
    std::string name;
    for (char c : base::Trim(title)) name += std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos ? c : '_';
    if (name.empty()) name = "Stampa";
    std::optional<std::filesystem::path> folder = base::resolveDataPath("PDF");
    if (!folder) return {};
    base::makeFolders(*folder);
    return (*folder / base::cp858ToUtf8(name + ".pdf")).string();
}

namespace {

// The document a run by name holds open on `file`, when `start` lets it go on
// with a new page there; else the held one is finished and `open` opens anew
// on the file it is given (`file`, or the one beside it when the run finished
// `file` at a wait), which `file` then names.
template <class Open>
std::unique_ptr<prn::PrintDocument> openPdfFile(std::string& file, bool start, prn::Orientation orient,
                                                Open open) {
    if (runPdf && runPdf->doc && start && runPdf->file == file) {
        runningPdf = file;
        std::unique_ptr<prn::PrintDocument> doc = std::move(runPdf->doc);
        runPdf->file.clear();
        doc->setOrientation(orient);
        doc->newPage();
        return doc;
    }
    finishHeldPdf();
    file = unfinishedPdfFile(file);
    runningPdf = file;
    return open(file);
}

// The graphic printer of the job, or nullptr when cancelled.
std::unique_ptr<prn::PrintDocument> openPrinter(const std::string& title, bool start, const std::string& cStampante) {
    prn::PrintService& service = prn::printService();
    const auto orient = num("prn_orient", 1) == 2 ? prn::Orientation::Landscape : prn::Orientation::Portrait;
    runningPdf.clear();
    if (const std::string pdf = base::Trim(text("prn_pdf")); !pdf.empty()) {
        std::optional<std::filesystem::path> p = base::resolveDataPath(pdf, base::Parent::Allow);
        std::string file = p ? p->string() : std::string();
        std::unique_ptr<prn::PrintDocument> doc =
            p ? openPdfFile(file, start, orient, [&](const std::string& f) { return service.openPdf(f, orient); })
              : nullptr;
        if (!doc) ui::Msg("Printer", "Impossibile scrivere il file PDF;" + pdf, "K", "X");
        return doc;
    }
    if (service.printers().empty()) {
        ui::Msg("Printer", "Nessuna stampante Grafica configurata", "K", "X");
        return nullptr;
    }
    const int copies = std::max(1, static_cast<int>(num("prn_copies", 1)));
    prn::PrinterSetup setup{service.defaultPrinter(), orient, copies};
    if (setup.printer == prn::kPdfPrinter) setup.file = pdfTargetFile(title);
    if (cStampante.empty()) {
        std::optional<prn::PrinterSetup> chosen = service.dialog(setup);
        if (!chosen) return nullptr;
        setup = *chosen;
    } else if (cStampante != "default") {
        // A printer by name keeps its own orientation.
        setup = {cStampante, prn::Orientation::Portrait, copies};
    }
    if (setup.printer == prn::kPdfPrinter && setup.file.empty()) setup.file = pdfTargetFile(title);
    std::unique_ptr<prn::PrintDocument> doc =
        setup.file.empty() ? service.open(setup)
                           : openPdfFile(setup.file, start, setup.orientation, [&](const std::string&) { return service.open(setup); });
    if (!doc) ui::Msg("Printer", "Nessuna stampante Grafica configurata", "K", "X");
    else if (setup.printer == prn::kPdfPrinter && !setup.file.empty()) fileWritten = setup.file;
    return doc;
}

// The margins, the drawing colours and the page size in print cells of a
// page just opened or turned.
void fitPage(window::PresSpace& page) {
    const window::Size size = page.pageSize();
    const double left = 10 * num("sys_XprLMargin"), bottom = 10 * num("sys_XprBMargin");
    page.setViewPort({left, bottom, size.w - left, size.h - bottom});
    page.setColor(window::Color::index(16), window::Color::index(17));
    put("prn_maxrow", std::floor(size.h / num("sys_alt", 42)));
    put("prn_maxcol", std::floor(size.w / num("sys_larg", 25)));
}

bool openGraphic(const std::string& title, bool start, const std::string& cStampante) {
    std::unique_ptr<prn::PrintDocument> doc = openPrinter(title, start, cStampante);
    if (!doc) {
        runningPdf.clear();
        return false;
    }
    window::PresSpace& page = doc->page();
    const ColourRow c = colourRow(static_cast<int>(num("prn_color")));
    page.setColorIndex(16, c.dark);
    page.setColorIndex(17, c.light);
    page.setColorIndex(18, c.extraLight);
    fitPage(page);
    put("prn_port", "GRAF");
    if (num("sys_XprIsLogo") == 0) {
        logo.reset();
    } else if (!logo) {
        const std::string name = text("sys_dbf", ".\\") + "logo.bmp";
        if (std::optional<std::filesystem::path> p = base::resolveDataPath(name, base::Parent::Allow))
            logo = window::Bitmap::load(p->string());
    }
    if (start && !doc->start(title)) return false;
    holdDocument(std::move(doc));
    return true;
}

bool openText() {
    ui::GForm("Stampa Testo", 18, 50, "L");
    ui::GInfo("stampatxt", "Stampa tipo TESTO, eventualmente anche a video (Notepad)");
    window::Form* form = ui::currentForm();
    const int R = form->MaxRow(), C = form->MaxCol();
    get::GetList list;
    ui::Creatab(2, 1, R - 3, C - 1, {"Generale"}, 1, &list);
    ui::G_Frame(11, 2, 9, C - 4, 1);
    stampa_txt_valid(textChoices(), false);
    base::Value choice(textChoices()[0]);
    ui::GSay(4, 12, std::string("Selezione stampante"));
    get::addGet(list, 5, 12, get::varOf(choice), "cPrinter", "@K");
    form->setCursor(5, 12 + static_cast<int>(textChoices()[0].size()));
    ui::GetSet("list", list, [](get::Get&) { return stampa_txt_valid(textChoices()); });
    ui::GSay(R - 4, C - 2, std::string("Premi [Conferma] per iniziare la stampa."), {.justy = 1});
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    const int key = ui::GRead(list);
    ui::GForm();
    if (key == event::K_ESC) return false;
    std::optional<int> which = choiceOf(choice);

    const std::string port = which.value_or(0) == 0 ? std::string("LPT1") : userPrintFile();
    put("prn_port", port);
    if (which.value_or(0) == 0) {
        while (!prn::portReady(portOf(port)))
            if (ui::Msg("Stampante Testo", lptMessage(port), "RA", "!") != "R") return false;
        put("prn_maxrow", num("prn_orient", 1) == 2 ? 40 : 60);
        const int k = static_cast<int>(num("prn_orient", 1) + num("prn_txt"));
        put("prn_maxcol", k <= 1 ? 80 : k == 2 ? 135 : 180);
    } else {
        put("prn_maxrow", 999999);
        put("prn_maxcol", 200);
    }
    std::optional<std::filesystem::path> file = base::resolveDataPath(userPrintFile());
    prn::TextChannel& ch = prn::printer();
    if (!file || !ch.open(file->string())) {
        ui::Msg("Printer", "Impossibile scrivere il file di stampa;" + userPrintFile(), "K", "X");
        return false;
    }
    ch.setConsole(false);
    ch.setPrinterOn(true);
    return true;
}

// The form "System" with "STAMPA IN CORSO", drawn on the form, not the page.
void showPrinting() {
    std::unique_ptr<prn::PrintDocument> doc = takeDocument();
    ui::GForm("System", 4, 22, "C");
    window::Form* form = ui::currentForm();
    ui::SayStyle style;
    style.justy = 0;
    style.sfont = "Impact";
    style.gr = 1.5 * ui::defFontHeight();
    ui::GSay(form->MaxRow() / 2.0, form->MaxCol() / 2.0, std::string("STAMPA IN CORSO"), style);
    restoreDocument(std::move(doc));
}

// Puts back what it changed when the run ends, however it ends: the run's
// PDF document held open is finished then.
struct RunGuard {
    RunGuard(std::unique_ptr<prn::PrintDocument> doc, event::Action bound, event::Action hot)
        : document(std::move(doc)), f9Bound(std::move(bound)), f9Hot(std::move(hot)) {}
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    std::unique_ptr<prn::PrintDocument> document;
    event::Action f9Bound, f9Hot;
    HeldPdf held;
    HeldPdf* outer = std::exchange(runPdf, &held);
    ~RunGuard() {
        event::boundEvents().bind(event::K_F9, f9Bound);
        event::hotKeys().bind(event::K_F9, f9Hot);
        releaseDocument();
        finishHeldPdf();
        runPdf = outer;
        restoreDocument(std::move(document));
    }
};

} // namespace

const CellSize& sizeRow(int n) { return kSizes[std::clamp(n, 1, 5) - 1]; }

ColourRow colourRow(int prnColor) {
    const Colours& c = kColours[std::clamp(prnColor, 0, 8)];
    return {c.name, c.dark, c.light, {extra(c.light.r), extra(c.light.g), extra(c.light.b)}};
}

const std::vector<std::string>& textChoices() {
    static const std::vector<std::string> choices{"Stampante ad Aghi LPT1 ", "Stampa su FILE *.TXT   "};
    return choices;
}

const std::optional<window::Bitmap>& xprLogo() { return logo; }

const std::string& printedFile() {
    finishHeldPdf();
    return fileWritten;
}

bool Stampa_ON(std::optional<std::string> cTitolo, std::optional<bool> lStart, std::optional<std::string> cStampante) {
    table::KeepArea keep;
    fileWritten.clear();
    const CellSize& size = sizeRow(static_cast<int>(num("prn_size", 1)));
    put("sys_larg", size.width);
    put("sys_alt", size.height);
    put("prn_txt", size.txt);
    const bool ok = num("prn_device", 1) == 1
                        ? openGraphic(cTitolo.value_or("Stampa"), lStart.value_or(true), cStampante.value_or(""))
                        : openText();
    if (ok) showPrinting();
    else releaseDocument();
    return ok;
}

bool Stampa_OFF() {
    if (text("prn_port") == "GRAF") {
        if (runPdf && !runningPdf.empty() && runningDocument()) {
            runPdf->doc = takeDocument();
            runPdf->file = runningPdf;
            // Held for the run's next print only while the run goes on by
            // itself: once the program waits for the clerk, the file is whole.
            event::WhenIdle(finishHeldPdfAtWait);
        } else {
            releaseDocument();
        }
        runningPdf.clear();
    } else {
        prn::TextChannel& ch = prn::printer();
        ch.write("\f");
        ch.setPrinterOn(false);
        ch.close();
        ch.setConsole(true);
        const std::string port = text("prn_port");
        std::optional<std::filesystem::path> file = base::resolveDataPath(userPrintFile());
        if (base::Right(port, 4) == ".TXT") {
            if (file) viewTextFile(file->string(), true);
        } else if (std::string fault; !file || !prn::copyToPort(file->string(), portOf(port), &fault)) {
            ui::Msg("Stampante Testo", lptMessage(port) + (fault.empty() ? "" : ";" + fault), "K", "!");
        }
    }
    ui::GForm();
    return true;
}

bool NewPage() {
    const std::string port = text("prn_port");
    if (port == "GRAF") {
        if (prn::PrintDocument* doc = runningDocument()) doc->newPage();
    } else if (port != userPrintFile()) {
        prn::printer().write("\f");
    }
    return true;
}

bool setPageOrientation(int nOrient) {
    prn::PrintDocument* doc = runningDocument();
    if (!doc || text("prn_port") != "GRAF") return false;
    doc->setOrientation(nOrient == 2 ? prn::Orientation::Landscape : prn::Orientation::Portrait);
    fitPage(doc->page());
    put("sys_pag", doc->page().pageSize().h);
    return true;
}

void drawTextChoice(int which) {
    window::Form* form = ui::currentForm();
    if (!form) return;
    window::PresSpace& ps = form->ps();
    ps.save();
    const int C = form->MaxCol();
    ps.setColor(window::Color::white(), window::Color::white());
    ui::XBox(6, 4, 10, C - 3, 1, true);
    ui::XBox(2.5, 4, 5.5, 11, 1, true);
    ps.setColor(window::Color::black(), window::Color::index(15));
    if (which == 0) {
        // A printer: its body, paper slot and the sheet coming out.
        ui::XBox(4, 4, 5, 10, 1, true);
        ui::XBox(3.5, 5, 4, 9, 1, false);
        ui::XBox(4.3, 8.5, 4.6, 9.5, 1, true);
        ui::GSay(7, 4, std::string("La stampa viene eseguita in MODALITA' TESTO,"));
        ui::GSay(8, 4, std::string("attraverso la stampante sulla porta LPT1."));
        ui::GSay(9, 4, std::string("Verificarne lo stato prima di proseguire."));
    } else {
        // A note pad: the sheet, its rings and three lines.
        ui::XBox(3, 5.5, 5.2, 9, 1, true);
        for (double c = 6; c < 9; c += 1) ui::GSay(3.2, c, std::string("c"));
        for (double r = 3.8; r < 5.2; r += 0.45) ui::GSay(r, 6, std::string("----"));
        ui::GSay(7, 4, std::string("La stampa viene salvata in un FILE DI TESTO."));
        ui::GSay(8, 4, std::string("Al termine dell'elaborazione della stampa, il file"));
        ui::GSay(9, 4, std::string("si aprira' automaticamente per la consultazione."));
    }
    ps.restore();
}

bool stampa_txt_valid(const std::vector<std::string>& aPrinter, bool lCheck) {
    bool result = true;
    int which = 0;
    if (lCheck) {
        result = ui::CmdList(aPrinter);
        if (const get::GetPtr g = get::GETACTIVE()) which = choiceOf(g->varGet()).value_or(0);
    }
    if (!aPrinter.empty()) drawTextChoice(which);
    return result;
}

bool GStampa(const std::string& cFunz, std::optional<double> xDev, std::optional<double> xOri,
             std::optional<double> xClr, std::optional<double> xFil, std::optional<double> xSiz) {
    macro::PrivateScope scope;
    for (const char* v : {"prn_maxrow", "prn_maxcol", "prn_port", "prn_device", "prn_orient", "prn_fill", "sys_alt",
                          "sys_larg", "sys_oPS", "sys_pag"})
        scope.declare(v);
    scope.declare("prn_pFont", "Verdana");
    scope.declare("prn_cFont", "Lucida Console");
    scope.declare("prn_bFunz", "{||" + cFunz + "() }");
    scope.declare("prn_size", 1);
    scope.declare("prn_copies", 1);

    const int siz = std::clamp(static_cast<int>(xSiz.value_or(1)), 1, 5);
    put("sys_larg", kPresets[siz - 1][0]);
    put("sys_alt", kPresets[siz - 1][1]);
    put("prn_size", siz);
    put("prn_device", std::max(1.0, xDev.value_or(1)));
    put("prn_orient", xOri.value_or(1));
    put("prn_fill", xFil.value_or(1) == 1);
    put("prn_txt", siz > 2 ? 1 : 0);
    put("prn_color", xClr.value_or(0));

    // Screens bind the print key as an event or as a key of the read.
    RunGuard guard{takeDocument(), event::boundEvents().unbind(event::K_F9), event::hotKeys().unbind(event::K_F9)};
    macro::callFunction(cFunz);
    return true;
}

} // namespace print
