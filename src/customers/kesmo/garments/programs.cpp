/*
 * Puts the garment programs into the macro function table under the names they are called by, then
 * registers the recoveries of postings and imports.
 */
#include "customers/kesmo/garments/programs.hpp"

#include "customers/kesmo/garments/bar_movmag.hpp"
#include "customers/kesmo/garments/bar_stampa.hpp"
#include "customers/kesmo/garments/check_barcode.hpp"
#include "customers/kesmo/garments/ril_imp.hpp"
#include "customers/kesmo/garments/ril_lista.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo {

void registerGarmentPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"ril_imp", noArgs(ril_imp)},
        {"ril_lista", noArgs(ril_lista)},
        {"ril_scheda", noArgs(ril_scheda)},
        {"ril_ass_disp", noArgs(ril_ass_disp)},
        {"ril_st_scheda", noArgs(ril_st_scheda)},
        {"bar_stampa",
         [](std::span<const base::Value> a) {
             // The argument is false only when the first value passed is a logical false; no
             // argument, or one of another type, counts as true.
             return base::Value(bar_stampa(a.empty() || !a[0].isLogical() || a[0].logical()));
         }},
        {"st_barcode_l", noArgs(st_barcode_l)},
        {"st_barcode_s", noArgs(st_barcode_s)},
        {"CheckBarCode", noArgs(CheckBarCode)},
        {"CheckBarCode_ed", noArgs(CheckBarCode_ed)},
        {"checkbarcode_st", noArgs(CheckBarCode_st)},
    });
    registerPostingRecovery();
    // Ties settleImport to the name "ril_imp", under which ril_imp asks for interrupted imports to
    // be recovered before it lists the release folder.
    registerImportRecovery();
}

} // namespace kesmo
