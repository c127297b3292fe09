/*
 * Builds the rules a numeric field's value must meet and words the refusal when it breaks one. The
 * builders start from a plain figure and tighten it, percentages and rates by way of the count
 * domain. The check then tries the rules in a fixed order and returns at the first one broken, so
 * the order decides which message the clerk reads.
 */
#include "platform/get/field_domain.hpp"

#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace get {

using Sense = FieldDomain::Sense;

// With len 8 and dec 2 the point takes one place, leaving 5 whole digits: 100000 - 0.01 =
// 99999.99.
double FieldDomain::largest() const {
    if (len <= 0) return 0;
    const int whole = wholeDigits();
    return whole <= 0 ? 0 : std::pow(10.0, whole) - std::pow(10.0, -dec);
}

int FieldDomain::wholeDigits() const { return dec > 0 ? len - dec - 1 : len; }

FieldDomain figureDomain(int len, int dec) {
    FieldDomain d;
    d.len = len;
    d.dec = dec;
    return d;
}

FieldDomain discountDomain(int len, int dec) {
    FieldDomain d = figureDomain(len, dec);
    d.sense = Sense::Discount;
    d.max = 100;
    return d;
}

FieldDomain countDomain(int len, int dec) {
    FieldDomain d = figureDomain(len, dec);
    d.sense = Sense::Count;
    d.negative = false;
    d.min = 0;
    return d;
}

FieldDomain percentDomain(int len, int dec) {
    FieldDomain d = countDomain(len, dec);
    d.sense = Sense::Percent;
    d.max = 100;
    return d;
}

// The inherited minimum of 0 would let 0 through, so zero is ruled out by its own flag.
FieldDomain rateDomain(int len, int dec) {
    FieldDomain d = countDomain(len, dec);
    d.sense = Sense::Rate;
    d.zero = false;
    return d;
}

FieldDomain rangeDomain(int len, int dec, double min, double max) {
    FieldDomain d = figureDomain(len, dec);
    d.sense = min >= 0 ? Sense::Count : Sense::Figure;
    d.negative = min < 0;
    d.min = min;
    d.max = max;
    return d;
}

FieldDomain choiceDomain(int len, int dec, std::vector<double> values) {
    FieldDomain d = figureDomain(len, dec);
    d.sense = Sense::Choice;
    d.values = std::move(values);
    d.negative = false;
    // One listed value below 0 is enough to mark the domain as taking a sign.
    for (double v : d.values) d.negative = d.negative || v < 0;
    return d;
}

namespace {

std::string figure(double n, int dec) { return base::Alltrim(base::Str(n, 30, dec)); }

std::string digits(int n) { return std::to_string(n) + (n == 1 ? " cifra" : " cifre"); }

} // namespace

std::optional<Refusal> refusal(const FieldDomain& d, const base::Value& v, int shown) {
    if (!v.isNumber()) return std::nullopt;
    const double n = v.number();
    // Affects only how figures are written in the message; the width check below rounds to the
    // stored decimals.
    const int dec = shown >= 0 ? shown : d.dec;
    const bool percent = d.sense == Sense::Percent || d.sense == Sense::Discount;
    if (percent) {
        const char* why = n > 100 ? "superare 100." : n < 0 && !d.negative ? "essere negativa." : nullptr;
        if (why) return Refusal{"Percentuale", "Valore " + figure(n, 2) + " non ammesso:;una percentuale non puo' " + why};
    }
    const std::string value = "Valore " + figure(n, dec) + " non ammesso:;";
    const std::string hint = d.hint.empty() ? std::string() : ";" + d.hint;
    const std::string title = "Valore non ammesso";
    // A list settles the matter alone: sign, width and bounds are not looked at after it.
    if (!d.values.empty()) {
        for (double x : d.values)
            if (n == x) return std::nullopt;
        std::string list;
        for (double x : d.values) list += (list.empty() ? "" : ", ") + figure(x, dec);
        return Refusal{title, value + "i valori ammessi sono " + list + "." + hint};
    }
    // Tested before the sign, so that -3 in a range of 1 to 12 is answered with both bounds.
    if (d.min && d.max && (n < *d.min || n > *d.max))
        return Refusal{title, value + "il valore deve essere compreso tra " + figure(*d.min, dec) + " e " +
                                  figure(*d.max, dec) + "." + hint};
    if (n < 0 && !d.negative) return Refusal{title, value + "il valore non puo' essere negativo." + hint};
    // Wider than the field (it would be stored as asterisks); a negative
    // value gives one of the places to its sign.
    if (d.len > 0) {
        const int whole = d.wholeDigits() - (n < 0 ? 1 : 0);
        // Rounding comes first because it can add a digit: with len 8 and dec 2, 99999.996 becomes
        // 100000.00 and no longer fits.
        if (std::fabs(base::Round(n, d.dec)) >= std::pow(10.0, whole))
            return Refusal{"Valore troppo grande",
                           "Valore troppo grande: il campo accetta al massimo " + digits(whole) + " prima della virgola"};
    }
    if (n == 0 && !d.zero) return Refusal{title, value + "il valore deve essere maggiore di zero." + hint};
    // Reached with a broken bound only when the domain has just one, since a pair was settled
    // above.
    if (d.min && n < *d.min)
        return Refusal{title, value + "il valore non puo' essere minore di " + figure(*d.min, dec) + "." + hint};
    if (d.max && n > *d.max)
        return Refusal{title, value + "il valore non puo' superare " + figure(*d.max, dec) + "." + hint};
    return std::nullopt;
}

} // namespace get
