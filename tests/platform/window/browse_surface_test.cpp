#include <gtest/gtest.h>

#include "platform/event/codes.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/form.hpp"

using namespace window;

namespace {

// A table of n rows with a record pointer, moved only by skip/top/bottom, that
// counts how often it was asked: the browse must never walk the whole table.
struct Rows {
    int n, cur = 1, skips = 0;
    BrowseSource source() {
        return {[this] { cur = 1; },
                [this] { cur = std::max(1, n); },
                [this](int k) {
                    ++skips;
                    int to = std::clamp(cur + k, 1, std::max(1, n));
                    int moved = to - cur;
                    cur = to;
                    return moved;
                },
                {}, {}};
    }
};

struct Fixture {
    Fixture(int rows) : data{rows} {
        FormSetup setup;
        setup.rows = 20;
        setup.cols = 40;
        form = CreateForm(setup);
        // 6 lines of 16 pixels: a heading and 5 rows.
        b = form->add<BrowseSurface>(Rect{0, 0, 200, 96});
        b->addColumn({"N.", 40, [this] { return data.n ? std::to_string(data.cur) : std::string(); }, {}});
        b->setSource(data.source());
        b->refreshAll();
    }
    ~Fixture() { form->destroy(); }
    std::string firstCells() const {
        std::string s;
        for (auto& r : b->visibleRows()) s += r[0] + " ";
        return s;
    }
    Rows data;
    Form* form;
    BrowseSurface* b;
};

} // namespace

TEST(BrowseSurface, ShowsAWindowOfRowsAndScrollsByTheCursor) {
    Fixture f(8);
    EXPECT_EQ(f.b->rowCount(), 5);
    EXPECT_EQ(f.firstCells(), "1 2 3 4 5 ");
    EXPECT_EQ(f.data.cur, 1);
    for (int i = 0; i < 5; ++i) f.b->down();
    EXPECT_EQ(f.b->rowPos(), 5);
    EXPECT_EQ(f.data.cur, 6);
    EXPECT_EQ(f.firstCells(), "2 3 4 5 6 ");
    f.b->goBottom();
    EXPECT_EQ(f.firstCells(), "4 5 6 7 8 ");
    f.b->down();
    EXPECT_TRUE(f.b->hitBottom());
    EXPECT_EQ(f.data.cur, 8);
    f.b->pageUp();
    EXPECT_EQ(f.data.cur, 3);
    f.b->goTop();
    EXPECT_EQ(f.b->rowPos(), 1);
    f.b->up();
    EXPECT_TRUE(f.b->hitTop());
}

TEST(BrowseSurface, FewerRowsThanTheWindowAndAnEmptyTable) {
    Fixture f(2);
    EXPECT_EQ(f.firstCells(), "1 2 ");
    f.b->goBottom();  // asks for the last window row, gets row 2
    EXPECT_EQ(f.b->rowPos(), 2);
    EXPECT_EQ(f.data.cur, 2);

    Fixture e(0);
    EXPECT_EQ(e.b->visibleRows().size(), 1u);  // one blank row, as the end of a table reads
    e.b->down();
    EXPECT_TRUE(e.b->hitBottom());
}

TEST(BrowseSurface, KeysClicksAndSelectionThroughEvents) {
    Fixture f(30);
    std::vector<int> keys;
    int selected = 0;
    f.b->onKey([&](int k) { keys.push_back(k); });
    f.b->onItemSelected([&] { ++selected; });
    f.b->handleEvent({event::E_KEYBOARD, event::K_PGDN, {}, f.b});
    EXPECT_EQ(f.data.cur, 6);
    f.b->handleEvent({event::E_LBCLICK, base::Array{2, 1}, {}, f.b});
    EXPECT_EQ(f.b->rowPos(), 2);
    EXPECT_EQ(f.data.cur, 7);  // the page moved, the click picked its second row
    f.b->handleEvent({event::E_KEYBOARD, event::K_ENTER, {}, f.b});
    f.b->handleEvent({event::E_ITEM_SELECTED, {}, {}, f.b});
    EXPECT_EQ(keys, (std::vector<int>{event::K_PGDN, event::K_ENTER}));
    EXPECT_EQ(selected, 2);
    EXPECT_LT(f.data.skips, 40);  // never walks the 30 rows one by one to count them
}

