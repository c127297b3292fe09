/*
 * Prints the rows of the running requirement, or its errors, as pages cut by group. Both programs
 * follow the same path: default range, range form, checks, then groupPages, which opens the print,
 * lets pageEnd cut each page and calls the page function of the print. The group is the start of
 * the row's text, four characters for a category and two for an error code, and the rows must come
 * in ascending group order. The requirement tables belong to the running calculation and are only
 * read.
 */
#include "customers/kesmo/production/fabb_prints.hpp"

#include <algorithm>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/production/fabb_calc.hpp"
#include "customers/kesmo/production/page_draw.hpp"
#include "customers/kesmo/production/requirement.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_fields.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;

namespace {

// The pale bands under every second row of a page of n rows.
void bands(int n) {
    colours(18, 18);
    for (int i = 1; i < n; i += 2) ui::XBox(4 + i, 0, 5 + i, 999, 1, fillOn());
    colours(16, 17);
}

// The four heading texts every page of both prints has.
void pageHeader(const std::string& second, int pageNo, const Fonts& f) {
    const double alt = ui::sysAlt(), maxCol = ui::prnMaxCol();
    say(1, 1, haberdashery::season() + " - Fabbisogno Componenti", -1, f.p, alt * 0.75);
    say(2, 1, second, -1, f.p, alt * 0.75);
    say(1, maxCol - 2, base::Dtoc(ui::sysData()), 1, f.p, alt * 0.75);
    say(2, maxCol - 2, "Pag. n. " + std::to_string(pageNo), 1, f.p, alt * 0.75);
}

// The range form of both prints: two fields, "OK" and "EXIT"; false on Esc.
template <class Fields>
bool rangeForm(const std::string& title, int cols, Fields fields) {
    // `fields` must fill the list before GRead runs it. The fields are bound to the caller's
    // variables, so the typed range is already there on return. The form is closed before the key
    // is tested, so it goes away on Esc too.
    ui::GForm(std::string_view(title), 8, cols, std::string_view("C"));
    ui::Puli("RT");
    get::GetList list;
    fields(list);
    ui::PBUTT("OK");
    ui::PBUTT("EXIT");
    const int key = ui::GRead(list, 0);
    ui::GForm();
    return !haberdashery::isEsc(key);
}

// The error types may be typed as well as picked: the list opens only from
// its button or Alt+Down, and a typed text stands.
bool pickerAsked() {
    // For a keyboard event the key is the number in mp1; for other events the event code itself is
    // compared. Both ends of the pick list range are excluded.
    const event::Event& e = event::LastAppEvent();
    const int k = e.code == event::E_KEYBOARD && e.mp1.isNumber() ? static_cast<int>(e.mp1.number()) : e.code;
    return k == event::K_ALT_DOWN || (k > event::E_PICK_LIST && k < event::E_PICK_END);
}

std::string text(const Value& v) { return v.isText() ? v.text() : std::string(); }

// The rows of the page from `from`: up to the last one of the same group,
// at most prn_maxrow - 5.
template <class Group>
std::size_t pageEnd(std::size_t from, std::size_t size, Group group) {
    // The room is at least one row, however small the page. With 60 printer rows it is 55, so a
    // group of 120 rows is cut at 55, 110 and 120. `from` must be an existing row: the result is
    // at least from + 1, which also keeps groupPages moving forward. Only a higher group ends the
    // page; a lower one would stay on it.
    const std::size_t room = static_cast<std::size_t>(std::max(1, ui::prnMaxRow() - 5));
    std::size_t to = from + 1;
    while (to < size && to - from < room && group(to) <= group(from)) ++to;
    return to;
}

// The pages of a print by groups: from the first row of group `first` or
// later up to the last of group `last`, each group on pages of its own.
// False, with no print opened, when no row is at `first` or later or the
// print cannot be opened.
template <class Group, class Page>
bool groupPages(std::size_t size, Group group, const std::string& first, const std::string& last, const char* title,
                Page page) {
    std::size_t i = 0;
    while (i < size && group(i) < first) ++i;
    // The rows are tested before the print is opened, so a range that starts after the last row
    // opens no print job.
    if (i == size || !print::Stampa_ON(std::string(title))) return false;
    for (int pageNo = 1; i < size && group(i) <= last; ++pageNo) {
        // The page break comes before each page except the first, so the print does not end with
        // an empty page.
        if (pageNo > 1) print::NewPage();
        const std::size_t end = pageEnd(i, size, group);
        page(i, end, pageNo);
        i = end;
    }
    print::Stampa_OFF();
    return true;
}

// Splits the 20 characters after the category into 10, 8 and 2 with a blank between them, to stand
// under "Comp.", "Var." and "Tg".
const char* const kPicture = "@R XXXXXXXXXX XXXXXXXX XX";

struct Column {
    double at;
    const char* heading;
};
// The order must match `values` in requirementPage, which takes its positions from here by index.
// The test for column 5 there relies on "Differenza" being the sixth entry.
const Column kColumns[] = {{40, "Fabbisogno"}, {52, "Riass/Rico"}, {64, "Giacenza"},   {76, "Ordinato"},
                           {88, "Consegnato"}, {100, "Differenza"}, {112, "Altri Mov."}, {124, "TOTALE"}};

// The rows from `from` up to but not including `to` are taken as one category, read from the first
// of them. When the category is not found, the title is just its code.
void requirementPage(const std::vector<ReqRow>& rows, std::size_t from, std::size_t to, int pageNo,
                     const Fonts& f) {
    const int n = static_cast<int>(to - from);
    const double alt = ui::sysAlt(), maxCol = ui::prnMaxCol();
    const std::string cat = base::Padr(rows[from].key, 4).substr(0, 4);
    std::string title = cat;
    {
        table::KeepArea keep;
        if (ui::GSelect("KS_CAT_C")) {
            table::WorkArea& w = *table::current();
            const int order = w.order();
            w.setOrder(1);
            const std::string season = haberdashery::season();
            w.seek(Value(season + cat), true);
            if (!w.eof() && haberdashery::raw(w, "STAG") == season)
                title += " - " + haberdashery::raw(w, "NOME") + " - " + base::Trim(haberdashery::raw(w, "DESCRIZ"));
            w.setOrder(order);
        }
    }
    // The bands come first, since a filled box drawn after the texts would cover them.
    bands(n);
    ui::XBox(0, 0, n + 4, maxCol, 1, false);
    ui::XBox(2.5, 0, 4, maxCol, 5, fillOn());
    ui::XBox(2.5, 25, n + 4, 25, 1, false);
    pageHeader("Quantita' Calcolate", pageNo, f);
    say(2, maxCol / 2, title, 0, f.p, alt * 1.5);
    say(3.8, 1, "Comp.", -1, f.p, alt);
    say(3.8, 12, "Var.", -1, f.p, alt);
    say(3.8, 20, "Tg", -1, f.p, alt);
    for (const Column& c : kColumns) say(3.8, c.at, c.heading, 1, f.p, alt);
    for (int i = 0; i < n; ++i) {
        const ReqRow& r = rows[from + static_cast<std::size_t>(i)];
        const double line = 5 + i;
        if (i > 0) {
            const ReqRow& prev = rows[from + static_cast<std::size_t>(i) - 1];
            // The first 14 characters are the category and the component. A thin line is drawn
            // where they change, so the variants and sizes of one component stay together. After a
            // separator row no line is added.
            if (!prev.separator() && base::Padr(r.key, 14).substr(0, 14) != base::Padr(prev.key, 14).substr(0, 14))
                ui::XBox(4 + i, 0, 4.05 + i, 999, 1, true);
        }
        if (r.separator()) {
            say(line, 1, r.rule, -1, f.c, alt);
            continue;
        }
        const bool bold = r.total();
        const RowFigures d = rowFigures(r);
        // The category is cut off the key because the page title shows it.
        say(line, 1, base::Transform(Value(r.key.size() > 4 ? r.key.substr(4) : std::string()), kPicture), -1, f.c,
            alt, bold);
        // q[4] has no column of its own; it shows only through the delivered quantity, the
        // difference and the total.
        const double values[] = {r.q[0], r.q[1], r.q[2], r.q[3], d.delivered, d.difference, r.q[5], d.total};
        for (std::size_t k = 0; k < 8; ++k) {
            // Only the difference gets a colour of its own: 4 when q[4] is negative, which means
            // more was delivered than ordered, otherwise 1.
            const double clr = k == 5 ? (r.q[4] < 0 ? 4 : 1) : -1;
            say(line, kColumns[k].at, base::Str(values[k], 10, 2), 1, f.c, alt, bold, clr);
        }
    }
}

// The two-character code at the start of the first row stands for the whole page: it finds the
// title by its prefix and, as a number, the column headings. Without a matching title the heading
// stays blank.
void errorPage(const std::vector<ErrRow>& rows, std::size_t from, std::size_t to, int pageNo, const Fonts& f) {
    const int n = static_cast<int>(to - from);
    const double alt = ui::sysAlt(), maxCol = ui::prnMaxCol();
    const std::string code = base::Padr(rows[from].text, 2).substr(0, 2);
    bands(n);
    ui::XBox(0, 0, 999, 999, 1, false);
    ui::XBox(2.5, 0, 4, 999, 5, fillOn());
    pageHeader("Calcolo Errori", pageNo, f);
    std::string title;
    for (const std::string& t : errorTitles())
        if (t.compare(0, 2, code) == 0) {
            title = t;
            break;
        }
    say(2, maxCol / 2, title, 0, "Verdana", alt * 1.5);
    const std::array<std::string, 3>& heads = errorHeads(static_cast<int>(base::Val(code)));
    say(3.8, 1, heads[0], -1, f.p, alt);
    say(3.8, 12, heads[1], -1, f.p, alt);
    say(3.8, 70, heads[2], 1, f.p, alt);
    for (int i = 0; i < n; ++i) {
        const ErrRow& r = rows[from + static_cast<std::size_t>(i)];
        // The code and the character after it are left out, as the page title names the group.
        say(5 + i, 1, r.text.size() > 3 ? r.text.substr(3) : std::string(), -1, f.c, alt);
        say(5 + i, 70, countText(r.count), 1, f.c, alt);
    }
}

} // namespace

