/*
 * Binds the names of the production programs to their C++ functions, in one table handed to
 * registerFunctions. Programs, field checks and prints stand side by side, since they are reached
 * in the same way, by name. The functions that take no parameters go through noArgs, whether they
 * return a bool or a Value; art_bar_v takes a number and so has its own wrapper.
 */
#include "customers/kesmo/production/programs.hpp"

#include "customers/kesmo/production/art_bar.hpp"
#include "customers/kesmo/production/cicli_cod.hpp"
#include "customers/kesmo/production/cicli_mod.hpp"
#include "customers/kesmo/production/cicli_prod.hpp"
#include "customers/kesmo/production/disp_prints.hpp"
#include "customers/kesmo/production/fabb_calc.hpp"
#include "customers/kesmo/production/fabb_disp.hpp"
#include "customers/kesmo/production/fabb_disp_old.hpp"
#include "customers/kesmo/production/fabb_prints.hpp"
#include "customers/kesmo/production/piazz.hpp"
#include "customers/kesmo/production/prints.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::production {

void registerPrograms() {
    using macro::noArgs;
    // The names are plain strings that the compiler does not compare with the functions: renaming
    // a function here leaves its name as it was, while changing a string cuts off whoever calls by
    // it.
    macro::registerFunctions({
        {"cicli_prod", noArgs(cicli_prod)},
        {"cicli_prod_calc", noArgs(cicli_prod_calc)},
        {"cicli_prod_r_ins", noArgs(cicli_prod_r_ins)},
        {"cicli_prod_r_del", noArgs(cicli_prod_r_del)},
        {"cicli_prod_st", noArgs(cicli_prod_st)},
        {"cicli_cod", noArgs(cicli_cod)},
        {"cicli_ctm", noArgs(cicli_ctm)},
        {"sottocicli_ins", noArgs(sottocicli_ins)},
        {"Sottocicli_v", noArgs(Sottocicli_v)},
        {"sottocicli_del", noArgs(sottocicli_del)},
        {"cicli_cod_st", noArgs(cicli_cod_st)},
        {"cicli_mod", noArgs(cicli_mod)},
        {"cicli_mod_ctm", noArgs(cicli_mod_ctm)},
        {"cicli_mod_r_ins", noArgs(cicli_mod_r_ins)},
        {"cicli_mod_r_del", noArgs(cicli_mod_r_del)},
        {"cicli_mod_r_v", noArgs(cicli_mod_r_v)},
        {"Cicli_mod_st", noArgs(Cicli_mod_st)},
        {"fabb_calc", noArgs(fabb_calc)},
        {"fabb_stampa", noArgs(fabb_stampa)},
        {"fabb_err_stampa", noArgs(fabb_err_stampa)},
        {"fabb_disp", noArgs(fabb_disp)},
        {"fabb_disp_valid", noArgs(fabb_disp_valid)},
        {"fabb_disp_st", noArgs(fabb_disp_st)},
        {"fabb_disp_old", noArgs(fabb_disp_old)},
        {"fabb_disp_valid_old", noArgs(fabb_disp_valid_old)},
        {"fabb_disp_st_old", noArgs(fabb_disp_st_old)},
        {"Piazz_imp", noArgs(Piazz_imp)},
        {"Piazz_view", noArgs(Piazz_view)},
        {"Piazz_L1", noArgs(Piazz_L1)},
        {"art_bar", noArgs(art_bar)},
        {"art_bar_v",
         [](std::span<const base::Value> a) {
             // Without an argument, or with one that is not a number, the value is 1; a fraction
             // is cut, so 2.9 gives 2.
             return art_bar_v(!a.empty() && a[0].isNumber() ? static_cast<int>(a[0].number()) : 1);
         }},
        {"art_bar_st", noArgs(art_bar_st)},
    });
}

} // namespace kesmo::production
