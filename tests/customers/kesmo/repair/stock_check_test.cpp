// The barcode stock check: one garment per case of stock against status,
// movements of other warehouses and seasons among them, and the list byte
// for byte as the user's text file holds it.
#include <gtest/gtest.h>

#include "customers/kesmo/repair/bar_giac_err.hpp"
#include "print/heading.hpp"
#include "repair_fixture.hpp"

namespace {

class StockCheckTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "B-ART", "ASS"), garment("S26", "26PA00000002", "B-ART", "SPE"),
                               garment("S26", "26PA00000003", "A-ART", "ASS"), garment("S26", "26PA00000004", "B-ART", "SPE"),
                               garment("S26", "26PA00000005", "A-ART", "ANN"), garment("S26", "26PA00000006", "C-ART", "SPE"),
                               garment("S26", "26PA00000007", "C-ART", "   "), garment("S26", "26PA00000008", "C-ART", "   "),
                               garment("S26", "26PA00000009", "A-ART", "ASS"), garment("S26", "26PA00000010", "C-ART", "OPT")});
        int n = 0;
        std::vector<Row> m;
        const auto add = [&](const char* nmag, const char* stag, const char* barcode, double q) {
            ++n;
            const std::string num = base::Padl(std::to_string(n), 6, '0');
            m.push_back(mov("2026", num, nmag, stag, "X", barcode, q, q > 0 ? "CA" : "VE", day(3, n)));
        };
        add("00", "S26", "26PA00000001", 1);     // ASS 1: fits
        add("00", "S26", "26PA00000002", 1);     // SPE 0: fits
        add("00", "S26", "26PA00000002", -1);
        add("00", "S26", "26PA00000003", 1);     // ASS 0: listed
        add("00", "S26", "26PA00000003", -1);
        add("00", "S26", "26PA00000004", 1);     // SPE 1: listed
        add("00", "S26", "26PA00000005", 1);     // ANN 2: listed
        add("00", "S26", "26PA00000005", 1);
        add("00", "S26", "26PA00000006", -1);    // SPE -1: listed
        add("00", "S26", "26PA00000007", 0);     // missing 0: fits
        add("00", "S26", "26PA00000008", 1);     // missing 1: listed
        add("00", "S26", "26PA00000010", 0);     // "OPT" 0: fits
        add("11", "S26", "26PA00000001", 1);     // other warehouse: not counted
        add("00", "W25", "26PA00000001", 1);     // other season: not counted
        add("11", "S26", "26PA00000009", 1);     // never at head office this season: not listed
        add("00", "S26", "26PA00000099", 1);     // no such garment: left out
        makeTable("Q_MOVMAG", m);
        table::closeAll();
        for (const char* barcode : {"26PA00000003", "26PA00000004", "26PA00000005", "26PA00000007", "26PA00000008",
                                    "26PA00000010"})
            testsupport::leavesBrokenBooks("garments whose status contradicts their movements, what the check lists",
                                           std::string("capo ") + barcode + ": stato");
    }
};

TEST_F(StockCheckTest, TheGarmentsWhoseStockContradictsTheirStatusAreListedByArticle) {
    const std::optional<std::string> text = kesmo::repair::stockErrorList("S26");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "Elenco BarCode\r\n"
              "A-ART        |26PA00000003|ASS|  0\r\n"
              "             |26PA00000005|ANN|  2\r\n"
              "B-ART        |26PA00000004|SPE|  1\r\n"
              "C-ART        |26PA00000006|SPE| -1\r\n"
              "             |26PA00000008|   |  1\r\n");
    EXPECT_FALSE(kesmo::repair::stockErrorList("W24"));
    EXPECT_EQ(kesmo::repair::stockErrorList("W25"), std::optional<std::string>("Elenco BarCode\r\n"));
}

TEST_F(StockCheckTest, TheScreenAsksSeasonAfterSeasonAndWritesTheUsersFile) {
    type("W24");
    keys({K_PGDN});
    hl.answer(Answer::Ok);     // "magazzino vuoto per stagione W24"
    type("S26");
    keys({K_PGDN});
    keys({K_ESC});
    EXPECT_EQ(kesmo::repair::bar_giac_err(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"BAR_GIAC_ERR: magazzino vuoto per stagione W24"});
    const std::string written = testsupport::readFile(print::userPrintPath());
    EXPECT_EQ(written.substr(0, 16), "Elenco BarCode\r\n");
    EXPECT_EQ(written.size(), 16u + 5 * 36);
}

} // namespace
