#pragma once
// The data rules of the production cycles, shared by the screens and the
// prints: the fixed list of cycle categories, a cycle's sub-cycle rows and
// the composite time, a model's total time and number of operations, and the
// deletion of a cycle together with the rows that name it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/get/get.hpp"

namespace table {
class WorkArea;
}

namespace kesmo::production {

// Widths of the codes: cycle codes (Q_CICLI, Q_DCICLI) and model codes
// (KS_CICMT, KS_CICMR) are both 8 characters.
inline constexpr int kCode = 8;
// The greatest times the fields hold: a cycle's CTM (4 digits), a model's
// CTM (5) and its number of operations (4).
inline constexpr double kCycleTimeMax = 9999;
inline constexpr double kModelTimeMax = 99999;
inline constexpr double kOperationsMax = 9999;

// aCatCiclo: the twenty categories of a cycle, 10 characters each.
const std::vector<std::string>& cycleCategories();

// The work area of `alias` made current (opened shared when it is not yet).
table::WorkArea& selectArea(const char* alias);

// The end of a cycle's edit form: its buttons ("exit", "stampa", and "ok",
// "canc" when it may be changed), then its read (view only unless `edit`)
// with F9 running `print` with `header` current, whatever the list left
// current. Returns the read's key.
int readCycleForm(const get::GetList& list, bool edit, const char* header, bool (*print)());

// The code padded or cut to 8.
std::string code8(const std::string& code);

// The trimmed text of a field of the current record (blank at the end).
std::string fieldText(const table::WorkArea& w, const char* field);
// The number of a field of the current record (0 at the end).
double fieldNumber(const table::WorkArea& w, const char* field);

// One sub-cycle row of a composite cycle.
struct SubCycle {
    std::string code;   // COD_CICLO1
    std::string descriz;
    double time = 0;    // CTM
};
// The rows of composite `code` in Q_DCICLI, in the order they were added
// (found on tag 1 whatever scope or position the table has; both kept).
std::vector<SubCycle> subCycles(const std::string& code);

// The composite-time rule on the cycle at record `rec` of Q_CICLI: CTM the
// sum of its sub-cycle rows (held at 9999), X_COMPOSIT "X" when it has rows
// and blank otherwise. True when the cycle is composite afterwards.
bool applyCompositeTime(std::uint32_t rec);

// A model's totals by the total-time rule: rows of time 0 count for nothing;
// a composite operation adds its row's time and counts one operation for
// each of its sub-cycle rows with a time; any other row (a simple operation,
// or a code not in the table) adds its time and counts one.
struct ModelTotals {
    double time = 0;
    double operations = 0;
};
ModelTotals modelTotals(const std::string& model);

// One operation row of a model cycle, in ITEM order.
struct ModelRow {
    std::string code;   // COD_CICLO, 8 characters
    std::string descriz;
    double time = 0;
};
std::vector<ModelRow> modelRows(const std::string& model);

// What a row's operation is in the cycle table.
struct Operation {
    bool found = false;
    bool composite = false;
    bool locked = false;
    std::string descriz;
    double time = 0;
    std::string notes;   // NOTE1..NOTE4 trimmed, joined with ";"
};
Operation operation(const std::string& code);

// Deletes cycle `code` (the current record of Q_CICLI, locked by the
// caller): its own sub-cycle rows and the rows of other composites that name
// it, all locked before anything is deleted; then every composite that lost
// a row gets its time and flag again (its record locked for that too). False,
// with nothing deleted, when a lock is given up.
bool deleteCycle(const std::string& code);

} // namespace kesmo::production
