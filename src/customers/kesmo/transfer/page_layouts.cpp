/*
 * Lays out the printed pages of an order: the confirmation with its size table, and one reference
 * sheet per model and fabric with the picture and a panel per colour. collectRows comes first,
 * because it fills the rows, groups and totals that confirmationPages and referenceSheets read.
 * pagePlan then decides how many rows each confirmation page takes, and the drawing helpers rely
 * on the same row constants. The ConfRun is shared by the orders of a run, so that they join one
 * document, and it also holds the logo and the current picture. Text and boxes are placed by row
 * and column, while bitmaps are placed in page units measured from the bottom.
 */
#include "customers/kesmo/transfer/page_layouts.hpp"

#include <algorithm>
#include <cmath>

#include "customers/kesmo/haberdashery/modelli.hpp"
#include "customers/kesmo/transfer/localize.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "print/print_page.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_rows.hpp"
#include "ui/memo_text.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::transfer {

using base::Value;

namespace {

// Heights in print rows. kHeadRows counts twice on a page, once for the maker's head and once for
// the table's heading. kOrderRows is the customer block of the first page, and kCloseRows the
// block at the foot of the last one. pagePlan and confirmationPages both build on them and must
// stay in step.
constexpr int kHeadRows = 5, kOrderRows = 10, kCloseRows = 7;
// Left edges of the row table's columns; the last one is the page's right
// edge + 1.
constexpr double kEdges[18] = {0, 4, 34, 50, 55, 59, 63, 67, 71, 75, 79, 83, 87, 91, 95, 99, 103, 108};

// A variable that is missing or does not hold text reads as "", so callers need no check of their
// own.
std::string textVar(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// The fonts are looked up when the object is built, which the page functions do once per order.
struct Fonts {
    std::string p = textVar("prn_pFont"), c = textVar("prn_cFont");
};

// Text on the page: justy -1 left, 0 centred, 1 right-aligned ending at col.
void say(double r, double c, const std::string& t, double clr, int justy, const std::string& font, double height,
         bool bold = false) {
    ui::SayStyle s;
    // A negative colour leaves the style's own default in place; the calls here pass -1 for that.
    if (clr >= 0) s.clr = clr;
    s.justy = justy;
    s.sfont = font;
    s.gr = height;
    if (bold) s.cType = "B";
    ui::GSay(r, c, Value(t), s);
}

// A label right-aligned ending at `col` in colour 16 and its value just after.
void labelled(double r, double col, const std::string& label, const std::string& value, const Fonts& f) {
    const double alt = ui::sysAlt();
    if (!label.empty()) say(r, col, label, 16, 1, f.p, alt);
    say(r, col + 1, base::Trim(value), -1, -1, f.c, alt);
}

// Columns count from 1 to 18 as in the table's heading, and 19 gives the right border of the price
// column, which depends on the page width. Example: edge(5) is 55, where the first size column
// begins, and edge(17) is 103, where the pieces column begins.
double edge(int column) { return column >= 19 ? ui::prnMaxCol() + 1 : kEdges[column - 1]; }

// A missing or non-logical prn_fill counts as false.
bool fill() {
    const Value* v = macro::findVariable("prn_fill");
    return v && v->isLogical() && v->logical();
}

void colours(int fg, int bg) {
    if (window::PresSpace* ps = ui::sysOPS()) ps->setColor(window::Color::index(fg), window::Color::index(bg));
}

// Begins a page: the document's first page for the run's first, else a new one.
void beginPage(ConfRun& run) {
    // The flag lives in the run and not in the order, so the second order continues the document
    // with a new page instead of starting another one.
    if (!run.started) {
        if (prn::PrintDocument* doc = print::runningDocument()) doc->start("Conferme Ordine");
        run.started = true;
    } else {
        print::NewPage();
    }
}

// The page number is padded to three places, so page 1 of 3 with prefix "pag" gives "pag  1/3".
std::string pageMark(const std::string& prefix, int n, int count) {
    return prefix + base::Str(n, 3) + "/" + std::to_string(count);
}

// A size not ordered leaves its cell blank instead of showing 0.
std::string qty(double q) { return q == 0 ? std::string() : base::Str(std::round(q), 3, 0); }

// The notes of the season in `lang`, KS_NOTE limited to their key meanwhile.
std::vector<std::string> notes(const std::string& stag, const std::string& lang) {
    table::KeepArea keep;
    if (!ui::GSelect("KS_NOTE")) return {};
    table::WorkArea& w = *table::current();
    const int order = w.order();
    // The table may be in use elsewhere with its own order and scope, so both are saved before the
    // lookup and put back after it; KeepArea takes care of the selected area.
    const std::optional<Value> top = w.scopeTop(), bottom = w.scopeBottom();
    w.setOrder(1);
    // The season is padded to three characters to keep the key's fixed layout: season "P25" gives
    // "P25CONF_" followed by the language.
    const Value key(base::Padr(stag, 3) + "CONF_" + lang);
    w.setScope(key, key);
    const std::string text = ui::Dbf2Memo("KS_NOTE");
    w.setScope(top, bottom);
    w.setOrder(order);
    return ui::Memo2array(text, 100);
}

// Prints the size labels of each nation in the table's heading, one line per nation, above the
// twelve quantity columns. `start` is the first row of the table body, so the lines are placed
// upwards from it. When KS_TAG cannot be selected, the nations' names still appear, without sizes.
void sizeRows(const ConfRun& run, double start, const Fonts& f) {
    const double alt = ui::sysAlt();
    const Value* nations = macro::findVariable("sys_aTaglieNaz");
    table::KeepArea keep;
    table::WorkArea* tag = ui::GSelect("KS_TAG") ? table::current() : nullptr;
    if (tag) tag->setOrder(1);
    if (nations && nations->isArray()) {
        int k = 0;
        for (const Value& n : nations->array()) {
            if (!n.isArray() || n.array().size() < 2) continue;
            // Only well-formed entries are counted, so a skipped one leaves no gap between the
            // lines.
            ++k;
            // The first nation is printed at full height and the others at two thirds. With start
            // at 20 the lines fall on rows 15.91, 16.57, 17.23 and so on.
            const double row = start - 4.75 + 0.66 * k, height = k == 1 ? alt : alt * 0.66;
            const std::string code = n.array()[0].isText() ? n.array()[0].text() : std::string();
            say(row, (edge(4) + edge(5)) / 2 - 0.5, n.array()[1].isText() ? n.array()[1].text() : "", -1, 0, f.p,
                height);
            // A nation without sizes for the drop shows none (never the next
            // nation's sizes).
            if (!tag || !tag->seek(Value(base::Padr(code, 2) + base::Padr(run.lineDrop, 1)), false)) continue;
            // Size s belongs to table column 4 + s and is centred between that column's two edges:
            // T01 lies between 55 and 59, T12 between 99 and 103.
            for (int s = 1; s <= 12; ++s) {
                const std::string label = base::Trim(tag->fieldGet("T" + base::StrZero(s, 2)).text());
                say(row, (edge(4 + s) + edge(5 + s)) / 2 - 0.5, label, -1, 0, f.p, height);
            }
        }
    }
    say(start - 3, (edge(3) + edge(4)) / 2 - 0.5, "Drop " + run.lineDrop, -1, 0, f.p, alt);
}

// Fills rows 6 to 14 of the first page, between the maker's head and the table's heading, which
// begins at row 15 there. Labels end at column 18, 66 or 14 columns before the right edge, with
// their values just after. A further line would need a larger kOrderRows.
void headerBlock(const ConfRun& run, const ConfOrder& o, const Fonts& f) {
    const ConfHead& h = o.head;
    const std::string& L = o.lang;
    const double maxCol = ui::prnMaxCol();
    ui::XBox(5, 0, ui::prnMaxRow(), 999, 5, false);
    labelled(6, 18, Localize("CONF_ORD", L) + " N.", base::Right(h.sglOrd, 6), f);
    labelled(6, 30, Localize("DEL", L), Localize(h.datCon, L), f);
    say(6, 44,
        run.stag + " " + run.siglastag + run.codLinee + " " + run.lineDrop + " " + base::Trim(run.lineDescr), -1, -1,
        f.c, ui::sysAlt());
    labelled(6, maxCol - 14, Localize("DATA_PROP", L), Localize(h.datOrd, L), f);
    labelled(8, 18, Localize("CODICE", L), h.codice, f);
    labelled(9, 18, Localize("CLIENTE", L), h.ragSoc, f);
    if (h.customerFound) {
        labelled(10, 18, "", h.indiriz, f);
        labelled(11, 18, "", base::Trim(h.localit) + " " + h.provinc, f);
    } else {
        labelled(10, 18, "", "cliente non trovato", f);
    }
    labelled(12, 18, Localize("SPEDIRE_A", L), h.destina, f);
    labelled(13, 18, Localize("VIA", L), h.desindi, f);
    labelled(14, 18, Localize("CITTA", L), h.desloca, f);
    labelled(8, 66, Localize("PAGAMENTO", L), h.desPag, f);
    labelled(9, 66, Localize("BANCA", L), h.desBan, f);
    labelled(10, 66, Localize("AGENTE", L), h.desAge, f);
    labelled(11, 66, Localize("CONSEGNA", L), h.desSca, f);
    labelled(12, 66, Localize("VETTORE", L), "", f);
    labelled(13, 66, Localize("VALUTA", L), h.codVal, f);
    labelled(14, 66, Localize("ETICHETTA", L), h.etiche, f);
    labelled(8, maxCol - 14, Localize("DECORRENZA", L), Localize(h.decPag, L), f);
}

// Prints up to `rows` order rows from index `first` on, one per print row from `start`. The second
// loop condition stops at the end of the order, whatever count is passed.
void tableRows(const ConfOrder& o, std::size_t first, int rows, double start, const Fonts& f) {
    const double alt = ui::sysAlt(), maxCol = ui::prnMaxCol();
    for (int k = 0; k < rows && first + k < o.rows.size(); ++k) {
        const ConfRow& r = o.rows[first + static_cast<std::size_t>(k)];
        const double row = start + k;
        // The placeholder row that collectRows adds to an order without rows has no article and no
        // item number, so its number cell stays blank.
        say(row, 3, r.item == 0 && r.article.empty() ? std::string() : base::NumberText(r.item), -1, 1, f.c, alt);
        say(row, 4, base::Trim(r.description), -1, -1, "Arial", alt * 0.85);
        // The mask only inserts blanks between model, fabric and colour: "ABCDEFG123401" prints as
        // "ABCDEFG 1234 01".
        say(row, 34, base::Transform(Value(r.article), "@R XXXXXXX XXXX XX"), -1, -1, f.c, alt);
        // Quantities end one column before the right edge of their cell, at 58 for the first size
        // and 102 for the twelfth, which keeps them clear of the vertical lines drawn at the edge
        // minus 0.5.
        for (int s = 0; s < 12; ++s) say(row, edge(6 + s) - 1, qty(r.sizes[static_cast<std::size_t>(s)]), -1, 1, f.c, alt);
        say(row, 107, base::Str(std::round(r.pieces), 5, 0), -1, 1, f.c, alt);
        say(row, maxCol - 1, base::Transform(Value(r.price), "99999.99"), -1, 1, f.c, alt);
    }
}

// Draws the conditions of sale, the season's notes, the totals and the signature in the last
// kCloseRows rows of the page. It does not check that they are free: pagePlan has to keep the
// table out of them on the last page.
void closingBlock(const ConfRun& run, const ConfOrder& o, const Fonts& f) {
    const std::string& L = o.lang;
    const double alt = ui::sysAlt(), maxRow = ui::prnMaxRow(), maxCol = ui::prnMaxCol();
    const double r = maxRow - kCloseRows;
    ui::XBox(r, 0, r + 1.2, 999, 5, true);
    ui::XBox(r, 22, maxRow, 22, 1, false);
    ui::XBox(r, 103, maxRow, 103, 1, false);
    ui::XBox(r, 108, r + 1.2, 108, 1, false);
    say(r + 0.8, 1, Localize("COND_VEN", L), -1, -1, f.p, alt * 0.75, true);
    for (int i = 1; i <= 6; ++i)
        say(r + 1.5 + 0.5 * i, 1, Localize("COND_VEN" + base::StrZero(i, 2), L), 16, -1, f.p, alt * 0.5);
    say(r + 0.8, 25, Localize("NOTE_V", L), -1, -1, f.p, alt * 0.75, true);
    const std::vector<std::string> lines = notes(run.stag, L);
    // At most twenty note lines fit, in two columns of ten at half-row steps. Line index 12 goes
    // to row r + 3 and column 63; lines beyond the twentieth are not printed.
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i)
        say(r + 2 + static_cast<double>(i % 10) / 2, 23 + 40.0 * static_cast<double>(i / 10), lines[i], 16, -1, f.p,
            alt * 0.5);
    say(r + 1, 107, base::Str(std::round(o.pieces), 6, 0), -1, 1, f.c, alt);
    say(r + 1, maxCol - 1, base::Transform(Value(o.value), "9,999,999.99"), -1, 1, f.c, alt);
    say(r + 2, 103 + (maxCol - 103) / 2, Localize("FIRMA", L), 16, 0, f.p, alt * 0.75);
}

// The model's picture, centred in columns 5 to 45 from row 23.3, at most 40
// columns by 48 rows, on its panel; a model without a readable picture gets
// the empty panel (never the previous model's picture).
void modelPicture(ConfRun& run, const std::string& model) {
    const double alt = ui::sysAlt(), larg = ui::sysLarg();
    // The run's picture is replaced before anything is drawn, so an empty result also clears the
    // one from the sheet before.
    run.picture = haberdashery::modelPicture(model);
    window::PresSpace* ps = ui::sysOPS();
    if (!run.picture || !ps) {
        ui::XBox(23, 5, 24, 45, 3, true);
        return;
    }
    const double w = run.picture->size().w, h = run.picture->size().h;
    // The smaller ratio keeps the proportions within both limits. With columns 5 units wide and
    // rows 10 high the limits are 200 by 480: a picture of 400 by 480 is scaled by 0.5 to 200 by
    // 240, and its panel is 24 rows high.
    const double scale = std::min(larg * 40 / w, alt * 48 / h);
    ui::XBox(23, 5, 23 + h * scale / alt, 45, 3, true);
    const double x = larg * 5 + (larg * 40 - w * scale) / 2;
    // Rows count from the top but the bitmap's y from the bottom of the page, so the distance from
    // the top and the picture's height are both taken off the page height.
    const double y = ps->pageSize().h - alt * 23.3 - h * scale;
    ps->bitmap(*run.picture, window::Rect{x, y, w * scale, h * scale}, window::BitmapFit::Stretch);
}

// Draws the top of a reference sheet. Here n and count number the model groups and not the sheets,
// so a continuation sheet repeats the mark of its model's first sheet and adds the order
// reference.
void sheetTop(const ConfRun& run, const ConfOrder& o, int n, int count, bool continuation, const Fonts& f) {
    const double alt = ui::sysAlt(), c1 = run.c1;
    ui::XBox(0, 5, continuation ? 7 : 7.3, c1, 3, true);
    ui::XBox(5, 5, 5, c1, 1, false);
    ord_conf_st_head(run.logo, 5);
    say(continuation ? 2 : 1.5, c1 * 3 / 4, Localize("REFERENZE", o.lang), -1, 0, f.p, alt * 1.5, true);
    say(1, c1 - 1, pageMark(continuation ? "pag" : "pag ", n, count), -1, 1, f.c, alt * 0.66);
    if (continuation) say(4, c1 - 1, "ref: " + o.head.sglOrd, -1, 1, f.c, alt * 0.66);
}

// The six lines of the maker's header: the settings sys_ksIntest1 to 6 where
// the installation sets them, else the company record's data.
std::vector<std::string> makerLines() {
    std::string firm[6];
    {
        table::KeepArea keep;
        if (ui::GSelect("Q_TABE01")) {
            table::WorkArea& w = *table::current();
            w.goTop();
            // A field the table does not have, or an empty table, yields "", and the line builder
            // below then drops that part with its label.
            const auto f = [&](const char* name) {
                return !w.eof() && w.fieldPos(name) > 0 ? base::Alltrim(w.fieldGet(name).text()) : std::string();
            };
            // A line whose data the company record lacks stays blank.
            const auto line = [](std::initializer_list<std::pair<const char*, std::string>> parts) {
                std::string out;
                // The separator goes only between parts that have a value. A street "Via Roma 1",
                // town "Prato" and province "PO" give "Via Roma 1 - Prato (PO)"; without the
                // street the line begins with the town.
                for (const auto& [label, value] : parts)
                    if (!value.empty()) out += (out.empty() ? "" : " - ") + std::string(label) + value;
                return out;
            };
            firm[0] = line({{"Prodotto e distribuito da ", f("DES_DIT")}});
            firm[1] = line({{"", f("VIA")}, {"", f("COMUNE") + (f("PROV").empty() ? "" : " (" + f("PROV") + ")")}});
            firm[2] = line({{"Tel. ", f("TEL")}});
            firm[3] = line({{"Fax ", f("FAX")}, {"E-mail ", f("EMAIL")}});
            firm[4] = line({{"Cod.Fisc. ", f("COD_FIX")}, {"P.IVA ", f("PIVA")}});
            firm[5] = line({{"Cap.Soc. \xD5 ", f("CAPSOC")}, {"C.C.I.A.A. ", f("CCIAA")}});
        }
    }
    std::vector<std::string> out;
    for (int i = 0; i < 6; ++i) {
        // Each line is decided on its own: a setting that is missing or blank falls back to the
        // company record's line, so the two sources can be mixed.
        const std::string set = textVar(("sys_ksIntest" + std::to_string(i + 1)).c_str());
        out.push_back(base::Trim(set).empty() ? firm[i] : set);
    }
    return out;
}

} // namespace

