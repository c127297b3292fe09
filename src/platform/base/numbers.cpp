#include "platform/base/numbers.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace base {

double Round(double x, int decimals) {
    if (!std::isfinite(x)) return x;
    const double scale = std::pow(10.0, decimals);
    double v = x * scale;
    // The shortest decimal text that reads back as v carries the value the user
    // typed (2.675 * 100 = 267.49999999999997 reads as "267.5"), so round that.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    double corrected = std::strtod(buf, nullptr);
    double r = corrected < 0 ? -std::floor(-corrected + 0.5) : std::floor(corrected + 0.5);
    r /= scale;
    return r == 0 ? 0.0 : r;  // no negative zero
}

std::string Str(double n, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    if (width < 0) width = 10 + (decimals > 0 ? decimals + 1 : 0);
    double r = Round(n, decimals);
    char buf[512];
    if (!std::isfinite(r) || std::fabs(r) >= 1e300) return std::string(width, '*');
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s(buf);
    if (s == "-0" || (s[0] == '-' && std::strtod(buf, nullptr) == 0)) s.erase(0, 1);
    if (static_cast<int>(s.size()) > width) return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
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
    std::string num;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) num += t[i++];
    bool point = false, digits = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') { num += c; digits = true; }
        else if (c == '.' && !point) { num += c; point = true; }
        else break;
    }
    if (!digits) return 0;
    return std::strtod(num.c_str(), nullptr);
}

} // namespace base
