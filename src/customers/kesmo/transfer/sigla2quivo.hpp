#pragma once
// sigla2quivo: the transfer of the customer orders of the chosen seasons,
// with their customers and articles, from the order ERP into this system's
// files: start checks and form, extraction over two connections into the work
// tables (or, for user "000" in local mode, the work tables of the last
// extraction), their indexing and the posting.
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::transfer {

// What a run of the stages after the form found.
struct TransferRun {
    std::string error;                          // the text that broke it off, "" when completed
    std::string missing;                        // the orders the ERP no longer has (missingOrders)
    std::vector<std::string> rowsWithoutSizes;  // ERP order rows without their sizes
};

// The stages after the form, for `seasons` (the chosen ones) and `ctrv`
// (KS_CTRV's rows): in remote mode the extraction over both connections, in
// local mode none; then the indexing, the posting, the check and the
// packing. Progress goes to the current form, when there is one; nothing is
// asked or told.
// The run is an action of its own (its record, shell/intent_record.hpp):
// while it stands, a transfer at another workstation is refused ("in corso
// su un'altra postazione"), so the work tables, which keep their names, are
// made and read by one transfer at a time; a transfer killed while it made
// them is settled before the next one (or at the next start): the tables it
// made are made again empty.
TransferRun runTransfer(const std::vector<std::string>& seasons, const base::Array& ctrv, bool local);

// Registers the settling of a transfer killed half-way (its record).
void registerTransferRecovery();

// False after a start check refused to run; true otherwise (cancelled,
// broken off or completed). Every table is closed on return.
bool sigla2quivo();

} // namespace kesmo::transfer
