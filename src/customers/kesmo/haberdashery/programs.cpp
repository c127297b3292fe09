/*
 * Ties the names that macro code calls to the C++ functions of the haberdashery screens, field
 * checks and prints. Functions without parameters go in through noArgs, while those that take text
 * get a small lambda that unpacks the argument span. Load recoveries are registered first, then
 * the whole table goes to the macro registry in one call. A call by name, such as runByName makes,
 * finds a function once this registration has run.
 */
#include "customers/kesmo/haberdashery/programs.hpp"

#include "customers/kesmo/haberdashery/art_scambio.hpp"
#include "customers/kesmo/haberdashery/categ_comp.hpp"
#include "customers/kesmo/haberdashery/comp_ext.hpp"
#include "customers/kesmo/haberdashery/comp_dett.hpp"
#include "customers/kesmo/haberdashery/comp_ins.hpp"
#include "customers/kesmo/haberdashery/comp_stampa.hpp"
#include "customers/kesmo/haberdashery/giac_stampa.hpp"
#include "customers/kesmo/haberdashery/load_record.hpp"
#include "customers/kesmo/haberdashery/mod_stampa_v.hpp"
#include "customers/kesmo/haberdashery/modelli.hpp"
#include "customers/kesmo/haberdashery/ord_f_car.hpp"
#include "customers/kesmo/haberdashery/tess_stampa.hpp"
#include "customers/kesmo/haberdashery/tessuti.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::haberdashery {

namespace {

// A missing argument and one that is not text both come back as an empty string, so the lambdas
// below can ask for a position without checking the argument count.
std::string textArg(std::span<const base::Value> a, std::size_t i) {
    return i < a.size() && a[i].isText() ? a[i].text() : std::string();
}

} // namespace

void registerPrograms() {
    registerLoadRecoveries();
    using macro::noArgs;
    macro::registerFunctions({
        {"Categ_comp", noArgs(Categ_comp)},
        {"cat_c_s1", noArgs(cat_c_s1)},
        {"cat_c_s2", noArgs(cat_c_s2)},
        {"cat_c_valid", noArgs(cat_c_valid)},
        {"cat_c_del", noArgs(cat_c_del)},
        {"cod_comp_2", noArgs(cod_comp_2)},
        {"comp_ins", noArgs(comp_ins)},
        {"comp_alt", noArgs(comp_alt)},
        {"comp_stampa", noArgs(comp_stampa)},
        {"comp_dett",
         [](std::span<const base::Value> a) { return base::Value(comp_dett(textArg(a, 0), textArg(a, 1))); }},
        {"Modelli",
         [](std::span<const base::Value> a) {
             // Called without a text first argument, Modelli falls back on its own default instead
             // of receiving an empty string.
             if (!a.empty() && a[0].isText()) return Modelli(a[0].text());
             return Modelli();
         }},
        {"mod_r_ins", noArgs(mod_r_ins)},
        {"mod_r_valid", noArgs(mod_r_valid)},
        {"clonaz_ok", noArgs(clonaz_ok)},
        {"mod_stampa_v", noArgs(mod_stampa_v)},
        {"comp_ext", [](std::span<const base::Value> a) { return comp_ext(textArg(a, 0)); }},
        {"comp_ext_valid", noArgs(comp_ext_valid)},
        {"Ord_f_car", noArgs(Ord_f_car)},
        {"Ord_f_car_calc", noArgs(Ord_f_car_calc)},
        {"ord_f_car_v1", noArgs(ord_f_car_v1)},
        {"art_scambio", noArgs(art_scambio)},
        {"Tessuti", noArgs(Tessuti)},
        {"tess_r_ins", noArgs(tess_r_ins)},
        {"tess_r_del", noArgs(tess_r_del)},
        {"tess_stampa", noArgs(tess_stampa)},
        {"Giac_stampa", noArgs(Giac_stampa)},
        {"giac_merc", noArgs(giac_merc)},
    });
}

} // namespace kesmo::haberdashery
