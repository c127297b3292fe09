#pragma once
// The domain of a numeric field: what a value typed, pasted or picked into it
// must be to be stored. Its width and decimals are those of the table field,
// then whether it takes a sign, its bounds and its list of values, each
// refused with a word the clerk reads at the Return that leaves the field.
// The dictionary declares one for every numeric field of the tables; a form
// variable of no table builds its own.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace get {

struct FieldDomain {
    // What the figure stands for: it decides the words of a refusal.
    enum class Sense {
        Figure,     // an amount, a price, a quantity: any value that fits
        Percent,    // a percentage of something: 0 to 100
        Discount,   // a discount: at most 100, a negative one is a surcharge
        Count,      // a count, a measure, a day, a row number: never below 0
        Rate,       // an exchange rate: more than 0
        Choice,     // one of a short list of values
    };
    Sense sense = Sense::Figure;
    int len = 0;                   // the stored width (0: not bound by one)
    int dec = 0;                   // the stored decimals
    bool negative = true;          // whether a value below 0 is taken
    bool zero = true;              // whether 0 is taken
    std::optional<double> min;     // the lowest value taken
    std::optional<double> max;     // the highest value taken
    std::vector<double> values;    // the only values taken, when not empty
    std::string hint;              // a line of its own after the refusal's ("per un reso ...")

    // The largest value the width and decimals hold; 0 with no width.
    double largest() const;
    // The digits before the point the width holds (a negative value gives one
    // of them to its sign).
    int wholeDigits() const;
};

// A figure of `len` digits and `dec` decimals, any sign.
FieldDomain figureDomain(int len, int dec);
// The same domain with the sense and bounds of each kind.
FieldDomain percentDomain(int len, int dec);
FieldDomain discountDomain(int len, int dec);
FieldDomain countDomain(int len, int dec);
FieldDomain rateDomain(int len, int dec);
FieldDomain rangeDomain(int len, int dec, double min, double max);
FieldDomain choiceDomain(int len, int dec, std::vector<double> values);

// Why `v` is not taken: the title and text of the box that tells it (";"
// breaks its lines), its figures written with `shown` decimals (those the
// field shows; below 0, the stored ones). None when it is taken; a value that
// is not a number is left to the field's own check.
struct Refusal {
    std::string title;
    std::string text;
};
std::optional<Refusal> refusal(const FieldDomain& d, const base::Value& v, int shown = -1);

} // namespace get
