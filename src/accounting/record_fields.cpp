#include "accounting/record_fields.hpp"

#include <cstdint>

#include "platform/base/numbers.hpp"
#include "platform/table/workspace.hpp"

namespace accounting {

std::string_view rawField(const table::WorkArea& w, int pos) {
    return pos > 0 ? w.record().raw(pos - 1) : std::string_view();
}

double rawNumber(const table::WorkArea& w, int pos) { return pos > 0 ? storedNumber(rawField(w, pos)) : 0; }

double storedNumber(std::string_view t) {
    // The usual figure, blanks, a sign, digits and a point, is read here as
    // the decimal it states (a whole number of at most 15 digits over a power
    // of ten, both exact, so the quotient is the nearest double, as a
    // conversion of the text gives); anything else as the value reads it.
    static constexpr double kTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i == t.size()) return 0;
    bool negative = false;
    if (t[i] == '-') {
        negative = true;
        ++i;
    }
    std::int64_t m = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            m = m * 10 + (c - '0');
            ++digits;
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (i != t.size() || digits == 0 || digits > 15) return base::Val(t);
    const double v = static_cast<double>(m) / kTen[decimals];
    return negative ? -v : v;
}

} // namespace accounting
