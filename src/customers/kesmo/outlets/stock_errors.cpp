/*
 * Builds a text of garment barcodes with their summed quantity and movements, and shows it from a
 * small filter screen. stockErrorsText walks the outlet rows in barcode order, gathers one barcode
 * at a time in a Group and hands it to close, which decides whether it is written. The grouping
 * rests on that order, since a barcode's rows must follow one another. spc_errori asks for the
 * filter, shows the text and comes back to the filter until Esc.
 */
#include "customers/kesmo/outlets/stock_errors.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;

constexpr const char* kCrlf = "\r\n";

// One barcode's rows while the walk is on it.
struct Group {
    std::string barcode, line;
    double stock = 0;
    std::vector<std::pair<std::string, std::string>> moves;  // date key, line
};

void close(const Group& g, bool errorsOnly, std::string& out) {
    // Sums of fractions can leave tiny remainders; rounding to 3 decimals first turns 1.0000000002
    // into 1, which the filter then leaves out.
    const double stock = base::Round(g.stock, 3);
    // With the filter on, a stock from 0 to 1 inclusive is left out, so -1 and 2 are reported.
    if (errorsOnly && stock >= 0 && stock <= 1) return;
    out += g.line + base::Str(stock, 4, 0) + kCrlf;
    std::vector<std::pair<std::string, std::string>> moves = g.moves;
    // The sort is stable: movements with the same date key keep the order in which the walk met
    // them.
    std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& m : moves) out += m.second + kCrlf;
}

} // namespace

std::string stockErrorsText(bool errorsOnly) {
    std::string out = std::string("BARCODE        ARTICOLO               DESCRIZ                       GIACENZA") +
                      kCrlf + std::string(80, '=') + kCrlf;
    table::WorkArea& w = outletRows();
    table::KeepArea keep;
    // Must come before the order and scope are changed, or the caller's own would be lost.
    keep.position(w);
    w.setOrder(kTagBarcode);
    w.setScope(std::nullopt, std::nullopt);
    std::optional<Group> g;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        // The till's rows that share the table are no garments: with no
        // barcode, their count (+1 a sale) would stand at the top as a
        // stock error of every outlet with a till.
        if (!isOutletRow(w)) continue;
        const std::string barcode = base::Padr(table::fieldText(w, "BARCODE"), 12);
        if (!g || g->barcode != barcode) {
            if (g) close(*g, errorsOnly, out);
            // A fresh Group starts the sum at 0 with no movements; its heading line comes from the
            // barcode's first outlet row.
            g.emplace();
            g->barcode = barcode;
            g->line = barcode + " | " + base::Padr(table::fieldText(w, "COD_ART"), 20) + " | " +
                      base::Padr(table::fieldText(w, "DESCRIZ"), 34);
        }
        const Value q = w.fieldGet("QUANTIT");
        g->stock += q.isNumber() ? q.number() : 0;
        const Value d = w.fieldGet("DAT_SCO");
        const base::Date date = d.isDate() ? d.date() : base::Date();
        // The 39 blanks put the date under the description, which has 12 + 3 + 20 + 3 = 38
        // characters before it.
        g->moves.emplace_back(date.dtos(), std::string(39, ' ') + base::Dtoc(date) + " | " +
                                               base::Padr(table::fieldText(w, "COD_VEN"), 2) + " | " +
                                               base::Padr(table::fieldText(w, "ANNOSCO"), 4) + " - " +
                                               base::Padr(table::fieldText(w, "NUM_SCO"), 6));
    }
    // The last barcode has no following one to close it; with no outlet rows there is no group and
    // only the heading remains.
    if (g) close(*g, errorsOnly, out);
    return out;
}

bool spc_errori() {
    Value filter(std::string(" "));
    ui::GForm("Errori Giacenze", 38, 86, "C");
    ui::GInfo("spc\\errori", "Errori giacenze in Spaccio");
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        ui::labelTo(2, 20, "Filtro solo gli errori?");
        get::addGetAtCursor(list, get::varOf(filter), "cFiltro", "!");
        ui::GetSet("check", list);
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        if (ui::GRead(list, 0) == event::K_ESC) break;
        ui::Puli("DN");
        ui::ElincON();
        const std::string report = stockErrorsText(filter.isText() && filter.text() == "X");
        ui::Elincoff();
        get::GetList view;
        window::Form* f = ui::currentForm();
        // Without a form the fallbacks match the size asked for above: 38 - 3 = 35 and 86 - 2 =
        // 84.
        ui::GetMemo(view, 1, 1, f ? f->MaxRow() - 3 : 35, f ? f->MaxCol() - 2 : 84, report, "N");
        ui::PBUTT("exit");
        ui::GRead(view, 0);
    }
    ui::GForm();
    return true;
}

} // namespace kesmo::outlets
