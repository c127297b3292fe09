// The field reader over scripted events: field kinds, stepping, the recorder,
// the right-click menu, bound events and clicks.
#include "read_fixture.hpp"
#include "ui/gsay.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/window/menu.hpp"
#include "ui/get_set.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"

#include <algorithm>

namespace {

using base::Value;
using namespace event;

struct CheckCase {
    const char* start;
    int key;
    const char* after;
    int exitState;   // the field's exit state after the one key (then PgDn ends the read)
};

TEST_F(ReadTest, CheckFieldsToggleSetAndClear) {
    const CheckCase cases[] = {
        {" ", K_SPACE, "X", get::GE_WRITE},  // Space toggles and stays
        {"X", K_SPACE, " ", get::GE_WRITE},
        {" ", 's', "X", get::GE_ENTER},      // a letter sets and ends (confirm off)
        {" ", 'T', "X", get::GE_ENTER},
        {" ", 'v', "X", get::GE_ENTER},
        {" ", 'Y', "X", get::GE_ENTER},
        {"X", 'n', " ", get::GE_ENTER},
        {"X", 'F', " ", get::GE_ENTER},
        {"X", 'q', "X", get::GE_WRITE},      // other characters change nothing
    };
    for (const auto& c : cases) {
        list.clear();
        field(Value(c.start), 2, 10);
        ui::GetSet("check", list, {}, false);
        hl.script(c.key);
        if (c.exitState == get::GE_WRITE) hl.script(K_PGDN);
        ui::READMODAL(list);
        EXPECT_EQ(vars.back(), Value(c.after)) << c.start << " " << c.key;
        EXPECT_EQ(list[0]->exitState, c.exitState == get::GE_ENTER ? get::GE_ENTER : get::GE_WRITE);
    }
}

TEST_F(ReadTest, ClickEntersACheckFieldAndTogglesItOnce) {
    field(Value("ab"), 2, 10);
    field(Value(" "), 4, 10);
    ui::GetSet("check", list, {}, false);
    ASSERT_TRUE(hl.clickCell(form(), 4, 10));
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[1], Value("X"));
}

TEST_F(ReadTest, AClickTakenElsewhereBeforeTheReadDoesNotTickACheckField) {
    // The last event taken was a click on another part of the screen (a list
    // picked, a button pressed): the read that starts next is not entered by it.
    PostAppEvent(E_LBCLICK, Value(base::Array{Value(9), Value(30)}));
    AppEvent();
    field(Value(" "), 4, 10);
    ui::GetSet("check", list, {}, false);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[0], Value(" "));
}

TEST_F(ReadTest, ClickOnAnotherFieldEntersItAtPositionOne) {
    field(Value("abc"), 2, 10);
    field(Value("xyz"), 4, 10);
    hl.clickCell(form(), 4, 12);
    hl.type("Q");
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[1], Value("Qyz"));
}

// A field reached by a click starts as one reached by Return: a number or an
// "@K" field is cleared by its first key, a date or a plain text is typed over
// from its start. A second click inside the field places the cursor there.
TEST_F(ReadTest, AClickIntoAFieldEntersItAsReturnDoes) {
    struct Case {
        Value start;
        const char* picture;
        const char* keys;
        Value stored;
    } const cases[] = {
        {Value(0.0), "999.99", "4", Value(4.0)},
        {Value(12.5), "@E 9,999.99", "7", Value(7.0)},
        {Value("abc"), "@K", "Q", Value("Q  ")},
        {Value("abc"), "", "Q", Value("Qbc")},
        {Value(base::Date::fromYmd(2026, 3, 5)), "", "07", Value(base::Date::fromYmd(2026, 3, 7))},
    };
    for (const bool byClick : {false, true}) {
        for (const auto& c : cases) {
            list.clear();
            vars.clear();
            field(Value("x"), 2, 10);
            field(c.start, 4, 10, c.picture);
            if (byClick) {
                ASSERT_TRUE(hl.clickCell(form(), 4, 11));
            } else {
                hl.script(K_ENTER);
            }
            hl.type(c.keys);
            hl.script(K_PGDN);
            ui::READMODAL(list);
            EXPECT_EQ(vars[1], c.stored) << c.picture << " " << c.keys << (byClick ? " click" : " return");
        }
    }
}