// Takes over the rows of an order and rebuilds its groups and totals from nothing, so it can be
// called again on the same ConfOrder.
void collectRows(ConfOrder& order, std::vector<ConfRow> rows) {
    order.rows.clear();
    order.groups.clear();
    order.pieces = order.value = 0;
    if (rows.empty()) {
        // One row with a message is put in, because pagePlan returns no pages for zero rows and
        // the confirmation would not be printed at all. The groups stay empty, so such an order
        // gets no reference sheet.
        ConfRow missing;
        missing.description = "RIGHE ORDINE MANCANTI";
        order.rows.push_back(missing);
        return;
    }
    for (const ConfRow& r : rows) {
        // Padding to 13 characters makes both substr calls valid for a short or empty article.
        const std::string code = base::Padr(r.article, 13);
        const std::string key = code.substr(0, 11), colour = code.substr(11, 2);
        const std::string item = base::NumberText(r.item);
        auto g = std::find_if(order.groups.begin(), order.groups.end(),
                              [&](const ModelGroup& m) { return m.key == key; });
        // A new colour joins the first group with the same model and fabric: items 1 and 2 with
        // articles "ABCDEFG123401" and "ABCDEFG123402" make one group with colours 01 and 02 and
        // rows "1-2". A row with a new key, or with a colour that group already has, opens a group
        // of its own.
        if (g != order.groups.end() && std::find(g->colours.begin(), g->colours.end(), colour) == g->colours.end()) {
            g->colours.push_back(colour);
            g->rows += "-" + item;
        } else {
            order.groups.push_back({key, r.description, {colour}, item});
        }
        order.pieces += r.pieces;
        order.value += r.price * r.pieces;
    }
    // The rows are moved only after the loop, which still reads them.
    order.rows = std::move(rows);
}

