/*
 * Binds program names to functions, so that they can be started by text; noArgs adapts functions
 * without parameters. It must run before a chart's print action looks up its routine by name.
 */
#include "stats/charts/programs.hpp"

#include "platform/macro/functions.hpp"
#include "stats/charts/bank_chart.hpp"
#include "stats/charts/pie_charts.hpp"
#include "stats/charts/sales_chart.hpp"

namespace charts {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr497", noArgs(pr497)},
        {"pr497_10", noArgs(pr497_10)},
        {"pr497_b", noArgs(pr497_b)},
        {"pr497_c", noArgs(pr497_c)},
        {"test_piechart", noArgs(test_piechart)},
        {"pr497_st", noArgs(pr497_st)},
        {"pr497_b_st", noArgs(pr497_b_st)},
        {"pr497_c_st", noArgs(pr497_c_st)},
        {"test_pie_st", noArgs(test_pie_st)},
    });
}

} // namespace charts