// A field drawn fully selected is replaced by the first key however it was
// reached and however often it is clicked before: "30" typed into 60 is 30,
// never 300 or 3060. Once typed in, a click places the caret: "12", a click on
// the first cell, then "4" is 42.
TEST_F(ReadTest, ASelectedFieldIsReplacedByTheFirstKeyHoweverItWasReached) {
    enum Way { Return, Tab, Skip, Click, TwoClicks, ClickAfterSkip };
    for (const Way way : {Return, Tab, Skip, Click, TwoClicks, ClickAfterSkip}) {
        list.clear();
        vars.clear();
        field(Value(" "), 2, 10);  // filled by one letter: moves on by itself
        field(Value(60.0), 4, 10, "999");
        switch (way) {
        case Return: hl.script(K_ENTER); break;
        case Tab: hl.script(K_TAB); break;
        case Skip:
        case ClickAfterSkip: hl.type("5"); break;
        case Click: hl.clickCell(form(), 4, 12); break;
        case TwoClicks: hl.clickCell(form(), 4, 11); hl.clickCell(form(), 4, 12); break;
        }
        if (way == ClickAfterSkip) hl.clickCell(form(), 4, 12);
        hl.type("30");
        hl.script(K_PGDN);
        ui::READMODAL(list);
        EXPECT_EQ(vars[1], Value(30.0)) << way;
    }
    list.clear();
    vars.clear();
    field(Value("x"), 2, 10);
    field(Value(0.0), 4, 10, "999");
    hl.clickCell(form(), 4, 12);
    hl.type("12");
    hl.clickCell(form(), 4, 10);
    hl.type("4");
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[1], Value(42.0));
}

// A click past the end of a text puts the caret just after its last
// character: what is typed then follows the text, never blanks the clerk did
// not type. A click inside the text puts the caret where it falls.
TEST_F(ReadTest, AClickPastTheEndOfATextPutsTheCaretAtItsEnd) {
    struct Case {
        const char* start;
        int clickCol;  // the second click, on the field already being read
        const char* typed;
        const char* stored;
    } const cases[] = {
        {"          ", 16, "0123", "0123      "},  // an empty field
        {"MI        ", 18, "LANO", "MILANO    "},
        {"MILANO    ", 11, "A", "MALANO    "},   // inside the text
    };
    for (const Case& c : cases) {
        list.clear();
        vars.clear();
        field(Value("x"), 2, 10);
        field(Value(c.start), 4, 10);
        hl.clickCell(form(), 4, 15);  // enters the field, at its start
        hl.clickCell(form(), 4, c.clickCol);
        hl.type(c.typed);
        hl.script(K_PGDN);
        ui::READMODAL(list);
        EXPECT_EQ(vars[1], Value(c.stored)) << c.start << " " << c.clickCol;
    }
}

