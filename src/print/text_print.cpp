/*
 * Prints line by line in two ways, chosen at each call by whether sys_oPS is set: text drawn in
 * cells of the graphic page, or text and printer codes written to the text channel. The calls
 * build on each other: sel_prn loads the printer, controlla tests the target or opens the graphic
 * document, openPrintOutput opens the text output, PgHd_Init resets the page state, and PageHead
 * starts a page when the current one is full. PrintOff and closePrintOutput end the print.
 * Position, margins and codes live in named variables that are read again at each use, so a layout
 * can change them between lines.
 */
#include "print/text_print.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/base/data_path.hpp"
#include "platform/base/error.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/achoice.hpp"
#include "platform/macro/variables.hpp"
#include "platform/print/outside_devices.hpp"
#include "platform/print/text_channel.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "print/control_codes.hpp"
#include "print/print_page.hpp"
#include "print/print_vars.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace print {
namespace {

// Codes of a switch called while the print is not switched on yet: sent right
// after the reset codes when the first page starts.
std::string pending;
// The port that the spooled printer output goes to at the close ("" none),
// and the spool, in the workstation's private folder.
std::string spoolPort;
// Meaningful only while spoolPort is set; a print to a FILE target leaves an earlier name standing
// here.
std::string spoolFile;

// The code fields of a printer row and the variables they load.
struct CodeField {
    const char* field;
    const char* var;
};
constexpr CodeField kCodeFields[] = {
    {"PINIT", "prn_init"},   {"PEXIT", "prn_exit"},   {"PEJECT", "prn_eject"}, {"PNORM1", "prn_norm1"},
    {"PNORM0", "prn_norm0"}, {"PCOND1", "prn_cond1"}, {"PCOND0", "prn_cond0"}, {"PBOLD1", "prn_bold1"},
    {"PBOLD0", "prn_bold0"}, {"PLARG1", "prn_larg1"}, {"PLARG0", "prn_larg0"}, {"PITAL0", "prn_ital0"},
    {"PUND1", "prn_und1"},   {"PUND0", "prn_und0"},
};
constexpr const char* kCodeVars[] = {"prn_init",  "prn_exit",  "prn_eject", "prn_norm1", "prn_norm0",
                                     "prn_cond1", "prn_cond0", "prn_bold1", "prn_bold0", "prn_larg1",
                                     "prn_larg0", "prn_ital1", "prn_ital0", "prn_und1",  "prn_und0"};

bool onPage() { return ui::sysOPS() != nullptr; }

// The page state every line reads and sets, each name folded once.
const macro::VariableName kLine("prn_line"), kCol("prn_col"), kCharAlt("sys_char_alt");

bool blank(std::string_view code) { return base::Alltrim(code).empty(); }

// The bytes of a code variable; a text that is not a printer code is refused.
std::string codes(std::string_view var) {
    // The variable holds an expression, evaluated at each use, so a layout that changes it affects
    // the next switch. A refused code throws before any of its bytes are sent.
    const std::string expr = text(var);
    if (blank(expr)) return {};
    Codes c = evalCodes(expr);
    if (!c.ok) throw base::RuntimeError("Codice di stampa non ammesso", std::string(var) + ": " + c.error);
    return c.bytes;
}

// Clears the codes and margins of the previous printer, so that nothing of it remains when the new
// row leaves a field blank or no row is found.
void resetState() {
    for (const char* v : kCodeVars) put(v, std::string());
    put("prn_lmar", 0);
    put("prn_rmar", 80);
    put("prn_xmar", 132);
    put("prn_hmar", 0);
    put("prn_fmar", 0);
    put("prn_tmar", 0);
    put("prn_bmar", 5);
    put("prn_plen", 70);
    put("prn_line", 0);
    put("prn_page", 0);
    pending.clear();
}

std::string fieldText(table::WorkArea& w, const char* name) {
    const int pos = w.fieldPos(name);
    // A table without the field reads like one that leaves it blank.
    if (pos == 0) return {};
    base::Value v = w.fieldGet(pos);
    return v.isText() ? v.text() : std::string();
}

// Loads the codes and page length of the current row; false, after telling
// the user, when one of its codes is not a printer code.
bool loadRow(table::WorkArea& w) {
    // The evaluation here is only a check: the variable gets the expression, and codes() evaluates
    // it again when it is sent. At the first refused code resetState drops those already loaded,
    // so no half-loaded printer stays behind.
    for (const CodeField& f : kCodeFields) {
        const std::string expr = base::Trim(fieldText(w, f.field));
        Codes c = evalCodes(expr);
        if (!c.ok) {
            resetState();
            ui::Msg("Printer", "Codice di controllo non ammesso nella stampante;" +
                                   base::Trim(fieldText(w, "STAMPANTE")) + ", campo " + f.field + ":;" + c.error,
                    "K", "X");
            return false;
        }
        put(f.var, expr);
    }
    // A row without a page length (0 or blank) keeps the default: a page of
    // no lines would put every line on a page of its own.
    if (int pos = w.fieldPos("PPLEN"); pos > 0 && w.fieldGet(pos).isNumber() && w.fieldGet(pos).number() > 0)
        put("prn_plen", w.fieldGet(pos).number());
    return true;
}

// sys_prn decides the route later: HTML, a name starting with FILE or WIND, or else a port.
void takeRow(table::WorkArea& w) {
    put("sys_model", base::Trim(fieldText(w, "FILEMEM")));
    put("sys_prn", base::Trim(fieldText(w, "PORTA")));
}

// Without an array in header_ the page simply has no heading lines.
base::Array headerLines() {
    const base::Value* h = macro::findVariable("header_");
    return h && h->isArray() ? h->array() : base::Array{};
}

void drawCell(double row, double col, const std::string& s, const char* font, double height) {
    // Nothing is drawn for an empty text, but the callers still move the line and column.
    if (s.empty()) return;
    ui::SayStyle style;
    style.sfont = font;
    style.gr = height;
    ui::GSay(row, col, s, style);
}

bool sizes(double charAlt, double larg) {
    put("sys_char_alt", charAlt);
    put("sys_larg", larg);
    return true;
}

// A switch: on a graphic page the sizes (when given), else the code now or,
// before the print is switched on, after its reset codes.
bool attribute(const char* var, double charAlt, double larg) {
    if (onPage()) return charAlt > 0 ? sizes(charAlt, larg) : true;
    const std::string c = codes(var);
    if (c.empty()) return true;
    if (prn::printer().devicePrinter()) SameLine(0, c);
    else pending += c;
    return true;
}

std::string wrap(std::string_view s, const char* on, const char* off) {
    // Both codes must be set, otherwise the text stays plain: an attribute that cannot be switched
    // off is not switched on.
    if (onPage() || blank(text(on)) || blank(text(off))) return std::string(s);
    return codes(on) + std::string(s) + codes(off);
}

// The printed text of a value: a text as it stands (the empty picture keeps it),
// any other value through the empty picture into `through`.
const std::string& shownText(const base::Value& what, std::string& through) {
    // The result refers to one of the two arguments, so both must live as long as it is used.
    if (what.isText()) return what.text();
    through = base::Transform(what, "");
    return through;
}

} // namespace

