#pragma once
// The stock figures of every article of the data folder (GIACENZ, CARICHI,
// SCARICH and each warehouse's QTAnn) summed from its movements as the stock
// recomputation sums them, for a fixture that writes its articles and their
// movements by hand: the figures a test reads are those the movements give.
// ULT_MOV is left as the fixture wrote it. Every table is closed before and
// after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masters/article.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/table/workspace.hpp"
#include "stock/ricagia.hpp"
#include "stock/warehouses.hpp"

namespace testsupport {

inline void sumArticleStock() {
    table::closeAll();
    ASSERT_EQ(table::use("Q_ARTICO", table::OpenMode::Exclusive), table::OpenResult::Ok);
    std::vector<std::pair<std::uint32_t, std::string>> codes;
    table::WorkArea& a = *table::current();
    a.setOrder(0);
    for (a.goTop(); !a.eof(); a.skip(1)) codes.emplace_back(a.recNo(), a.fieldGet("COD_ART").text());
    // A folder without warehouses counts every one of them.
    const stock::WarehouseFlags flags = base::fileExists(table::resolveFile("MAGAZZ", ".DBF"))
                                            ? stock::WarehouseFlags::load()
                                            : stock::WarehouseFlags(std::vector<std::pair<std::string, std::string>>{});
    const bool moved = base::fileExists(table::resolveFile("Q_MOVMAG", ".DBF"));
    for (const auto& [rec, code] : codes) {
        const masters::StockFigures f = moved ? stock::articleStock(code, flags) : masters::StockFigures{};
        table::select("Q_ARTICO");
        a.goTo(rec);
        a.fieldPut("GIACENZ", masters::units(f.giacenz));
        a.fieldPut("CARICHI", masters::units(f.carichi));
        a.fieldPut("SCARICH", masters::units(f.scarich));
        for (int c = 0; c < masters::kWarehouseColumns; ++c)
            a.fieldPut(masters::warehouseField(c), masters::units(f.qta[static_cast<std::size_t>(c)]));
    }
    table::closeAll();
}

} // namespace testsupport