// A figure the field cannot take is held with the word, the next event
// taken: typed past its width with no Return (the field moved on by itself
// and was refused), a whole number filling its places, with a sign taking one
// of them. The digits typed on straight after a refused skip are still the
// figure's; a key typed after a pause ("_"), once the refusal shows, is a
// retype, which replaces the held figure whole, as does a retype after a
// click, never mixing with it. Nothing reaches the next field. "~" is a click
// on the field's third cell, "\r" Return, "\x1b" Esc.
TEST_F(ReadTest, AFigureTheFieldCannotTakeIsHeldWithAWordAndTheNextEventTaken) {
    const std::string wide2 = "Valore troppo grande: il campo accetta al massimo 2 cifre prima della virgola";
    const std::string wide3 = "Valore troppo grande: il campo accetta al massimo 3 cifre prima della virgola";
    struct Case {
        const char* picture;
        const char* keys;
        double first;
        std::string word;
    } const cases[] = {
        {"@K 99.99", "150.01\x1b", 7, wide2},              // the reader takes the Esc
        {"@K 99.99", "150.011\x1b", 7, "Il campo accetta al massimo 2 decimali"},
        {"@K 99.99", "150.01_45\r", 45, ""},   // typed after a pause: a retype
        {"@K 99.99", "150.011_5\r", 5, ""},
        {"@K 99.99", "150.01\r\x1b", 7, wide2},            // told again at the Return
        {"@K 99.99", "-150\r~-5\r", -5, ""},
        {"@K 99.99", "-150\r\x1b", 7, wide2.substr(0, 50) + "1 cifra prima della virgola con il segno meno"},
        {"@K 999", "12345\r\x1b", 7, wide3},
        {"@K 999", "12345\r12\r", 12, ""},
        {"@K 999", "123\r", 123, ""},
    };
    std::vector<std::string> words;
    const testsupport::NoticesTo notices(words);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        list.clear();
        vars.clear();
        words.clear();
        field(Value(7.0), 2, 10, c.picture);
        field(Value(0.0), 3, 10, "@K 999.99");
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '~') hl.clickCell(form(), 2, 12);
            else if (*k == '_') hl.pause(1);
            else hl.script(static_cast<unsigned char>(*k));
        }
        if (std::string(c.keys).back() != '\x1b') hl.script(K_PGDN);
        ASSERT_NO_THROW(ui::READMODAL(list)) << c.keys;
        EXPECT_EQ(vars[0], Value(c.first)) << c.keys;
        EXPECT_EQ(vars[1], Value(0.0)) << c.keys << ": nothing in the next field";
        EXPECT_EQ(hl.scripted(), 0u) << c.keys;
        if (!c.word.empty()) {
            EXPECT_EQ(words.empty() ? std::string() : words.back(), c.word) << c.keys;
        }
    }
}

// A click on a label, or a few pixels off its left edge, goes to the field
// the label names; a click on empty space goes nowhere.
TEST_F(ReadTest, AClickOnALabelGoesToItsField) {
    ui::labelTo(6, 16, "Aliquota");
    field(Value(0.0), 6, 16, "@K 99.99");
    ui::labelTo(10, 16, "Esente");
    field(Value("  "), 10, 16, "@!");
    const window::Form::Label* label = nullptr;
    for (const auto& l : form().labels())
        if (l.row == 6) label = &l;
    ASSERT_NE(label, nullptr);
    const double cw = form().cellWidth();
    const auto at = [&](double x) { return base::Value(base::Array{base::Value(6), base::Value(static_cast<int>(x / cw))}); };
    const auto pixel = [](double x) { return base::Value(base::Array{base::Value(x), base::Value(0)}); };
    const struct {
        base::Value cell, point;
        const char* typed;
        double aliquota;
        const char* esente;
    } cases[] = {
        {at(label->left - 3), pixel(label->left - 3), "22", 22, "  "},
        {at((label->left + label->right) / 2), {}, "5", 5, "  "},  // the cell only
        {base::Value(base::Array{base::Value(2), base::Value(2)}), {}, "N", 0, "N "},  // empty space
    };
    for (const auto& c : cases) {
        vars[0] = Value(0.0);
        vars[1] = Value("  ");
        hl.script(K_ENTER);  // on "Esente"
        hl.script(E_LBCLICK, c.cell, c.point, &form());
        hl.type(c.typed);
        hl.script(K_PGDN);
        ui::READMODAL(list);
        EXPECT_EQ(vars[0], Value(c.aliquota)) << c.typed;
        EXPECT_EQ(vars[1], Value(c.esente)) << c.typed;
    }
}

