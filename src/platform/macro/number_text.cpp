#include "platform/macro/number_text.hpp"

#include <cmath>

#include "platform/base/numbers.hpp"

namespace macro {

std::string numberText(double n, int width, int decimals) {
    std::string s;
    appendNumberText(s, n, width, decimals);
    return s;
}

void appendNumberText(std::string& out, double n, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    // Below 2^53 a whole double is exact, and rounding it to any decimals leaves it.
    if (width < 0 || decimals > 20 || !(std::fabs(n) < 9e15) || n != std::trunc(n)) {
        out += base::Str(n, width, decimals);
        return;
    }
    char buf[48];
    char* end = buf + sizeof buf;
    char* p = end;
    for (int i = 0; i < decimals; ++i) *--p = '0';
    if (decimals > 0) *--p = '.';
    const bool negative = n < 0;
    auto u = static_cast<unsigned long long>(std::fabs(n));
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *--p = '-';
    const int len = static_cast<int>(end - p);
    if (len > width) {
        out.append(width, '*');
        return;
    }
    out.append(width - len, ' ');
    out.append(p, len);
}

} // namespace macro
