// The job headers kept in the settings store: what a missing row reads as,
// and the rows written as the next run reads them back.
#include "customers/labels/job_settings.hpp"
#include "labels_fixture.hpp"

namespace {

// Each test starts with an empty Z_INI, so a row that store() returns was written by that test's
// own saves.
class JobSettingsTest : public LabelsTest {
protected:
    void SetUp() override {
        LabelsTest::SetUp();
        makeTable("Z_INI");
    }
    // "CATEG|COD|VALORE" of every row, the value trimmed.
    std::vector<std::string> store() { return records("Z_INI", {"CATEG", "COD", "VALORE"}); }
};

TEST_F(JobSettingsTest, MissingRowsReadAsBlanksAndZeros) {
    const labels::ProductionJobHeader p = labels::readProductionJob();
    // Text fields keep their full width with no row behind them: 4 blanks here, 12 for the drop, 2
    // for the year.
    EXPECT_EQ(p.dispo, "    ");
    EXPECT_EQ(p.drop, std::string(12, ' '));
    EXPECT_EQ(p.year, "  ");
    EXPECT_EQ(p.labels, 0);
    const labels::RetailJobHeader r = labels::readRetailJob();
    EXPECT_EQ(r.labels + r.raise + r.heading, 0);
    EXPECT_FALSE(r.confirm || r.cover);
    EXPECT_EQ(labels::readHeading(3), std::string(96, ' '));
    EXPECT_EQ(labels::readHeadingNames(), labels::defaultHeadingNames());
}

TEST_F(JobSettingsTest, BothHeadersAreStoredAsTheirRowsAndReadBack) {
    ASSERT_TRUE(labels::saveProductionJob({"D12", "A - ESTATE", "26", 48}));
    ASSERT_TRUE(labels::saveRetailJob({120, 10, true, false, 2}));
    // The first part is padded to 32 so that the second begins at offset 32, where the last check
    // of this test looks for it.
    ASSERT_TRUE(labels::saveHeading(2, base::Padr("NUVELA", 32) + base::Padr("MADE IN ITALY", 32)));
    std::array<std::string, 5> names = labels::defaultHeadingNames();
    names[4] = "5) OUTLET";
    ASSERT_TRUE(labels::saveHeadingNames(names));
    // Rows are expected in the order of the saves, each category opened by its "----------" row.
    // Label counts and the raise are text right-aligned to three places (48 becomes " 48"), true
    // is X and false blank. The heading's number becomes part of its code (2 gives titolo2), and
    // the five names share one row as a quoted list.
    EXPECT_EQ(store(), (std::vector<std::string>{
                           "KS_ETICH|----------|Dati di default per le etichette Kesmo",
                           "KS_ETICH|n.dispo|D12",
                           "KS_ETICH|cdrop|A - ESTATE",
                           "KS_ETICH|canno|26",
                           "KS_ETICH|n.etich| 48",
                           "NV_ETICH|----------|Dati di default per le etichette NVR",
                           "NV_ETICH|n.etich|120",
                           "NV_ETICH|naddimp| 10",
                           "NV_ETICH|xstconf|X",
                           "NV_ETICH|xsthead|",
                           "NV_ETICH|tit_num|2",
                           "NV_ETICH|titolo2|NUVELA                          MADE IN ITALY",
                           "NV_ETICH|tit_label|\"1) TITOLO N.1\",\"2) TITOLO N.2\",\"3) TITOLO N.3\",\"4) TITOLO "
                           "N.4\",\"5) OUTLET\"",
                       }));
    const labels::ProductionJobHeader p = labels::readProductionJob();
    // Stored without its trailing blank, the three-character code comes back padded to four.
    EXPECT_EQ(p.dispo, "D12 ");
    EXPECT_EQ(p.drop, "A - ESTATE  ");
    EXPECT_EQ(p.labels, 48);
    const labels::RetailJobHeader r = labels::readRetailJob();
    EXPECT_EQ(r.labels, 120);
    EXPECT_EQ(r.raise, 10);
    EXPECT_TRUE(r.confirm);
    EXPECT_FALSE(r.cover);
    EXPECT_EQ(r.heading, 2);
    // Comparing the whole array shows that the quoted list splits back into the same five names,
    // the changed one included.
    EXPECT_EQ(labels::readHeadingNames(), names);
    EXPECT_EQ(labels::readHeading(2).substr(32, 13), "MADE IN ITALY");
}

} // namespace
