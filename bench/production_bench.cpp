// Production over a generated data folder: a finished article whose bill has
// 2,000 components over 6 levels (a fan-out of 4 down to level 5, and one
// component under each of the first 636 sub-assemblies of level 5), and
// 100,000 open customer-order rows and 100,000 supplier-order rows spread over
// 5,000 articles, among them the finished article, its sub-assemblies and its
// components. Figures: the explosion (every component and its quantity per
// unit, bills read from the table), the mean of 20 runs; the twelve-month
// requirements of the finished article (COMPROD written with the commitments
// and arrivals over every order row), the mean of 3 runs.
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "production/comprod.hpp"
#include "production/explosion.hpp"
#include "production/programs.hpp"

namespace {

const int kOrderRows = bench::sized(100000);  // in each of the two tables
constexpr int kOrderArticles = 5000;

std::string code(const std::string& c) { return base::Padr(c, 20); }

// The bill: parent -> children, level by level. Returns every component.
std::vector<std::string> makeBill() {
    table::use("Q_DIBASE", table::OpenMode::Exclusive);
    table::WorkArea& d = *table::current();
    std::vector<std::string> level{"ROOT"}, all;
    int serial = 0;
    for (int depth = 1; depth <= 6; ++depth) {
        std::vector<std::string> next;
        for (std::size_t p = 0; p < level.size(); ++p) {
            const int fan = depth <= 5 ? 4 : (p < 636 ? 1 : 0);
            for (int k = 0; k < fan; ++k) next.push_back("L" + std::to_string(depth) + "_" + std::to_string(serial++));
        }
        // The parents with children are composite: their rows were written as such.
        for (std::size_t p = 0, c = 0; p < level.size(); ++p) {
            const int fan = depth <= 5 ? 4 : (p < 636 ? 1 : 0);
            for (int k = 0; k < fan; ++k, ++c) {
                const bool composite = depth < 5 || (depth == 5 && c < 636);
                d.appendBlank();
                d.fieldPut("COD_ART", level[p]);
                d.fieldPut("COD_ART1", next[c]);
                d.fieldPut("CONSUM", 1.0 + static_cast<double>(k) * 0.5);
                d.fieldPut("COMPOSIT", composite ? "C" : "E");
            }
        }
        all.insert(all.end(), next.begin(), next.end());
        level = std::move(next);
    }
    bench::tag("Q_DIBASE");
    table::closeAll();
    return all;
}

void makeArticles(const std::vector<std::string>& components) {
    table::use("Q_ARTICO", table::OpenMode::Exclusive);
    table::WorkArea& a = *table::current();
    a.appendBlank();
    a.fieldPut("COD_ART", "ROOT");
    for (const std::string& c : components) {
        a.appendBlank();
        a.fieldPut("COD_ART", c);
        a.fieldPut("DESCRIZ", "Componente " + c);
        a.fieldPut("GIACENZ", 10.0);
    }
    bench::tag("Q_ARTICO");
    table::closeAll();
}

void makeOrders(const char* name, const char* year, const char* number, const std::vector<std::string>& components) {
    table::use(name, table::OpenMode::Exclusive);
    table::WorkArea& o = *table::current();
    const base::Date start = base::Date::fromYmd(2026, 1, 1);
    for (int i = 0; i < kOrderRows; ++i) {
        const int a = i % kOrderArticles;
        std::string art = a == 0 ? std::string("ROOT")
                          : a < 1000 && static_cast<std::size_t>(a) < components.size()
                              ? components[static_cast<std::size_t>(a * 2 % static_cast<int>(components.size()))]
                              : "OTHER" + std::to_string(a);
        o.appendBlank();
        o.fieldPut(year, "2026");
        o.fieldPut(number, base::StrZero(i / 20 + 1, 6));
        o.fieldPut("ITEM", i % 20 + 1);
        o.fieldPut("COD_ART", art);
        o.fieldPut("QTAORD", 1.0 + i % 7);
        o.fieldPut("QUANTIT", 1.0 + i % 7);
        o.fieldPut("STATUS", i % 5 == 0 ? "E" : i % 5 == 1 ? "I" : " ");
        o.fieldPut("SCA_ORD", start + (i % 500));
    }
    bench::tag(name);
    table::closeAll();
}

} // namespace

int main() {
    bench::Session s("production");
    if (!s.ok()) return 1;
    const std::vector<std::string> components = makeBill();
    makeArticles(components);
    makeOrders("Q_RIORD", "ANNOORD", "ORDINE", components);
    makeOrders("ORDRIG", "ANNOFOR", "ORDFOR", components);
    table::use("Q_CLIENT", table::OpenMode::Exclusive);
    bench::tag("Q_CLIENT");
    table::closeAll();

    double total = 0, check = 0;
    constexpr int kRuns = 20;
    for (int r = 0; r < kRuns; ++r) {
        table::closeAll();
        const bench::Clock::time_point t0 = bench::Clock::now();
        production::Explosion e;
        const auto comps = e.components(code("ROOT"));
        for (const auto& c : comps) check += e.contained(code("ROOT"), c.cod_art);
        total += bench::msSince(t0);
        if (comps.size() != components.size()) std::fprintf(stderr, "components: %zu\n", comps.size());
    }
    bench::figure("explosion_6_levels_2000_components", total / kRuns, "ms");

    const production::RequirementWindow win(base::Date::fromYmd(2026, 3, 1));
    double req = 0;
    constexpr int kReqRuns = 3;
    for (int r = 0; r < kReqRuns; ++r) {
        table::closeAll();
        const bench::Clock::time_point t0 = bench::Clock::now();
        production::openComprod();
        production::Explosion e;
        production::fillComprod(e, {code("ROOT"), 1, [win](base::Date d) { return win.monthOf(d); }, true});
        req += bench::msSince(t0);
    }
    bench::figure("requirements_12_months_200000_order_rows", req / kReqRuns, "ms");
    return check > 0 ? 0 : 1;
}
