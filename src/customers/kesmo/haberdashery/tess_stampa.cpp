/*
 * Asks for a range of fabric codes and prints the colour rows of each fabric in it. The walk over
 * KS_TES gathers, for each entry of sys_aSupCat, the matching categories of KS_CAT_C and the
 * fabric's rows of KS_TAB_C, and hands them to a single Printer, whose page number therefore runs
 * on through the whole job. Once the fabric table's order has been changed, each way out puts back
 * its order and record.
 */
#include "customers/kesmo/haberdashery/tess_stampa.hpp"

#include <algorithm>
#include <vector>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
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

namespace kesmo::haberdashery {

using base::Value;

namespace {

struct Category {
    std::string cod, nome, column;
};

// One table: the fabric's colour rows under one group's categories.
struct Table {
    std::string fabric, descriz, group;
    std::vector<Category> cats;
    std::vector<std::vector<std::string>> rows;  // colour code, then one cell per category
};

class Printer {
public:
    Printer() : maxRow_(ui::prnMaxRow()), maxCol_(ui::prnMaxCol()), alt_(ui::sysAlt()) {
        pFont_ = variableText("prn_pFont", 0);
        cFont_ = variableText("prn_cFont", 0);
        const Value* f = macro::findVariable("prn_fill");
        fill_ = f && f->isLogical() && f->logical();
        perPage_ = std::max(1, maxRow_ - 6);
        // Each category takes 7 columns after the first 4, so a maxCol_ of 90 gives 12 per block.
        // With 0 the block loop in print would never advance.
        perBlock_ = std::max(1, (maxCol_ - 4) / 7);
    }

    void print(const Table& t) {
        if (t.rows.empty()) return;
        // All rows are printed for one block before the next begins: 15 categories at 12 a block
        // give the rows twice, the second time with 3 cells.
        for (std::size_t offset = 0; offset < t.cats.size(); offset += static_cast<std::size_t>(perBlock_)) {
            const std::size_t n = std::min(t.cats.size() - offset, static_cast<std::size_t>(perBlock_));
            for (std::size_t r = 0; r < t.rows.size(); ++r) {
                // With 54 rows a page, r 53 gives i 54 and r 54 wraps to i 1, which starts the
                // next page.
                const int i = static_cast<int>(r % static_cast<std::size_t>(perPage_)) + 1;
                if (i == 1) pageStart(t, offset, n, r);
                const double line = i + 4;
                pageSay(line, 1.5, t.rows[r][0], 0, cFont_, alt_);
                for (std::size_t j = 0; j < n; ++j)
                    pageSay(line, 7.0 * static_cast<double>(j) + 4, t.rows[r][offset + j + 1], -1, cFont_, alt_);
            }
        }
    }

private:
    // The bands are drawn before the rules and texts, since a filled box drawn later would cover
    // them.
    void pageStart(const Table& t, std::size_t offset, std::size_t n, std::size_t first) {
        if (++page_ > 1) print::NewPage();
        window::PresSpace* ps = ui::sysOPS();
        if (ps) ps->setColor(window::Color::index(18), window::Color::index(18));
        // Bands under the page's 1st, 3rd, ... rows, never under the table's last.
        for (int i = 1; i <= perPage_; i += 2) {
            // r counts in the whole table: with five rows and first 0, i 1 and 3 draw bands and i
            // 5 (r 4, the last row) ends the loop.
            const std::size_t r = first + static_cast<std::size_t>(i - 1);
            if (r + 1 >= t.rows.size()) break;
            ui::XBox(i + 4, 0, i + 5, 999, 1, fill_);
        }
        if (ps) ps->setColor(window::Color::index(16), window::Color::index(17));
        ui::XBox(0, 0, 999, 999, 1, false);
        ui::XBox(2.2, 0, 4.2, 999, 5, fill_);
        pageSay(1, 1, season(), -1, pFont_, alt_ * 0.75);
        pageSay(1.7, maxCol_ / 2.0, t.fabric + " - " + base::Trim(t.descriz), 0, pFont_, alt_ * 1.5);
        pageSay(1.7, 1, t.group, -1, pFont_, alt_ * 0.75);
        pageSay(1.7, maxCol_ - 2, "Pag. n. " + std::to_string(page_), 1, pFont_, alt_ * 0.75);
        pageSay(3, 1, "N.", -1, cFont_, alt_);
        pageSay(4, 0.5, "Clr", -1, cFont_, alt_);
        ui::XBox(2.3, 3.5, maxRow_, 3.5, 1, false);
        for (std::size_t j = 1; j <= n; ++j) {
            const Category& c = t.cats[offset + j - 1];
            const double x = 7.0 * static_cast<double>(j);
            pageSay(3, x - 7 + 5.5, base::Trim(c.cod), -1, cFont_, alt_);
            pageSay(4, x - 7 + 4, base::Trim(c.nome), -1, cFont_, alt_);
            ui::XBox(2.3, x + 3.5, maxRow_, x + 3.5, 1, false);
        }
    }

