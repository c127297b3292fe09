// The ten-year sales chart over a generated data folder: 50,000 invoices of
// ten rows each (500,000 rows) over ten years, the rows stored as the
// workstations append them, every document's rows among the others'.
// Figure: from the confirmed selection to the chart drawn on its form (the
// figures collected, the table text built, the 3D chart drawn).
#include <string>

#include "bench_support.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/table/workspace.hpp"
#include "stats/charts/graph3d.hpp"
#include "stats/charts/sales_chart.hpp"
#include "ui/form_stack.hpp"

namespace {

using bench::build;
using bench::Clock;
using bench::figure;
using bench::msSince;
using bench::tag;

const int kInvoices = bench::sized(50000);
constexpr int kRowsEach = 10;
constexpr int kYears = 10;

std::string number(int i) { return base::StrZero(i / kYears + 1, 6); }
std::string year(int i) { return base::Str(2017 + i % kYears, 4, 0); }

void fill() {
    build("Q_TABE03", [](table::WorkArea& w) {
        for (const auto& [code, rate] : {std::pair{"22 ", 22.0}, {"10 ", 10.0}, {"E15", 0.0}}) {
            w.appendBlank();
            w.fieldPut("COD_IVA", std::string(code));
            w.fieldPut("ALI_IVA", rate);
        }
    });
    build("Q_FATTUR", [](table::WorkArea& w) {
        for (int i = 0; i < kInvoices; ++i) {
            w.appendBlank();
            w.fieldPut("ANNOFAT", year(i));
            w.fieldPut("NUM_FAT", number(i));
            w.fieldPut("DAT_FAT", base::Date::fromYmd(2017 + i % kYears, 1 + i % 12, 1 + i % 28));
            w.fieldPut("TIPO", std::string(i % 50 ? "C" : "F"));
            w.fieldPut("CODICE", "C" + base::StrZero(i % 300, 7));
            w.fieldPut("COD_VEN", std::string(i % 20 ? "VE" : "NC"));
        }
    });
    // Row k of every invoice is stored after row k - 1 of all of them.
    build("Q_RIFATT", [](table::WorkArea& w) {
        for (int item = 1; item <= kRowsEach; ++item)
            for (int i = 0; i < kInvoices; ++i) {
                w.appendBlank();
                w.fieldPut("ANNOFAT", year(i));
                w.fieldPut("NUM_FAT", number(i));
                w.fieldPut("ITEM", static_cast<double>(item));
                w.fieldPut("COD_ART", "ART" + base::StrZero((i * 7 + item) % 500, 6));
                w.fieldPut("QUANTIT", static_cast<double>(item % 4));
                w.fieldPut("PREZZO", 1.25 * item);
                w.fieldPut("SCONTO", item % 3 ? 0.0 : 10.0);
                w.fieldPut("COD_IVA", std::string(item == kRowsEach ? "E15" : item % 2 ? "22 " : "10 "));
            }
    });
}

} // namespace

int main() {
    bench::Session session("charts");
    if (!session.ok()) return 1;
    fill();
    macro::setPublic("sys_data", base::Date::fromYmd(2026, 12, 19));
    charts::SalesFilter f;
    f.codice1 = std::string(8, ' ');
    f.codice2 = std::string(8, 'Z');
    f.cod_art1 = std::string(20, ' ');
    f.cod_art2 = std::string(20, 'Z');
    f.annox = "2026";
    f.years = 10;
    f.upperMonths = false;
    f.withVat = true;
    ui::GForm(std::string_view("Grafico"), 42, 146, std::string_view("C"));
    const Clock::time_point t0 = Clock::now();
    const charts::ChartData data = charts::collectSales(f);
    const std::string memo = charts::salesTable(data, f.withVat);
    charts::Graph3D_NEW(3, 3, 35, 142, data, "C");
    figure("pr497_10_500k_rows", msSince(t0), "ms");
    ui::GForm();
    table::closeAll();
    return memo.empty() ? 1 : 0;
}
