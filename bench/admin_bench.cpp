// The table editor's figures on tables opened shared as the editor opens
// them: a page of its browse (every field a column, deleted records marked)
// on 1,000,000 records, paged down 100 screens, with and without a filter;
// and a filter built by the configurator over 200,000 records, applied and
// every visible record visited.
#include <string>

#include "admin/dbf_edit.hpp"
#include "bench_support.hpp"
#include "platform/base/numbers.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_browse.hpp"

namespace {

const std::vector<table::FieldDef> kFields{
    {"CODICE", 'C', 8, 0}, {"DESCR", 'C', 20, 0}, {"QTA", 'N', 10, 2}, {"DATA", 'D', 8, 0}, {"FLAG", 'L', 1, 0}};

// `records` rows with codes spread over the key space; every 50th deleted.
void makeTable(const std::string& name, std::uint32_t records) {
    table::create(name, kFields);
    table::use(name, table::OpenMode::Exclusive);
    table::WorkArea& w = *table::current();
    static const char* colours[] = {"Rosso", "Verde", "Giallo chiaro", "Bianco", "Blu"};
    for (std::uint32_t i = 0; i < records; ++i) {
        w.appendBlank();
        const std::uint64_t k = (i * 2654435761ull) % 10000019ull;
        w.fieldPut(1, base::StrZero(static_cast<double>(k % 100000000ull), 8));
        w.fieldPut(2, std::string(colours[k % 5]) + " " + std::to_string(k % 97));
        w.fieldPut(3, static_cast<double>(k % 100000) / 100);
        w.fieldPut(4, base::Date::fromYmd(2020 + static_cast<int>(k % 7), static_cast<int>(k % 12) + 1, static_cast<int>(k % 28) + 1));
        w.fieldPut(5, k % 2 == 0);
        if (i % 50 == 0) w.deleteRecord();
    }
    w.createTag("CODICE", "CODICE");
    table::closeAll();
}

double pageMs(ui::TableBrowse& b) {
    const auto t0 = bench::Clock::now();
    for (int i = 0; i < 100; ++i) b.navigate(window::NAV_NEXT_PAGE);
    return bench::msSince(t0) / 100;
}

} // namespace

int main() {
    bench::Session session("admin_bench", false);
    if (!session.ok()) return 1;
    base::setDeletedHidden(false);  // the administrator sees deleted records
    makeTable("GRANDE", 1000000);
    makeTable("MEDIA", 200000);

    window::FormSetup main;
    main.rows = 40;
    main.cols = 120;
    window::SetAppWindow(window::CreateForm(main));
    ui::GForm(std::string_view("Archivio GRANDE"), 40, 120, std::string_view("C"));

    table::use("GRANDE");
    table::WorkArea& big = *table::current();
    big.setOrder(1);
    big.goTop();
    ui::TableBrowse* b = ui::makeTableBrowse(7, 3, 38, 98, base::Value(), std::string("C"));
    if (!b) return 1;
    for (int k = 1; k <= static_cast<int>(b->columns().size()); ++k)
        b->setColumnColors(k, [b, &big] {
            return std::pair{!big.eof() && big.deleted() ? window::Color::index(3) : b->foreground(), b->backgroundColor()};
        });
    bench::figure("dbfedit_browse_page_1m", pageMs(*b), "ms");
    admin::applyFilter(big, "\"ROSSO\" $ Upper(Transform(DESCR,\"\"))");
    b->refreshAll();
    bench::figure("dbfedit_browse_page_1m_filtered", pageMs(*b), "ms");
    bench::figure("dbfedit_browse_rows_per_page", b->rowCount(), "rows");
    ui::GForm();

    table::use("MEDIA");
    table::WorkArea& medium = *table::current();
    medium.setOrder(1);
    const auto text = admin::filterText({{"DESCR", "CONTIENE     ", "GIALLO"}, {"QTA", "MAGG/UGUALE A", "100"}}, kFields);
    const auto t0 = bench::Clock::now();
    admin::applyFilter(medium, text.value_or(""));
    long visible = 0;
    for (medium.goTop(); !medium.eof(); medium.skip(1)) ++visible;
    bench::figure("dbfedit_filter_200k", bench::msSince(t0), "ms");
    bench::figure("dbfedit_filter_200k_visible", static_cast<double>(visible), "records");
    return 0;
}