// A number typed to its last digit moves on by itself; what is typed on of
// that number (a decimal too many, or a point and decimals after a whole
// number) is refused with a word in the field reached, never typed into it;
// a Return right after is the go-on the skip already did.
TEST_F(ReadTest, WhatATypedFullNumberHasNoRoomForIsNotTypedIntoTheNextField) {
    struct Case {
        const char* picture;
        const char* keys;
        Value first;
        std::string word;
    } const cases[] = {
        {"99.99", "2.555", Value(2.55), "Il campo accetta al massimo 2 decimali"},
        {"99.9", "10.50", Value(10.5), "Il campo accetta al massimo 1 decimale"},
        {"9", "6.5", Value(6.0), "Il campo non accetta decimali"},
        {"99", "12,75", Value(12.0), "Il campo non accetta decimali"},
    };
    for (const auto& c : cases) {
        list.clear();
        vars.clear();
        std::vector<std::string> words;
        const get::NoticeHandler screen = get::setNoticeHandler([&words](const std::string& w) { words.push_back(w); });
        field(Value(0.0), 2, 10, c.picture);
        field(Value(7.0), 4, 10, "999");
        field(Value("x"), 6, 10);
        hl.type(c.keys);
        hl.script(K_ENTER);  // the go-on: stays in the second field
        hl.type("4");
        hl.script(K_PGDN);
        ui::READMODAL(list);
        get::setNoticeHandler(screen);
        EXPECT_EQ(vars[0], c.first) << c.picture << " " << c.keys;
        EXPECT_EQ(vars[1], Value(4.0)) << c.picture << " " << c.keys;
        EXPECT_EQ(vars[2], Value("x")) << c.picture << " " << c.keys;
        EXPECT_EQ(words.empty() ? std::string() : words.back(), c.word) << c.picture << " " << c.keys;
    }
}

// A field computed from another is drawn again as soon as the check (or a
// bound key's action) sets its variable: the net price under the gross one.
TEST_F(ReadTest, AFieldWhoseVariableACheckChangedIsDrawnAgainAtOnce) {
    get::Get& gross = field(Value(0.0), 2, 10, "999.99");
    field(Value("x"), 6, 10);
    field(Value(100.0), 4, 10, "999.99");  // the net price, not the next field
    gross.postBlock = [this](get::Get& g) {
        vars[2] = Value(base::Round(g.varGet().number() / 1.22, 2));
        return true;
    };
    event::boundEvents().bind(K_F5, [this](const Value&, const Value&, event::EventTarget*) {
        vars[2] = Value(1.0);
        return Value();
    });
    hl.type("12.21");
    hl.script(K_ENTER);
    probeCells = [this] { shown.push_back(cells(4, 10, 6)); };
    hl.script(kProbeKey);
    hl.script(K_F5);
    hl.script(kProbeKey);
    hl.script(K_PGDN);
    event::boundEvents().bind(kProbeKey, [this](const Value&, const Value&, event::EventTarget*) {
        probeCells();
        return Value();
    });
    ui::READMODAL(list);
    EXPECT_EQ(shown, (std::vector<std::string>{" 10.01", "  1.00"}));
}

TEST_F(ReadTest, PasswordFieldShowsStars) {
    field(Value("    "), 3, 20);
    ui::GetSet("pwd", list, {}, false);
    hl.type("ab");
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[0], Value("ab  "));
    EXPECT_EQ(cells(3, 20, 4), "**  ");
    list.clear();
    field(Value("    "), 5, 20);
    ui::GetSet("pwd", list, {}, false);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(cells(5, 20, 4), "    ");
}

TEST_F(ReadTest, StepsWithCtrlUpAndDown) {
    get::Get& d = field(Value(base::Date::fromYmd(2024, 2, 28)), 2, 10);
    get::Get& n = field(Value(5.0), 3, 10, "999");
    get::Get& t = field(Value("23:59"), 4, 10, "99:99");
    ui::GetSet("time", list, [](get::Get&) { return ui::GetTime(); }, false);
    get::Get& c = field(Value("abc"), 5, 10);
    for (int i = 0; i < 2; ++i) hl.script(K_CTRL_UP);
    hl.script(K_DOWN);
    hl.script(K_CTRL_DOWN);
    hl.script(K_DOWN);
    hl.script(K_CTRL_UP);
    hl.script(K_DOWN);
    hl.script(K_CTRL_UP);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[0], Value(base::Date::fromYmd(2024, 3, 1)));
    EXPECT_EQ(vars[1], Value(4.0));
    EXPECT_EQ(vars[2], Value("00:00"));
    EXPECT_EQ(vars[3], Value("abc"));
    (void)d; (void)n; (void)t; (void)c;
}

struct TimeCase {
    const char* start;
    int skip;
    const char* after;
};