TEST(BrowseSurface, FrozenColumnsStayWhileTheOthersScrollAndCellRectanglesFollow) {
    Fixture f(8);
    // Four more columns of 60 pixels: 40 + 4 x 60 = 280 does not fit in 200.
    for (int i = 0; i < 4; ++i)
        f.b->addColumn({"C" + std::to_string(i + 2), 60, [i] { return std::string("c") + char('2' + i); }, {}});
    f.b->setFrozenLeft(1);
    f.b->setFrozenColors(Color::index(15), Color::index(1));
    f.b->setCellCursor(true);
    f.b->refreshAll();
    EXPECT_EQ(f.b->visibleColors()[0][0], (std::pair<Color, Color>{Color::index(15), Color::index(1)}));
    EXPECT_NE(f.b->visibleColors()[0][1], f.b->visibleColors()[0][0]);

    auto columns = [&] {
        std::string s;
        for (auto& c : f.b->shownColumns()) s += std::to_string(c.column);
        return s;
    };
    EXPECT_EQ(columns(), "1234");
    // Row 1 stands under the heading line, at the top: 96 - 2 x 16 from the bottom.
    EXPECT_EQ(f.b->cellRect(1, 2), (Rect{40, 64, 60, 16}));
    f.b->navigate(NAV_LAST_COL);
    EXPECT_EQ(f.b->colPos(), 5);
    EXPECT_EQ(columns(), "145");  // the frozen column stays at the left
    EXPECT_EQ(f.b->cellRect(1, 5), (Rect{100, 64, 60, 16}));
    EXPECT_EQ(f.b->cellRect(1, 2), Rect{});  // scrolled out
    EXPECT_EQ(f.b->columnAt(45), 4);
    f.b->pan(PAN_LEFT_EDGE);
    EXPECT_EQ(columns(), "1234");
}

TEST(BrowseSurface, TheNavigationFilterSeesEveryRequestAndMayReplaceIt) {
    Fixture f(8);
    f.b->addColumn({"B", 40, [] { return std::string("b"); }, {}});
    f.b->addColumn({"C", 40, [] { return std::string("c"); }, {}});
    f.b->setCellCursor(true);
    std::vector<std::pair<int, int>> asked;
    // Keeps the cursor off column 1, as a numbered-rows browse does.
    f.b->onNavigateRequest([&](int req, int value) -> std::optional<int> {
        asked.emplace_back(req, value);
        if (req == NAV_FIRST_COL || (req == NAV_PREV_COL && f.b->colPos() == 2)) {
            f.b->setColPos(2);
            return std::nullopt;
        }
        return req;
    });
    f.b->setColPos(3);
    f.b->handleEvent({event::E_KEYBOARD, event::K_HOME, {}, f.b});
    EXPECT_EQ(f.b->colPos(), 2);
    f.b->handleEvent({event::E_KEYBOARD, event::K_LEFT, {}, f.b});
    EXPECT_EQ(f.b->colPos(), 2);
    EXPECT_TRUE(f.b->navigate(NAV_SKIP_COLS, 1));
    EXPECT_EQ(f.b->colPos(), 3);
    f.b->handleEvent({event::E_KEYBOARD, event::K_DOWN, {}, f.b});
    EXPECT_EQ(f.data.cur, 2);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{NAV_FIRST_COL, 0}, {NAV_PREV_COL, 0}, {NAV_SKIP_COLS, 1},
                                                        {NAV_NEXT_ROW, 0}}));
}
