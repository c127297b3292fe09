/*
 * Reads a report's dialog into private variables and drives the frame of its text print. A run
 * fills the variables through readDialog(), takes them back with textVar() and dateVar(), then
 * steps a ReportPrint: start(), or choose() and begin(), then fit() ahead of lines that must stay
 * together, and finish() last. The page state lives outside the object, in header_ and the prn_
 * variables, so begin() has to come before fit() and newPage(), which read them.
 */
#include "accounting/journal_print.hpp"

#include "masters/form_parts.hpp"
#include "platform/base/date_text.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/get_set.hpp"
#include "ui/getframe.hpp"
#include "ui/gread.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/stinc.hpp"
#include "ui/toolkit_settings.hpp"

namespace accounting {

using base::Value;

void appendAmount(std::string& out, double v, const char* picture) {
    // The pictures of the reports, "@E " and nines with two decimals, are the
    // number's STR at their width with a decimal comma: written so, without
    // reading the picture, for every amount that fits (a longer one shows the
    // picture's asterisks).
    const std::string_view p(picture);
    // For "@E 99999999999.99", 17 characters, the width is 14: 1234.5 is written as seven blanks
    // and "1234.50", then the point at offset 11 becomes a comma.
    const std::size_t width = p.size() - 3;
    if (p.size() > 6 && p.substr(0, 3) == "@E " && p.substr(p.size() - 3) == ".99" &&
        p.find_first_not_of('9', 3) == p.size() - 3) {
        const std::size_t at = out.size();
        base::appendStr(out, v, static_cast<int>(width), 2);
        if (out.size() - at == width && out[at] != '*') {
            out[at + width - 3] = ',';
            return;
        }
        // The asterisks of the failed attempt are taken off again, so `out` does not end up with
        // both texts.
        out.resize(at);
    }
    out += base::Transform(Value(v), picture);
}

std::string amount(double v, const char* picture) {
    std::string out;
    appendAmount(out, v, picture);
    return out;
}

void appendDate(std::string& out, const base::Date& d) { base::appendDtoc(out, d); }

std::string dateText(const base::Date& d) {
    std::string out;
    appendDate(out, d);
    return out;
}

base::Date workingDate() { return ui::sysData(); }

void dialogField(get::GetList& list, int row, int end, const std::string& label, const std::string& var,
                 const std::string& picture, const char* kind, get::GetBlock check) {
    masters::labelTo(row, end, label);
    get::addGetAtCursor(list, get::varByName(var), var, picture);
    masters::pastLast(list);
    // A field with a kind hands its check to GetSet; a plain one takes it on the get just added,
    // which must still be the last of the list.
    if (kind) ui::GetSet(kind, list, std::move(check));
    else if (check) list.back()->postBlock = std::move(check);
}

std::string textVar(const std::string& name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

base::Date dateVar(const std::string& name) {
    const Value* v = macro::findVariable(name);
    return v && v->isDate() ? v->date() : base::Date();
}

// Equal dates pass, so a period of a single day is accepted.
bool periodInOrder() { return !(dateVar("dataal") < dateVar("datada")); }

void periodFields(get::GetList& list, int row, int toEnd) {
    dialogField(list, row, 12, "Dalla data", "datada", "@D", "date");
    dialogField(list, row, toEnd, "Alla data", "dataal", "@D", "date", [](get::Get&) { return periodInOrder(); });
}

get::GetBlock yearFrom1991() {
    return [](get::Get& g) {
        const Value v = g.varGet();
        return base::Val(v.isText() ? v.text() : std::string()) > 1990;
    };
}

get::GetBlock padded(std::function<bool(get::Get&)> more) {
    return [more](get::Get& g) {
        // Runs before `more`, which would otherwise judge the text without its leading zeros.
        ui::riempi();
        return !more || more(g);
    };
}

int readDialog(const std::function<void(get::GetList&)>& fields, const std::vector<const char*>& buttons) {
    ui::Puli("DN");
    get::GetList list;
    fields(list);
    for (const char* b : buttons) ui::PBUTT(b);
    ui::Getframe(list);
    ui::READMODAL(list);
    list.clear();
    return masters::lastKey();
}

// `scope` is kept by reference and must outlive this object; the heading and the page line are
// owned.
ReportPrint::ReportPrint(macro::PrivateScope& scope, std::vector<std::string> heading,
                         std::function<std::string(int)> pageLine, bool condensed)
    : scope_(scope), heading_(std::move(heading)), pageLine_(std::move(pageLine)), condensed_(condensed) {}

bool ReportPrint::start() {
    if (!choose()) return false;
    begin();
    return true;
}

bool ReportPrint::choose() {
    scope_.declare("sys_model", Value(std::string("printer")));
    scope_.declare("sys_prn", Value(std::string("lpt1")));
    // The printer is checked by controlla only once sel_prn has accepted one.
    return print::sel_prn(base::Val(print::userNumber())) && print::controlla();
}

void ReportPrint::begin() {
    print::openPrintOutput();
    print::PgHd_Init();
    base::Array header;
    for (const std::string& line : heading_) header.push_back(Value(line));
    // The heading needs at least two lines: the second is a placeholder, overwritten here with the
    // text for page 1.
    header[1] = Value(pageLine_(1));
    scope_.declare("header_", Value(header));
    ui::StincON();
    if (condensed_) print::Cond_ON();
    // Read once per run; fit() works on these copies, not on the variables.
    pageLength_ = print::num("prn_plen");
    bottom_ = print::num("prn_bmar");
    print::PageHead();
}

void ReportPrint::fit(int lines) {
    static const macro::VariableName line("prn_line");
    if (print::num(line) + lines + bottom_ > pageLength_) newPage();
}

void ReportPrint::newPage() {
    print::put("prn_line", 9999);
    const Value* h = macro::findVariable("header_");
    base::Array header = h && h->isArray() ? h->array() : base::Array{};
    // prn_page still counts the page being left: at 3, the line is built for page 4. The other
    // heading lines stay as header_ holds them.
    if (header.size() > 1) header[1] = Value(pageLine_(static_cast<int>(print::num("prn_page")) + 1));
    macro::assignVariable("header_", Value(header));
    print::PageHead();
}

// The order matters: normal pitch and the form feed go out while the print is still on, and the
// end of condensed characters before the output is closed.
void ReportPrint::finish(bool normOn, bool condOff) {
    if (normOn) print::Norm_ON();
    print::PrnEject();
    print::PrintOff();
    if (condOff) print::Cond_OFF();
    print::closePrintOutput();
    ui::StincOFF();
}

std::string pageAndDate(int page) { return "Pag." + base::StrZero(page, 4) + " Data " + dateText(workingDate()); }

} // namespace accounting
