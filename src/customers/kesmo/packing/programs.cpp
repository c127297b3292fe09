/*
 * Makes the packing programs callable by name from macros, turning loosely typed macro arguments
 * into the C++ parameters. The same call also registers the recovery of interrupted insertions and
 * the sweeps of blank records.
 */
#include "customers/kesmo/packing/programs.hpp"

#include "customers/kesmo/packing/pack_ext_dispo.hpp"
#include "customers/kesmo/packing/pack_ext_dispo_st.hpp"
#include "customers/kesmo/packing/pack_ext_lista.hpp"
#include "customers/kesmo/packing/pack_ext_scheda.hpp"
#include "customers/kesmo/packing/pack_ext_st.hpp"
#include "customers/kesmo/packing/pack_ext_wrap_st.hpp"
#include "customers/kesmo/packing/pack_ued.hpp"
#include "customers/kesmo/packing/packing_list.hpp"
#include "documents/save_intent.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::packing {

namespace {

// A missing argument or one that is not text becomes an empty string, so a wrong macro call
// reaches the program as an empty word and does not fail here.
std::string textArg(std::span<const base::Value> a, std::size_t i) {
    return i < a.size() && a[i].isText() ? a[i].text() : std::string();
}

} // namespace

void registerPrograms() {
    // A disposition's insertion cut short is taken back; a row or a list's
    // header appended by a kill before its key leaves no blank record.
    registerInsertionRecovery();
    documents::registerBlankSweep(kRows, "STAG", "MOV_NUM");
    // createList appends the header before it has a number, so a header without season and number
    // exists for a moment each time.
    documents::registerBlankSweep(kHeaders, "STAG", "MOV_NUM");
    using macro::noArgs;
    macro::registerFunctions({
        {"Pack_ext_lista", noArgs(Pack_ext_lista)},
        {"pack_ext_scheda",
         [](std::span<const base::Value> a) { return base::Value(pack_ext_scheda(textArg(a, 0))); }},
        {"pack_ext_s_valid",
         [](std::span<const base::Value> a) {
             // The order of the tests matters: the argument must exist before its type is asked,
             // and be logical before its value is read. Anything else counts as false, and a valid
             // list is then not announced.
             return base::Value(pack_ext_s_valid(!a.empty() && a[0].isLogical() && a[0].logical()));
         }},
        {"pack_Ued", [](std::span<const base::Value> a) { return base::Value(pack_Ued(textArg(a, 0))); }},
        {"Pack_UEd_v", noArgs(Pack_UEd_v)},
        {"Pack_ext_wrap_st", noArgs(Pack_ext_wrap_st)},
        {"Pack_ext_dispo", noArgs(Pack_ext_dispo)},
        {"pack_ext_dispo_st", noArgs(pack_ext_dispo_st)},
        {"pack_ext_st", noArgs(Pack_ext_st)},
    });
}

} // namespace kesmo::packing