TEST_F(ReadTest, TimeSteppingCarries) {
    const TimeCase cases[] = {
        {"23:59", 1, "00:00"}, {"00:00", -1, "23:59"},     {"10:59:59", 1, "11:00:00"}, {"00:00:00", -1, "23:59:59"},
        {"10:75", 0, "11:15"}, {"25:00", 0, "01:00"},      {"  :  ", 1, "00:01"},       {"abc", 1, "abc"},
    };
    for (const auto& c : cases) {
        list.clear();
        get::Get& g = field(Value(c.start), 2, 10);
        get::readStatus().activeGet = list.back();
        g.setFocus();
        EXPECT_TRUE(ui::GetTime(c.skip));
        EXPECT_EQ(vars.back(), Value(c.after)) << c.start << " " << c.skip;
        get::readStatus().activeGet.reset();
    }
}

TEST_F(ReadTest, DateWithBlankYearGetsThisYear) {
    field(Value(base::Date()), 2, 10);
    field(Value(base::Date()), 3, 10);
    hl.type("0503");        // day and month, year blank
    hl.script(K_ENTER);
    hl.script(K_RIGHT);     // day blank: not completed, and empty
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[0], Value(base::Date::fromYmd(2026, 3, 5)));
    EXPECT_EQ(vars[1], Value(base::Date()));
}

TEST_F(ReadTest, ShiftF12ChangesTheCaseLeftOfTheCursor) {
    field(Value("abc"), 2, 10);
    hl.script(K_SH_F12);  // at position 1: nothing
    hl.script(K_RIGHT);
    hl.script(K_RIGHT);
    hl.script(K_SH_F12);  // b -> B, cursor to 2
    hl.script(K_SH_F12);  // a -> A
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[0], Value("ABc"));
}

TEST_F(ReadTest, RecorderRecordsAndReplaysIntoTheActiveField) {
    field(Value("     "), 2, 10);
    field(Value("     "), 3, 10);
    hl.script(K_CTRL_B);
    hl.type("xyz");
    hl.script(K_PGDN);  // stops recording, still ends the read
    ui::READMODAL(list);
    EXPECT_EQ(ui::keyRecorder().aBuffer, (std::vector<int>{'x', 'y', 'z'}));
    EXPECT_EQ(vars[0], Value("xyz  "));
    EXPECT_EQ(hl.tones().size(), 4u);  // one at the start, three at the end

    hl.script(K_DOWN);
    hl.script(K_CTRL_J);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[1], Value("xyz  "));
}

TEST_F(ReadTest, ReplayKeyRecordedInItsOwnListReplaysOnce) {
    field(Value("          "), 2, 10);
    hl.script(K_CTRL_B);
    hl.type("a");
    hl.script(K_CTRL_J);  // recorded (and replays the empty list of this recording)
    hl.script(K_CTRL_B);
    hl.script(K_CTRL_J);  // replays "a", Ctrl-J: the inner Ctrl-J does not replay again
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[0], Value("aa        "));
    EXPECT_EQ(QueueSize(), 0u);
}

TEST_F(ReadTest, RightClickMenuItemsByType) {
    get::Get& c = field(Value("abc"), 2, 10);
    get::Get& d = field(Value(base::Date()), 3, 10);
    (void)c; (void)d;
    hl.script(K_CTRL_K);
    hl.script(K_DOWN);
    hl.script(E_RBCLICK, Value(base::Array{Value(3), Value(11)}), {}, &form());
    hl.script(K_PGDN);
    ui::READMODAL(list);
    ASSERT_EQ(hl.popups().size(), 2u);
    auto captions = [](window::Menu* m) {
        std::string s;
        for (int i = 1; i <= m->itemCount(); ++i) s += m->item(i).kind == window::ItemKind::Separator ? "|" : m->item(i).caption + ",";
        return s;
    };
    EXPECT_EQ(captions(hl.popups()[1].menu), "~C Copia,~V Incolla,~X Taglia,~U Undo,|~Data Odierna,|~I Info,");
    list.clear();
    field(Value(""), 4, 10);  // width 0: no menu
    hl.script(K_CTRL_K);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(hl.popups().size(), 2u);
}

