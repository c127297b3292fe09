// The codes of the garment records and the status table, and a barcode that
// lives in two seasons found within one season and across them.
#include <gtest/gtest.h>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "kesmo_fixture.hpp"
#include "ui/table_access.hpp"

using base::Value;

// Pins the fixed positions of the garment codes and the way a barcode is looked up by season.
// Codes are built from known parts and compared as text, while the lookup runs on a table holding
// the same barcode twice.
class GarmentTest : public KesmoTest {};

TEST_F(GarmentTest, ReleaseCodesBarcodesAndKeysAreBuiltPositionByPosition) {
    struct Case {
        long release;
        bool stock;
        const char* code;
    };
    // Character 3 is R above release 100000 and 0 up to it, character 4 is S for stock and 0
    // otherwise, then six digits follow: 42 in stock gives AB, 0, S, 000042.
    const Case cases[] = {
        {100000, false, "AB00100000"}, {100001, false, "ABR0100001"}, {42, true, "AB0S000042"},
        {250123, true, "ABRS250123"},
    };
    for (const Case& c : cases) {
        const std::string code = kesmo::releaseCode("AB", c.release, c.stock);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(kesmo::reassignmentRelease(code), c.release > 100000);
        EXPECT_EQ(kesmo::stockRelease(code), c.stock);
        const std::string barcode = kesmo::garmentBarcode("S14", code, "0009876543");
        EXPECT_EQ(barcode.substr(2, 4), code.substr(0, 4));   // characters 3 to 6 are the release's 1 to 4
        // Around the release characters stand the season's two digits, 14, and the last six of the
        // number, 876543.
        EXPECT_EQ(barcode.substr(0, 2) + barcode.substr(6), "14876543");
    }
    EXPECT_EQ(kesmo::orderRowKey("2014", "4AB", 1234, 501), "2014-4AB-001234-0001");
    EXPECT_EQ(kesmo::orderRowLookup("2014-4AB-001234-0499"), "4AB-001234-0499");
    EXPECT_EQ(kesmo::articleCode("GIACCA", "TES1", "B"), "GIACCA TES1B        ");
}

TEST_F(GarmentTest, StatusesAreSixCodesComparedExactly) {
    EXPECT_EQ(kesmo::statusPosition("   "), 2);
    EXPECT_EQ(kesmo::statusLabel("   "), "MANCANTE ");
    EXPECT_EQ(kesmo::statusPosition("SPE"), 6);
    EXPECT_EQ(kesmo::statusLabel("FAL"), "FALLATO  ");
    // Length counts too: three blanks are a status, one blank or an empty text is none.
    for (const char* outside : {"", " ", "ass", "XYZ", "AS"}) EXPECT_EQ(kesmo::statusPosition(outside), 0) << outside;
}

TEST_F(GarmentTest, ABarcodeOfTwoSeasonsIsFoundInItsSeasonAndAcrossSeasons) {
    makeTable("KS_R_BAR", {{{"STAG", "W14"}, {"BARCODE", "14AB00123456"}, {"MOD_ACC", "M"}, {"X_STATUS", "ASS"}},
                           {{"STAG", "S14"}, {"BARCODE", "14AB00123456"}, {"MOD_ACC", "M"}, {"X_STATUS", "   "}}});
    kesmo::applySeasonScope("S14");
    ASSERT_TRUE(ui::GSelect(kesmo::kGarments));
    table::WorkArea& w = *table::current();
    w.setOrder(kesmo::kTagBarcode);
    // Within S14 the seek must land on the record with the blank status, not on the W14 one laid
    // first.
    ASSERT_TRUE(ui::GSeek(Value(std::string("14AB00123456")), false));
    EXPECT_EQ(w.fieldGet("X_STATUS").text(), "   ");
    int seen = 0;
    w.setOrder(kesmo::kTagBarcodeAll);
    // Equal barcodes are adjacent in this order, so the count stops at the first different one or
    // at the end.
    for (ui::GSeek(Value(std::string("14AB00123456")), false); !w.eof() && w.fieldGet("BARCODE").text() == "14AB00123456";
         w.skip(1))
        ++seen;
    EXPECT_EQ(seen, 2);
    table::closeAll();
}
