/*
 * Puts the base programs in the function registry by name, each behind a small adapter from a list
 * of values to the typed C++ call. Programs without parameters go through noArgs; the others read
 * theirs with textArg or optionalText, which differ in how they treat a missing argument.
 */
#include "customers/kesmo/base/programs.hpp"

#include <optional>
#include <string>

#include "customers/kesmo/base/conv_anno.hpp"
#include "customers/kesmo/base/drop_taglie.hpp"
#include "customers/kesmo/base/ean13_pool.hpp"
#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/base/linee_prod.hpp"
#include "customers/kesmo/base/stagioni.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo {
namespace {

using Args = std::span<const base::Value>;

// Missing, NIL and non-text arguments all become "", so fpr_Kesmo called with a key alone gets an
// empty mode, which it takes as "CN".
std::string textArg(Args a, std::size_t i) { return i < a.size() && a[i].isText() ? a[i].text() : std::string(); }
// A text argument, or nullopt for NIL (or one left out).
std::optional<std::string> optionalText(Args a, std::size_t i) {
    // An empty text stays a text here, unlike with textArg, so ConvAnnoKesmo can tell "" from an
    // argument left out.
    if (i < a.size() && a[i].isText()) return a[i].text();
    return std::nullopt;
}

} // namespace

void registerBasePrograms() {
    registerDropRecovery();
    using macro::noArgs;
    macro::registerFunctions({
        {"fpr_Kesmo", [](Args a) { return base::Value(fpr_Kesmo(textArg(a, 0), textArg(a, 1))); }},
        {"stagioni", [](Args a) { return base::Value(stagioni(textArg(a, 0))); }},
        {"stag_scheda", noArgs(stag_scheda)},
        {"stag_ins", noArgs(stag_ins)},
        {"stag_del", noArgs(stag_del)},
        {"ConvAnnoKesmo",
         [](Args a) {
             const std::optional<std::string> r = ConvAnnoKesmo(optionalText(a, 0), optionalText(a, 1));
             // No result goes back to the caller as an empty Value, not as an empty text.
             return r ? base::Value(*r) : base::Value();
         }},
        {"Cntrven", noArgs(Cntrven)},
        {"Linee_prod", noArgs(Linee_prod)},
        {"Drop_Taglie", noArgs(Drop_Taglie)},
        {"controven_st", noArgs(controven_st)},
        {"Ean13_ins", [](Args a) { return base::Value(Ean13_ins(textArg(a, 0), textArg(a, 1))); }},
    });
}

} // namespace kesmo