TEST_F(ReadTest, TextFieldMenuHasUpperCaseAndMatch) {
    field(Value("abc"), 2, 10);
    hl.script(K_CTRL_K);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    ASSERT_EQ(hl.popups().size(), 1u);
    window::Menu* m = hl.popups()[0].menu;
    EXPECT_EQ(m->item(6).caption, "~A Maiuscole");
    EXPECT_EQ(m->item(7).caption, "~M Match");
}

TEST_F(ReadTest, BoundEventsAndHotKeys) {
    field(Value("   "), 2, 10);
    int ran = 0;
    boundEvents().bind(K_F5, [&](const Value&, const Value&, EventTarget*) { ++ran; return Value(); });
    boundEvents().bind(K_F6, [&](const Value& mp1, const Value&, EventTarget*) { (void)mp1; return Value(E_KEYBOARD); });
    hotKeys().bind(K_RIGHT, [&](const Value&, const Value&, EventTarget*) { ran += 10; return Value(); });
    hl.script(K_F5);                    // consumed
    hl.script(K_F6, Value(int('k')), {}, &form());  // handled as the key in mp1
    hl.script(K_RIGHT);                 // hot key, then its own meaning
    hl.type("z");
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(ran, 11);
    EXPECT_EQ(vars[0], Value("k z"));
}

TEST_F(ReadTest, EscapeSettingAndCloseRequest) {
    field(Value("abc"), 2, 10);
    get::setReadSetting(get::ReadSet::Escape, false);
    hl.type("x");
    hl.script(K_ESC);                   // nothing
    hl.script(E_CLOSE, {}, {}, &form());  // undoes and ends
    ui::READMODAL(list);
    EXPECT_EQ(list[0]->exitState, get::GE_ESCAPE);
    EXPECT_EQ(vars[0], Value("abc"));
}

TEST_F(ReadTest, PickerButtonMovesTheReadAndPostsItsKey) {
    for (int i = 0; i < 12; ++i) field(Value("  "), i, 10);
    int lookups = 0;
    boundEvents().bind(K_F2, [&](const Value&, const Value&, EventTarget*) {
        EXPECT_EQ(ui::GetListPos(), 7);
        ++lookups;
        return Value();
    });
    hl.script(E_PICK_LOOKUP + 7);
    hl.script(E_PICK_SPIN_UP + 12);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(list[11]->exitState, get::GE_WRITE);  // the read went on to field 12
}

TEST_F(ReadTest, BufferAndCaretInTheFormViewWhileReading) {
    field(Value("abcdef"), 4, 20);
    std::vector<headless::FormView> seen;
    hotKeys().bind(K_F11, [&](const Value&, const Value&, EventTarget*) {
        seen.emplace_back(form());
        return Value();
    });
    hl.type("XY");
    hl.script(K_F11);
    hl.script(K_INS);
    hl.type("Z");
    hl.script(K_F11);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].at(4, 20, 6), "XYcdef");  // overstrike
    EXPECT_EQ(seen[0].cursorCol(), 22);
    EXPECT_EQ(seen[0].cursorShape(), 1);
    EXPECT_EQ(seen[1].at(4, 20, 6), "XYZcde");  // insert
    EXPECT_EQ(seen[1].cursorCol(), 23);
    EXPECT_EQ(seen[1].cursorShape(), 3);
    EXPECT_EQ(vars[0], Value("XYZcde"));
    EXPECT_EQ(form().cursorShape(), 0);  // no caret once the read is over
}

TEST_F(ReadTest, GetKillActiveAndEnableEvents) {
    EXPECT_TRUE(ui::GetKillActive());  // no active field
    EXPECT_TRUE(ui::GetEnableEvents());
    EXPECT_TRUE(ui::GetEnableEvents(Value("x")));
    EXPECT_TRUE(ui::GetEnableEvents(Value(false)));
    EXPECT_FALSE(ui::GetEnableEvents(Value(true)));
}

