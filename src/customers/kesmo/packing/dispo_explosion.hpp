#pragma once
// The explosion of a production disposition: every counted garment of its
// releases of the list's plant gives its model, its accessory, its fabric
// and the components of its model; each master is checked on the way and
// completed through the details form when it lacks category, weight, cost
// or price. What cannot be used becomes an entry with an error mark ("*"
// first) and raises the error flag, which keeps the disposition out of the
// list. The development memo tells all of it in fixed columns.
#include <optional>
#include <string>
#include <vector>

namespace kesmo::packing {

struct ReleaseEntry {
    std::string code;     // COD_RIL, 10 characters
    std::string status;   // "OK" or "***ERRORE Cod. Stab.***"
};

struct ModelEntry {
    std::string key;      // model (7) + fabric (4) + colour (2)
    std::string descr;    // DESCRIZ of the model, or "***INESISTENTE***"
    int count = 0;        // counted garments
};

// A future row of the packing list: a fabric ("A"), a component ("C") or an
// accessory ("P").
struct ItemEntry {
    std::string kind, code, descr;
    double qty = 0;
    std::string unit, category;
    double weight = 0, cost = 0, price = 0;
    bool error() const { return !descr.empty() && descr[0] == '*'; }
};

struct Explosion {
    std::vector<ReleaseEntry> releases;   // by release code
    std::vector<ModelEntry> models;       // by model key
    std::vector<ItemEntry> items;         // by kind + code
    bool error = false;
    std::string memo;
};

// Explodes disposition `disp` (4 characters, right-aligned) of the working
// season for a list of plant `plant`. The masters' tables are opened when
// they are not; the details form may open for an incomplete master (its
// record locked around it). nullopt when the season has no release of the
// disposition. `memoWidth` is the width the memo's title is centred in. The
// caller's work area stays current.
std::optional<Explosion> explode(const std::string& disp, const std::string& plant, int memoWidth);

// The development memo of an explosion, every line ending with CR LF.
std::string developmentMemo(const Explosion& e, const std::string& stag, const std::string& disp, int memoWidth);

} // namespace kesmo::packing
