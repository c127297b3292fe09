#pragma once
// The stock figures of every article on file summed from the movements a
// fixture wrote, as the program's own posting leaves them: a fixture writes
// its movements by hand and calls this once they and the articles are in.
// Every table is closed on return.
#include <string>
#include <vector>

#include "platform/table/workspace.hpp"
#include "stock/ricagia.hpp"
#include "stock/warehouses.hpp"

namespace kesmotest {

inline void sumEveryArticle() {
    table::closeAll();
    // The warehouses and movements opened first: a folder without them has
    // every warehouse counted, or no movement.
    const bool warehouses = table::use("MAGAZZ") == table::OpenResult::Ok;
    const stock::WarehouseFlags flags = warehouses ? stock::WarehouseFlags::load()
                                                   : stock::WarehouseFlags(std::vector<std::pair<std::string, std::string>>{});
    std::vector<std::string> codes;
    if (table::use("Q_MOVMAG") == table::OpenResult::Ok && table::use("Q_ARTICO") == table::OpenResult::Ok) {
        table::WorkArea& a = *table::current();
        a.setOrder(0);
        for (a.goTop(); !a.eof(); a.skip(1))
            if (!a.deleted()) codes.push_back(a.fieldGet("COD_ART").text());
    }
    for (const std::string& c : codes) stock::Ricagia(c, flags, false);
    table::closeAll();
}

} // namespace kesmotest