    int maxRow_, maxCol_;
    double alt_;
    std::string pFont_, cFont_;
    bool fill_ = false;
    int perPage_, perBlock_;
    int page_ = 0;
};

} // namespace

Value tess_stampa() {
    macro::RunningProgram program("tess_stampa");
    ui::GSelect("KS_TES");
    table::WorkArea& fabrics = *table::current();
    if (!ui::IsRecord()) return Value(false);
    const std::uint32_t rec = fabrics.recNo();
    const int order = fabrics.order();
    fabrics.goTop();
    Value from(raw(fabrics, "COD")), to(std::string(4, ' '));
    fabrics.goBottom();
    to = Value(raw(fabrics, "COD"));
    fabrics.goTo(rec);
    ui::GForm(std::string_view(season() + " - Stampa abbinamenti Articoli"), 8, 44, std::string_view("C"));
    ui::Puli("RT");
    get::GetList list;
    ui::rangeFields(list, 2, 16, {"Dall'articolo", get::varOf(from), "tes_cod[1]"},
                    {"all'articolo", get::varOf(to), "tes_cod[2]"});
    ui::PBUTT("OK");
    ui::PBUTT("EXIT");
    const int key = ui::GRead(list, 0);
    ui::GForm();
    table::select(fabrics.alias());
    // Both bounds are padded to four characters, so that trimmed blanks cannot upset the string
    // comparisons below.
    const std::string first = base::Padr(from.text(), 4), last = base::Padr(to.text(), 4);
    const std::string stag = season();
    const auto restore = [&] {
        table::select(fabrics.alias());
        fabrics.setOrder(order);
        fabrics.goTo(rec);
    };
    // No restore is needed here: the order is still the caller's and the record was put back
    // before the read.
    if (isEsc(key) || first > last) return Value(false);
    fabrics.setOrder(1);
    fabrics.seek(Value(stag + first), true);
    // When no fabric has the first code the seek may land on a later one, even of another season,
    // or at the end; then there is nothing to print.
    if (fabrics.eof() || raw(fabrics, "STAG") != stag) {
        restore();
        return Value(false);
    }
    if (!print::Stampa_ON()) {
        restore();
        return Value(false);
    }
    table::WorkArea& cats = *table::area("KS_CAT_C");
    cats.setOrder(1);
    table::WorkArea& colours = *table::area("KS_TAB_C");
    colours.setOrder(1);
    const std::vector<std::string> groups = siteList("sys_aSupCat");
    Printer out;
    for (; !fabrics.eof() && raw(fabrics, "STAG") == stag && raw(fabrics, "COD") <= last; fabrics.skip(1)) {
        for (const std::string& group : groups) {
            Table t{raw(fabrics, "COD"), raw(fabrics, "DESCRIZ"), group, {}, {}};
            // A category belongs to the group whose first character equals its SUP. One whose
            // column KS_TAB_C lacks is dropped, so the reads of c.column below find a field.
            for (cats.goTop(); !cats.eof(); cats.skip(1))
                if (raw(cats, "SUP") == group.substr(0, 1) && colours.fieldPos(text(cats, "TAB_COL_C")))
                    t.cats.push_back({raw(cats, "COD"), raw(cats, "NOME"), text(cats, "TAB_COL_C")});
            if (t.cats.empty()) continue;
            const std::string key = stag + t.fabric;
            for (colours.seek(Value(key), true); !colours.eof() && raw(colours, "STAG") + raw(colours, "TES_COD") == key;
                 colours.skip(1)) {
                // The cells follow the order of t.cats after the colour code, which lets Printer
                // read category k at index k + 1.
                std::vector<std::string> row{raw(colours, "COL_COD")};
                for (const Category& c : t.cats) row.push_back(raw(colours, c.column.c_str()));
                t.rows.push_back(std::move(row));
            }
            out.print(t);
        }
    }
    print::Stampa_OFF();
    restore();
    return Value(true);
}

} // namespace kesmo::haberdashery
