#pragma once
// The employee card's figures: the hours accrued, used and still available,
// the employment ratio, the reductions of the four pay items and the balances,
// computed from one record of CONT_DIP; the card paints them, the table stores
// the totals and the card print shows the same lines one by one.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace table {
class WorkArea;
}

namespace hours {

// 248/2080: the part of an hour of accrual that an hour of absence takes off.
inline constexpr double kAbsenceShare = 0.11923076923076924;

// The months as the card and its print name them, and the two digits of a
// month in the field names (AC01_MAT, OFRU12).
inline constexpr std::array<const char*, 12> kMonths{"Gennaio", "Febbraio", "Marzo",     "Aprile",
                                                     "Maggio",  "Giugno",   "Luglio",    "Agosto",
                                                     "Settembre", "Ottobre", "Novembre", "Dicembre"};
std::string monthNo(int m);

// The numeric value of a field of the card, by name.
using CardField = std::function<double(std::string_view)>;

// The four pay items in their order: production, thirteenth month,
// performance, result bonus.
inline constexpr std::array<const char*, 4> kItems{"PR_PROD", "PR_13MENS", "PR_REND", "PR_RISULT"};
inline constexpr std::array<const char*, 4> kBalances{"SALDO_PR", "SALDO_13", "SALDO_RE", "SALDO_RI"};

struct CardFigures {
    double ratio = 0;                                  // employment ratio, 1 for twelve months at 100 %
    std::vector<std::pair<int, double>> accrualLines;  // card row, hours of the line
    double oreMat = 0, oreFru = 0, totOre = 0;
    std::array<double, 4> scaled{};                    // each item times the ratio (shown only)
    std::array<double, 4> reductions{};                // tot_pr, tot_13, tot_re, tot_ri
    std::array<double, 4> saldi{};                     // as computed, before the field rounds them
};

// The employment ratio of a card: months over 1200 times the percentage, for
// both periods.
double employmentRatio(const CardField& f);

// The hours of the months / 12 x yearly hours accrual of kind `prefix`
// ("FERIE", "FSOPP", "RIDOR", "TRASF").
double yearlyAccrual(const CardField& f, std::string_view prefix);

// The maternity-leave reduction of item i (0..2; the result bonus has none).
double maternityReduction(const CardField& f, int i, double lordizz);
// Item amount times hours over 2080 (strikes, nursing before the coefficient,
// wage guarantee fund hours).
double perHour(double amount, double hours);

// Every figure of the card, in the order the card computes them.
CardFigures computeCard(const CardField& f, double lordizz);

// The fields the calculation writes, in its order.
inline constexpr std::array<const char*, 8> kComputedFields{"ORE_MAT",  "ORE_FRU",  "TOT_ORE",  "SALDO_PR",
                                                            "SALDO_13", "SALDO_RE", "SALDO_RI", "SALDO"};

// The values to store into kComputedFields; SALDO is the sum of the four
// balances as their fields round them.
std::array<double, 8> storedValues(const CardFigures& c);

// Whether `value` fits a numeric field of `width` and `decimals`.
bool fitsField(double value, int width, int decimals);

// Computes the current record of `w` and stores its totals. When one of them
// does not fit its field nothing is written and the field's name is returned;
// "" after a complete store.
std::string storeCard(table::WorkArea& w, double lordizz, CardFigures* out = nullptr);

// The card's record as a CardField.
CardField recordFields(const table::WorkArea& w);

} // namespace hours
