#pragma once
// The garment inventories of the head-office warehouse: the garments of
// KS_R_BAR counted per article (or per model and fabric, the colours taken
// together) and printed as a text list. One frame serves both programs: the
// warehouse inventory counts every garment held, the returns inventory only
// those whose latest movement document of their season is a return. Nothing
// here writes a table.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::outlets {

// What sets the two programs apart.
struct InventoryKind {
    const char* program; // the running program's name
    const char* title;   // the form's title
    int formRows;        // the form's height
    int progressRow;     // the form's row of the pass's progress
    const char* heading; // heading line 1, before the season ("tutte" for all)
    bool returnsOnly;    // count only returned garments of customers
};
extern const InventoryKind kWarehouseInventory; // Invmag_KS
extern const InventoryKind kReturnsInventory;   // Invma2_KS

// One line of the list: the article key (13 characters), the description of
// its first article and the garments counted.
struct InventoryRow {
    std::string key;
    std::string description;
    long count = 0;
};
struct InventoryCount {
    std::vector<InventoryRow> rows; // in the order their keys first occur in article order
    long total = 0;
};

// The pass over every garment row of KS_R_BAR in article order, every season
// of the file read: `season` blank counts all of them, else those of that
// season; `byColour` keys on model and fabric (11 characters and two blanks).
// `seen` gets each COD_ART read, before any test. KS_R_BAR, Q_ARTICO and, for
// the returns, KS_R_MAG and KS_T_MAG are open.
InventoryCount countGarments(const InventoryKind& kind, const std::string& season, bool byColour,
                             const std::function<void(const std::string&)>& seen = {});

// A line of the list's 60-column template: key, description, count (a text
// as it is, a number with the picture "@K 999,999").
std::string inventoryLine(const std::string& key, const std::string& description, const base::Value& count);

// The frame of both programs: the form, the pass and the print.
base::Value inventoryPrint(const InventoryKind& kind);

base::Value Invmag_KS();
base::Value Invma2_KS();

} // namespace kesmo::outlets
