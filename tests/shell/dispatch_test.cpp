#include "dictionary/z_menu.hpp"
#include "platform/event/codes.hpp"
#include "shell/computer_time.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "shell/menu_bar.hpp"
#include "shell/menu_rights.hpp"
#include "startup_fixture.hpp"

using window::Answer;

// The menu program behind "~Fatture", replaced by one that notes what it
// finds when it runs.
class FprTest : public StartupTest {
protected:
    struct Seen {
        bool ran = false;
        std::string current, position;
        bool userLocked = false, rightsOpen = false, helpBound = false;
        double level = -1;
    };
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(start());
        seen_ = {};
        macro::registerFunction("pr41_menu", [this](std::span<const base::Value>) -> base::Value {
            seen_.ran = true;
            seen_.current = table::current() ? table::current()->alias() : "";
            if (table::WorkArea* u = table::area("USER")) {
                seen_.position = u->fieldGet("LAST_POSIZ").text();
                seen_.userLocked = u->lockList().size() == 1 && u->fieldGet("UTNR").text() == "001";
            }
            seen_.rightsOpen = table::area("Z_GRUPPI") != nullptr;
            seen_.helpBound = event::boundEvents().bound(event::K_F1);
            seen_.level = macro::variable("sys_liv").number();
            table::use("Q_CLIENT");  // left open: the dispatcher closes it
            return {};
        });
    }
    void TearDown() override {
        macro::registerFunction("pr41_menu", dict::notAvailableProgram("pr41_menu"));
        StartupTest::TearDown();
    }
    void setGroup(double g) {
        ASSERT_EQ(table::use("USER"), table::OpenResult::Ok);
        table::current()->goTo(2);
        ASSERT_TRUE(table::current()->rlock());
        table::current()->fieldPut("GRP", g);
        table::closeAll();
        macro::setPublic("sys_group", g);
    }
    std::string position() { return users()[1].pos; }
    Seen seen_;
};

TEST_F(FprTest, StepsRunInOrderAroundTheEntrysProgram) {
    shell::setComputerTime("10:20:30");
    EXPECT_TRUE(shell::Fpr("~Fatture"));
    shell::setComputerTime({});
    ASSERT_TRUE(seen_.ran);
    EXPECT_EQ(seen_.current, "Z_GRUPPI");
    EXPECT_TRUE(seen_.userLocked);
    EXPECT_TRUE(seen_.rightsOpen);
    EXPECT_TRUE(seen_.helpBound);
    EXPECT_EQ(seen_.level, 1);
    const std::string today = base::Dtoc(base::Date::today());
    EXPECT_EQ(seen_.position, base::Padr(today + " 10:20:30 - Fatture", 80));
    // Afterwards: the idle mark, F1 free again, nothing open, the time noted.
    EXPECT_EQ(position(), base::Padr(today + " 10:20:30 - Menu", 80));
    EXPECT_FALSE(event::boundEvents().bound(event::K_F1));
    EXPECT_EQ(table::current(), nullptr);
    EXPECT_EQ(macro::variable("sys_timer").number(), 10 * 3600 + 20 * 60 + 30);
}

TEST_F(FprTest, LevelZeroRunsNothingAndLeavesThePositionAlone) {
    setGroup(2);
    appendRows("Z_GRUPPI", {{{"VALORE", "FATTURE"}, {"G2", 0.0}}});
    const std::string before = position();
    EXPECT_FALSE(shell::Fpr("~Fatture"));
    EXPECT_FALSE(seen_.ran);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(table::current(), nullptr);
    EXPECT_FALSE(event::boundEvents().bound(event::K_F1));
}

TEST_F(FprTest, AUserRecordHeldElsewhereRunsNothing) {
    LockHolder other("USER", 2);
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Cancel);  // "Ritento?"
    hl.answer(Answer::Ok);      // "Rete Occupata"
    EXPECT_FALSE(shell::Fpr("~Fatture"));
    EXPECT_FALSE(seen_.ran);
    EXPECT_EQ(hl.messageBoxes().back().title, "Rete Occupata");
    EXPECT_EQ(table::current(), nullptr);
}

TEST_F(FprTest, TheEventLoopRunsAMenuChoiceAndClosesItsTables) {
    auto [menu, pos] = findItem(bar(), "~Fatture");
    ASSERT_NE(menu, nullptr);
    menu->select(pos);
    hl.script(event::E_CLOSE, {}, {}, &mainForm());  // then the close button: the exit asks
    hl.answer(Answer::Yes);
    try {
        shell::eventLoop();
    } catch (const shell::ProgramEnd& end) {
        EXPECT_EQ(end.code, 0);
    }
    EXPECT_TRUE(seen_.ran);
    EXPECT_EQ(hl.messageBoxes().back().text, "Confermi l'uscita dal programma?");
    EXPECT_EQ(table::current(), nullptr);
}
