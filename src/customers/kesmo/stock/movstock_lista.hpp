#pragma once
// The shipments ("VE") and returns ("RE") of free-stock garments over a date
// range, per article, drop, size and optionally customer, season by season,
// on the text print path.
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"

namespace kesmo::stock {

// One row of a season: the key "MMMMMMM-FFFF-CC D TT |" + customer or 8
// blanks, the description (35), garments out, in and net.
struct MovementRow {
    std::string key, description;
    double out = 0, in = 0, total = 0;
};
struct SeasonMovements {
    std::vector<MovementRow> rows;   // sorted by key
    double out = 0, in = 0, total = 0;
};

// The movements of warehouse "00" and `season` dated `from`..`to` whose
// garment is free stock now. Reads Q_MOVMAG (order 5), KS_R_BAR (order 5) and
// Q_ARTICO (order 1), open; their orders and scopes are changed.
SeasonMovements seasonMovements(const std::string& season, base::Date from, base::Date to, bool byCustomer);

// A line of the print: the five values in the template's fields.
std::string movementLine(const std::string& key, const std::string& description, const base::Value& out,
                         const base::Value& in, const base::Value& total, bool pictures = true);

base::Value movstock_lista();

} // namespace kesmo::stock
