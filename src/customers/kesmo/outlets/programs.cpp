/*
 * Makes the outlet programs callable by name and registers what has to be tidied up after an
 * interrupted run: blank rows, half-spread receipts and cut-short scans.
 */
#include "customers/kesmo/outlets/programs.hpp"

#include "customers/kesmo/outlets/day_end.hpp"
#include "customers/kesmo/outlets/day_report.hpp"
#include "customers/kesmo/outlets/day_start.hpp"
#include "customers/kesmo/outlets/inventory_prints.hpp"
#include "customers/kesmo/outlets/movements.hpp"
#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "customers/kesmo/outlets/outlet_stats.hpp"
#include "customers/kesmo/outlets/receipt.hpp"
#include "customers/kesmo/outlets/scan.hpp"
#include "customers/kesmo/outlets/stock_errors.hpp"
#include "customers/kesmo/outlets/stock_list.hpp"
#include "documents/save_intent.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::outlets {

void registerPrograms() {
    // A row's append cut short (a garment scanned in) leaves no blank row.
    documents::registerBlankSweep(kOutletRows, "ANNOSCO", "NUM_SCO");
    // The receipt recovery is filed under the name "spc_stampa_ven", the one its save record
    // carries; without this registration a recorded spread would find no routine to complete it.
    registerReceiptRecovery();
    registerScanRecovery();
    using macro::noArgs;
    // The text on the left is what a caller looks up, so changing it breaks whoever calls the
    // program by that name, while the function itself can be renamed freely.
    macro::registerFunctions({
        {"spaccio_movimenti", noArgs(spaccio_movimenti)},
        {"spc_stampa_ven", noArgs(spc_stampa_ven)},
        {"spc_inizio_giorn", noArgs(spc_inizio_giorn)},
        {"spc_fine_giorn", noArgs(spc_fine_giorn)},
        {"spaccio_report", noArgs(spaccio_report)},
        {"spc_errori", noArgs(spc_errori)},
        {"spaccio_giacenza", noArgs(spaccio_giacenza)},
        {"spaccio_giac_st", noArgs(spaccio_giac_st)},
        {"spc_stat", noArgs(spc_stat)},
        {"Invmag_KS", noArgs(Invmag_KS)},
        {"Invma2_KS", noArgs(Invma2_KS)},
    });
}

} // namespace kesmo::outlets
