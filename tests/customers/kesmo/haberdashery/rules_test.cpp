// The data rules of the haberdashery: the colour column and the limit of a
// new category (also with two workstations at once), the models that hold a
// deletion back, the notes of the model rows, the component screen's level
// and the cloning of a model; each within its season only.
#include "customers/kesmo/haberdashery/rules.hpp"
#include "haberdashery_fixture.hpp"
#include "support/workstations.hpp"

using namespace kesmo::haberdashery;

// The helpers prepare the categories of S26 and create one more, so that a test compares only the
// column it was given.
class RulesTest : public HaberdasheryTest {
protected:
    // The season's categories replaced by ones holding these columns.
    void categoriesWith(const std::vector<std::string>& columns) {
        // A W25 category holding C01 is put in each time, so a search that ignored the season
        // would find C01 taken even when S26 holds nothing.
        std::vector<Row> rows = {cat("W25", "OLD", "OLD", "C01")};
        int n = 0;
        for (const std::string& c : columns) rows.push_back(cat("S26", ("K" + std::to_string(++n)).c_str(), "N", c.c_str()));
        makeTable("KS_CAT_C", rows);
    }
    // Opens and closes the tables itself. It relies on newCategory leaving KS_CAT_C current on the
    // new record, from which the column is read.
    std::string created(const char* code) {
        openSeason();
        try {
            EXPECT_EQ(newCategory(code, "CATEG_COMP"), NewCategory::Created);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << " " << testing::PrintToString(boxTexts());
            // The empty text also fails the caller's comparison, so an exception cannot pass for a
            // column.
            return {};
        }
        table::WorkArea& w = *table::current();
        EXPECT_EQ(base::Upper(w.alias()), "KS_CAT_C");
        const std::string col = w.fieldGet("TAB_COL_C").text();
        EXPECT_EQ(w.fieldGet("STAG").text(), "S26");
        EXPECT_EQ(w.fieldGet("SUP").text(), "A");
        table::closeAll();
        return col;
    }
};

// The cases rule out simpler ways of choosing. With C01, C02 and C04 held, count plus one would
// give C04, already taken; with C60 and C01 held, highest plus one would give C61, past the limit
// of 60.
TEST_F(RulesTest, ANewCategoryTakesTheLowestColumnNoCategoryOfTheSeasonHolds) {
    const struct {
        std::vector<std::string> held;
        const char* expected;
    } cases[] = {
        {{"C01", "C02", "C04"}, "C03"},
        {{"C01", "C02", "C03", "C04", "C05"}, "C06"},
        {{"C02"}, "C01"},
        {{}, "C01"},          // the other season's C01 does not count
        {{"C60", "C01"}, "C02"},
    };
    for (const auto& c : cases) {
        categoriesWith(c.held);
        EXPECT_EQ(created("NEW"), c.expected) << testing::PrintToString(c.held);
    }
}

TEST_F(RulesTest, TheSixtyFirstCategoryIsRefusedAndDeletedOnesDoNotCount) {
    std::vector<std::string> all;
    for (int k = 1; k <= 60; ++k) all.push_back("C" + base::StrZero(k, 2));
    categoriesWith(all);
    openSeason();
    EXPECT_EQ(seasonCategories(), 60);
    // The answer is queued first because the refusal opens a message box while newCategory runs.
    hl.answer(window::Answer::Ok);
    EXPECT_EQ(newCategory("NEW", "CATEG_COMP"), NewCategory::Full);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Quivo: N. massimo di categorie raggiunto."}));
    // One deleted frees its column for the next.
    ui::GSelect("KS_CAT_C");
    table::WorkArea& w = *table::current();
    // The key is the season followed by the column, so this finds the S26 category that holds C07
    // and no other season's.
    ASSERT_TRUE(w.seekIn(3, base::Value(std::string("S26C07")), false));
    ASSERT_TRUE(w.rlock());
    w.deleteRecord();
    w.unlock();
    table::closeAll();
    EXPECT_EQ(created("NEW"), "C07");
    // 61 records at the start, 60 of S26 and one of W25, plus the new one: the deleted record is
    // still counted, and the new category did not take its place in the file.
    EXPECT_EQ(recordCount("KS_CAT_C"), 62u);
}

// C01 and C03 are held, so four workstations must end up with C02, C04, C05 and C06. Two that read
// the free column before either had stored its own would show up as a duplicate in the sorted
// list.
TEST_F(RulesTest, WorkstationsCreatingAtOnceNeverShareAColumn) {
    categoriesWith({"C01", "C03"});
    table::closeAll();
    const std::vector<bool> ok = testsupport::runWorkstations(4, [this](int w) {
        // A workstation that waits long asks whether to go on trying: it does.
        for (int i = 0; i < 20; ++i) hl.answer(window::Answer::Yes);
        try {
            openSeason();
            const bool done = newCategory("W" + std::to_string(w), "CATEG_COMP") == NewCategory::Created;
            table::closeAll();
            return done;
        } catch (...) {
            // An exception becomes false, so a workstation that fails is seen in the results
            // compared below.
            return false;
        }
    });
    EXPECT_EQ(ok, std::vector<bool>(4, true));
    std::vector<std::string> cols;
    for (const std::string& r : seasonRows("KS_CAT_C", "S26", {"TAB_COL_C"})) cols.push_back(r);
    // Which workstation gets which column depends on timing; only the set of columns is fixed.
    std::sort(cols.begin(), cols.end());
    EXPECT_EQ(cols, (std::vector<std::string>{"C01", "C02", "C03", "C04", "C05", "C06"}));
}

