/*
 * Makes the print routines callable by name: the entries of one table turn a list of untyped
 * values into the typed arguments of a routine and wrap its result in a value. An argument that is
 * missing or of the wrong type mostly becomes an empty optional, so the routine falls back on its
 * own default instead of failing.
 */
#include "print/programs.hpp"

#include <optional>
#include <span>
#include <string>

#include "platform/macro/functions.hpp"
#include "print/heading.hpp"
#include "print/print_job.hpp"
#include "print/stampa.hpp"
#include "print/text_print.hpp"

namespace print {
namespace {

using Args = std::span<const base::Value>;

std::optional<double> number(std::span<const base::Value> a, std::size_t i) {
    if (i < a.size() && a[i].isNumber()) return a[i].number();
    return std::nullopt;
}

std::optional<std::string> textArg(std::span<const base::Value> a, std::size_t i) {
    if (i < a.size() && a[i].isText()) return a[i].text();
    return std::nullopt;
}

// For parameters that take a value of any type: what is there goes on unchanged, and the size test
// keeps a short list from being read past its end.
base::Value arg(std::span<const base::Value> a, std::size_t i) { return i < a.size() ? a[i] : base::Value(); }

// The cast cuts the fraction toward zero: 2.9 gives 2.
std::optional<int> whole(std::span<const base::Value> a, std::size_t i) {
    if (auto n = number(a, i)) return static_cast<int>(*n);
    return std::nullopt;
}

} // namespace

void registerPrograms() {
    macro::registerFunctions({
        {"pr73", macro::noArgs(pr73)},
        {"Stampa", [](Args a) { return base::Value(Stampa(textArg(a, 0))); }},
        {"GStampa",
         [](Args a) {
             // Without a text as first argument the run still goes ahead, with an empty routine
             // name.
             return base::Value(GStampa(textArg(a, 0).value_or(""), number(a, 1), number(a, 2), number(a, 3),
                                        number(a, 4), number(a, 5)));
         }},
        {"st_intestaz", [](Args a) { return base::Value(st_intestaz(number(a, 0), number(a, 1))); }},
        {"GText", [](Args a) { return base::Value(GText(arg(a, 0), arg(a, 1), arg(a, 2))); }},
        {"sel_prn", [](Args a) { return base::Value(sel_prn(number(a, 0))); }},
        {"controlla", macro::noArgs(controlla)},
        {"PgHd_Init", macro::noArgs(PgHd_Init)},
        {"PageHead", macro::noArgs(PageHead)},
        {"NextLine",
         [](Args a) {
             // A missing or nil second argument prints as an empty text, while 0 or false is a
             // value and is printed.
             return base::Value(
                 NextLine(whole(a, 0), a.size() > 1 && !a[1].isNil() ? a[1] : base::Value(std::string())));
         }},
        {"SameLine",
         [](Args a) {
             return base::Value(SameLine(whole(a, 0), a.size() > 1 && !a[1].isNil() ? a[1] : base::Value(std::string()),
                                         arg(a, 2)));
         }},
        {"PrnEject", macro::noArgs(PrnEject)},
        {"PrintOff", macro::noArgs(PrintOff)},
        {"Stampa_ON",
         [](Args a) {
             std::optional<bool> start;
             // Only a logical sets lStart; anything else leaves it unset, which is not the same as
             // false.
             if (a.size() > 1 && a[1].isLogical()) start = a[1].logical();
             return base::Value(Stampa_ON(textArg(a, 0), start, textArg(a, 2)));
         }},
        {"Stampa_OFF", macro::noArgs(Stampa_OFF)},
        {"NewPage", macro::noArgs(NewPage)},
    });
}

} // namespace print
