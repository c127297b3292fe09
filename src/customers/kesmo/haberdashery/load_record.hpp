#pragma once
// The record of a goods arrival or an exchange under way, kept in the data
// folder from before its first write until its last: which order rows and
// headers it changes (as they stood before) and which movements it appended.
// A workstation that stops half-way (a crash, a kill) leaves the record, and
// the next start takes the whole load back: the movements go, the rows and
// headers are as before, the articles are summed again, and the clerk is told
// to enter it again.
#include <cstdint>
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
    LoadRecord(const std::string& program, const std::vector<std::string>& articles);
    // Whether the record was written (else the load must write nothing).
    bool begun() const { return intent_.active(); }
    // The current row's QTAORD and STATUS, and the current header's STATUS
    // (none when `header` is null), before the first change of them, and
    // what the row's QTAORD will be once `served` is taken off it.
    void beforeRow(table::WorkArea& rows, table::WorkArea* header, double served);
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
