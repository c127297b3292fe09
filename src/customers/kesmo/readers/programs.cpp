/*
 * Publishes the barcode reader programs to the macro interpreter, so that macros reach them by
 * name. One call hands over the whole table, after the recoveries of interrupted row and recoding
 * steps have been registered. Nearly every entry takes no arguments and goes through noArgs; the
 * exception unpacks its optional argument itself.
 */
#include "customers/kesmo/readers/programs.hpp"

#include "customers/kesmo/readers/bar_ass.hpp"
#include "customers/kesmo/readers/bar_ass_scheda.hpp"
#include "customers/kesmo/readers/bar_mag_lista.hpp"
#include "customers/kesmo/readers/bar_mag_scheda.hpp"
#include "customers/kesmo/readers/bar_ricod.hpp"
#include "customers/kesmo/readers/outlet_files.hpp"
#include "customers/kesmo/readers/reader_intents.hpp"
#include "customers/kesmo/readers/st_bar_mag.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::readers {

void registerPrograms() {
    registerReaderRecovery();  // a document's row or a recoding pair cut short
    using macro::noArgs;
    macro::registerFunctions({
        {"bar_ass", noArgs(bar_ass)},
        {"bar_ass_v", noArgs(bar_ass_v)},
        {"Bar_ass_scheda", noArgs(Bar_ass_scheda)},
        {"bar_ricod", noArgs(bar_ricod)},
        {"Bar_mag_lista", noArgs(Bar_mag_lista)},
        {"bar_mag_ins", noArgs(bar_mag_ins)},
        {"bar_mag_i_valid", noArgs(bar_mag_i_valid)},
        {"Bar_mag_del", noArgs(Bar_mag_del)},
        {"bar_mag_scheda",
         [](std::span<const base::Value> a) {
             // Only an explicit logical false reaches the program as false. No argument, or one of
             // another type such as the number 0, counts as true.
             return base::Value(bar_mag_scheda(a.empty() || !a[0].isLogical() || a[0].logical()));
         }},
        {"bar_mag_export", noArgs(bar_mag_export)},
        {"st_bar_mag", noArgs(st_bar_mag)},
        {"bar_mag_a_spc", noArgs(bar_mag_a_spc)},
        {"bar_mag_da_spc", noArgs(bar_mag_da_spc)},
    });
}

} // namespace kesmo::readers
