#pragma once
// The older requirement of one production disposition: the garments of the
// disposition counted per article and per size, and under each article the
// components of its model with the colour the colour table gives its fabric
// and colour, the quantity per article or per size. What cannot be resolved
// is an error row of its article. Nothing is written to any table.
#include <array>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::production {

struct OldDispRow {
    std::string code;   // component + colour (16), or the unresolved code (21) + its mark
    double qta = 0;     // per garment
    std::string mark;   // TG of the component, "-" on an error row
};

struct OldDispEntry {
    std::string key;  // model, fabric, colour (13) + 4 blanks + ERP season (3)
    std::array<int, 12> sizes{};
    int garments = 0;
    std::vector<OldDispRow> rows;
};

struct OldDispRequirement {
    std::vector<OldDispEntry> entries;  // aDati, by key
    std::array<std::string, 12> labels;  // aTaglie
    std::string drop;                    // of the first counted garment
    bool loaded = false;                 // aTaglie taken
    // The garments whose size is not among the labels: "Il barcode ...".
    std::vector<std::string> unknownSizes;
    std::string memo;
};

OldDispRequirement oldDispRequirement(const std::string& disp);
std::string oldDispReport(const OldDispRequirement& r);
// The one message of a run's unknown sizes, "" when there is none.
std::string unknownSizesText(const std::vector<std::string>& lines);

base::Value fabb_disp_old();
base::Value fabb_disp_valid_old();

struct DispForm;
// The running fabb_disp_old's state, nullptr when it is not running.
const DispForm* runningOldForm();
const OldDispRequirement* runningOldDisp();

} // namespace kesmo::production
