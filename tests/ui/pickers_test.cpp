// Pick lists and the date picker, opened from a field of a running read.
#include "platform/headless/recording_pres_space.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "read_fixture.hpp"
#include "ui/cmd_date.hpp"
#include "ui/cmd_list.hpp"
#include "ui/get_set.hpp"
#include "platform/macro/variables.hpp"

#include <functional>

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
    // The colour of the first text `text` of the first look.
    window::Color colourOf(const std::string& text) const {
        for (const auto& t : seen.at(0).texts)
            if (t.text == text) return t.attrs.textColor;
        return window::Color::system(-99);
    }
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
    // The picker opened from a date field holding `d`, looked at and left.
    void lookAtPicker(Date d) {
        field(Value(d), 3, 10);
        hl.script(K_ALT_DOWN);
        probe();
        hl.script(K_ESC);
        hl.script(K_PGDN);
        ui::READMODAL(list);
    }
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
        {"ctrl-down steps", desc, "S - MAGAZZINO ", {K_CTRL_DOWN, K_PGDN}, "N - NO        ", false},
        {"ctrl-up steps back", desc, "N - NO        ", {K_CTRL_UP, K_PGDN}, "S - MAGAZZINO ", false},
        {"ctrl-down wraps to the first", sn, "N", {K_CTRL_DOWN, K_PGDN}, "S", false},
        {"ctrl-up wraps to the last", sn, "S", {K_CTRL_UP, K_PGDN}, "N", false},
        {"ctrl-down on a stranger opens", sn, "Q", {K_CTRL_DOWN, kProbe, K_DOWN, K_ENTER, K_PGDN}, "N", true},
        {"alt-down opens on request", sn, "S", {K_ALT_DOWN, kProbe, K_DOWN, K_ENTER, K_PGDN}, "N", true},
        {"skip prefix accepted", sn, "(", {K_ENTER}, "(", false},
        {"esc in the list undoes and keeps the field", sn, "Q", {K_ENTER, kProbe, K_ESC, K_CTRL_U, K_ESC}, "Q", true},
        {"a letter goes to the item", desc, "X             ", {K_ENTER, kProbe, 'S', K_ENTER}, "S - MAGAZZINO ", true},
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

