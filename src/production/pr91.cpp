// The requirements of a production order: the finished article's components
// at every level with their consumption, stock, commitments and arrivals over
// twelve months from the start month, shown in a browse of COMPROD.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/color.hpp"
#include "production/comprod.hpp"
#include "production/form_values.hpp"
#include "production/programs.hpp"
#include "production/requirements_browse.hpp"
#include "stock/report.hpp"
#include "stock/stock_settings.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_date.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace production {

// Turns a date into twelve whole months starting with that date's month; the day is dropped.
// 15/03/2023 gives from 01/03/2023 and to 29/02/2024.
RequirementWindow::RequirementWindow(base::Date start) {
    if (start.empty()) start = stock::sysData();  // no date: the working month
    from = base::Date::fromYmd(start.year(), start.month(), 1);
    // The same day a year later, less one day (01/03 to 28/02).
    to = base::Date::fromYmd(start.year() + 1, start.month(), 1) - 1;
}

// Gives the place of a date in the window, 1 to 12, or 0 for an empty date or one outside it. With
// a March start, March is 1 and February is 12.
int RequirementWindow::monthOf(base::Date d) const {
    // The month number alone cannot tell the years apart: without the bounds, March of the next
    // year would also come out as 1.
    if (d.empty() || d < from || d > to) return 0;
    // Adding 12 keeps the left side of % from going negative: January in a March window is (1 - 3
    // + 12) % 12 + 1 = 11.
    return (d.month() - from.month() + 12) % 12 + 1;
}

// Field positions of COMPROD serve here as browse column numbers, so the columns must keep the
// table's field order. The result is null when COMPROD is not open or no browse was made.
ui::TableBrowse* requirementsBrowse(get::GetList& list, const RequirementWindow& win) {
    table::WorkArea* cp = table::area("COMPROD");
    if (!cp) return nullptr;
    table::select(cp->alias());
    ui::TableBrowse* b = ui::GetBrowse(list, 5, {}, {}, {}, {}, std::string("N"));
    if (b) {
        b->setFrozenLeft(2);
        b->setColumnHeading(1, "Cod. Articolo");
        if (int p = cp->fieldPos("CODICE")) b->setColumnHeading(p, "Cod. Cli");
        if (int p = cp->fieldPos("RAG_SOC")) b->setColumnHeading(p, "Ragione Sociale");
        const std::vector<std::string> months = ui::sysAMesi();
        const int first = cp->fieldPos("ORDINA1");
        const int fCons = cp->fieldPos("CONSUMO"), fGiac = cp->fieldPos("GIACENZA");
        for (int k = 1; k <= 12 && first > 0; ++k) {
            // Index from 0 of the k-th month of the window: with a March start, k = 1 gives 2
            // (March) and k = 11 gives 0 (January).
            const std::size_t m = static_cast<std::size_t>((k + win.from.month() - 2) % 12);
            const std::string name = m < months.size() ? months[m].substr(0, 3) : std::string();
            // Each month takes two neighbouring columns from ORDINA1 on: month 1 is at first and
            // first + 1, month 12 at first + 22 and first + 23. The fields must stay contiguous
            // and in this order.
            const int col = first + 2 * (k - 1);
            b->setColumnHeading(col, "Ord. " + name);
            b->setColumnHeading(col + 1, "Imp. " + name);
            b->setColumnColors(col, [] { return std::pair{window::Color::index(3), ui::defClrBg()}; });
            b->setColumnColors(col + 1, [] { return std::pair{window::Color::index(2), ui::defClrBg()}; });
        }
        // The block is kept by the browse and looks at the area's current row when called, so it
        // holds the pointer and field numbers by value. Consumption 120 against stock 100 takes
        // color 3; equal amounts stay black.
        b->setColumnColors(1, [b, fCons, fGiac] {
            const table::WorkArea* a = b->area();
            const bool short_ = a && !a->eof() && a->fieldGet(fCons).number() > a->fieldGet(fGiac).number();
            return std::pair{short_ ? window::Color::index(3) : window::Color::black(), ui::defClrBg()};
        });
        b->refreshAll();
    }
    return b;
}

namespace {

// The browse of the computed rows on the form, read until Esc or "exit".
void showRequirements(const RequirementWindow& win) {
    get::GetList list;
    requirementsBrowse(list, win);
    ui::PBUTT("exit");
    ui::GRead(list);
}

} // namespace

bool pr91() {
    if (!openComprod()) return false;
    macro::PrivateScope scope;
    const base::Date today = stock::sysData();
    scope.declare("cod_artx", std::string(20, ' '));
    scope.declare("totpro", 1.0);
    scope.declare("da_data", base::Date::fromYmd(today.year(), today.month(), 1));
    ui::GForm("Commessa di Produzione");
    using F = stock::report::FormField;
    const std::vector<F> fields = {
        {1, 0, "", "cod_artx", "@K!", "...", F::None, 3, false, F::Article},
        {1, 0, "", "totpro", "@K 99,999,999", "spin", F::None, 60},
        {1, 0, "", "da_data", "@K", "date", F::None, 76},
    };
    const auto labels = [] {
        ui::GSay(0, 3, std::string("Codice Finito"));
        ui::GSay(0, 60, std::string("Quantita' Pz "));
        ui::GSay(0, 76, std::string("Data di inizio"));
    };
    while (true) {
        const int key = stock::report::readForm(fields, {"exit", "ok"}, false, labels);
        if (key != 65570) break;
        const std::string code = textOf("cod_artx", 20);
        const double pieces = numberOf("totpro");
        // An unknown article or less than one piece brings the form back without computing.
        if (!articleOf(code).found || pieces < 1) continue;
        const RequirementWindow win(dateOf("da_data"));
        // The form then shows the first day really used: 15/03 comes back as 01/03, and an empty
        // date as the start of the working month.
        macro::assignVariable("da_data", base::Value(win.from));
        ui::ElincON();
        Explosion e;
        fillComprod(e, {code, pieces, [win](base::Date d) { return win.monthOf(d); }, true});
        ui::Elincoff();
        // A cycle is only reported here; the rows are still shown, whereas explodeAndPrint stops.
        if (!e.cycles().empty()) tellCycle(e);
        showRequirements(win);
    }
    ui::GForm();
    return true;
}

} // namespace production
