#pragma once
// The record of a goods arrival or an exchange under way, kept in the data
// folder from before its first write until its last: which order rows and
// headers it changes (as they stood before) and which movements it appended.
// A workstation that stops half-way (a crash, a kill) leaves the record, and
// the next start (or the next load, once it holds its locks) takes the whole
// load back: the movements go, the rows and headers are as before, the
// articles are summed again, and the clerk is told to enter it again. A row
// or header is put back only where the load wrote it (a row of a load that
// posts movements only once its movement is whole) and still holds what the
// load left there; one changed since is left as it stands and named.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documents/save_intent.hpp"

namespace table {
class WorkArea;
}

namespace kesmo::haberdashery {

class LoadRecord {
public:
    // `program` names the recovery ("Ord_f_car", "art_scambio"); `articles`
    // are summed again when the load is taken back.
    // `causal` is the movements' causal of an arrival (blank: rows lowered
    // with no movement); an exchange has none.
    LoadRecord(const std::string& program, const std::vector<std::string>& articles,
               const std::optional<std::string>& causal = std::nullopt);
    // Whether the record was written (else the load must write nothing).
    bool begun() const { return intent_.active(); }
    // The current row's QTAORD and STATUS before the first change of them,
    // and what the row's QTAORD will be once `served` is taken off it.
    void beforeRow(table::WorkArea& rows, double served);
    // The current header's STATUS, before the load closes it.
    void beforeHeader(table::WorkArea& header);
    // A movement appended (its record).
    void movement(std::uint32_t rec);
    // The load is whole: the record goes.
    void done();
    // An article was not summed again: the record stays for the next start.
    void keep();

private:
    documents::SaveIntent intent_;
    documents::IntentLines lines_;
};

// Registers the recoveries of both programs (at start-up).
void registerLoadRecoveries();

} // namespace kesmo::haberdashery