// A negative q[4] is a delivery over the order. With q = 100, 10, 30, 60, -5, 2 the delivered
// quantity is 65, the difference 30 + 60 - 100 - 10 + 5 = -15 and the total -13. With q[4] = 20
// delivered is 40 and the difference -20, as open deliveries do not change it.
RowFigures rowFigures(const ReqRow& r) {
    RowFigures f;
    f.delivered = r.q[3] - r.q[4];
    f.difference = r.q[2] + r.q[3] - r.q[0] - r.q[1] + (r.q[4] < 0 ? -r.q[4] : 0);
    f.total = f.difference + r.q[5];
    return f;
}

Value fabb_stampa() {
    macro::RunningProgram program("fabb_stampa");
    const Requirement* req = runningRequirement();
    Value from(std::string(4, ' ')), to(std::string(4, ' '));
    {
        table::KeepArea keep;
        // The season's lowest and highest category, on the season's order.
        if (ui::GSelect("KS_CAT_C")) {
            table::WorkArea& w = *table::current();
            const int order = w.order();
            // The loop below moves the record and needs order 1, so both are noted here and put
            // back after it.
            const std::uint32_t rec = w.recNo();
            w.setOrder(1);
            const std::string season = haberdashery::season();
            for (w.seek(Value(season), true); !w.eof() && haberdashery::raw(w, "STAG") == season; w.skip(1)) {
                // `from` takes the first code that is not blank, while `to` is overwritten by each
                // record and ends as the last. Without records for the season both stay blank.
                if (text(from) == std::string(4, ' ')) from = Value(haberdashery::raw(w, "COD"));
                to = Value(haberdashery::raw(w, "COD"));
            }
            w.setOrder(order);
            w.goTo(rec);
        }
    }
    macro::PrivateScope scope;
    const bool go = rangeForm(haberdashery::season() + " - Stampa Fabbisogno componenti", 44, [&](get::GetList& list) {
        ui::rangeFields(list, 2, 16, {"Dalla categoria", get::varOf(from), "cat_cod[1]"},
                        {"alla categoria", get::varOf(to), "cat_cod[2]"});
    });
    // The form is shown even when no requirement is running; only then does the print give up.
    if (!go || !req) return Value(false);
    const std::vector<ReqRow>& rows = req->components.rows();
    // Padded to the width of `cat`, so the comparisons are between texts of equal length: "AB"
    // becomes "AB" and two blanks.
    const std::string first = base::Padr(text(from), 4), last = base::Padr(text(to), 4);
    auto cat = [&rows](std::size_t i) { return base::Padr(rows[i].key, 4).substr(0, 4); };
    if (rows.empty() || first > last) return Value(false);
    const Fonts f;
    return Value(groupPages(rows.size(), cat, first, last, "Stampa Fabbisogno",
                            [&](std::size_t from, std::size_t to, int pageNo) {
                                requirementPage(rows, from, to, pageNo, f);
                            }));
}