// Returns the number of table rows for each page. The first page has kOrderRows fewer than the
// others, and zero rows give an empty plan.
std::vector<int> pagePlan(std::size_t rows, int maxRow) {
    std::vector<int> plan;
    long rest = static_cast<long>(rows);
    while (rest > 0) {
        long available = maxRow - kHeadRows - kHeadRows - (plan.empty() ? kOrderRows : 0);
        // When the remaining rows fit the page but would leave no room for the closing block, one
        // row is held back so that the block moves to a further page. With maxRow 50 the first
        // page offers 30 rows: 25 rows become 24 and 1, while 22 rows stay on one page.
        if (rest <= available && rest >= available - kCloseRows) available = rest - 1;
        // A page too short for any row still takes one, so the plan ends.
        const long take = std::max(1L, std::min(available, rest));
        plan.push_back(static_cast<int>(take));
        rest -= take;
    }
    return plan;
}

std::string referenceMark(const std::string& sglOrd, const base::Date& workDate, const std::string& utnr) {
    // The month is written as a letter, A for January to L for December, so 15 March gives "-15C"
    // before the user number. An empty date gives a blank instead.
    const char month = workDate.empty() ? ' ' : static_cast<char>(64 + workDate.month());
    return "ref: " + sglOrd + "-" + base::StrZero(workDate.day(), 2) + std::string(1, month) + utnr;
}

