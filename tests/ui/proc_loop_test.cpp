#include <gtest/gtest.h>

#include "platform/macro/call_stack.hpp"
#include "ui/proc_loop.hpp"

TEST(ProcLoop, TrueOnlyWhenTheRoutineRunsAboveItsCaller) {
    macro::RunningProgram menu("pr41_new");
    {
        macro::RunningProgram first("CALC");
        EXPECT_FALSE(ui::ProcLoop("CALC"));
        EXPECT_TRUE(ui::ProcLoop("PR41_NEW "));  // a routine further up, any case
        {
            macro::RunningProgram helper("Match");
            macro::RunningProgram again("calc");   // entered again through a hot key
            EXPECT_TRUE(ui::ProcLoop("calc"));
        }
    }
    EXPECT_FALSE(ui::ProcLoop("pr41_new"));
}
