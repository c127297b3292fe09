/*
 * Brings outside text and numbers into the form a field can hold. outsideNumber trims the text,
 * parses it and only then measures the result with fitsField; a refusal comes back inside the
 * result, not as an exception. No state is kept between calls.
 */
#include "platform/base/intake.hpp"

#include <algorithm>
#include <cmath>

#include "platform/base/code_page.hpp"
#include "platform/base/numbers.hpp"

namespace base {

namespace {

bool isControl(char c) {
    // A plain char may be signed: without the cast, bytes from 128 up could turn negative and
    // count as below 32.
    const auto b = static_cast<unsigned char>(c);
    return b < 32 || b == 127;
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

} // namespace

bool fitsField(double n, int width, int decimals) {
    if (!std::isfinite(n)) return false;
    // The rounded text decides: 999.96 with width 5 and 1 decimal becomes 1000.0, six characters,
    // so Str answers in asterisks.
    const std::string t = Str(n, width, decimals);
    return t.size() <= static_cast<std::size_t>(width) && t.find('*') == std::string::npos;
}

OutsideNumber outsideNumber(std::string_view text, int width, int decimals) {
    OutsideNumber r;
    std::string_view t = trimmed(text);
    if (t.empty()) {
        r.value = 0.0;
        return r;
    }
    // A leading "+" is a sign like "-"; ParseNumber reads the rest whole.
    const bool plus = t.front() == '+' && t.size() > 1 && t[1] != '-' && t[1] != '+';
    // "+-5" keeps its plus, which makes ParseNumber refuse it; stripped, it would read as -5.
    const std::optional<double> n = ParseNumber(plus ? t.substr(1) : t);
    if (!n) {
        r.error = "'" + shownText(text) + "' non e' un numero";
        return r;
    }
    if (!fitsField(*n, width, decimals)) {
        r.misfit = true;
        r.error = std::string(t) + " non sta in " + std::to_string(width) + " caratteri" +
                  (decimals > 0 ? " con " + std::to_string(decimals) + " decimali" : std::string());
        return r;
    }
    r.value = *n == 0 ? 0.0 : *n;   // no "-0"
    return r;
}

bool hasControls(std::string_view text) { return std::any_of(text.begin(), text.end(), isControl); }

bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 32 && b <= 126;
    });
}

std::string serverText(std::string_view utf8, std::size_t width) {
    std::string t = utf8ToCp858(utf8);
    for (char& c : t)
        if (isControl(c)) c = ' ';
    if (width > 0 && t.size() > width) t.resize(width);
    return t;
}

long long boundedCount(double n, long long most) {
    if (!(n >= 1)) return 0;   // below 1, or not a number
    // Tested before the cast, since converting a double beyond the range of long long is
    // undefined; infinity stops here too.
    if (n >= static_cast<double>(most)) return most;
    return static_cast<long long>(n);
}

std::string shownText(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const char c = text[i];
        if (!isControl(c)) out += c;
        else if (c == 127) out += "^?";
        else out += std::string{'^', static_cast<char>(c + 64)};
    }
    if (text.size() > kShown) out += "...";
    return out;
}

} // namespace base
