#include <gtest/gtest.h>

#include <vector>

#include "memory_tables.hpp"
#include "platform/base/error.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"

using base::Value;

namespace {

TEST(Functions, RowCallsPassTheVariablesTheFormMadeVisible) {
    std::vector<Value> seen;
    macro::registerFunction("pr41_R_valid", [&seen](std::span<const Value> args) -> Value {
        seen.assign(args.begin(), args.end());
        return true;
    });
    const Value block = macro::evaluate("{||pr41_R_valid(oTB)}");
    ASSERT_TRUE(block.isBlock());
    EXPECT_EQ(block.block()->text(), "{||pr41_R_valid(oTB)}");
    {
        macro::PrivateScope form;
        form.declare("oTB", "the browse");
        EXPECT_TRUE(block.eval().logical());
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text(), "the browse");
    // Outside the form the variable is gone.
    EXPECT_THROW(block.eval(), base::RuntimeError);
}

TEST(Functions, NamesResolveWithoutLetterCaseAndLate) {
    macro::CompileResult r = macro::compile("{|| Late_Program_Q(1, , 3)}");
    ASSERT_TRUE(r);
    const Value block = r.expression().eval();
    try {
        block.eval();
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Funzione non definita");
        EXPECT_EQ(e.operation(), "Late_Program_Q");
    }
    macro::registerFunction("LATE_PROGRAM_Q", [](std::span<const Value> a) -> Value {
        return static_cast<int>(a.size()) * 10 + (a[1].isNil() ? 1 : 0);
    });
    EXPECT_EQ(block.eval().number(), 31);
    // A new registration replaces the old one, for compiled expressions too.
    macro::registerFunction("late_program_q", [](std::span<const Value>) -> Value { return "new"; });
    EXPECT_EQ(block.eval().text(), "new");

    const Value args[] = {Value(2)};
    EXPECT_EQ(macro::callFunction("late_PROGRAM_q", args).text(), "new");
    EXPECT_TRUE(macro::functionExists("Str"));
    EXPECT_THROW(macro::callFunction("no_such_program_q"), base::RuntimeError);
}

TEST(Functions, CodeBlocksTakeParametersAndKeepTheirFrames) {
    const Value twice = macro::evaluate("{|a| a := a * 2, a + 1}");
    const Value five[] = {Value(5)};
    EXPECT_EQ(twice.eval(five).number(), 11);

    const Value missing = macro::evaluate("{|a, b| b == NIL}");
    EXPECT_TRUE(missing.eval(five).logical());

    // An inner block keeps the outer block's parameter after the outer one returned.
    const Value adder = macro::evaluate("{|x| {|y| x + y}}");
    const Value one[] = {Value(1)}, two[] = {Value(2)};
    const Value addOne = adder.eval(one);
    EXPECT_EQ(addOne.eval(two).number(), 3);
    EXPECT_EQ(addOne.block()->text(), "{|y| x + y}");

    // A parameter hides a variable of the same name.
    macro::setPublic("x", "public");
    EXPECT_EQ(macro::evaluate("EVAL({|x| x}, 'param')").text(), "param");
    EXPECT_EQ(macro::evaluate("EVAL({|| x})").text(), "public");
}

TEST(CallStack, ListsRunningProgramsInnermostFirst) {
    EXPECT_FALSE(macro::isRunning("pr41_new"));
    {
        macro::RunningProgram menu("Fpr");
        macro::RunningProgram program("pr41_new");
        EXPECT_TRUE(macro::isRunning("PR41_NEW"));
        EXPECT_EQ(macro::runningPrograms(), (std::vector<std::string>{"pr41_new", "Fpr"}));
    }
    EXPECT_FALSE(macro::isRunning("pr41_new"));
    EXPECT_TRUE(macro::runningPrograms().empty());
}

} // namespace
