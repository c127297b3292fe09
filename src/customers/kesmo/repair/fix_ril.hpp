#pragma once
// "fix_ril": the loads of warehouse "00" posted for a release on the very
// date of the release, each with the date of the first movement document
// holding the garment, narrowed by release date, plant and the days between
// the load and that document. Only reads.
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"

namespace kesmo::repair {

struct ReleaseLoad {
    std::string movKey;      // ANNOMAG + NUM_MAG
    base::Date datRil, datMag, datMov;
    std::string release;     // STAG + release code (13)
    std::string causale, stag, barcode, stab;
};

// The collection: every movement of warehouse "00" whose causal begins with
// "RIL.", whose release exists and whose date is the release's, in year and
// number order; datMov the document date, or `today` for a garment in no
// document (a document missing from the headers takes the next one's).
std::vector<ReleaseLoad> collectReleaseLoads(base::Date today);

struct ReleaseFilter {
    base::Date from, to;
    std::string stab = "  ";   // blank: every plant; else compared as typed
    long delta = 0;            // 0: any
};
// The rows that pass the filter, in their order.
std::vector<ReleaseLoad> filterReleaseLoads(const std::vector<ReleaseLoad>& rows, const ReleaseFilter& f);

// FIX_RIL: the collection, then the filter form and the list until Esc. True.
base::Value FIX_RIL();

} // namespace kesmo::repair
