// The employee card's figures and the store of its totals.
#include "hours/calc.hpp"

#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/work_area.hpp"

namespace hours {
// Turns the fields of one employee card into accrued and used hours, an employment ratio and four
// balances, then stores eight totals in the record. The formulas read their input through a getter
// by field name, so computeCard knows nothing of tables; recordFields makes that getter from a
// work area. storeCard runs the whole chain: compute, derive the values to store, test them
// against their fields, then write.
std::string monthNo(int m) { return base::StrZero(m, 2); }

// Dividing by 1200 covers the twelve months and the percentage at once: 6 months at 100 and 6 at
// 50 give 0.5 + 0.25 = 0.75.
double employmentRatio(const CardField& f) {
    return f("RAPP1_MAT") / 1200 * f("RAPP1_VAL") + f("RAPP2_MAT") / 1200 * f("RAPP2_VAL");
}

double yearlyAccrual(const CardField& f, std::string_view prefix) {
    const std::string p(prefix);
    return f(p + "_MAT") / 12 * f(p + "_VAL");
}

double maternityReduction(const CardField& f, int i, double lordizz) {
    static constexpr std::array<const char*, 3> kinds{"PR", "13", "RE"};
    const std::string k = kinds.at(static_cast<std::size_t>(i));
    return f("AF_" + k + "_MAT") * f("AF_" + k + "_VAL") * 0.8 * lordizz;
}

double perHour(double amount, double hours) { return amount * hours / 2080; }

CardFigures computeCard(const CardField& f, double k) {
    CardFigures c;
    c.ratio = employmentRatio(f);
    // Feeds the total and the painted lines together, so the two cannot drift apart.
    auto line = [&c](int row, double hours) {
        c.oreMat += hours;
        c.accrualLines.emplace_back(row, hours);
    };
    int row = 6;
    for (const char* kind : {"FERIE", "FSOPP", "RIDOR", "TRASF"}) line(row++, yearlyAccrual(f, kind));
    // These two join the total without a line, because the card shows them in entry fields of
    // their own on rows 10 and 11.
    c.oreMat += f("RES_PR_ORE") + f("FERANZ_ORE");
    for (int m = 1; m <= 12; ++m) line(13 + m, f("AC" + monthNo(m) + "_MAT") * f("AC" + monthNo(m) + "_VAL"));
    for (int n = 1; n <= 5; ++n) {
        const std::string v = "ACV" + std::to_string(n);
        line(25 + n, f(v + "_MAT") * f(v + "_VAL"));
    }
    // Entered as a negative line: 100 hours here take 11.92 off oreMat.
    line(32, -(kAbsenceShare * f("MENINC_MAT")));
    for (int m = 1; m <= 12; ++m) c.oreFru += f("OFRU" + monthNo(m));
    c.totOre = c.oreMat - c.oreFru;

    std::array<double, 4> amount{};
    for (std::size_t i = 0; i < 4; ++i) {
        amount[i] = f(kItems[i]);
        c.scaled[i] = amount[i] * c.ratio;
    }
    std::array<double, 4>& tot = c.reductions;
    for (int i = 0; i < 3; ++i) tot[static_cast<std::size_t>(i)] += maternityReduction(f, i, k);
    for (std::size_t i = 0; i < 4; ++i) tot[i] += perHour(amount[i], f("SCI_MAT"));
    for (std::size_t i = 0; i < 4; ++i) tot[i] += perHour(amount[i], f("ALL_MAT")) * k;
    for (std::size_t i = 0; i < 4; ++i) tot[i] += perHour(amount[i], f("CAS_MAT"));
    static constexpr std::array<const char*, 4> fund{"CAS_PR_VAL", "CAS_13_VAL", "CAS_RE_VAL", "CAS_RI_VAL"};
    for (std::size_t i = 0; i < 4; ++i) tot[i] += f(fund[i]);
    // These advances become part of tot[0], while the third is taken straight from saldi[3] below,
    // so reductions[3] does not contain it.
    tot[0] += f("ACCONTO1") + f("ACCONTO2");
    for (std::size_t i = 0; i < 4; ++i) c.saldi[i] = c.scaled[i] - tot[i];
    c.saldi[3] -= f("ACCONTO3");
    return c;
}

std::array<double, 8> storedValues(const CardFigures& c) {
    // The slots follow kComputedFields; the last starts at 0 and gathers the balances. Four
    // balances of 10.004 give 40.00, where rounding their plain sum would give 40.02.
    std::array<double, 8> v{c.oreMat, c.oreFru, c.totOre, c.saldi[0], c.saldi[1], c.saldi[2], c.saldi[3], 0};
    // SALDO adds the balances as their fields hold them.
    for (std::size_t i = 3; i < 7; ++i) v[7] += base::Round(v[i], 2);
    return v;
}

bool fitsField(double value, int width, int decimals) {
    if (!std::isfinite(value)) return false;
    return base::numericFieldText(value, width, decimals).find('*') == std::string::npos;
}

CardField recordFields(const table::WorkArea& w) {
    // Holds the work area by reference and reads whichever record is current at each call; a value
    // that is not a number counts as 0.
    return [&w](std::string_view name) {
        const base::Value v = w.fieldGet(name);
        return v.isNumber() ? v.number() : 0.0;
    };
}

std::string storeCard(table::WorkArea& w, double lordizz, CardFigures* out) {
    const CardFigures c = computeCard(recordFields(w), lordizz);
    // Filled before the checks, so the caller gets the figures even when the store is refused.
    if (out) *out = c;
    const std::array<double, 8> v = storedValues(c);
    // Every value is checked before the first is written, so an overflow
    // leaves the record as it was.
    for (std::size_t i = 0; i < v.size(); ++i) {
        const int pos = w.fieldPos(kComputedFields[i]);
        // A field absent from the table is reported the same way as an overflow.
        if (!pos) return kComputedFields[i];
        if (!fitsField(v[i], w.field(pos).length, w.field(pos).decimals)) return kComputedFields[i];
    }
    for (std::size_t i = 0; i < v.size(); ++i) w.fieldPut(kComputedFields[i], base::Value(v[i]));
    return std::string();
}

} // namespace hours
