#include "customers/kesmo/haberdashery/programs.hpp"

#include "customers/kesmo/haberdashery/categ_comp.hpp"
#include "customers/kesmo/haberdashery/comp_dett.hpp"
#include "customers/kesmo/haberdashery/comp_ins.hpp"
#include "customers/kesmo/haberdashery/comp_stampa.hpp"
#include "customers/kesmo/haberdashery/mod_stampa_v.hpp"
#include "customers/kesmo/haberdashery/modelli.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::haberdashery {

namespace {

std::string textArg(std::span<const base::Value> a, std::size_t i) {
    return i < a.size() && a[i].isText() ? a[i].text() : std::string();
}

} // namespace

void registerPrograms() {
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
             if (!a.empty() && a[0].isText()) return Modelli(a[0].text());
             return Modelli();
         }},
        {"mod_r_ins", noArgs(mod_r_ins)},
        {"mod_r_valid", noArgs(mod_r_valid)},
        {"clonaz_ok", noArgs(clonaz_ok)},
        {"mod_stampa_v", noArgs(mod_stampa_v)},
    });
}

} // namespace kesmo::haberdashery