// Auto-skip: a full field moves on by itself. A Return typed as the very next
// key in the field reached takes it as the clerk's "go on" already done: the
// cursor stays there, and the values go into the fields they were typed for.
// Fields "    ", "    ", "    " and a three-digit number; "\r" is Return, ">"
// the right arrow; PgDn ends the read.
TEST_F(ReadTest, AReturnTypedAtOnceAfterAutoSkipStaysInTheFieldReached) {
    struct Case {
        const char* keys;
        bool confirm;      // the confirm mode: no auto-skip
        bool secondWhen;   // the second field's entry condition refuses it
        const char* a;
        const char* b;
        const char* c;
        double n;
        bool firstTakesKey = false;  // the first field's check takes a key, as a pick list does
        bool readAgain = false;      // the read ends on the last field; one that continues it follows
    } const cases[] = {
        {"abcd\refgh", false, false, "abcd", "efgh", "    ", 0},
        {"abcd\r\refgh", false, false, "abcd", "    ", "efgh", 0},  // the second Return goes on
        {"abcd>\refgh", false, false, "abcd", "    ", "efgh", 0},   // another key first: Return goes on
        {"ab\refgh", false, false, "ab  ", "efgh", "    ", 0},      // not full: a plain Return
        {"abcdefgh\rijkl", false, false, "abcd", "efgh", "ijkl", 0},
        {"abcdefghijkl\r12", false, false, "abcd", "efgh", "ijkl", 12},
        {"abcd\refgh", false, true, "abcd", "    ", "efgh", 0},   // over a field skipped by its condition
        {"abcd\refgh", true, false, "abcd", "efgh", "    ", 0},   // confirm mode: Return leaves the full field
        {"abcd\r\refgh", true, false, "abcd", "    ", "efgh", 0},
        {"abcd\r\refgh", false, false, "abcd", "    ", "efgh", 0, true},  // the first Return was the check's
        // The skip off the last field ended the read: the form's Return in
        // the first field of the read that continues it goes on; a point and
        // digits typed after the full number are still its refused decimals.
        {"abcdefghijkl12.3\rwxyz", false, false, "abcd", "wxyz", "ijkl", 12.3, false, true},
        {"abcdefghijkl12.35\rwxyz", false, false, "abcd", "wxyz", "ijkl", 12.3, false, true},
        // A whole number filled to its last digit stays: the Return leaves it.
        {"abcdefghijkl123\rwxyz", false, false, "wxyz", "efgh", "ijkl", 123, false, true},
    };
    for (const auto& c : cases) {
        list.clear();
        vars.clear();
        get::setReadSetting(get::ReadSet::Confirm, c.confirm);
        field(Value("    "), 2, 10).postBlock = [&c](get::Get&) {
            if (c.firstTakesKey) AppEvent();
            return true;
        };
        field(Value("    "), 3, 10).preBlock = [&c](get::Get&) { return !c.secondWhen; };
        field(Value("    "), 4, 10);
        field(Value(0.0), 5, 10, std::string(c.keys).find('.') == std::string::npos ? "999" : "99.9");
        for (const char* k = c.keys; *k; ++k) hl.script(*k == '>' ? K_RIGHT : static_cast<unsigned char>(*k));
        hl.script(K_PGDN);
        ui::READMODAL(list);
        if (c.readAgain) ui::READMODAL(list, 0, true);
        const std::string what = std::string(c.keys) + (c.confirm ? " confirm" : "") + (c.secondWhen ? " when" : "") +
                                 (c.firstTakesKey ? " check" : "") + (c.readAgain ? " again" : "");
        EXPECT_EQ(vars[0], Value(c.a)) << what;
        EXPECT_EQ(vars[1], Value(c.b)) << what;
        EXPECT_EQ(vars[2], Value(c.c)) << what;
        EXPECT_EQ(vars[3], Value(c.n)) << what;
        EXPECT_EQ(hl.scripted(), 0u) << what;
    }
}

// A check field set by a letter moves on as a full field does.
TEST_F(ReadTest, AReturnTypedAtOnceAfterACheckLetterStaysInTheNextField) {
    field(Value(" "), 2, 10);
    ui::GetSet("check", list, {}, false);
    field(Value("  "), 3, 10);
    field(Value("  "), 4, 10);
    for (int k : {int{'s'}, K_ENTER, int{'a'}, int{'b'}}) hl.script(k);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[0], Value("X"));
    EXPECT_EQ(vars[1], Value("ab"));
    EXPECT_EQ(vars[2], Value("  "));
}

} // namespace

