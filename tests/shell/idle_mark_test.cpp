#include "dictionary/z_menu.hpp"
#include "platform/macro/functions.hpp"
#include "shell/computer_time.hpp"
#include "shell/idle_mark.hpp"
#include "shell/menu_bar.hpp"
#include "startup_fixture.hpp"

// A program after which the user's record is held elsewhere (an administrator
// opened the user's card meanwhile): the idle mark is written once the record
// is free, so the next login reports no unfinished session.
TEST_F(StartupTest, AnIdleMarkRefusedAfterAProgramIsWrittenOnceTheRecordIsFree) {
    ASSERT_TRUE(start());
    std::unique_ptr<LockHolder> admin;
    macro::registerFunction("pr41_menu", [&admin](std::span<const base::Value>) -> base::Value {
        table::closeAll();  // the holder starts as another workstation would
        admin = std::make_unique<LockHolder>("USER", 2);
        return {};
    });
    shell::setComputerTime("11:00:00");
    hl.answer(window::Answer::Cancel);  // "Ritento?"
    hl.answer(window::Answer::Ok);      // "Rete Occupata"
    EXPECT_TRUE(shell::Fpr("~Fatture"));
    ASSERT_TRUE(admin && admin->locked());
    const std::string today = base::Dtoc(base::Date::today());
    EXPECT_EQ(base::Trim(users()[1].pos), today + " 11:00:00 - Fatture");
    EXPECT_TRUE(shell::idleMarkPending());
    EXPECT_EQ(event::AppEvent(6).code, 0);  // still held: tried again later
    EXPECT_TRUE(shell::idleMarkPending());
    admin->release();
    EXPECT_EQ(event::AppEvent(6).code, 0);
    EXPECT_FALSE(shell::idleMarkPending());
    EXPECT_EQ(base::Trim(users()[1].pos), today + " 11:00:00 - Menu");
    shell::setComputerTime({});
    macro::registerFunction("pr41_menu", dict::notAvailableProgram("pr41_menu"));
}