std::string portOf(std::string_view target) {
    const std::string t = base::Trim(target);
    // Only LPT1 is redirected, to the port named by sys_lpt1; any other target comes back trimmed.
    if (base::iequals(t, "lpt1")) return text("sys_lpt1", "LPT1");
    return t;
}

// Loads the printer row of a terminal: with no row the target becomes the terminal's text file, a
// single row is taken at once, and several are offered in a list. False when the list is left
// without a choice or the row has a refused code.
bool sel_prn(std::optional<double> nr_term) {
    resetState();
    const double term = nr_term ? *nr_term : base::Val(userNumber());
    table::KeepArea keepArea;
    keepArea.order();

    std::vector<std::uint32_t> rows;
    table::WorkArea* w = nullptr;
    if (ui::GSelect("Z_PRINT") && (w = table::current())) {
        const int pos = w->fieldPos("TERMINALE");
        const int keep = w->order();
        // Order 0 walks the table in record order, past any index. The rows are kept as record
        // numbers, so they can be reached again after the order is set back.
        w->setOrder(0);
        for (w->goTop(); !w->eof(); w->skip())
            if (pos > 0 && w->fieldGet(pos).isNumber() && w->fieldGet(pos).number() == term) rows.push_back(w->recNo());
        w->setOrder(keep);
    }

    bool ok = true;
    if (rows.empty()) {
        put("sys_model", std::string());
        // Terminal 7 gives FILE007.TXT.
        put("sys_prn", printFileOf(base::StrZero(term, 3)));
    } else if (rows.size() == 1) {
        // Rows are only collected through w, so w is not null in this branch or the next.
        w->goTo(rows.front());
        takeRow(*w);
        ok = loadRow(*w);
    } else {
        std::vector<std::string> names;
        int start = 0;
        const std::string model = base::Trim(text("sys_model")), target = base::Trim(text("sys_prn"));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            w->goTo(rows[i]);
            names.push_back(base::Padr(fieldText(*w, "STAMPANTE"), 40));
            // Both the model and the port must match for the printer in use to be preselected;
            // without a match the list starts at the first row.
            if (base::Trim(fieldText(*w, "FILEMEM")) == model && base::Trim(fieldText(*w, "PORTA")) == target)
                start = static_cast<int>(i);
        }
        // At most five names add to the height: 3 printers give 8, 9 printers give 10.
        const int height = static_cast<int>(std::min<std::size_t>(rows.size(), 5)) + 5;
        ui::GForm("Scelta stampante", height, 42, "M");
        // Enter chooses, Esc cancels, a letter goes to the next name with it.
        const int chosen = get::ACHOICE(0, 0, height - 1, 41, names, {}, [](int mode, int, int) {
            if (mode != get::AC_EXCEPT) return static_cast<int>(get::AC_CONT);
            const int key = event::LastAppEvent().code;
            return static_cast<int>(key == event::K_ENTER ? get::AC_SELECT : key == event::K_ESC ? get::AC_ABORT : get::AC_GOTO);
        }, start + 1);
        ui::GForm();
        if (chosen > 0) {
            // ACHOICE counts from 1, the rows from 0; hence start + 1 above and chosen - 1 here.
            w->goTo(rows[static_cast<std::size_t>(chosen - 1)]);
            takeRow(*w);
            ok = loadRow(*w);
        } else {
            // The target and model stay as they were, but the codes were already cleared by
            // resetState.
            ok = false;
        }
    }
    return ok;
}