// A click on another field while the value is refused never leaves the
// caret where the clerk no longer looks: a figure goes back to its value
// before the edit, with the word, and the click moves on, so the figure
// typed next is the clicked field's; a text keeps the caret, with the word
// at the click, and what is typed next is its own. Once mended, a click moves
// as ever. "~" is a click on the second field, "\r" Return.
TEST_F(ReadTest, AClickAwayFromARefusedValueMovesWithTheFigurePutBackOrIsRefusedWithAWord) {
    const std::string back = ui::kFigurePutBack + "10.00";
    struct Case {
        const char* picture;
        const char* keys;
        Value first, second;
        std::string word;  // the last one
    } const cases[] = {
        {"@K 99999999.99", "123456789012\r~15", Value(10.0), Value(15.0), back},  // held past its width
        {"@K 99999999.99", "123456789012~15", Value(10.0), Value(15.0), back},     // refused by the click itself
        {"@K 99999999.99", "-4\r~15", Value(10.0), Value(15.0), back},             // held by its check
        {"@K 99999999.99", "123456789012\r4~15", Value(4.0), Value(15.0), ""},     // mended, then clicked away
        {"@!", "-X\r~15\r", Value("15"), Value(3.0), ui::kClickOnHeld},          // a text keeps the caret
    };
    std::vector<std::string> words;
    const testsupport::NoticesTo notices(words);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        list.clear();
        vars.clear();
        words.clear();
        const bool text = c.first.isText();
        field(text ? Value("  ") : Value(10.0), 2, 10, c.picture).postBlock = [](get::Get& g) {
            const Value v = g.varGet();
            return v.isText() ? v.text()[0] != '-' : v.number() >= 0;
        };
        field(Value(3.0), 4, 10, "@K 99999999.99");
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '~') hl.clickCell(form(), 4, 12);
            else hl.script(static_cast<unsigned char>(*k));
        }
        hl.script(K_PGDN);
        ui::READMODAL(list);
        EXPECT_EQ(vars[0], c.first);
        EXPECT_EQ(vars[1], c.second);
        if (!c.word.empty()) {
            EXPECT_EQ(words.empty() ? std::string() : words.back(), c.word);
        }
        EXPECT_EQ(std::count(words.begin(), words.end(), std::string(ui::kClickOnHeld)), text ? 1 : 0);
    }
}

// A blank picture field (a time, a date) clicked anywhere while it has the
// caret takes what is typed from its start; one already typed in takes it
// where the click falls.
TEST_F(ReadTest, AClickInABlankPictureFieldPutsTheCaretAtItsStart) {
    struct Case {
        Value start;
        const char* picture;
        int clickCol;
        const char* typed;
        Value stored;
    } const cases[] = {
        {Value("     "), "99:99", 13, "0800", Value("08:00")},
        {Value("     "), "99:99", 14, "0800", Value("08:00")},
        {Value(base::Date()), "", 17, "24122026", Value(base::Date::fromYmd(2026, 12, 24))},
        {Value(base::Date::fromYmd(2026, 1, 5)), "", 13, "07", Value(base::Date::fromYmd(2026, 7, 5))},
    };
    // Clicked while it has the caret, and clicked from the field before it
    // (one click: the read moves there and puts the caret where it fell).
    for (const bool fromAnother : {false, true}) {
        for (const Case& c : cases) {
            // A field typed in, reached by a click, is entered at its start.
            if (fromAnother && &c == &cases[3]) continue;
            SCOPED_TRACE(std::string(c.typed) + (fromAnother ? " from another field" : ""));
            list.clear();
            vars.clear();
            if (fromAnother) field(Value("abc"), 0, 10);
            field(c.start, 2, 10, c.picture);
            field(Value(0.0), 4, 10, "999");
            hl.clickCell(form(), 2, c.clickCol);
            hl.type(c.typed);
            hl.script(K_PGDN);
            ui::READMODAL(list);
            const std::size_t at = fromAnother ? 1 : 0;
            EXPECT_EQ(base::Transform(vars[at], ""), base::Transform(c.stored, ""));
            EXPECT_EQ(vars[at + 1], Value(0.0));
        }
    }
}
