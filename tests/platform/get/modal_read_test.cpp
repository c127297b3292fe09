// The modal read over scripted keys (the platform's key reader), settle for
// every exit state, and the companions of the read.
#include <memory>

#include "get_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"

namespace {

using base::Value;
using namespace event;

struct Fields {
    std::vector<Value> vars;
    get::GetList list;
    explicit Fields(int n) : vars(n, Value("   ")) {
        for (int i = 0; i < n; ++i) get::addGet(list, i, 0, get::varOf(vars[i]), "f" + std::to_string(i + 1));
    }
};

TEST_F(GetTest, EmptyListReadsNothing) {
    EXPECT_FALSE(get::READMODAL({}));
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST_F(GetTest, TypedFieldsAreAssignedAndTheReadReportsUpdated) {
    Fields f(3);
    hl.type("ab\r");
    hl.script(K_DOWN);
    hl.type("xyz");  // fills field 3: Enter past the last field ends the read
    EXPECT_TRUE(get::READMODAL(f.list));
    EXPECT_EQ(f.vars[0], Value("ab "));
    EXPECT_EQ(f.vars[1], Value("   "));
    EXPECT_EQ(f.vars[2], Value("xyz"));
    EXPECT_TRUE(get::readStatus().lastStatus.empty());
}

TEST_F(GetTest, AFullFieldTaggedFullRefusesWhatItCannotStore) {
    // Three wide: "abcd" typed into the first field.
    for (bool tagged : {false, true}) {
        SCOPED_TRACE(tagged);
        Fields f(2);
        if (tagged) f.list[0]->cargo = Value(std::string("_full"));
        hl.type("abcd");
        hl.script(K_PGDN);
        get::READMODAL(f.list);
        EXPECT_EQ(f.vars[0], Value("abc"));
        // Untagged, the field is left when full and the rest goes on.
        EXPECT_EQ(f.vars[1], Value(tagged ? "   " : "d  "));
    }
}

TEST_F(GetTest, EscapeUndoesTheFieldAndEndsTheRead) {
    Fields f(2);
    hl.type("zz");
    hl.script(K_ESC);
    EXPECT_FALSE(get::READMODAL(f.list));
    EXPECT_EQ(f.vars[0], Value("   "));
    EXPECT_EQ(f.list[0]->exitState, get::GE_ESCAPE);
}

TEST_F(GetTest, ValidationKeepsTheFieldUntilItAccepts) {
    Fields f(2);
    f.list[0]->postBlock = [](get::Get& g) { return g.buffer()[0] == 'k'; };
    hl.type("x\r");  // refused: stays
    hl.script(K_HOME);
    hl.type("k\r");
    hl.script(K_PGDN);
    get::READMODAL(f.list);
    EXPECT_EQ(f.vars[0], Value("k  "));
    EXPECT_EQ(LastAppEvent().code, K_PGDN);
}

TEST_F(GetTest, BadDateIsRefusedNotStoredEmpty) {
    Value d(base::Date::fromYmd(2024, 3, 1));
    get::GetList list;
    get::addGet(list, 1, 1, get::varOf(d), "d");
    hl.type("3102\r");            // 31/02/2024: refused, the field stays
    hl.script(K_ESC);
    get::READMODAL(list);
    EXPECT_EQ(d, Value(base::Date::fromYmd(2024, 3, 1)));
    EXPECT_EQ(form->cellRow(0).substr(65), "Data non valida");
}

// settle: from the exit state of the field at the current position.
struct SettleCase {
    const char* what;
    int fields, from, exit;
    bool readExit;
    int expected;      // thisPos after settle
    int lastExit;      // lastExitState after it
};

TEST_F(GetTest, SettleForEveryExitState) {
    const SettleCase cases[] = {
        {"none stays", 4, 2, get::GE_NOEXIT, false, 2, 0},
        {"up", 4, 2, get::GE_UP, false, 1, 1},
        {"down", 4, 2, get::GE_DOWN, false, 3, 2},
        {"top then down", 4, 3, get::GE_TOP, false, 1, 2},
        {"bottom then up", 4, 1, get::GE_BOTTOM, false, 4, 1},
        {"enter", 4, 2, get::GE_ENTER, false, 3, 5},
        {"enter on the last ends", 4, 4, get::GE_ENTER, false, 0, 5},
        {"write ends", 4, 2, get::GE_WRITE, false, 0, 0},
        {"escape ends", 4, 2, get::GE_ESCAPE, false, 0, 0},
        {"when repeats the last move", 4, 2, get::GE_WHEN, false, 3, 2},
        {"jump", 4, 1, get::GE_JUMP, false, 4, 9},
        {"focus", 4, 1, get::GE_FOCUS, false, 3, 10},
        {"down on the last bounces", 4, 4, get::GE_DOWN, false, 4, 1},
        {"up on the first bounces", 4, 1, get::GE_UP, false, 1, 2},
        {"down on the last with exit on", 4, 4, get::GE_DOWN, true, 0, 2},
        {"up on the first with exit on", 4, 1, get::GE_UP, true, 0, 1},
    };
    for (const auto& c : cases) {
        Fields f(c.fields);
        get::ReadStatus& s = get::readStatus();
        s.initClass();
        get::READEXIT(c.readExit);
        s.getList = f.list;
        s.thisPos = c.from;
        s.lastPos = c.from;
        s.lastExitState = get::GE_DOWN;
        s.nextPos = 4;
        s.lastActiveGet = f.list[2];
        f.list[c.from - 1]->exitState = c.exit;
        s.settle();
        EXPECT_EQ(s.thisPos, c.expected) << c.what;
        if (c.expected != 0 || c.exit == get::GE_ENTER || c.readExit) {
            EXPECT_EQ(s.lastExitState, c.lastExit) << c.what;
        }
        if (c.exit == get::GE_TOP) {
            EXPECT_TRUE(s.hitTop) << c.what;
        }
        if (c.exit == get::GE_BOTTOM) {
            EXPECT_TRUE(s.hitBottom) << c.what;
        }
    }
    get::READEXIT(false);
}

TEST_F(GetTest, RefusingFieldsAreSkippedAndAnUnenterableListEnds) {
    Fields f(3);
    f.list[1]->preBlock = [](get::Get&) { return false; };
    hl.script(K_DOWN);  // field 1 → 3, skipping 2
    hl.script(K_UP);    // field 3 → 1, skipping 2 upwards
    hl.script(K_PGDN);
    get::READMODAL(f.list);
    EXPECT_EQ(get::readStatus().lastStatus.size(), 0u);
    EXPECT_EQ(hl.scripted(), 0u);

    Fields none(3);
    for (auto& g : none.list) g->preBlock = [](get::Get&) { return false; };
    EXPECT_FALSE(get::READMODAL(none.list));  // ends without waiting for a key
}

TEST_F(GetTest, TopAndBottomCountAsDownAndUp) {
    Fields f(4);
    f.list[0]->preBlock = [](get::Get&) { return false; };
    f.list[3]->preBlock = [](get::Get&) { return false; };
    hl.script(K_DOWN);       // starts at 2 (1 refuses), on to 3
    hl.script(K_CTRL_HOME);  // to 1, which refuses: on down to 2
    hl.type("q");
    hl.script(K_CTRL_END);   // to 4, which refuses: on up to 3
    hl.type("w");
    hl.script(K_PGDN);
    get::READMODAL(f.list);
    EXPECT_EQ(f.vars[1], Value("q  "));
    EXPECT_EQ(f.vars[2], Value("w  "));
}

TEST_F(GetTest, StartPositionAndTheExitStateLeftThere) {
    Fields f(4);
    hl.script(K_PGDN);
    get::READMODAL(f.list, 3);  // fresh field 3: the read begins there
    EXPECT_EQ(f.list[2]->exitState, get::GE_WRITE);
    EXPECT_EQ(f.list[0]->exitState, 0);
    get::READMODAL(f.list, 3);  // left with write: ends at once
    f.list[2]->exitState = get::GE_DOWN;
    hl.script(K_PGDN);
    get::READMODAL(f.list, 3);  // left with down: begins at field 4
    EXPECT_EQ(f.list[3]->exitState, get::GE_WRITE);
}

TEST_F(GetTest, NestedReadLeavesTheOuterStateExceptUpdated) {
    Fields outer(3);
    Fields inner(1);
    int outerPos = 0;
    outer.list[1]->postBlock = [&](get::Get&) {
        get::READMODAL(inner.list);
        outerPos = get::readStatus().thisPos;
        return true;
    };
    hl.script(K_DOWN);
    hl.script(K_DOWN);  // leaves field 2: the inner read runs
    hl.type("q\r");
    hl.script(K_PGDN);
    get::READMODAL(outer.list);
    EXPECT_EQ(inner.vars[0], Value("q  "));
    EXPECT_EQ(outerPos, 2);
    EXPECT_EQ(outer.list[2]->exitState, get::GE_WRITE);  // the outer read went on at field 3
}

TEST_F(GetTest, KillReadEndsTheReadThroughTheFields) {
    Fields f(2);
    event::hotKeys().bind(K_F9, [](const Value&, const Value&, EventTarget*) {
        get::READKILL(true);
        return Value();
    });
    hl.script(K_F9);
    get::READMODAL(f.list);
    EXPECT_EQ(f.list[0]->exitState, get::GE_ESCAPE);
    EXPECT_FALSE(get::READKILL());  // the next read starts with it off
    event::hotKeys().unbind(K_F9);
}

TEST_F(GetTest, GetactiveMovesTheReadToAnotherField) {
    Fields f(3);
    f.list[0]->postBlock = [&](get::Get&) { return true; };
    event::hotKeys().bind(K_F5, [&](const Value&, const Value&, EventTarget*) {
        get::GETACTIVE(f.list[2]);
        return Value();
    });
    hl.script(K_F5);
    hl.type("w");
    hl.script(K_PGDN);
    get::READMODAL(f.list);
    EXPECT_EQ(f.vars[2], Value("w  "));
    event::hotKeys().unbind(K_F5);
}

TEST_F(GetTest, ReadCompanions) {
    EXPECT_FALSE(get::READINSERT(true));
    EXPECT_TRUE(get::READINSERT());
    get::READINSERT(false);
    EXPECT_FALSE(get::READUPDATED(true));
    EXPECT_TRUE(get::UPDATED());
    EXPECT_EQ(get::READVAR("ABC"), "");
    EXPECT_EQ(get::READVAR(), "ABC");
    Value v;
    get::Get unnamed(0, 0, get::varOf(v));
    get::Get named(0, 0, get::varOf(v), "cod_art");
    EXPECT_EQ(get::GetVarName(unnamed), "");
    EXPECT_EQ(get::GetVarName(named), "COD_ART");
}

} // namespace