bool controlla() {
    const std::string target = text("sys_prn");
    const std::string head = base::Left(target, 4);
    // The four letters are looked for inside the constant, so targets starting with FILE or HTML
    // pass without a port check.
    if (base::At(head, "FILE_HTML") > 0) return true;
    if (head == "WIND") {
        prn::PrintService& service = prn::printService();
        std::optional<prn::PrinterSetup> setup = service.dialog({service.defaultPrinter(), prn::Orientation::Portrait, 1});
        if (!setup) return false;
        std::unique_ptr<prn::PrintDocument> doc = service.open(*setup);
        if (!doc) return false;
        // From here sys_oPS is set, which turns every later call of this print to the graphic
        // page. A cancelled dialog returned false above without a message.
        holdDocument(std::move(doc));
        return true;
    }
    if (const std::string fault = prn::portFault(portOf(target)); !fault.empty()) {
        ui::Msg("Printer", "Stampante spenta o guasta;" + fault, "K", "!");
        return false;
    }
    return true;
}

bool openPrintOutput() {
    if (onPage()) return true;
    const std::string target = base::Trim(text("sys_prn"));
    if (target == "HTML") return true;
    std::string path;
    // A port left from an earlier print would otherwise receive this one at the close.
    spoolPort.clear();
    if (base::Left(target, 4) == "FILE") {
        std::optional<std::filesystem::path> p = base::resolveDataPath(target);
        if (p) path = p->string();
    } else {
        spoolPort = portOf(target);
        // The spool is this workstation's own: written in its private
        // folder, never at a name of the data folder, where anyone who can
        // write the share could have put a file of theirs to be emptied.
        if (std::optional<std::filesystem::path> own = base::privateFolder())
            path = spoolFile = (*own / ("SPOOL" + userNumber() + ".PRN")).string();
    }
    if (path.empty() || !prn::printer().open(path)) {
        // Without this the close would copy a spool that was never opened to the port.
        spoolPort.clear();
        ui::Msg("Printer", "Impossibile scrivere il file di stampa;" + target, "K", "X");
        return false;
    }
    // The output is open but the print is not switched on: until PrintOn, switches collect in
    // pending.
    prn::printer().setDevicePrinter(false);
    return true;
}

