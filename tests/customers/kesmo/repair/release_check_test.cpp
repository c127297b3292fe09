// The release check: which loads are collected, the document dates they
// take, and the filters by release date, plant and days to the document.
#include <gtest/gtest.h>

#include "customers/kesmo/repair/fix_ril.hpp"
#include "repair_fixture.hpp"

namespace {

// Checks how warehouse loads are matched to releases and documents, and then how the collected
// rows are filtered. A movement leads through its reason text to a release, and through its
// barcode to a document row and that document's date. The collected list is the input of every
// filter case, so a change in collection shows up there too. The last test drives the form and the
// list by scripted keys.
class ReleaseCheckTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        makeTable("KS_T_BAR", {{{"STAG", "S26"}, {"COD_RIL", "PA00000042"}, {"DATA_1", day(2, 1)}, {"COD_STAB", "01"}},
                               {{"STAG", "S26"}, {"COD_RIL", "PA00000043"}, {"DATA_1", day(2, 10)}, {"COD_STAB", "02"}}});
        const auto m = [](const char* num, const char* nmag, const char* causale, base::Date d, const char* barcode) {
            return mov("2026", num, nmag, "S26", "A1", barcode, 1, "CA", d, causale);
        };
        // Loads 01, 06, 07 and 08 are collected; each of the others fails on one point. Load 07
        // has no document row and takes the date passed to the collection, 19 December.
        makeTable("Q_MOVMAG", {m("000001", "00", "RIL. S26-PA00000042", day(2, 1), "26PA00000001"),
                               m("000002", "00", "RIL. S26-PA00000042", day(2, 2), "26PA00000002"),   // a day late
                               m("000003", "11", "RIL. S26-PA00000042", day(2, 1), "26PA00000003"),   // an outlet
                               m("000004", "00", "MOV. S26-00000001", day(2, 1), "26PA00000004"),     // a document
                               m("000005", "00", "RIL. S26-PA00000099", day(2, 1), "26PA00000005"),   // no release
                               m("000006", "00", "RIL. S26-PA00000043", day(2, 10), "26PA00000006"),
                               m("000007", "00", "RIL. S26-PA00000042", day(2, 1), "26PA00000007"),   // in no document
                               m("000008", "00", "RIL. S26-PA00000043", day(2, 10), "26PA00000008")});
        // Load 08 points to document 00000004, which has no header below. The date expected for
        // it, 8 February, is that of 00000005, the next number.
        makeTable("KS_R_MAG", {docRow("S26", "00000001", "26PA00000001"), docRow("S26", "00000002", "26PA00000006"),
                               docRow("S26", "00000004", "26PA00000008")});   // a document that is gone
        makeTable("KS_T_MAG", {{{"STAG", "S26"}, {"MOV_NUM", "00000001"}, {"DATA", day(2, 6)}},
                               {{"STAG", "S26"}, {"MOV_NUM", "00000002"}, {"DATA", day(2, 16)}},
                               {{"STAG", "S26"}, {"MOV_NUM", "00000005"}, {"DATA", day(2, 8)}}});
        table::closeAll();
    }
    static std::vector<std::string> barcodes(const std::vector<kesmo::repair::ReleaseLoad>& rows) {
        std::vector<std::string> out;
        // Keeps the last two of a barcode's twelve characters, so 26PA00000001 becomes 01. A
        // barcode shorter than ten would make substr throw.
        for (const auto& r : rows) out.push_back(r.barcode.substr(10) + " " + r.datMov.dtos());
        return out;
    }
};

TEST_F(ReleaseCheckTest, TheLoadsOnTheReleaseDateAreCollectedWithTheirDocumentDates) {
    const auto rows = kesmo::repair::collectReleaseLoads(day(12, 19));
    table::closeAll();
    EXPECT_EQ(barcodes(rows), (std::vector<std::string>{"01 20260206", "06 20260216", "07 20261219", "08 20260208"}));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].movKey, "2026000001");
    EXPECT_EQ(rows[0].release, "S26PA00000042");
    EXPECT_EQ(rows[0].datRil, day(2, 1));
    EXPECT_EQ(rows[0].datMag, day(2, 1));
    // The text laid has 19 characters; the blank at the end is field padding, which the collection
    // keeps.
    EXPECT_EQ(rows[0].causale, "RIL. S26-PA00000042 ");
    EXPECT_EQ(rows[0].stab, "01");

    using kesmo::repair::ReleaseFilter;
    struct Case {
        ReleaseFilter f;
        std::vector<std::string> left;
    };
    const base::Date from = base::Date::fromYmd(2009, 1, 1), to = day(12, 19);
    // Blank plant and 0 days switch those filters off. With 5 days, load 01 stays (1 to 6
    // February), 06 goes (10 to 16 is 6 days), and 08 stays because its document is two days
    // before the release. Plant "1 " finds nothing: it is not matched to "01". The last two cases
    // filter on the release date, not the document's.
    for (const Case& c : std::vector<Case>{
             {{from, to, "  ", 0}, {"01", "06", "07", "08"}},
             // 5 days to the document stay, 6 go, the collection's date goes, one before never goes
             {{from, to, "  ", 5}, {"01", "08"}},
             {{from, to, "01", 0}, {"01", "07"}},
             {{from, to, "1 ", 0}, {}},
             {{from, to, "02", 0}, {"06", "08"}},
             {{day(2, 5), to, "  ", 0}, {"06", "08"}},
             {{from, day(2, 9), "  ", 0}, {"01", "07"}},
         }) {
        std::vector<std::string> left;
        for (const auto& r : kesmo::repair::filterReleaseLoads(rows, c.f)) left.push_back(r.barcode.substr(10));
        EXPECT_EQ(left, c.left) << c.f.stab << " " << c.f.delta << " " << c.f.from.dtos();
    }
}

TEST_F(ReleaseCheckTest, TheFilterFormComesBackUntilEsc) {
    keys({K_PGDN});   // the filter as it is
    keys({K_ESC});    // the list
    keys({K_ESC});    // the filter form
    EXPECT_EQ(kesmo::repair::FIX_RIL(), base::Value(true));
    // All keys must be used up. If the tool ended on leaving the list, the second ESC would remain
    // and this would fail.
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_TRUE(hl.messageBoxes().empty());
}

} // namespace
