// The VAT protocol: each sequence of a year from the entries of that year
// only, in one table of cases; the caller's area and Q_IVA's order and record
// are as they were.
#include <gtest/gtest.h>

#include "documents/documents_fixture.hpp"
#include "documents/protfun.hpp"

namespace {

DictionaryTablesTest::Row entry(const char* year, const char* num, const char* cau, const char* prot) {
    return {{"ANN_IVA", year}, {"NUM_IVA", num}, {"COD_CAU", cau}, {"PROTIVA", prot}};
}

} // namespace

class ProtfunTest : public DocumentTest {};

TEST_F(ProtfunTest, EachSequenceCountsOnFromTheHighestOfItsYear) {
    // The neighbouring years would show a leak: counting 2025 in would turn the 2026 results into
    // 000100 for cause 01 and 900051 for cause 40.
    makeTable("Q_IVA", {entry("2025", "000001", "01", "000099"), entry("2025", "000002", "40", "900050"),
                        entry("2026", "000001", "01", "000007"), entry("2026", "000002", "02", "000012"),
                        entry("2026", "000003", "03", "000004"), entry("2026", "000004", "20", "000009"),
                        entry("2026", "000005", "40", "900007"), entry("2026", "000006", "05", "000000"),
                        entry("2027", "000001", "01", "000003")});
    // Each entry whole: a debit and a credit row of one amount, each on its account.
    std::vector<Row> rows;
    // The first four characters of a key are the year and the rest the number, so these keys must
    // match the entries above one for one.
    for (const char* key : {"2025000001", "2025000002", "2026000001", "2026000002", "2026000003", "2026000004",
                            "2026000005", "2026000006", "2027000001"})
        for (const char* segno : {"D", "A"})
            rows.push_back({{"ANN_IVA", std::string(key, 4)}, {"NUM_IVA", std::string(key + 4)}, {"SEGNO", segno},
                            {"CODICE", std::string(segno) == "D" ? "CASSA" : "RICAVI"}, {"IMPORTO", 100.0}});
    makeTable("Q_MOVIVA", rows);
    struct Case {
        const char* year;
        const char* cau;
        // Empty, blank and all-zero text ask for a new number; any other number comes back
        // unchanged, as 000123 does.
        const char* given;
        const char* expected;
    };
    // Causes share sequences: 01 and 02 go on from the higher of 7 and 12, giving 000013; 03, 04
    // and 20 from the higher of 4 and 9, giving 000010. Cause 40 runs apart from 900001, also in a
    // year with no entry of its own. The causes expected at 000000 take no number.
    const Case cases[] = {
        {"2026", "01", "", "000013"},       {"2026", "02", "000000", "000013"}, {"2026", "03", "", "000010"},
        {"2026", "04", "", "000010"},       {"2026", "20", "      ", "000010"}, {"2026", "40", "", "900008"},
        {"2026", "05", "", "000000"},       {"2026", "08", "", "000000"},       {"2026", "23", "", "000000"},
        {"2026", "00", "", "000000"},       {"2026", "01", "000123", "000123"}, {"2024", "01", "", "000001"},
        {"2024", "40", "", "900001"},       {"2027", "01", "", "000004"},       {"2027", "40", "", "900001"},
    };
    ASSERT_TRUE(ui::GSelect("Q_IVA"));
    // Order 1 and record 3 are the position checked after each call. Another area is then
    // selected, so a call that left Q_IVA current would fail the alias check.
    table::current()->setOrder(1);
    table::current()->goTo(3);
    ASSERT_TRUE(ui::GSelect("Q_TABE03"));
    // Nothing is reset between cases, so a call that moved Q_IVA would also fail the cases after
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.cau + " '" + c.given + "'");
        documents::ProtocolRequest r{c.year, c.cau, c.given};
        EXPECT_TRUE(documents::protfun(r));
        EXPECT_EQ(r.protiva, c.expected);
        EXPECT_EQ(table::current()->alias(), "Q_TABE03");
        EXPECT_EQ(table::area("Q_IVA")->order(), 1);
        EXPECT_EQ(table::area("Q_IVA")->recNo(), 3u);
    }
}