bool closePrintOutput() {
    // Closed before the copy, so that the spool is complete when it is read.
    prn::printer().close();
    if (!spoolPort.empty()) {
        const std::string port = spoolPort;
        // Cleared before the copy, so a second close does not send the spool again.
        spoolPort.clear();
        // The spool is removed only after a successful copy; after a fault it stays in the private
        // folder.
        if (std::string fault; prn::copyToPort(spoolFile, port, &fault)) base::removeFile(spoolFile);
        else ui::Msg("Printer", "Stampante spenta o guasta;" + fault, "K", "!");
    }
    return true;
}

// Needs a graphic page: sysOPS() is used without a null test, and PrintOn calls this only after
// onPage().
void Prn_Init() {
    put("prn_line", 0);
    put("prn_tmar", 0);
    put("prn_bmar", 0);
    // The whole rows of the page less one: the line that the page-full test
    // lets through after a full page still stands on the sheet.
    const double h = ui::sysOPS()->pageSize().h, alt = num("sys_alt", 42);
    // A height of 2970 with lines of 42 holds 70 whole rows, so prn_plen is 69. A sys_alt of 0 or
    // less counts as 42, which also avoids dividing by zero.
    put("prn_plen", std::floor(h / (alt > 0 ? alt : 42)) - 1);
}

bool PrintOn() {
    std::string title = "Tabella";
    if (auto* f = dynamic_cast<window::Form*>(window::AppWindow()); f && !f->title().empty()) title = f->title();
    if (onPage()) {
        Prn_Init();
        if (prn::PrintDocument* doc = runningDocument()) doc->start(title);
        return true;
    }
    prn::printer().setDevicePrinter(true);
    const std::string init = codes("prn_init");
    if (!init.empty()) SameLine(0, init);
    // The waiting switches follow the reset codes, which could undo them if sent later; exchange
    // empties pending so that they go out once.
    if (!pending.empty()) SameLine(0, std::exchange(pending, {}));
    return true;
}

bool PrintOff() {
    if (onPage()) {
        releaseDocument();
        return true;
    }
    const std::string exit = codes("prn_exit");
    // The exit codes go out while the print is still switched on.
    if (!exit.empty()) SameLine(0, exit);
    prn::printer().setDevicePrinter(false);
    pending.clear();
    return true;
}

// Readies the state for a new print without starting a page; that is left to the first PageHead.
bool PgHd_Init() {
    // Variables the caller already has keep their values; only missing ones get a default.
    for (const char* v : {"prn_col", "sys_pag"})
        if (!macro::variableExists(v)) put(v, 0);
    for (const char* v : {"sys_alt", "sys_char_alt"})
        if (!macro::variableExists(v)) put(v, 42);
    if (!macro::variableExists("sys_larg")) put("sys_larg", 21);
    if (onPage()) {
        put("sys_prn", std::string());
        put("sys_alt", 42);
        put("sys_larg", 21);
        put("sys_char_alt", 42);
        put("sys_pag", ui::sysOPS()->pageSize().h);
        put("prn_col", 0);
    }
    put("prn_first", true);
    put("prn_page", 0);
    // Beyond any usual page length, so the first PageHead finds the page full and begins page 1.
    put("prn_line", 99999);
    // Switches called before PgHd_Init are dropped here; those called between it and the first
    // PageHead are kept.
    pending.clear();
    return true;
}

// To be called before a line is printed; true when it began a new page.
bool PageHead() {
    if (!(num("prn_line") + num("prn_bmar") > num("prn_plen"))) return false;
    put("prn_page", num("prn_page") + 1);
    put("prn_line", 0);
    put("prn_col", 0);
    // The channel's own position restarts with prn_line, since in text mode printLine counts from
    // the channel's row.
    prn::printer().setPrc(0, 0);
    if (logical("prn_first", true)) {
        put("prn_first", false);
        PrintOn();
    } else if (onPage()) {
        if (prn::PrintDocument* doc = runningDocument()) doc->newPage();
    } else {
        PrnEject();
    }
    // Read only now, because on a graphic page PrintOn has just set prn_tmar to 0.
    const double tmar = num("prn_tmar");
    NextLine(static_cast<int>(tmar));
    const base::Array lines = headerLines();
    for (const base::Value& line : lines) NextLine(1, line);
    // A top margin of 2 and 3 heading lines leave prn_line at 5, and the next line goes on 6.
    put("prn_line", tmar + static_cast<double>(lines.size()));
    return true;
}

