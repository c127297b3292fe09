#include "documents/programs.hpp"

#include "documents/row_helpers.hpp"
#include "documents/save_intent.hpp"
#include "documents/totals.hpp"
#include "platform/macro/functions.hpp"

namespace documents {

void registerPrograms() {
    // The tables of the modules below this one whose appends write a blank
    // record first: the start after a crash removes one left blank (a
    // movement's number, a report's customer never written).
    registerBlankSweep("Q_MOVMAG", "ANNOMAG", "NUM_MAG");
    registerBlankSweep("RAPPO", "TIPO", "CODICE");
    using macro::noArgs;
    macro::registerFunctions({
        {"prcomm_F4CliArt", noArgs(prcomm_F4CliArt)},
        {"prcomm_minfatt", noArgs(prcomm_minfatt)},
        {"prcomm_R_F6", noArgs(prcomm_R_F6)},
        {"prcomm_R_CTRLF6", noArgs(prcomm_R_CTRLF6)},
        {"prcomm_totfatt", macro::noArgsTrue(prcomm_totfatt)},
        {"prcomm_ripristino", [](std::span<const base::Value>) { return base::Value(recoverInterruptedSaves() >= 0); }},
    });
}

} // namespace documents
