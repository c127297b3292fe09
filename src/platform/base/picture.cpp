/*
 * Formats a value by a picture in two stages: parse splits the picture into flags and a template,
 * then Transform picks a formatter by the value's type and cuts the result last. Dates become text
 * first and then share the text path. Numbers are rounded to the template's decimals and laid into
 * a copy of it, after which numberThrough applies blanking, left alignment and the DB or CR
 * suffix, in that order. The run-time separators and computed decimals are read on each call that
 * needs them.
 */
#include "platform/base/picture.hpp"

#include <cmath>

#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"

namespace base {
namespace {

struct Picture {
    bool upper = false, left = false, credit = false, debit = false;
    bool european = false, zeroBlank = false, insert = false;
    int width = 0;  // @S<n>; 0 when absent
    // A view into the caller's picture, so a Picture must not outlive that text.
    std::string_view tmpl;
};

Picture parse(std::string_view pic) {
    Picture p;
    if (pic.empty() || pic[0] != '@') {
        p.tmpl = pic;
        return p;
    }
    std::string_view functions = pic.substr(1);
    if (auto blank = functions.find(' '); blank != std::string_view::npos) {
        // Only the first blank separates the parts, so "@E 999.99" leaves "999.99" here and
        // further blanks belong to the template.
        p.tmpl = functions.substr(blank + 1);
        functions = functions.substr(0, blank);
    }
    for (std::size_t i = 0; i < functions.size(); ++i) {
        switch (upperChar(functions[i])) {
        case '!': p.upper = true; break;
        case 'B': p.left = true; break;
        case 'C': p.credit = true; break;
        case 'X': p.debit = true; break;
        case 'E': p.european = true; break;
        case 'Z': p.zeroBlank = true; break;
        case 'R': p.insert = true; break;
        case 'S':
            // Consumes the digits here so that the outer loop resumes at the next function letter:
            // "S12B" gives width 12 and then B.
            while (i + 1 < functions.size() && functions[i + 1] >= '0' && functions[i + 1] <= '9')
                p.width = p.width * 10 + (functions[++i] - '0');
            break;
        default: break;  // K, D, M ...: editing only, or the default anyway
        }
    }
    return p;
}

bool isTextPosition(char c) {
    switch (c) {
    // Letters count in upper case only, unlike the function letters; a lower-case one in a
    // template is a literal.
    case 'A': case 'N': case 'X': case '9': case '#': case '!': case 'L': case 'Y': return true;
    default: return false;
    }
}

bool isDigitPosition(char c) { return c == '9' || c == '#' || c == '*' || c == '$'; }

// The template sets the length: text beyond it is dropped. "AB12" through "AA-99" gives "AB-2 ",
// because the literal uses up the "1"; with R it gives "AB-12".
std::string textThrough(std::string_view v, const Picture& p) {
    if (p.tmpl.empty()) return p.upper ? Upper(v) : std::string(v);
    std::string out;
    out.reserve(p.tmpl.size());
    std::size_t vi = 0;
    for (char t : p.tmpl) {
        if (isTextPosition(t)) {
            char c = vi < v.size() ? v[vi++] : ' ';
            out += t == '!' || p.upper ? upperChar(c) : c;
        } else {
            out += t;
            if (!p.insert && vi < v.size()) ++vi;
        }
    }
    return out;
}

// The number without a template: STR of width 10, whole numbers without
// decimals, others with the run-time decimals of computed numbers.
std::string defaultNumber(double n) {
    const int d = n == std::trunc(n) ? 0 : computedDecimals();
    // The 11 is the usual 10 plus the point, so two decimals make a field of 13.
    return Str(n, d > 0 ? 11 + d : 10, d);
}

struct Separators {
    char decimal, thousands, commaFill;
};

// Decimals of a template: its digit positions after the first point.
int templateDecimals(std::string_view tmpl) {
    const std::size_t point = tmpl.find('.');
    int decimals = 0;
    if (point != std::string_view::npos)
        for (std::size_t i = point + 1; i < tmpl.size(); ++i) decimals += isDigitPosition(tmpl[i]);
    return decimals;
}

std::string numberThroughTemplate(double n, std::string_view tmpl, Separators sep) {
    const std::size_t point = tmpl.find('.');
    const std::size_t end = point == std::string_view::npos ? tmpl.size() : point;
    const int decimals = templateDecimals(tmpl);
    int intPositions = 0;
    for (std::size_t i = 0; i < end; ++i) intPositions += isDigitPosition(tmpl[i]);

    // The digits of |n| rounded, as "123.45".
    char digits[kDigitsRoom];
    bool negative = false;
    const int length = roundedDigits(n, decimals, digits, negative);
    // For "123.45" this is 6 - 2 - 1 = 3. When roundedDigits fails with -1 it is negative, so the
    // unfilled buffer is not read before the length test below.
    int intLength = decimals > 0 ? length - decimals - 1 : length;
    // A lone zero unit shows ("  0.50") only where the template has room for it.
    if (intLength == 1 && digits[0] == '0' && intPositions == 0) intLength = 0;

    std::string out(tmpl);
    if (point != std::string_view::npos) out[point] = sep.decimal;
    // The minus sign needs a digit position of its own: -1234 through "9,999" wants five of the
    // four there and gives "*,***".
    if (length < 0 || intLength + (negative ? 1 : 0) > intPositions) {
        // Too big: asterisks over the digits, the separators in their places.
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The point already holds the decimal separator; if that is a comma, the branch below
            // would take it for a thousands mark.
            if (i == point) continue;
            if (isDigitPosition(out[i])) out[i] = '*';
            else if (out[i] == ',') out[i] = sep.thousands;
        }
        return out;
    }
    if (point != std::string_view::npos) {
        // The first decimal digit. templateDecimals counted the same positions that the loop
        // fills, so the pointer stays within the digits.
        const char* fraction = digits + length - decimals;
        for (std::size_t i = point + 1; i < out.size(); ++i)
            if (isDigitPosition(out[i])) out[i] = *fraction++;
    }
    // Integer positions, right to left: the digits, then the sign, then fill.
    int di = intLength - 1;
    bool signPlaced = !negative;
    // With -1234.5 through "999,999.99" the positions take 4, 3, 2, the separator, 1, the sign and
    // a blank: " -1,234.50". The size test above leaves at least one digit position for a sign.
    // Under * or $ fill a comma never takes it, so -300 through "*,***.**" gives "-*300.00".
    for (std::size_t k = end; k-- > 0;) {
        const char t = tmpl[k];
        if (isDigitPosition(t)) {
            if (di >= 0) out[k] = digits[di--];
            else if (!signPlaced) { out[k] = '-'; signPlaced = true; }
            else out[k] = t == '*' || t == '$' ? t : ' ';
        } else if (t == ',') {
            // Left of the digits the separator is fill, or the sign when the
            // number stops just there: "-300,00", never "- 300,00".
            if (di >= 0) out[k] = sep.thousands;
            else if (!signPlaced && sep.commaFill == ' ') { out[k] = '-'; signPlaced = true; }
            else out[k] = sep.commaFill;
        }
    }
    return out;
}

std::string numberThrough(double n, const Picture& p) {
    // E overrides both run-time separators. A template holding both * and $ fills its unused
    // commas with *.
    const Separators sep{p.european ? ',' : decimalSeparator(), p.european ? '.' : thousandsSeparator(),
                         p.tmpl.find('*') != std::string_view::npos   ? '*'
                         : p.tmpl.find('$') != std::string_view::npos ? '$'
                                                                       : ' '};
    const int decimals = !p.tmpl.empty() ? templateDecimals(p.tmpl) : n == std::trunc(n) ? 0 : computedDecimals();
    // The suffixes follow the rounded value: -0.004 through "@X 9.99" shows as 0.00, with neither
    // a sign nor " DB".
    const double rounded = Round(n, decimals);  // the number as shown
    const bool debit = p.debit && rounded < 0;
    std::string out;
    if (p.tmpl.empty()) {
        out = defaultNumber(debit ? -n : n);
        if (auto dot = out.find('.'); dot != std::string::npos) out[dot] = sep.decimal;
    } else {
        // Under X a negative number goes in positive, so its sign takes no position: -1234 through
        // "@X 9999" fits and gives "1234 DB".
        out = numberThroughTemplate(debit ? -n : n, p.tmpl, sep);
    }
    // Z blanks a zero, not a number that only shows as one.
    if (p.zeroBlank && n == 0) return std::string(out.size(), ' ');
    // Padding back to the old size keeps the column width. It has to precede the suffixes, which
    // stand outside the template's width.
    if (p.left) out = Padr(Ltrim(out), static_cast<int>(out.size()));
    if (debit) out += " DB";
    if (p.credit && rounded > 0) out += " CR";
    return out;
}

std::string logicalThrough(bool b, const Picture& p) {
    // A Y anywhere in the template selects Y/N; the result is one character however long the
    // template is.
    const bool yesNo = p.tmpl.find('Y') != std::string_view::npos;
    return std::string(1, yesNo ? (b ? 'Y' : 'N') : (b ? 'T' : 'F'));
}

std::string dateThrough(Date d, const Picture& p) {
    std::string text = Dtoc(d);
    if (p.european)  // the British form whatever the run-time format
        for (char& c : text)
            if (c == '-') c = '/';
    return p.tmpl.empty() ? text : textThrough(text, p);
}

} // namespace

std::string Transform(const Value& value, std::string_view picture) {
    const Picture p = parse(picture);
    std::string out;
    switch (value.type()) {
    case Type::Nil: return {};
    case Type::Text: out = textThrough(value.text(), p); break;
    case Type::Number: out = numberThrough(value.number(), p); break;
    case Type::Date: out = dateThrough(value.date(), p); break;
    case Type::Logical: out = logicalThrough(value.logical(), p); break;
    default: throw RuntimeError("Tipo errato", "TRANSFORM");
    }
    // The cut counts the suffixes too: 1234 through "@CS4 9999" loses its " CR". A shorter result
    // is not padded, and width 0 cuts nothing.
    if (p.width > 0 && static_cast<int>(out.size()) > p.width) out.resize(static_cast<std::size_t>(p.width));
    return out;
}

} // namespace base