// Draws the logo and the maker's lines, moved right by c0 columns: 0 on confirmations, 5 on
// reference sheets. Without a usable logo its space stays empty and the text keeps its position.
bool ord_conf_st_head(const std::optional<window::Bitmap>& oLogo, double c0) {
    const double alt = ui::sysAlt(), larg = ui::sysLarg();
    window::PresSpace* ps = ui::sysOPS();
    if (ps && oLogo && oLogo->size().w > 0 && oLogo->size().h > 0) {
        // Whole rows of the page are counted, so that the logo's four rows, measured from the
        // bottom, end at the top of the row grid.
        const double rows = std::floor(ps->pageSize().h / alt);
        ps->bitmap(*oLogo, window::Rect{larg * (1 + c0), alt * (rows - 4), larg * 14, alt * 4},
                   window::BitmapFit::Fit);
    }
    const std::string font = textVar("prn_pFont");
    const std::vector<std::string> lines = makerLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        say(1.0 + 0.75 * static_cast<double>(i), 17 + c0, lines[i], 16, -1, font, alt * 0.75, i == 0);
    return true;
}

// Prints the confirmation of one order, with the table on each page, the customer block on the
// first and the closing block on the last. The order must have been through collectRows.
void confirmationPages(ConfRun& run, const ConfOrder& order) {
    const Fonts f;
    const double alt = ui::sysAlt();
    const std::vector<int> plan = pagePlan(order.rows.size(), ui::prnMaxRow());
    const int count = static_cast<int>(plan.size());
    const std::string heads[18] = {"N.", Localize("DESCRIZ", order.lang),
                                   Localize("MODELLO", order.lang) + " " + Localize("ARTICOLO", order.lang) + " " +
                                       Localize("VARIANTE", order.lang)};
    std::size_t counter = 0;
    for (int n = 1; n <= count; ++n) {
        const int rows = plan[static_cast<std::size_t>(n - 1)];
        // The body starts at row 20 on the first page and 10 on the others, the same rows that
        // pagePlan subtracts. Changing one without the other would push the table into the closing
        // block or past the page's end.
        const double start = n == 1 ? kHeadRows + kOrderRows + kHeadRows : kHeadRows + kHeadRows;
        beginPage(run);
        const double maxCol = ui::prnMaxCol();
        colours(18, 18);
        // Shades every other row of the body, before the frame and texts are drawn over it. The
        // colours are set for the stripes only and changed again right after.
        for (double k = start + 1; k <= start + rows - 1; k += 2) ui::XBox(k, 0, k - 1, 999, 1, fill());
        colours(16, 17);
        ui::XBox(0, 0, ui::prnMaxRow(), 999, 1, false);
        ord_conf_st_head(run.logo, 0);
        say(2, maxCol / 2, Localize("CONF_ORD", order.lang), -1, -1, f.p, alt * 1.5, true);
        say(1, maxCol - 3, pageMark("pag", n, count), -1, 1, f.c, alt * 0.66);
        say(4.66, maxCol - 3, referenceMark(order.head.sglOrd, ui::sysData(), ui::sysUtnr()), -1, 1, f.c, alt * 0.66);
        if (n == 1) headerBlock(run, order, f);
        ui::XBox(start - 5, 0, start - 1, 999, 5, true);
        for (int c = 2; c <= 18; ++c) ui::XBox(start + rows - 1, edge(c) - 0.5, start - 5, edge(c) - 0.5);
        const std::string closing[2] = {Localize("TOTALE", order.lang), Localize("PREZZO", order.lang)};
        // Only these columns have a text heading; the size columns between them are headed by
        // sizeRows. Columns 17 and 18 take their text from `closing`.
        for (int c : {1, 2, 3, 17, 18}) {
            const std::string& h = c <= 3 ? heads[c - 1] : closing[c - 17];
            say(start - 1.7, (edge(c) + edge(c + 1)) / 2 - 0.5, h, -1, 0, f.p, alt);
        }
        sizeRows(run, start, f);
        tableRows(order, counter, rows, start, f);
        // Moves on to the first row of the next page; the plan's counts add up to the number of
        // rows, so each row is printed once.
        counter += static_cast<std::size_t>(rows);
        if (n == count) closingBlock(run, order, f);
    }
}

