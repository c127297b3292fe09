#include "platform/base/numbers.hpp"

#include <charconv>
#include <cmath>

namespace base {
namespace {

// The number formatting and reading here must not follow the C locale (a
// window toolkit may set it from the environment, and a comma would then
// creep into keys and stored fields), so it goes through <charconv>.
double readDouble(std::string_view text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

double Round(double x, int decimals) {
    if (!std::isfinite(x)) return x;
    // Scale by multiplying or dividing with an exact power of ten (10^-n is not).
    const double scale = std::pow(10.0, decimals < 0 ? -decimals : decimals);
    double v = decimals < 0 ? x / scale : x * scale;
    // The shortest decimal text that reads back as v carries the value the user
    // typed (2.675 * 100 = 267.49999999999997 reads as "267.5"), so round that.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    double corrected = readDouble(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    double r = corrected < 0 ? -std::floor(-corrected + 0.5) : std::floor(corrected + 0.5);
    r = decimals < 0 ? r * scale : r / scale;
    return r == 0 ? 0.0 : r;  // no negative zero
}

void appendStr(std::string& out, double n, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    if (width < 0) width = 10 + (decimals > 0 ? decimals + 1 : 0);
    char buf[512];
    char* end = buf + sizeof buf;
    char* p = end;
    if (decimals <= 20 && std::fabs(n) < 9e15 && n == std::trunc(n)) {
        // Below 2^53 a whole double is exact and rounding leaves it as it is: the
        // digits come straight from the integer (the numeric parts of index keys).
        for (int i = 0; i < decimals; ++i) *--p = '0';
        if (decimals > 0) *--p = '.';
        auto u = static_cast<unsigned long long>(std::fabs(n));
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        if (n < 0) *--p = '-';
    } else {
        const double r = Round(n, decimals);
        if (!std::isfinite(r) || std::fabs(r) >= 1e300) {
            out.append(static_cast<std::size_t>(width), '*');
            return;
        }
        auto res = std::to_chars(buf, end, r, std::chars_format::fixed, decimals);
        if (res.ec != std::errc()) {
            out.append(static_cast<std::size_t>(width), '*');
            return;
        }
        p = buf;
        end = res.ptr;
        if (*p == '-' && r == 0) ++p;  // no "-0.00"
    }
    const auto len = static_cast<int>(end - p);
    if (len > width) {
        out.append(static_cast<std::size_t>(width), '*');
        return;
    }
    out.append(static_cast<std::size_t>(width - len), ' ');
    out.append(p, static_cast<std::size_t>(len));
}

std::string Str(double n, int width, int decimals) {
    std::string s;
    appendStr(s, n, width, decimals);
    return s;
}

std::string StrZero(double n, int width, int decimals) {
    std::string s = Str(n, width, decimals);
    if (!s.empty() && s[0] == '*') return s;
    bool neg = s.find('-') != std::string::npos;
    for (char& c : s)
        if (c == ' ' || c == '-') c = '0';
    if (neg) s[0] = '-';
    return s;
}

double Val(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    const std::size_t from = i;
    bool point = false, digits = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') digits = true;
        else if (c == '.' && !point) point = true;
        else break;
    }
    if (!digits) return 0;
    std::string num(t.substr(from, i - from));
    if (num[0] == '.') num.insert(0, 1, '0');  // from_chars wants a digit first
    const double v = readDouble(num);
    return negative ? -v : v;
}

} // namespace base
