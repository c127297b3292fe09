// The automatic invoicing of transport documents over a generated data
// folder: 1,000 documents of 10 rows each of 50 customers in one month. The
// figure: one run that puts them all on invoices (numbering, rows, links,
// totals and schedules), the tables opened shared as the program opens them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "sales/pr45_auto.hpp"

namespace {

using bench::Clock;
using bench::figure;
using bench::msSince;
using bench::tag;

constexpr int kDocuments = 1000;
constexpr int kRows = 10;
constexpr int kCustomers = 50;

std::string customer(int i) { return "CLI" + base::StrZero(i, 3); }

// Writes to whichever table is current, so it must follow the use and appendBlank of the row it is
// meant for.
void put(const char* field, const base::Value& v) { table::current()->fieldPut(field, v); }

// Leaves the folder as the run needs it: every table tagged and closed, with the links between
// them made by customer(), the document number and the codes "22 " and "VE".
void fill() {
    // These seven get tags but no rows. As Q_ARTICO stays empty, the article codes of the document
    // rows match no article.
    for (const char* t : {"Q_TABE02", "Q_FATACC", "Q_FATBOL", "Q_FATTUR", "Q_RIFATT", "Q_SCARIG", "Q_ARTICO"}) {
        table::use(t, table::OpenMode::Exclusive);
        tag(t);
        table::closeAll();
    }
    table::use("Q_TABE01", table::OpenMode::Exclusive);
    table::current()->appendBlank();
    put("COD_DIT", std::string("001"));
    tag("Q_TABE01");
    table::closeAll();
    table::use("Q_TABE03", table::OpenMode::Exclusive);
    table::current()->appendBlank();
    put("COD_IVA", std::string("22 "));
    put("ALI_IVA", 22.0);
    tag("Q_TABE03");
    table::closeAll();
    table::use("Q_CAUVEN", table::OpenMode::Exclusive);
    table::current()->appendBlank();
    put("COD_VEN", std::string("VE"));
    put("DES_VEN", std::string("Vendita"));
    put("FATTUR", std::string("S"));
    tag("Q_CAUVEN");
    table::closeAll();
    table::use("Q_CLIENT", table::OpenMode::Exclusive);
    for (int c = 0; c < kCustomers; ++c) {
        table::current()->appendBlank();
        put("TIPO", std::string("C"));
        put("CODICE", customer(c));
        // The names run against the codes: CLI000 is "Cliente 050" and CLI049 is "Cliente 001". An
        // order by name is therefore the reverse of an order by code.
        put("RAG_SOC", "Cliente " + base::StrZero(kCustomers - c, 3));
        put("COD_IVA1", std::string("22 "));
    }
    tag("Q_CLIENT");
    table::closeAll();
    table::use("Q_BOLLE", table::OpenMode::Exclusive);
    for (int d = 0; d < kDocuments; ++d) {
        table::current()->appendBlank();
        put("ANNOBOL", std::string("2026"));
        put("NUM_BOL", base::StrZero(d + 1, 6));
        // Days 1 to 28 of March, all inside the period given to the run in main.
        put("DAT_BOL", base::Date::fromYmd(2026, 3, 1 + d % 28));
        put("TIPO", std::string("C"));
        // Each customer gets 1,000 / 50 = 20 documents, spread over the table: the first has
        // documents 1, 51, 101 and so on.
        put("CODICE", customer(d % kCustomers));
        put("COD_VEN", std::string("VE"));
        put("SPESETR", 1.5);
    }
    tag("Q_BOLLE");
    table::closeAll();
    table::use("Q_RIBOLL", table::OpenMode::Exclusive);
    for (int d = 0; d < kDocuments; ++d)
        for (int r = 1; r <= kRows; ++r) {
            table::current()->appendBlank();
            put("ANNOBOL", std::string("2026"));
            put("NUM_BOL", base::StrZero(d + 1, 6));
            put("ITEM", r);
            // Nine rows of type A and a last one of type C in every document, so both types take
            // part in the run.
            put("TIPOREG", std::string(r == kRows ? "C" : "A"));
            put("COD_ART", "ART" + base::StrZero(r, 3));
            put("DESCRIZ", std::string("Articolo"));
            // Quantity and price both grow with the row: row 3 has 4 at 7.50, which is 30. Over
            // the ten rows the products add up to 1,100.
            put("QUANTIT", 1.0 + r);
            put("PREZZO", 2.5 * r);
            put("COD_IVA", std::string("22 "));
        }
    tag("Q_RIBOLL");
    table::closeAll();
}

} // namespace

int main() {
    bench::Session session("ddt_invoicing_bench");
    if (!session.ok()) return 1;
    macro::setPublic("sys_data", base::Date::fromYmd(2026, 3, 31));
    const auto s0 = Clock::now();
    fill();
    std::fprintf(stderr, "set-up (tables and tags): %.0f ms\n", msSince(s0));

    const sales::AutoInvoicing run{base::Date::fromYmd(2026, 3, 1), base::Date::fromYmd(2026, 3, 31),
                                   base::Date::fromYmd(2026, 3, 31), "VE"};
    int lines = 0;
    const auto t0 = Clock::now();
    // The callback only counts its calls; the count is checked below. There is one timed run,
    // because it puts the documents on invoices and a repeat would start from other data.
    const sales::AutoOutcome outcome = sales::runAutoInvoicing(run, [&](const std::string&) { ++lines; });
    figure("pr45_auto_1000_ddt_10_rows", msSince(t0), "ms");
    // Success takes both the outcome Done and the exact number of lines, two per customer and one
    // per document: 50 * 2 + 1,000 = 1,100. A run that leaves a document out so ends with 1, even
    // though its figure was printed.
    return outcome == sales::AutoOutcome::Done && lines == kCustomers * 2 + kDocuments ? 0 : 1;
}
