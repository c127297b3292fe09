/*
 * Prints the rows that the running card's page holds, without reading the garments again; only the
 * title takes the order and customer from Q_ORDINI. Both entry points hand their columns and cells
 * to printPage, which lays out a ruled grid page by page and writes the totals on the last page.
 * The card must therefore have built the page before a print is asked for, and filter and totals
 * are those of that build.
 */
#include "customers/kesmo/stock/order_prints.hpp"

#include <vector>

#include "customers/kesmo/stock/order_page.hpp"
#include "customers/kesmo/stock/stock_parts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_job.hpp"
#include "ui/frames.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::stock {

using base::Value;

namespace {

// Prints `rows` (cells as the page shows them) under `columns`; `general`
// adds the totals of the "~Generale" page.
bool printPage(const OrderPage& page, const std::vector<PageColumn>& columns, const base::Array& rows, bool general) {
    // Checked before the job is opened: once Stampa_ON has succeeded, the function runs through to
    // Stampa_OFF.
    if (rows.empty()) return false;
    if (!print::Stampa_ON()) return false;
    // Column edges, each one character wider than its column: 15, 2 and 6 give 0, 16, 19, 26.
    // There is one edge more than columns.
    std::vector<double> bounds{0};
    for (const PageColumn& c : columns) bounds.push_back(bounds.back() + c.width + 1);
    const int maxRow = ui::prnMaxRow(), maxCol = ui::prnMaxCol();
    const int perPage = std::max(1, maxRow - 10);
    const int n = static_cast<int>(rows.size());
    // Rounds up: with 50 per page, 50 rows need 1 page and 51 need 2.
    const int pages = 1 + (n - 1) / perPage;
    table::WorkArea* o = table::area("Q_ORDINI");
    const std::string sglOrd = o ? raw(*o, "SGL_ORD") : std::string(), codice = o ? raw(*o, "CODICE") : std::string();
    const std::string title = (general ? "Situazione Ordine n. " : "Singoli capi su Ordine n. ") + sglOrd +
                              " del Cliente n. " + codice;
    const std::string filter = "Filtro per: " + (general ? page.cScelta1 : page.cScelta2);
    int pageNo = 0;
    std::string previous = "---";
    for (int k = 1; k <= n; ++k) {
        // Position within the page, from 1; 1 means that heading and grid are due.
        const int i = (k - 1) % perPage + 1;
        if (i == 1) {
            if (k > 1) print::NewPage();
            ++pageNo;
            pageSay(1, maxCol / 2.0, title, 0);
            pageSay(3, maxCol / 2.0, filter, 0);
            pageSay(1, maxCol - 3, "pag" + base::Str(pageNo, 3) + "/" + std::to_string(pages), 1, fixedFont());
            ui::XBox(0, 0, 999, 999, 1, false);
            ui::XBox(maxRow - 3.5, 1, 999, 999, 1, false);
            ui::XBox(4, 0, 5.5, maxCol, 5, true);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                pageSay(5, (bounds[c] + bounds[c + 1]) / 2, columns[c].heading, 0);
                ui::XBox(4, bounds[c + 1], maxRow - 3.5, bounds[c + 1], 1, false);
            }
        }
        const base::Array& row = rows[static_cast<std::size_t>(k - 1)].array();
        // The first 12 characters of the display form, MMMMMMM-FFFF: articles that differ only in
        // the last two stay in one group, without a rule between them.
        const std::string article = base::Left(row[0].text(), 12);
        if (article != previous) {
            previous = article;
            // Not at the top of a page, where the heading box already separates.
            if (i != 1) ui::XBox(i + 5.1, 1, i + 5.1, maxCol, 1, false);
        }
        for (std::size_t c = 0; c < columns.size() && c < row.size(); ++c) {
            const std::string cell = general && !columns[c].picture.empty()
                                         ? base::Transform(row[c], columns[c].picture)
                                         : base::Transform(row[c], "");
            pageSay(i + 6, bounds[c] + 0.5, cell, -1, fixedFont());
        }
    }
    // Runs after the last row, so the totals stand on the last page only.
    if (general) {
        pageSay(maxRow - 2, 13, "TOTALI", -1, fixedFont(), 1, true);
        // Total k belongs to column k + 2, whose right edge is bounds[k + 3]: "Ord." ends at 26
        // and its total at 25.5.
        for (std::size_t k = 0; k < page.aTotCapi.size(); ++k)
            pageSay(maxRow - 2, bounds[k + 3] - 0.5, base::Str(page.aTotCapi[k], 4, 0), 1, fixedFont(), 1, true);
        pageSay(maxRow - 2, bounds.back() - 0.5, base::Transform(Value(page.nTotPrezzo), "9,999,999.99"), 1,
                fixedFont(), 1, true);
    } else {
        pageSay(maxRow - 2, bounds.back() - 0.5, "TOTALE " + base::Str(static_cast<double>(n), 6, 0), 1, fixedFont(),
                1, true);
    }
    print::Stampa_OFF();
    return true;
}

} // namespace

// False when no card is running, the page has no rows or the print was not started.
Value Bar_ordini_st1() {
    const OrderPage* p = runningOrderPage();
    if (!p) return Value(false);
    return Value(printPage(*p, generalColumns(), generalItems(*p).array(), true));
}

Value Bar_ordini_st2() {
    const OrderPage* p = runningOrderPage();
    if (!p) return Value(false);
    return Value(printPage(*p, releaseColumns(), releaseItems(*p).array(), false));
}

} // namespace kesmo::stock
