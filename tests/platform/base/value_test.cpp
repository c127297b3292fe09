#include <gtest/gtest.h>

#include "platform/base/error.hpp"
#include "platform/base/value.hpp"
#include "settings_guard.hpp"

using namespace base;

namespace {

struct TextCase {
    const char* left;
    const char* right;
    bool equal;   // "="
    int order;    // sign of compare()
};

int sign(int v) { return (v > 0) - (v < 0); }

void checkTexts(TextEquality mode, std::initializer_list<TextCase> cases) {
    setTextEquality(mode);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.left + "\" vs \"" + c.right + "\"");
        EXPECT_EQ(softEquals(Value(c.left), Value(c.right)), c.equal);
        EXPECT_EQ(sign(compare(Value(c.left), Value(c.right))), c.order);
        EXPECT_EQ(exactEquals(Value(c.left), Value(c.right)), std::string(c.left) == c.right);
    }
}

} // namespace

TEST(Value, TextEqualityOfWholeTexts) {
    SettingsGuard guard;
    checkTexts(TextEquality::WholeText, {
        {"AB", "AB", true, 0},     {"AB  ", "AB", true, 0},  {"AB", "AB  ", true, 0},
        {"ABC", "AB", false, 1},   {"AB", "ABC", false, -1}, {"AB", "", false, 1},
        {"", "  ", true, 0},       {"ABD", "ABC", false, 1}, {" AB", "AB", false, -1},
    });
}

TEST(Value, TextEqualityByPrefix) {
    SettingsGuard guard;
    checkTexts(TextEquality::Prefix, {
        {"AB", "AB", true, 0},     {"ABC", "AB", true, 0},   {"AB", "ABC", false, -1},
        {"ABC", "", true, 0},      {"", "ABC", false, -1},   {"AB  ", "AB", true, 0},
        {"AB", "AB  ", false, -1}, {"ABD", "ABC", false, 1}, {"ROSSI MARIO", "ROSSI", true, 0},
    });
}

TEST(Value, OtherTypesAndMixedTypes) {
    SettingsGuard guard;
    const Date d1 = Date::fromYmd(2024, 1, 1), d2 = Date::fromYmd(2024, 1, 2);
    EXPECT_TRUE(softEquals(Value(2.5), Value(2.5)));
    EXPECT_LT(compare(Value(1), Value(2)), 0);
    EXPECT_LT(compare(Value(d1), Value(d2)), 0);
    EXPECT_LT(compare(Value(Date()), Value(d1)), 0);
    EXPECT_LT(compare(Value(false), Value(true)), 0);
    EXPECT_TRUE(softEquals(Value(), Value()));
    EXPECT_FALSE(softEquals(Value(), Value(0)));
    Value a(Array{Value(1)});
    Value sameArray = a;
    EXPECT_TRUE(exactEquals(a, sameArray));
    EXPECT_FALSE(exactEquals(a, Value(Array{Value(1)})));
    EXPECT_THROW(softEquals(Value(1), Value("1")), RuntimeError);
    EXPECT_THROW(compare(Value(d1), Value(1)), RuntimeError);
    EXPECT_THROW(compare(Value(), Value()), RuntimeError);
}

TEST(Value, SubstringOperator) {
    EXPECT_TRUE(contains(Value("WORD"), Value("A WORD HERE")));
    EXPECT_FALSE(contains(Value("word"), Value("A WORD HERE")));
    EXPECT_TRUE(contains(Value(""), Value("ABC")));
    EXPECT_FALSE(contains(Value("ABCD"), Value("ABC")));
    EXPECT_THROW(contains(Value(1), Value("1")), RuntimeError);
}
