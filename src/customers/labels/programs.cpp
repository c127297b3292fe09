/*
 * Publishes the label programs to the macro layer under fixed names, so that screens and print
 * calls which know a program only by its text name can start it.
 */
#include "customers/labels/programs.hpp"

#include <span>
#include <string>

#include "customers/labels/care_symbols.hpp"
#include "customers/labels/fpr_nvr.hpp"
#include "customers/labels/fur_list.hpp"
#include "customers/labels/label_import.hpp"
#include "customers/labels/production_job.hpp"
#include "customers/labels/production_print.hpp"
#include "customers/labels/retail_import.hpp"
#include "customers/labels/retail_job.hpp"
#include "customers/labels/retail_print.hpp"
#include "customers/labels/retail_screens.hpp"
#include "customers/labels/screens.hpp"
#include "platform/macro/functions.hpp"

namespace labels {

// Registers the whole set in one call; none of the programs runs here.
void registerPrograms() {
    using macro::noArgs;
    // The keys must stay exactly as callers write them: the job screen prints through
    // GStampa("etich_stampa", ...), so changing that text breaks the call even if the C++ function
    // keeps its name. noArgs fits functions without parameters, which is why fpr_NVR, taking two,
    // has a lambda of its own.
    macro::registerFunctions({
        {"fpr_NVR",
         [](std::span<const base::Value> a) {
             // An argument that is absent or not a text becomes an empty string. A call with one
             // argument therefore passes "" as the second, and the index check keeps the read
             // inside the span.
             auto text = [&](std::size_t i) { return i < a.size() && a[i].isText() ? a[i].text() : std::string(); };
             return base::Value(fpr_NVR(text(0), text(1)));
         }},
        {"etich_mat", noArgs(etich_mat)},
        {"etich_gruppi", noArgs(etich_gruppi)},
        {"etich_peli", noArgs(etich_peli)},
        {"etich_comp", noArgs(etich_comp)},
        {"nv_etich_comp", noArgs(nv_etich_comp)},
        {"etich_fod", noArgs(etich_fod)},
        {"nv_etich_fod", noArgs(nv_etich_fod)},
        {"etich_descr", noArgs(etich_descr)},
        {"etich_sym", noArgs(etich_sym)},
        {"etichette", noArgs(etichette)},
        {"etich_drop_v", noArgs(etich_drop_v)},
        {"etich_r_v", noArgs(etich_r_v)},
        {"etich_r_ins", noArgs(etich_r_ins)},
        {"etich_r_del", noArgs(etich_r_del)},
        {"etich_r_calc", noArgs(etich_r_calc)},
        {"etich_r_progress", noArgs(etich_r_progress)},
        {"etich_stampa", noArgs(etich_stampa)},
        {"etich_abb_peli", noArgs(etich_abb_peli)},
        {"etich_import", noArgs(etich_import)},
        {"etich_nv", noArgs(etich_nv)},
        {"nv_etich_r_v", noArgs(nv_etich_r_v)},
        {"nv_etich_r_ins", noArgs(nv_etich_r_ins)},
        {"nv_etich_r_del", noArgs(nv_etich_r_del)},
        {"nv_etich_r_calc", noArgs(nv_etich_r_calc)},
        {"nv_etich_stampa", noArgs(nv_etich_stampa)},
        {"nv_etich_dett", noArgs(nv_etich_dett)},
        {"nv_etich_d_v", noArgs(nv_etich_d_v)},
        {"nv_etich_d_ins", noArgs(nv_etich_d_ins)},
        {"nv_etich_opt", noArgs(nv_etich_opt)},
        {"nv_etich_opt_v", noArgs(nv_etich_opt_v)},
        {"nv_etich_import", noArgs(nv_etich_import)},
    });
}

} // namespace labels
