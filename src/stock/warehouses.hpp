#pragma once
// The warehouse table MAGAZZ as the stock recomputation reads it: whether a
// warehouse's movements count in an article's stock total (SOMMMAG "N" leaves
// them out). Read once per recomputation into memory.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stock {

class WarehouseFlags {
public:
    // Reads every visible record of MAGAZZ (opened shared when it is not open);
    // the caller's work area is current again on return. A table that cannot be
    // opened reads as an empty one.
    static WarehouseFlags load();
    // From (NMAG, SOMMMAG) pairs, in any order (tests).
    explicit WarehouseFlags(std::vector<std::pair<std::string, std::string>> rows);

    // Whether movements of warehouse `nmag` count in the stock total. The flag
    // is that of the record a soft seek of the code reaches on the code tag:
    // the warehouse itself; when its code is missing, the next code in order;
    // past the last code a blank flag, which counts.
    bool counts(std::string_view nmag) const;
    // No warehouse on file (a new folder).
    bool empty() const { return rows_.empty(); }

private:
    WarehouseFlags() = default;
    std::vector<std::pair<std::string, std::string>> rows_;  // by code, then record order
};

} // namespace stock
