// Two outlet terminals on one data folder, each a real process, selling the
// same garments into the same new movement at the same time: every garment
// is sold once, and the rows of the movement are numbered 1 to n without a
// gap or a repeat.
#include <cstdio>
#include <map>
#include <set>

#include "customers/kesmo/outlets/scan.hpp"
#include "outlets_fixture.hpp"
#include "support/workstations.hpp"

using namespace kesmo::outlets;

class TerminalsTest : public OutletTest {};

TEST_F(TerminalsTest, TwoTerminalsNeverSellOneGarmentTwice) {
    std::vector<std::string> barcodes;
    for (int n = 10; n < 50; ++n) barcodes.push_back("8000000000" + std::to_string(n));
    loaded(barcodes);
    table::closeAll();
    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int) {
        for (std::size_t i = 0; i < barcodes.size(); ++i) {
            // Both walk the list in one order, so they meet on every garment.
            const std::string& b = barcodes[i];
            const ScanResult r = addGarment({{"2026", "000002"}, day, b, false, 30, 0});
            if (r.what != Scan::Added && r.what != Scan::Listed && r.what != Scan::BadStock) {
                std::fprintf(stderr, "%s: %d\n", b.c_str(), static_cast<int>(r.what));
                return false;
            }
        }
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));

    std::map<std::string, int> sold;
    std::set<double> items;
    for (const Row& r : rowsOf("SCONTRI", {"NUM_SCO", "ITEM", "COD_VEN", "BARCODE"})) {
        if (r.at("NUM_SCO").text() != "000002") continue;
        EXPECT_EQ(r.at("COD_VEN").text(), "VE");
        ++sold[r.at("BARCODE").text()];
        EXPECT_TRUE(items.insert(r.at("ITEM").number()).second) << r.at("ITEM").number();
    }
    EXPECT_EQ(sold.size(), barcodes.size());
    for (const auto& [barcode, times] : sold) EXPECT_EQ(times, 1) << barcode;
    EXPECT_EQ(items.size(), barcodes.size());
    EXPECT_EQ(*items.rbegin(), static_cast<double>(barcodes.size()));
    for (const std::string& b : barcodes) EXPECT_EQ(garmentStock(outletRows(), b), 0) << b;
}
