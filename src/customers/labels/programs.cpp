#include "customers/labels/programs.hpp"

#include <span>
#include <string>

#include "customers/labels/care_symbols.hpp"
#include "customers/labels/fpr_nvr.hpp"
#include "customers/labels/screens.hpp"
#include "platform/macro/functions.hpp"

namespace labels {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"fpr_NVR",
         [](std::span<const base::Value> a) {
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
    });
}

} // namespace labels