// Prints one sheet per model group, plus continuation sheets when its colours do not fit. An order
// without groups prints nothing and begins no page.
void referenceSheets(ConfRun& run, const ConfOrder& order) {
    const Fonts f;
    const std::string& L = order.lang;
    const double alt = ui::sysAlt(), c1 = run.c1;
    const int count = static_cast<int>(order.groups.size());
    for (int n = 1; n <= count; ++n) {
        const ModelGroup& g = order.groups[static_cast<std::size_t>(n - 1)];
        // The 11-character key is split into 7 characters of model and 4 of fabric; substr counts
        // from 0 and Substr from 1.
        const std::string model = g.key.substr(0, 7), fabric = base::Substr(g.key, 8, 4);
        beginPage(run);
        sheetTop(run, order, n, count, false, f);
        labelled(6, 23, Localize("CONF_ORD", L) + " N.", base::Right(order.head.sglOrd, 6), f);
        labelled(6, 35, Localize("DEL", L), Localize(ui::sysData(), L), f);
        // The season's first character picks the translated name and its last two the year: "P25"
        // prints the text of STAG_P followed by '25.
        labelled(6, 59, Localize("STAGIONE", L) + " N.",
                 Localize("STAG_" + run.stag.substr(0, 1), L) + " '" + base::Right(run.stag, 2), f);
        say(7, ui::prnMaxCol() / 2.0,
            "cli: [" + base::Trim(order.head.codice) + "] " + base::Trim(order.head.ragSoc) + " - ref: " +
                order.head.sglOrd + " - righe: " + g.rows,
            -1, 0, f.c, alt * 0.66);
        modelPicture(run, model);
        const std::pair<const char*, std::string> panels[3] = {
            {"MODELLO", model}, {"DROP", run.lineDrop}, {"ARTICOLO", fabric}};
        for (int i = 0; i < 3; ++i) {
            const double row = 9 + 2 * i;
            say(row, 17, Localize(panels[i].first, L), 16, 1, f.p, alt);
            ui::XBox(row - 1, 18, row, 45, 3, true);
            say(row, 18, panels[i].second, -1, -1, f.c, alt);
        }
        say(14.9, 5, Localize("DESCRIZ", L), 16, -1, f.p, alt);
        ui::XBox(15, 5, 22, 45, 3, true);
        say(16, 5, base::Trim(g.description), -1, -1, f.c, alt);
        ui::XBox(8, 47, 22, c1, 3, true);
        say(9, 48, Localize("TIPO", L), 16, -1, f.p, alt);
        double top = 23;
        for (std::size_t k = 1; k <= g.colours.size(); ++k) {
            // Panels are 8 rows apart. The first sheet holds five, at rows 23 to 55, and a
            // continuation sheet six, at rows 8 to 48, so a new sheet begins at colour 6, 12, 18
            // and so on. Thirteen colours take three sheets with 5, 6 and 2 panels.
            if (k >= 6 && (k - 6) % 6 == 0) {
                beginPage(run);
                sheetTop(run, order, n, count, true, f);
                top = 8;
            }
            ui::XBox(top, 47, top + 7, c1, 3, true);
            say(top + 1, 48, g.colours[k - 1], 16, -1, f.p, alt);
            top += 8;
        }
    }
}

} // namespace kesmo::transfer
