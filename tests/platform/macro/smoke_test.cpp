#include <gtest/gtest.h>
#include "platform/macro/compile.hpp"
TEST(Smoke, Eval) { EXPECT_EQ(macro::evaluate("1+2").number(), 3); }
