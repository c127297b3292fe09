/*
 * Builds the component report of one disposition and runs the form that shows it. dispRequirement
 * groups the garments into rows, explodes each new row's article into component columns, sorts the
 * rows and lets dispReport write the text. The form's check reaches this through calculation,
 * which stores the result in the Running object behind gScreen; the print routine later reads form
 * and result from there. Row and column widths are fixed, as the print takes its ruling from the
 * bars in the text.
 */
#include "customers/kesmo/production/fabb_disp.hpp"

#include <algorithm>
#include <cmath>

#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/production/disp_form.hpp"
#include "customers/kesmo/production/disposition.hpp"
#include "customers/kesmo/production/running_screen.hpp"
#include "customers/kesmo/production/table_read.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "ui/form_stack.hpp"

namespace kesmo::production {

using base::Value;

namespace {

// Heading and sort key of a free column; the leading blank puts it ahead of groups that start with
// a letter or digit.
const std::string kFree = " - ";
// Replaces the normal caption. It is 21 characters wide like a row key, with the bar in the same
// place, so the columns below still line up.
const std::string kTooMany = " TROPPE COLONNE! |Stg";
const std::string kErrors = "X ERROR   ";
// 27 is the row key (21), a bar, the count (4) and a bar; each column adds 12 characters and a
// bar.
constexpr int kWidth = 27 + 13 * DispTable::kColumns;

// Looks the brand up by the last two characters of the season code, so "A24" searches for "24".
// Without a match the name is 30 blanks, and such garments are counted together.
std::string brandOf(const std::string& erpSeason) {
    table::KeepArea keep;
    table::WorkArea* w = open("KS_LINEE", 1);
    const std::string code = erpSeason.size() >= 2 ? erpSeason.substr(erpSeason.size() - 2) : erpSeason;
    if (w && exact(w, haberdashery::season() + base::Padr(code, 2))) return base::Padr(rawOf(*w, "NOTE"), 30);
    return std::string(30, ' ');
}

void explode(DispTable& t, std::size_t row, const std::string& codArt) {
    for (const Exploded& e : explodeArticle(codArt)) {
        switch (e.met) {
        // A missing model or fabric has no component to stand under, so both go into the shared
        // error column with quantity 1.
        case Met::NoModel: t.fabb_disp_add(row, kErrors, "MODELL", 1); break;
        case Met::NoFabric: t.fabb_disp_add(row, kErrors, "TESS. ", 1); break;
        case Met::NoComp: t.fabb_disp_add(row, e.comp, "NO COM", e.qta); break;
        case Met::NoCat: t.fabb_disp_add(row, e.comp, "NO CAT", e.qta); break;
        case Met::NoColour: t.fabb_disp_add(row, e.comp, "NO ABB", e.qta); break;
        case Met::Component: t.fabb_disp_add(row, e.comp, base::Padr(e.colour, 6), e.qta); break;
        }
    }
}

std::string rule() { return std::string(kWidth, '-') + "\r\n"; }

} // namespace

// Adds a quantity to the cell of one row and one component group, creating the group's column when
// it is first met. Columns keep the order in which groups arrive, and cells refer to them by
// index, so groups must not be reordered; displayTables sorts indexes instead.
void DispTable::fabb_disp_add(std::size_t row, const std::string& group, const std::string& item, double qta) {
    auto it = std::find(groups.begin(), groups.end(), group);
    // For a new group this equals groups.size(), the very index push_back gives it. It is worked
    // out first because push_back may invalidate the iterator.
    std::size_t col = static_cast<std::size_t>(it - groups.begin());
    if (it == groups.end()) {
        if (groups.size() >= static_cast<std::size_t>(kColumns)) caption = kTooMany;
        groups.push_back(group);
    }
    if (row >= rows.size()) return;
    std::vector<Cell>& cells = rows[row].cells;
    // Rows grow only as far as the columns they use; dispReport reads the rest as empty.
    if (cells.size() <= col) cells.resize(col + 1);
    // A repeated group in one row sums its quantities but keeps the last item: with model and
    // fabric both missing, the error cell shows "TESS. " with 2.
    cells[col].item = item;
    cells[col].qta += qta;
}

std::vector<std::vector<int>> DispTable::displayTables() const {
    std::vector<std::vector<int>> out;
    // Rounds up, with at least one table: kColumns + 1 groups give two tables, the second with
    // kColumns - 1 free columns.
    const std::size_t n = std::max<std::size_t>(1, (groups.size() + kColumns - 1) / kColumns);
    for (std::size_t s = 0; s < n; ++s) {
        // -1 stands for a free column.
        std::vector<int> cols;
        for (std::size_t k = s * kColumns; k < (s + 1) * kColumns; ++k)
            cols.push_back(k < groups.size() ? static_cast<int>(k) : -1);
        // Sorts inside one table only; which table a group falls in depends on when it was first
        // met.
        std::stable_sort(cols.begin(), cols.end(), [this](int a, int b) {
            return (a < 0 ? kFree : groups[static_cast<std::size_t>(a)]) <
                   (b < 0 ? kFree : groups[static_cast<std::size_t>(b)]);
        });
        out.push_back(cols);
    }
    return out;
}

// Fits a total into 5 characters by giving up decimals as it grows: 12 gives "   12", 12.25 gives
// "12.25", 123.46 gives "123.5". The limits test the rounded value, so 99.996 becomes "100.0" and
// not the six characters of "100.00".
std::string dispTotal(double total) {
    if (total == std::floor(total)) return base::Str(total, 5, 0);
    if (base::Round(total, 2) < 100) return base::Str(total, 5, 2);
    if (base::Round(total, 1) < 1000) return base::Str(total, 5, 1);
    return base::Str(total, 5, 0);
}

std::string dispReport(const DispTable& t, const std::vector<Brand>& brands) {
    if (t.rows.empty()) return {};
    std::string out;
    const DispTable::Cell empty;
    // Gives the empty cell for a free column (-1) and for a row that never reached this column.
    auto cell = [&](const DispTable::Row& r, int col) -> const DispTable::Cell& {
        return col >= 0 && static_cast<std::size_t>(col) < r.cells.size() ? r.cells[static_cast<std::size_t>(col)]
                                                                           : empty;
    };
    for (const std::vector<int>& cols : t.displayTables()) {
        std::string model(9, ' ');
        for (const DispTable::Row& r : t.rows) {
            // The first nine key characters are drop, blank and model. A change starts a new
            // heading, which works only because rows arrive sorted by key; the reset above makes
            // each table begin afresh.
            if (r.key.compare(0, 9, model) != 0) {
                model = r.key.substr(0, 9);
                out += rule();
                out += t.caption + "|CAPI|";
                for (int c : cols)
                    out += base::Padc(base::Trim(c < 0 ? kFree : t.groups[static_cast<std::size_t>(c)]), 12) + "|";
                out += "\r\n" + std::string(17, ' ') + "|   |    |";
                for (int c : cols) {
                    // The heading shows the quantity for one garment, taken from the model's first
                    // row.
                    const DispTable::Cell& x = cell(r, c);
                    out += (blank(x.item) ? std::string(12, ' ') : base::Str(x.qta, 11, 2) + " ") + "|";
                }
                out += "\r\n" + rule();
            }
            out += r.key + "|" + base::Str(r.count, 4, 0) + "|";
            for (int c : cols) {
                const DispTable::Cell& x = cell(r, c);
                // Item (6), a blank and the total (5) fill the 12 characters. Quantity 1.5 for 3
                // garments gives " 4.50".
                out += (blank(x.item) ? std::string(12, ' ') : x.item + " " + dispTotal(x.qta * r.count)) + "|";
            }
            out += "\r\n";
        }
    }
    // fabb_disp_st finds the end of the table by counting back over this blank line, the title and
    // the brand lines, so a change here must be made there too.
    out += "\r\n" + base::Padc("[Etichette Marchio]", 30, '=') + "\r\n";
    for (const Brand& b : brands) out += base::Padl(base::Trim(b.name), 30) + ": " + base::Str(b.count, 5, 0) + "\r\n";
    return out;
}

DispRequirement dispRequirement(const std::string& disp) {
    table::KeepArea keep;
    DispRequirement r;
    std::string drop;
    bool first = true;
    for (const DispGarment& g : dispositionGarments(disp)) {
        // The first garment's drop is used in the key of every row.
        if (first) drop = base::Padr(g.drop, 1);
        first = false;
        const std::string brand = brandOf(g.erpSeason);
        auto b = std::find_if(r.brands.begin(), r.brands.end(), [&](const Brand& x) { return x.name == brand; });
        if (b == r.brands.end()) r.brands.push_back({brand, 1});
        else ++b->count;
        // The 17 characters become 21: drop "6", article "ABC1234TES101" and season "A24" give "6
        // ABC1234 TES1 01|A24".
        const std::string key =
            base::Transform(Value(drop + base::Padr(g.codArt, 13) + base::Padr(g.erpSeason, 3)), "@R X XXXXXXX XXXX XX|XXX");
        auto row = std::find_if(r.table.rows.begin(), r.table.rows.end(), [&](const auto& x) { return x.key == key; });
        std::size_t at = static_cast<std::size_t>(row - r.table.rows.begin());
        if (row == r.table.rows.end()) {
            // The row must exist before explode, since fabb_disp_add ignores an unknown row. The
            // article is exploded once per row; further garments only raise the count, which
            // dispReport multiplies in.
            r.table.rows.push_back({key, 0, {}});
            explode(r.table, at, g.codArt);
        }
        ++r.table.rows[at].count;
    }
    // Sorted only after the loop, because explode and the count address rows by index.
    std::stable_sort(r.table.rows.begin(), r.table.rows.end(),
                     [](const DispTable::Row& a, const DispTable::Row& b) { return a.key < b.key; });
    r.memo = dispReport(r.table, r.brands);
    return r;
}

namespace {

struct Running {
    DispForm form;
    DispRequirement req;
    // Points at the two members above, so a Running must stay where it was built; a copy would
    // still point at the first object.
    RunningDisp view{&form, &req};
};
Running* gScreen = nullptr;

void calculation(DispForm& form, const std::string& disp) {
    ui::ElincON();
    // Assigns into the existing object, so the pointer held in view stays good for the print.
    gScreen->req = dispRequirement(disp);
    form.cMemo = gScreen->req.memo;
    ui::Elincoff();
}

} // namespace

const RunningDisp* runningDisp() { return gScreen ? &gScreen->view : nullptr; }

Value fabb_disp_valid() {
    get::GetPtr g = get::readStatus().activeGet;
    // Does nothing without a running form or an active field, and the answer is still true.
    if (gScreen && g) dispositionValid(gScreen->form, *g, calculation);
    return Value(true);
}

Value fabb_disp() {
    macro::RunningProgram program("fabb_disp");
    Running s;
    // Declared after s, so gScreen is released before the object it points to goes away.
    const RunningScreen<Running> running(gScreen, s);
    dispositionForm(s.form, {"KS_LINEE", "KS_TAG", "KS_COMP", "KS_CAT_C", "KS_TAB_C", "KS_MOD", "KS_MOD_R", "KS_R_BAR",
                             "KS_T_BAR"},
                    "mrc\\fabb_dispo", "Calcola fabbisogno Accessori per disposizione", calculation,
                    {"fabb_disp_st", 2, 4});
    return Value(true);
}

} // namespace kesmo::production