// Esc in a pick list puts the field back as it was before it was typed in:
// its variable (which the check had already set to the text typed) and what it
// shows, whatever kind of list the field opens, and a check that reads the
// variable after the list sees the value from before.
TEST_F(PickerTest, EscInAPickListPutsTheFieldBackAsItWasBefore) {
    struct Case {
        const char* what;
        const char* start;
        std::vector<int> keys;  // typed into the field, up to the list opening
        std::function<bool()> list;
    };
    const std::vector<std::string> kinds{"ARTICOLO  ", "COLORE    ", "MODELLO   "};
    const Case cases[] = {
        {"a text typed over an item", "COLORE    ", {'Q', K_ENTER}, [kinds] { return ui::CmdList(kinds); }},
        {"a text typed over a blank", "          ", {'9', K_ENTER}, [kinds] { return ui::CmdList(kinds); }},
        {"a check list, filled by its one character", "X", {'9'}, [] { return ui::chk(); }},
        {"opened by Alt+Down after typing", "COLORE    ", {'M', K_ALT_DOWN}, [kinds] { return ui::CmdList(kinds); }},
        {"a list whose blank skips", "COLORE    ", {'Z', K_ENTER}, [kinds] { return ui::CmdList(kinds, " "); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.clear();
        vars.clear();
        p.seen.clear();
        get::Get& g = field(Value(c.start), 3, 10, "@K!");
        Value seenAfter;
        ui::GetSet("list", list, [&c, &seenAfter](get::Get& f) {
            const bool ok = c.list();
            seenAfter = f.varGet();
            return ok;
        }, false);
        for (int k : c.keys) hl.script(k);
        probe();           // the list is open
        hl.script(K_ESC);  // the list left: the field keeps the cursor
        hl.script(K_ESC);  // the read left
        ui::READMODAL(list);
        ASSERT_FALSE(p.seen.empty());
        EXPECT_NE(p.seen[0].cols, 80) << "no list opened";
        EXPECT_EQ(vars.back(), Value(c.start));
        EXPECT_EQ(seenAfter, Value(c.start));
        EXPECT_EQ(cells(3, 10, static_cast<int>(std::string(c.start).size())), c.start);
        EXPECT_FALSE(g.hasFocus());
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

// Easter Sunday of every year from 1900 to 2100, as the published tables of
// the Gregorian computus give it, ten years a line.
const char* const kEasterSundays[] = {
    "1900: 15/04 07/04 30/03 12/04 03/04 23/04 15/04 31/03 19/04 11/04",
    "1910: 27/03 16/04 07/04 23/03 12/04 04/04 23/04 08/04 31/03 20/04",
    "1920: 04/04 27/03 16/04 01/04 20/04 12/04 04/04 17/04 08/04 31/03",
    "1930: 20/04 05/04 27/03 16/04 01/04 21/04 12/04 28/03 17/04 09/04",
    "1940: 24/03 13/04 05/04 25/04 09/04 01/04 21/04 06/04 28/03 17/04",
    "1950: 09/04 25/03 13/04 05/04 18/04 10/04 01/04 21/04 06/04 29/03",
    "1960: 17/04 02/04 22/04 14/04 29/03 18/04 10/04 26/03 14/04 06/04",
    "1970: 29/03 11/04 02/04 22/04 14/04 30/03 18/04 10/04 26/03 15/04",
    "1980: 06/04 19/04 11/04 03/04 22/04 07/04 30/03 19/04 03/04 26/03",
    "1990: 15/04 31/03 19/04 11/04 03/04 16/04 07/04 30/03 12/04 04/04",
    "2000: 23/04 15/04 31/03 20/04 11/04 27/03 16/04 08/04 23/03 12/04",
    "2010: 04/04 24/04 08/04 31/03 20/04 05/04 27/03 16/04 01/04 21/04",
    "2020: 12/04 04/04 17/04 09/04 31/03 20/04 05/04 28/03 16/04 01/04",
    "2030: 21/04 13/04 28/03 17/04 09/04 25/03 13/04 05/04 25/04 10/04",
    "2040: 01/04 21/04 06/04 29/03 17/04 09/04 25/03 14/04 05/04 18/04",
    "2050: 10/04 02/04 21/04 06/04 29/03 18/04 02/04 22/04 14/04 30/03",
    "2060: 18/04 10/04 26/03 15/04 06/04 29/03 11/04 03/04 22/04 14/04",
    "2070: 30/03 19/04 10/04 26/03 15/04 07/04 19/04 11/04 03/04 23/04",
    "2080: 07/04 30/03 19/04 04/04 26/03 15/04 31/03 20/04 11/04 03/04",
    "2090: 16/04 08/04 30/03 12/04 04/04 24/04 15/04 31/03 20/04 12/04",
    "2100: 28/03",
};

TEST(Pasqua, TheMondayAfterEveryPublishedEasterFrom1900To2099) {
    int years = 0;
    for (const std::string line : kEasterSundays) {
        const int decade = std::stoi(line.substr(0, 4));
        for (std::size_t at = 6, k = 0; at + 5 <= line.size(); at += 6, ++k) {
            const int year = decade + static_cast<int>(k);
            const Date sunday = Date::fromYmd(year, std::stoi(line.substr(at + 3, 2)), std::stoi(line.substr(at, 2)));
            ASSERT_FALSE(sunday.empty()) << line;
            ASSERT_EQ(sunday.dow(), 1) << year;
            const std::string got = ui::G_Pasqua(year);
            if (year == 2100) {
                // The constants hold until 2099: for 2100 they give the Sunday.
                EXPECT_EQ(got, "28/03");
            } else {
                EXPECT_EQ(got, ui::dayMonth(sunday + 1)) << year;
            }
            ++years;
        }
    }
    EXPECT_EQ(years, 201);
    // The two corrections of the rule and a day that is a fixed holiday too.
    for (auto [y, d] : {std::pair{1981, "20/04"}, {1954, "19/04"}, {2011, "25/04"}, {2019, "22/04"}})
        EXPECT_EQ(ui::G_Pasqua(y), d) << y;
}

TEST(Pasqua, TheSameUnderEitherDateFormat) {
    base::setDateFormat(base::DateFormat::DayMonthYearSlash);
    const std::string slash = ui::G_Pasqua(2018);
    base::setDateFormat(base::DateFormat::DayMonthYearDash);
    EXPECT_EQ(slash, "02/04");
    EXPECT_EQ(ui::G_Pasqua(2018), "02/04");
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
    lookAtPicker(Date::fromYmd(2017, 4, 10));
    ASSERT_EQ(p.seen.size(), 1u);
    EXPECT_EQ(p.seen[0].rows, 11);
    EXPECT_EQ(p.seen[0].cols, 32);
    EXPECT_EQ(p.colourOf("17"), window::Color::index(3));  // Monday after Easter
    EXPECT_EQ(p.colourOf("16"), window::Color::index(3));  // Easter Sunday, as a Sunday
    EXPECT_EQ(p.colourOf("25"), window::Color::index(3));  // 25 April
    EXPECT_EQ(p.colourOf("18"), window::Color::index(1));
    EXPECT_EQ(ui::sysAFeste()[0], Value("17/04"));
    bool heading = false;
    for (const auto& t : p.seen[0].texts) heading |= t.text == "Aprile";
    EXPECT_TRUE(heading);
}

TEST_F(PickerTest, ThePublicHolidayListItselfIsMarkedAndTakesEaster) {
    // The start-up's list, with a patron saint's day a site added in either
    // date format.
    base::Array feste;
    for (const char* d : {"00/00", "01/01", "06/01", "25/04", "01/05", "15/08", "01/11", "08/12", "25/12", "26/12",
                          "19/04", "27-04"})
        feste.emplace_back(std::string(d));
    macro::setPublic("sys_aFeste", Value(feste));
    lookAtPicker(Date::fromYmd(2017, 4, 10));
    const Value after = *macro::findPublic("sys_aFeste");
    macro::setPublic("sys_aFeste", {});
    ASSERT_EQ(p.seen.size(), 1u);
    for (const char* day : {"17", "19", "25", "27"}) EXPECT_EQ(p.colourOf(day), window::Color::index(3)) << day;
    for (const char* day : {"18", "20", "26"}) EXPECT_EQ(p.colourOf(day), window::Color::index(1)) << day;
    EXPECT_EQ(after.array()[0], Value("17/04"));
}

TEST_F(PickerTest, AYearOfMonthsMarksExactlyItsSundaysAndHolidays) {
    // 2018: Easter Monday on 2 April. Each month is looked at, then the next
    // one shown (End).
    field(Value(Date::fromYmd(2018, 1, 1)), 3, 10);
    hl.script(K_ALT_DOWN);
    for (int m = 1; m <= 12; ++m) {
        probe();
        hl.script(K_END);
    }
    hl.script(K_ESC);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    ASSERT_EQ(p.seen.size(), 12u);
    const std::vector<std::string> holidays{"01/01", "06/01", "02/04", "25/04", "01/05", "15/08",
                                            "01/11", "08/12", "25/12", "26/12"};
    int marked = 0;
    for (int m = 1; m <= 12; ++m) {
        for (const auto& t : p.seen[m - 1].texts) {
            if (t.text.size() != 2 || t.text[0] < '0' || t.text[0] > '3') continue;
            const Date d = Date::fromYmd(2018, m, std::stoi(t.text));
            const bool holiday = d.dow() == 1 ||
                                 std::find(holidays.begin(), holidays.end(), ui::dayMonth(d)) != holidays.end();
            EXPECT_EQ(t.attrs.textColor, window::Color::index(holiday ? 3 : 1)) << ui::dayMonth(d);
            marked += holiday;
        }
    }
    // The year's 52 Sundays and its ten holidays, none of them on a Sunday.
    EXPECT_EQ(marked, 52 + 10);
}

TEST_F(PickerTest, NotOnAltDownOpensNothing) {
    field(Value(Date::fromYmd(2024, 1, 1)), 3, 10);
    get::readStatus().activeGet = list.back();
    EXPECT_TRUE(ui::CmdDate());
    get::readStatus().activeGet.reset();
}

} // namespace
