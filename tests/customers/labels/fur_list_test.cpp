// The fur matching list: the split into three columns as a table, the list
// of a job byte for byte in the user's print file, nothing to list, and a
// write that fails showing no earlier list.
#include <filesystem>

#include "customers/labels/fur_list.hpp"
#include "production_fixture.hpp"
#include "support/whole_file_faults.hpp"

using base::Value;

class FurListTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        declareJob();
    }
    // The list run from the job table standing on row `at`; the row after.
    std::uint32_t run(std::uint32_t at) {
        EXPECT_EQ(table::use("KS_ETI_R", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->goTo(at);
        labels::etich_abb_peli();
        const std::uint32_t after = table::current()->recNo();
        table::closeAll();
        return after;
    }
};

TEST_F(FurListTest, EntriesSplitIntoThreeColumnsTopToBottom) {
    // Entries i of column 1, 2 and 3 for N entries.
    const std::vector<std::pair<std::size_t, std::vector<std::size_t>>> cases{
        {1, {1, 0, 0}}, {2, {1, 1, 0}}, {3, {1, 1, 1}}, {4, {2, 1, 1}},
        {7, {3, 2, 2}}, {8, {3, 3, 2}}, {9, {3, 3, 3}}, {10, {4, 3, 3}},
    };
    for (const auto& [n, sizes] : cases) {
        const labels::FurColumns c = labels::furColumns(n);
        EXPECT_EQ((std::vector<std::size_t>{c.a, c.b - c.a, n - c.b}), sizes) << n;
        std::vector<std::string> entries;
        for (std::size_t k = 1; k <= n; ++k) entries.push_back(labels::furEntry(int(k), "44", "VOLPE"));
        const std::string text = labels::furListText(entries, "D123", "1 - DONNA", "GIACC..");
        // One line per entry of column 1, after the five heading lines.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(5 + sizes[0])) << n;
    }
}

TEST_F(FurListTest, TheListOfAJobInThePrintFile) {
    // Overlapping numbers in two rows; a row with no fur; a fur row with no
    // garments, first of its kind, that names the model.
    makeTable("KS_ETI_R", {jobRow("GIACCA1", "44", "A", "C1", "", "", "", "", "", 3, 1),
                           jobRow("CAPPOTTO", "50", "A", "C1", "", "", "LUPO", "", "", 0, 4),
                           jobRow("GIUBBOT", "48", "A", "C1", "", "", "VOLPE", "", "", 2, 4),
                           jobRow("GIACCA1", "46", "A", "C1", "", "", "CINCILLA", "", "", 3, 5)});
    EXPECT_EQ(run(3), 3u);
    const std::string rule(26, '=');
    const std::string heading = " | N.capo TG Tipo pelo/Col";
    EXPECT_EQ(file("FILE007.TXT"),
              "                       Disposizione D123 Mod. 1/CAPPO..                       \r\n"
              "                            ABBINAMENTO PELLICCIA                             \r\n"
              "\r\n" +
                  heading + heading + heading + "\r\n" + rule + rule + rule + "\r\n" +
                  " |      4 48 VOLPE         |      5 48 VOLPE         |      7 46 CINCILLA     \r\n"
                  " |      5 46 CINCILLA      |      6 46 CINCILLA      |                        \r\n");
    EXPECT_EQ(launcher.calls.size(), 1u);
}

TEST_F(FurListTest, NothingToListWritesNoFile) {
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C1", "", "", "", "", "", 3, 1),
                           jobRow("GIACCA", "46", "A", "C1", "", "", "VOLPE", "", "", 0, 4)});
    hl.answer(window::Answer::Ok);
    run(2);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Abbinamento pelliccia");
    EXPECT_EQ(hl.messageBoxes()[0].text, "nessun dato presente");
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "FILE007.TXT"));
}

TEST_F(FurListTest, AFailedWriteShowsNoEarlierList) {
    testsupport::writeFile(dir_.path() / "FILE007.TXT", "the list of another job\r\n");
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C1", "", "", "VOLPE", "", "", 2, 1)});
    hl.answer(window::Answer::Ok);
    {
        // The new list cannot be written whole.
        testsupport::WholeFileFault full(testsupport::WholeFileStep::Write);
        run(1);
    }
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Impossibile scrivere il file FILE007.TXT.");
    EXPECT_TRUE(launcher.calls.empty()) << "the earlier list is not shown as this one";
    EXPECT_EQ(file("FILE007.TXT"), "the list of another job\r\n");
}
