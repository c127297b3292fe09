// Pick lists and the date picker, opened from a field of a running read.
#include "platform/headless/recording_pres_space.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "read_fixture.hpp"
#include "ui/cmd_date.hpp"
#include "ui/cmd_list.hpp"
#include "ui/get_set.hpp"

namespace {

using base::Date;
using base::Value;
using namespace event;

// An event target that notes what the current window is when an event
// addressed to it is handled (inside a pick list or the picker, or not).
struct Probe : EventTarget {
    struct Seen {
        int rows = 0, cols = 0;
        std::vector<std::string> lines;
        std::vector<headless::DrawCall> texts;
        std::vector<headless::DrawCall> filled;  // filled boxes
    };
    std::vector<Seen> seen;
    bool handleEvent(const Event&) override {
        Seen s;
        if (auto* f = dynamic_cast<window::Form*>(window::AppWindow())) {
            s.rows = f->rows();
            s.cols = f->cols();
            for (int r = 0; r < f->rows(); ++r) s.lines.push_back(f->cellRow(r));
            auto& rec = headless::Headless::recording(*f);
            s.texts = rec.callsOf(headless::Op::Text);
            for (const auto& b : rec.callsOf(headless::Op::Box))
                if (b.fill == window::FillMode::Fill) s.filled.push_back(b);
            rec.clearCalls();
        }
        seen.push_back(std::move(s));
        return true;
    }
};
constexpr int kProbe = E_FIRST + 500;

class PickerTest : public ReadTest {
protected:
    void probe() { hl.script(kProbe, {}, {}, &p); }
    Probe p;
};

struct ListCase {
    const char* what;
    std::vector<std::string> items;
    const char* start;
    std::vector<int> keys;    // from the field; kProbe notes the window
    const char* after;
    bool opened;
};

TEST_F(PickerTest, CmdListAcceptsStepsOpensAndCancels) {
    const std::vector<std::string> sn{"S", "N"};
    const std::vector<std::string> desc{"N - NO        ", "S - MAGAZZINO "};
    const ListCase cases[] = {
        {"value in the list: nothing opens", sn, "S", {K_ENTER}, "S", false},
        {"blank opens on the first item", sn, " ", {K_ENTER, kProbe, K_ENTER}, "S", true},
        {"blank item accepts blank", {" ", "S", "N"}, " ", {K_ENTER}, " ", false},
        {"ctrl-down steps", desc, "S", {K_CTRL_DOWN, K_PGDN}, "N - NO        ", false},
        {"ctrl-up steps back", desc, "N", {K_CTRL_UP, K_PGDN}, "S - MAGAZZINO ", false},
        {"ctrl-down wraps to the first", sn, "N", {K_CTRL_DOWN, K_PGDN}, "S", false},
        {"ctrl-up wraps to the last", sn, "S", {K_CTRL_UP, K_PGDN}, "N", false},
        {"ctrl-down on a stranger opens", sn, "Q", {K_CTRL_DOWN, kProbe, K_DOWN, K_ENTER, K_PGDN}, "N", true},
        {"alt-down opens on request", sn, "S", {K_ALT_DOWN, kProbe, K_DOWN, K_ENTER, K_PGDN}, "N", true},
        {"skip prefix accepted", sn, "(", {K_ENTER}, "(", false},
        {"esc in the list undoes and keeps the field", sn, "Q", {K_ENTER, kProbe, K_ESC, K_CTRL_U, K_ESC}, "Q", true},
        {"a letter goes to the item", desc, "X", {K_ENTER, kProbe, 'S', K_ENTER}, "S - MAGAZZINO ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.clear();
        p.seen.clear();
        field(Value(c.start), 3, 10);
        auto items = c.items;
        ui::GetSet("list", list, [items](get::Get&) { return ui::CmdList(items); }, false);
        for (int k : c.keys) {
            if (k == kProbe) probe();
            else hl.script(k);
        }
        ui::READMODAL(list);
        EXPECT_EQ(vars.back(), Value(c.after));
        EXPECT_EQ(!p.seen.empty() && p.seen[0].cols != 80, c.opened);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(window::AppWindow(), ui::topForm());
    }
}

TEST_F(PickerTest, ListWindowShowsEightRowsAndScrolls) {
    std::vector<std::string> items;
    for (int i = 1; i <= 12; ++i) items.push_back("Voce " + std::string(i < 10 ? " " : "") + std::to_string(i));
    field(Value("       "), 3, 10);
    ui::GetSet("list", list, [items](get::Get&) { return ui::CmdList(items); }, false);
    hl.script(K_ENTER);
    probe();
    hl.script(K_END);
    probe();
    hl.script(E_LBCLICK, Value(base::Array{Value(2), Value(3)}));  // row 2 of the list: the item shown there
    hl.script(K_PGDN);
    ui::READMODAL(list);
    ASSERT_GE(p.seen.size(), 2u);
    EXPECT_EQ(p.seen[0].rows, 8);
    EXPECT_EQ(p.seen[0].cols, 9);
    EXPECT_EQ(p.seen[0].lines[0].substr(0, 7), "Voce  1");
    EXPECT_EQ(p.seen[1].lines[7].substr(0, 7), "Voce 12");
    EXPECT_EQ(vars.back(), Value("Voce  7"));  // rows show items 5 to 12 after End
    // The scroll bar marks the item's place in the whole list: 8/12 of a row
    // high, rows -0.2 to 0.37 for the first item, 7.13 to 7.7 for the twelfth.
    const double fh = form().cellHeight();
    auto rowOf = [&](double y) { return 7 + 1 - (y + 5) / fh; };
    ASSERT_FALSE(p.seen[0].filled.empty());
    ASSERT_FALSE(p.seen[1].filled.empty());
    const auto& first = p.seen[0].filled.back();
    EXPECT_NEAR(rowOf(first.points[0].y), -0.2, 1e-9);
    EXPECT_NEAR(rowOf(first.points[1].y), 8.0 / 12 - 0.3, 1e-9);
    const auto& last = p.seen[1].filled.back();
    EXPECT_NEAR(rowOf(last.points[0].y), 11 * 8.0 / 12 - 0.2, 1e-9);
    EXPECT_NEAR(rowOf(last.points[1].y), 7.7, 1e-9);
}

TEST_F(PickerTest, ChkAcceptsBlankOrX) {
    field(Value("X"), 3, 10);
    ui::GetSet("list", list, [](get::Get&) { return ui::chk(); }, false);
    hl.script(K_ENTER);
    ui::READMODAL(list);
    EXPECT_EQ(vars.back(), Value("X"));
}

TEST(Pasqua, MondayAfterEasterForATableOfYears) {
    const std::pair<int, const char*> years[] = {{1900, "16/04"}, {1954, "19/04"}, {1981, "20/04"}, {2000, "24/04"},
                                                 {2008, "24/03"}, {2011, "25/04"}, {2017, "17/04"}, {2019, "22/04"},
                                                 {2024, "01/04"}, {2038, "26/04"}, {2049, "19/04"}, {2076, "20/04"},
                                                 {2099, "13/04"}};
    for (auto [y, d] : years) EXPECT_EQ(ui::G_Pasqua(y), d) << y;
}

struct DateCase {
    const char* what;
    Date start;
    std::vector<int> keys;   // inside the picker, after Alt-Down
    Date after;
};

TEST_F(PickerTest, DatePickerNavigation) {
    const DateCase cases[] = {
        {"right over the month end", Date::fromYmd(2024, 1, 31), {K_RIGHT, K_ENTER}, Date::fromYmd(2024, 2, 1)},
        {"left over the month start", Date::fromYmd(2024, 3, 1), {K_LEFT, K_ENTER}, Date::fromYmd(2024, 2, 29)},
        {"week down and up", Date::fromYmd(2024, 5, 10), {K_DOWN, K_DOWN, K_UP, K_ENTER}, Date::fromYmd(2024, 5, 17)},
        {"end: next month's first", Date::fromYmd(2024, 1, 31), {K_END, K_ENTER}, Date::fromYmd(2024, 2, 1)},
        {"home in january", Date::fromYmd(2024, 1, 15), {K_HOME, K_ENTER}, Date::fromYmd(2023, 12, 1)},
        {"pgup on 29 february", Date::fromYmd(2016, 2, 29), {K_PGUP, K_ENTER}, Date::fromYmd(2015, 2, 1)},
        {"pgdn", Date::fromYmd(2016, 2, 29), {K_PGDN, K_ENTER}, Date::fromYmd(2017, 2, 1)},
        {"month spin up", Date::fromYmd(2024, 12, 5), {E_PICK_SPIN_UP + 1, K_ENTER}, Date::fromYmd(2025, 1, 1)},
        {"year spin down", Date::fromYmd(2024, 12, 5), {E_PICK_SPIN_DOWN + 2, K_ENTER}, Date::fromYmd(2023, 12, 1)},
        {"empty opens on the working date", Date(), {K_ENTER}, Date::fromYmd(2026, 12, 19)},
        {"clamped to 1900", Date::fromYmd(1850, 6, 1), {K_ENTER}, Date::fromYmd(1900, 1, 1)},
        {"clamped to 2100", Date::fromYmd(2150, 6, 1), {K_ENTER}, Date::fromYmd(2100, 1, 1)},
        {"F10 confirms", Date::fromYmd(2024, 5, 10), {K_RIGHT, K_F10}, Date::fromYmd(2024, 5, 11)},
        {"esc cancels", Date::fromYmd(2024, 5, 10), {K_RIGHT, K_ESC}, Date::fromYmd(2024, 5, 10)},
        {"right click cancels", Date::fromYmd(2024, 5, 10), {K_RIGHT, E_RBCLICK}, Date::fromYmd(2024, 5, 10)},
        {"wheel up: a week back", Date::fromYmd(2024, 5, 10), {E_WHEEL, K_ENTER}, Date::fromYmd(2024, 5, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.clear();
        field(Value(c.start), 3, 10);
        hl.script(K_ALT_DOWN);
        for (int k : c.keys) {
            if (k == E_WHEEL) hl.script(k, {}, Value(base::Array{Value(0), Value(120)}));
            else hl.script(k);
        }
        hl.script(K_PGDN);
        ui::READMODAL(list);
        EXPECT_EQ(vars.back(), Value(c.after));
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(window::AppWindow(), ui::topForm());
    }
}

TEST_F(PickerTest, ClickingADayConfirmsIt) {
    // September 2024 begins on a Sunday: the 30th stands on row 9, in the
    // Monday column (cells 2 to 5).
    struct Clicker : EventTarget {
        int row, col;
        Clicker(int r, int c) : row(r), col(c) {}
        bool handleEvent(const Event&) override {
            PostAppEvent(E_LBCLICK, Value(base::Array{Value(row), Value(col)}), {}, window::AppWindow());
            return true;
        }
    };
    const struct {
        int row, col;
        Date after;
    } cases[] = {
        {9, 3, Date::fromYmd(2024, 9, 30)},
        {4, 27, Date::fromYmd(2024, 9, 1)},
        {9, 12, Date::fromYmd(2024, 9, 10)},  // an empty cell: the selection unchanged, confirmed
    };
    for (const auto& c : cases) {
        list.clear();
        field(Value(Date::fromYmd(2024, 9, 10)), 3, 10);
        Clicker clicker(c.row, c.col);
        hl.script(K_ALT_DOWN);
        hl.script(kProbe, {}, {}, &clicker);
        hl.script(K_PGDN);
        ui::READMODAL(list);
        EXPECT_EQ(vars.back(), Value(c.after)) << c.row << "," << c.col;
    }
}

TEST_F(PickerTest, HolidaysSundaysAndTheGrid) {
    field(Value(Date::fromYmd(2017, 4, 10)), 3, 10);
    hl.script(K_ALT_DOWN);
    probe();
    hl.script(K_ESC);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    ASSERT_EQ(p.seen.size(), 1u);
    EXPECT_EQ(p.seen[0].rows, 11);
    EXPECT_EQ(p.seen[0].cols, 32);
    auto colourOf = [&](const std::string& day) {
        for (const auto& t : p.seen[0].texts)
            if (t.text == day) return t.attrs.textColor;
        return window::Color::system(-99);
    };
    EXPECT_EQ(colourOf("17"), window::Color::index(3));  // Monday after Easter
    EXPECT_EQ(colourOf("16"), window::Color::index(3));  // Easter Sunday, as a Sunday
    EXPECT_EQ(colourOf("25"), window::Color::index(3));  // 25 April
    EXPECT_EQ(colourOf("18"), window::Color::index(1));
    EXPECT_EQ(ui::sysAFeste()[0], "17/04");
    bool heading = false;
    for (const auto& t : p.seen[0].texts) heading |= t.text == "Aprile";
    EXPECT_TRUE(heading);
}

TEST_F(PickerTest, NotOnAltDownOpensNothing) {
    field(Value(Date::fromYmd(2024, 1, 1)), 3, 10);
    get::readStatus().activeGet = list.back();
    EXPECT_TRUE(ui::CmdDate());
    get::readStatus().activeGet.reset();
}

} // namespace