double NextLine(std::optional<int> how_many, const base::Value& what) {
    std::string through;
    return printLine(how_many.value_or(1), shownText(what, through));
}

// Moves down how_many lines and prints there. On a graphic page it returns prn_line, in text mode
// the channel's row; prn_line is kept in both, since PageHead tests it.
double printLine(int how_many, std::string_view s) {
    const double line = num(kLine) + how_many;
    if (onPage()) {
        drawCell(line, 1, std::string(s), "Lucida Console", num(kCharAlt, 42));
        put(kLine, line);
        // The text starts in column 1, so after "abc" prn_col is 4 and SameLine(0, ...) joins on
        // directly.
        put(kCol, static_cast<double>(s.size()) + 1);
        return line;
    }
    prn::TextChannel& ch = prn::printer();
    ch.say(ch.prow() + how_many, 0, s);
    put(kLine, line);
    return ch.prow();
}

// Continues on the current line and returns the column after the text. With prn_col 4, a step of 1
// and "xy", the text is drawn at 5 and 7 is returned. The default step of 1 leaves a blank column,
// while codes are sent with 0 so that they add none. The last parameter is ignored.
double SameLine(std::optional<int> cols_over, const base::Value& what, const base::Value&) {
    const int n = cols_over.value_or(1);
    std::string through;
    const std::string& s = shownText(what, through);
    if (onPage()) {
        const double col = num(kCol) + n;
        drawCell(num(kLine), col, s, "Lucida Console", num(kCharAlt, 42));
        put(kCol, col + static_cast<double>(s.size()));
        return col + static_cast<double>(s.size());
    }
    prn::TextChannel& ch = prn::printer();
    ch.say(ch.prow(), ch.pcol() + n, s);
    return ch.pcol();
}

bool PrnEject() {
    // A graphic page is turned by newPage, and before the first page is counted there is nothing
    // to eject.
    if (onPage() || num("prn_page") <= 0) return true;
    const std::string c = codes("prn_eject");
    if (!c.empty()) SameLine(0, c);
    return true;
}

bool pageheadnew() {
    const base::Array lines = headerLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        drawCell(static_cast<double>(i) + 5, 0, base::Transform(lines[i], ""), "Verdana", 38);
    // Three heading lines stand on rows 5 to 7 and leave riga at 7, the last row used; without a
    // heading it is 4.
    put("riga", static_cast<double>(lines.size()) + 4);
    return true;
}

std::string Norm(std::string_view s) { return wrap(s, "prn_norm1", "prn_norm0"); }
std::string Bold(std::string_view s) { return wrap(s, "prn_bold1", "prn_bold0"); }
std::string Cond(std::string_view s) { return wrap(s, "prn_cond1", "prn_cond0"); }
std::string Large(std::string_view s) { return wrap(s, "prn_larg1", "prn_larg0"); }
std::string Italic(std::string_view s) { return wrap(s, "prn_ital1", "prn_ital0"); }
std::string UndScr(std::string_view s) { return wrap(s, "prn_und1", "prn_und0"); }

bool Norm_ON() { return attribute("prn_norm1", 42, 21); }
bool Norm_OFF() { return attribute("prn_norm0", 42, 21); }
// Two thirds of the normal sizes on a graphic page: 42 becomes 28 and 21 becomes 14.
bool Cond_ON() { return attribute("prn_cond1", 28, 14); }
bool Cond_OFF() { return attribute("prn_cond0", 42, 21); }
bool Large_ON() { return attribute("prn_larg1", 42, 21); }
bool Large_OFF() { return attribute("prn_larg0", 42, 21); }
// With sizes of 0 attribute() changes nothing on a graphic page, so these switches act in text
// mode only.
bool Bold_ON() { return attribute("prn_bold1", 0, 0); }
bool Bold_OFF() { return attribute("prn_bold0", 0, 0); }
bool Italic_ON() { return attribute("prn_ital1", 0, 0); }
bool Italic_OFF() { return attribute("prn_ital0", 0, 0); }
bool UndScr_ON() { return attribute("prn_und1", 0, 0); }
bool UndScr_OFF() { return attribute("prn_und0", 0, 0); }

} // namespace print