Value fabb_err_stampa() {
    macro::RunningProgram program("fabb_err_stampa");
    const Requirement* req = runningRequirement();
    const std::vector<std::string>& titles = errorTitles();
    // The range starts as the first to the last title, so confirming the form unchanged covers all
    // the listed groups. The list of titles must not be empty.
    Value from(titles.front()), to(titles.back());
    macro::PrivateScope scope;
    const bool go = rangeForm(haberdashery::season() + " - Stampa errori merceria", 52, [&](get::GetList& list) {
        for (int k = 0; k < 2; ++k) {
            ui::GSay(k == 0 ? 1 : 4, 2, Value(std::string(k == 0 ? "Dal cod. errore" : "al cod. errore")));
            get::addGet(list, k == 0 ? 2 : 5, 2, get::varOf(k == 0 ? from : to),
                        k == 0 ? "aCodErr[1]" : "aCodErr[2]", "@K!");
            ui::GetSet("list", list, [&titles](get::Get&) { return !pickerAsked() || ui::CmdList(titles); });
        }
    });
    if (!go || !req) return Value(false);
    const std::vector<ErrRow>& rows = req->errors.rows();
    const std::string first = text(from), last = text(to);
    auto code = [&rows](std::size_t i) { return base::Padr(rows[i].text, 2).substr(0, 2); };
    if (rows.empty() || first > last) return Value(false);
    // The whole texts were compared for the order of the range, but only the two-character codes
    // choose the groups. A typed "07" therefore starts at the same group as a full title beginning
    // with "07".
    const std::string firstCode = base::Padr(first, 2).substr(0, 2), lastCode = base::Padr(last, 2).substr(0, 2);
    const Fonts f;
    return Value(groupPages(rows.size(), code, firstCode, lastCode, "Stampa Fabb_err",
                            [&](std::size_t from, std::size_t to, int pageNo) { errorPage(rows, from, to, pageNo, f); }));
}

} // namespace kesmo::production
