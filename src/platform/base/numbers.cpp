#include "platform/base/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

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

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                              1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
constexpr int kMaxPower = 18;
// Below 2^53 every whole double is exact.
constexpr double kExactWhole = 9e15;

// v rounded half away from zero as the decimal value it stands for: the
// shortest text that reads back as v carries the value the user typed
// (2.675 * 100 = 267.49999999999997 reads as "267.5"), so that is rounded.
double roundScaledSlow(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    double corrected = readDouble(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    return corrected < 0 ? -std::floor(-corrected + 0.5) : std::floor(corrected + 0.5);
}

// The same for 0 <= v < 2^53. The 15-digit text moves v by less than 5e-15 of
// it, which decides the result only when v lies that close to a half; every
// other v rounds by its own fraction.
double roundScaledSmall(double v) {
    const double whole = std::floor(v);
    const double fraction = v - whole;
    if (std::fabs(fraction - 0.5) > 1e-13 * std::max(1.0, v)) return fraction > 0.5 ? whole + 1 : whole;
    return roundScaledSlow(v);
}

} // namespace

double Round(double x, int decimals) {
    if (!std::isfinite(x)) return x;
    if (decimals >= 0 && decimals <= kMaxPower && std::fabs(x) * kPowers[decimals] < kExactWhole) {
        const double r = roundScaledSmall(std::fabs(x) * kPowers[decimals]) / kPowers[decimals];
        return r == 0 ? 0.0 : x < 0 ? -r : r;
    }
    // Scale by multiplying or dividing with an exact power of ten (10^-n is not).
    const double scale = std::pow(10.0, decimals < 0 ? -decimals : decimals);
    double v = decimals < 0 ? x / scale : x * scale;
    double r = roundScaledSlow(v);
    r = decimals < 0 ? r * scale : r / scale;
    return r == 0 ? 0.0 : r;  // no negative zero
}

namespace {

// Writes the digits of |n| rounded to `decimals` backwards, ending at `end`
// (kDigitsRoom bytes before it are free); returns where they begin, nullptr
// when n is not finite or too large to write.
char* writeDigits(double n, int decimals, char* end, bool& negative) {
    char* p = end;
    const double magnitude = std::fabs(n);
    // Whole numbers and amounts whose scaled value is exact: the digits come
    // straight from an integer (the numeric parts of index keys, amounts).
    unsigned long long whole;
    if (decimals <= 20 && magnitude < kExactWhole && n == std::trunc(n)) {
        for (int i = 0; i < decimals; ++i) *--p = '0';
        whole = static_cast<unsigned long long>(magnitude);
        negative = n < 0;
    } else if (decimals <= kMaxPower && std::isfinite(n) && magnitude * kPowers[decimals] < kExactWhole) {
        auto u = static_cast<unsigned long long>(roundScaledSmall(magnitude * kPowers[decimals]));
        negative = n < 0 && u != 0;
        for (int i = 0; i < decimals; ++i, u /= 10) *--p = static_cast<char>('0' + u % 10);
        whole = u;
    } else {
        const double r = Round(n, decimals);
        if (!std::isfinite(r) || std::fabs(r) >= 1e300) return nullptr;
        char* begin = end - kDigitsRoom;
        auto res = std::to_chars(begin, end, std::fabs(r), std::chars_format::fixed, decimals);
        if (res.ec != std::errc()) return nullptr;
        negative = r < 0;
        const auto len = static_cast<std::size_t>(res.ptr - begin);
        std::memmove(end - len, begin, len);
        return end - len;
    }
    if (decimals > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole);
    return p;
}

} // namespace

int roundedDigits(double n, int decimals, char* buf, bool& negative) {
    if (decimals < 0) decimals = 0;
    char room[kDigitsRoom];
    char* const end = room + kDigitsRoom;
    const char* p = writeDigits(n, decimals, end, negative);
    if (!p) return -1;
    const auto len = static_cast<int>(end - p);
    std::memcpy(buf, p, static_cast<std::size_t>(len));
    return len;
}

void appendStr(std::string& out, double n, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    if (width < 0) width = 10 + (decimals > 0 ? decimals + 1 : 0);
    char room[kDigitsRoom + 1];
    char* const end = room + sizeof room;
    bool negative = false;
    char* p = writeDigits(n, decimals, end, negative);
    if (p && negative) *--p = '-';
    const int len = p ? static_cast<int>(end - p) : -1;
    if (len < 0 || len > width) {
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

std::string NumberText(double n) {
    if (!std::isfinite(n)) return {};
    if (n == 0) return "0";
    char buf[kDigitsRoom];
    const auto res = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string();
}

std::optional<double> ParseNumber(std::string_view t) {
    if (t.empty() || t[0] == '+') return std::nullopt;
    std::string text(t);
    // from_chars wants a digit before the point.
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign && text[sign] == '.') text.insert(sign, 1, '0');
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<Figure> ReadFigure(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    Figure f;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        f.negative = t.front() == '-';
        t.remove_prefix(1);
    }
    const std::size_t lastPoint = t.rfind('.'), lastComma = t.rfind(',');
    const auto count = [&](char c) { return std::count(t.begin(), t.end(), c); };
    // The decimal point's place, npos when the figure has none.
    std::size_t dec = std::string_view::npos;
    if (lastPoint != std::string_view::npos && lastComma != std::string_view::npos) {
        dec = std::max(lastPoint, lastComma);
        if (count(t[dec]) > 1) return std::nullopt;
    } else if (lastComma != std::string_view::npos) {
        if (count(',') == 1) dec = lastComma;
    } else if (lastPoint != std::string_view::npos) {
        if (count('.') == 1) dec = lastPoint;
    }
    bool digit = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            (dec != std::string_view::npos && i > dec ? f.decimals : f.whole) += c;
        } else if (i == dec || ((c == '.' || c == ',') && (dec == std::string_view::npos || i < dec))) {
            // the decimal point, or a thousands mark before it
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    f.whole.erase(0, std::min(f.whole.find_first_not_of('0'), f.whole.size()));
    std::string plain = (f.whole.empty() ? std::string("0") : f.whole) + (f.decimals.empty() ? "" : "." + f.decimals);
    const std::optional<double> v = ParseNumber(plain);
    if (!v) return std::nullopt;
    f.value = f.negative ? -*v : *v;
    return f;
}

} // namespace base