TEST_F(RulesTest, ModelsThatUseAComponentAreFoundInItsSeasonOnly) {
    openSeason();
    EXPECT_EQ(modelUsing("B10"), std::optional<std::string>("GIACCA"));
    EXPECT_EQ(modelUsing("B12"), std::nullopt);
    // The search goes from the category to its component Z20 and on to a model. GIACCA uses Z20
    // too, but ABITO is the one reported.
    const std::optional<Use> u = modelUsingCategory("ZIP");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->component + " " + u->model, "Z20 ABITO");
    EXPECT_FALSE(modelUsingCategory("FOD"));  // a category of the other season
}

TEST_F(RulesTest, NotesAreRewrittenInTheSeasonAndTheLocksHeldComeBack) {
    openSeason();
    ui::GSelect("KS_MOD_R");
    table::WorkArea& r = *table::current();
    // Record 4 is not one that the B10 rewrite changes. Its lock must outlast the locks taken for
    // record 1, or the screen holding it would lose its row.
    r.goTo(4);  // GIACCA's Z20 row, held by a screen below
    ASSERT_TRUE(r.rlock());
    EXPECT_TRUE(rewriteModelNotes("B10"));
    EXPECT_EQ(r.lockList(), (std::vector<std::uint32_t>{4}));
    table::closeAll();
    // The note is three padded parts with bars between: 4 + 1 + 6 + 1 + 30 = 42 characters. Here
    // the final padding is missing because seasonRows trims it; empty parts keep their width, as
    // the last check shows.
    const std::string note = "BOT |BOTT  |Bottone 10 mm";
    EXPECT_EQ(seasonRows("KS_MOD_R", "S26", {"COMP_COD", "NOTE"}),
              (std::vector<std::string>{"B10|" + note, "Z20|nota Z20", "Z20|nota Z20"}));
    EXPECT_EQ(seasonRows("KS_MOD_R", "W25", {"NOTE"}), (std::vector<std::string>{"nota B10"}));
    EXPECT_EQ(rowNote("", "", "Bottone").size(), 42u);
    EXPECT_EQ(rowNote("", "", "Bottone"), "    |      |Bottone                       ");
}

// A larger number means fewer rights, so the larger of the two wins: running 3 with row 1 stays 3,
// running 1 with row 3 becomes 3. A row of 0 is the exception and gives 0; without a row the
// running level stands.
TEST_F(RulesTest, TheRightsRowNeverRaisesTheRunningLevel) {
    const struct {
        int running;
        std::optional<int> row;
        int level;
    } cases[] = {
        {3, 1, 3}, {1, 3, 3}, {1, 0, 0}, {2, 1, 2}, {1, 1, 1}, {1, std::nullopt, 1}, {3, std::nullopt, 3}, {2, 3, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(componentLevel(c.running, c.row), c.level) << c.running << " " << c.row.value_or(-1);
}

TEST_F(RulesTest, CloningCopiesTheRecordAndEveryRowAndLeavesTheSourceAlone) {
    openSeason();
    ui::GSelect("KS_MOD");
    // cloneModel fills a record that already exists, so the new one is appended and given its
    // season and code first.
    ASSERT_TRUE(ui::NetFunz("APPEND BLANK"));
    table::WorkArea& m = *table::current();
    m.fieldPut("STAG", base::Value(std::string("S26")));
    m.fieldPut("COD", base::Value(std::string("GIACCA2")));
    // The result counts the rows copied, B10 and Z20 of S26. GIACCA's W25 row, with quantity 8, is
    // not among them.
    EXPECT_EQ(cloneModel("GIACCA", "GIACCA2"), 2);
    table::closeAll();
    EXPECT_EQ(seasonRows("KS_MOD", "S26", {"COD", "DESCRIZ", "ETI_I", "ETI_D1", "F_CHECK1"}),
              (std::vector<std::string>{"GIACCA|Giacca lino|I1|D1|X", "ABITO|Abito estivo|I1|D1|X",
                                        "GIACCA2|Giacca lino|I1|D1|X"}));
    // The copies stand after the existing rows, in the order of their sources, and differ from
    // them only in the model code.
    EXPECT_EQ(seasonRows("KS_MOD_R", "S26", {"MOD_COD", "COMP_COD", "NOTE", "QTA"}),
              (std::vector<std::string>{"GIACCA|B10|nota B10|6", "ABITO|Z20|nota Z20|1", "GIACCA|Z20|nota Z20|1",
                                        "GIACCA2|B10|nota B10|6", "GIACCA2|Z20|nota Z20|1"}));
}
