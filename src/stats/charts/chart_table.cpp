/*
 * Prints the table with one GSay call per line from print row 2 down, so the list index alone sets
 * each line's place.
 */
#include "stats/charts/chart_table.hpp"

#include "platform/base/value.hpp"
#include "print/print_vars.hpp"
#include "ui/gsay.hpp"
#include "ui/toolkit_settings.hpp"

namespace charts {

void printTableLines(const std::vector<std::string>& lines) {
    const std::string font = print::text("prn_cFont", "Lucida Console");
    for (std::size_t i = 0; i < lines.size(); ++i)
        ui::GSay(static_cast<double>(i) + 2, 1, base::Value(lines[i]), {.sfont = font, .gr = ui::sysAlt()});
}

} // namespace charts
