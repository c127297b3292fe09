// The sales statistics of invoices: the standard list, the detailed list,
// the spreadsheet export, and the form's session.
#include <cstdio>

#include "stats/pr48.hpp"
#include "stats/report.hpp"
#include "stats_fixture.hpp"
#include "support/required_tool.hpp"

using namespace event;
using testsupport::crlf;

namespace {

class SalesStatisticsTest : public StatsTest {
protected:
    std::string printed(const stats::SalesFilter& f) {
        EXPECT_TRUE(stats::choosePrinter());
        stats::printSales(f);
        table::closeAll();
        return printFile();
    }
    static stats::SalesFilter today() {
        stats::SalesFilter f;
        f.datada = f.dataal = day();
        return f;
    }
};

TEST_F(SalesStatisticsTest, Probe) {
    std::fputs(printed(today()).c_str(), stdout);
}

} // namespace
