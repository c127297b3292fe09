// Keys applied to a focused field: buffer, cursor and the value read back, for
// each picture family.
#include <optional>
#include <string>
#include <vector>

#include "get_fixture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"

namespace {

using base::Value;
using namespace event;

// A key list: characters as typed, or key codes.
struct Keys {
    std::vector<int> codes;
    Keys(const char* text) { for (const char* p = text; *p; ++p) codes.push_back(static_cast<unsigned char>(*p)); }
    Keys(std::initializer_list<int> k) : codes(k) {}
};

struct EditCase {
    const char* what;
    Value start;
    std::string picture;
    Keys keys;
    std::string buffer;  // after the keys, with the focus
    int pos;
    Value value;         // unTransform
    bool insert = false;
};

class PictureEdit : public GetTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PictureEdit, KeysGiveBufferCursorAndValue) {
    const EditCase& c = GetParam();
    get::setReadSetting(get::ReadSet::Insert, c.insert);
    Value var = c.start;
    get::Get g(3, 10, get::varOf(var), "x", c.picture);
    g.setFocus();
    for (int k : c.keys.codes) get::applyEditKey(g, k);
    EXPECT_EQ(g.buffer(), c.buffer);
    EXPECT_EQ(g.pos(), c.pos);
    EXPECT_EQ(g.unTransform(), c.value) << g.unTransform().debugString();
}

const EditCase kCases[] = {
    // text: overstrike, insert, upper case, template, literals
    {"text overstrike", Value("abcde"), "", "XY", "XYcde", 3, Value("XYcde")},
    {"text insert", Value("abcd "), "", "XY", "XYabc", 3, Value("XYabc"), true},
    {"@! upper", Value("     "), "@!", "ab1", "AB1  ", 4, Value("AB1  ")},
    {"@K first key clears", Value("hello"), "@K", "hi", "hi   ", 3, Value("hi   ")},
    {"@K not after a move", Value("hello"), "@K", {K_RIGHT, 'X'}, "hXllo", 3, Value("hXllo")},
    {"template 9 refuses letters", Value("    "), "9999", "1a2", "12  ", 3, Value("12  ")},
    {"template A refuses digits", Value("   "), "AAA", "a1b", "ab ", 3, Value("ab ")},
    {"@R literals skipped and taken out", Value("    "), "@R 99-99", "1234", "12-34", 5, Value("1234")},
    {"backspace and delete", Value("abcde"), "", {K_END, K_BS, K_HOME, K_DEL}, "bce  ", 1, Value("bce  ")},
    {"ctrl-T deletes the word right", Value("ab cd ef"), "", {K_CTRL_T}, "cd ef   ", 1, Value("cd ef   ")},
    {"ctrl-Y deletes to the end", Value("abcdef"), "", {K_RIGHT, K_RIGHT, K_CTRL_Y}, "ab    ", 3, Value("ab    ")},
    {"word moves", Value("ab cd ef"), "", {K_CTRL_RIGHT, K_CTRL_RIGHT, K_CTRL_LEFT}, "ab cd ef", 4, Value("ab cd ef")},
    {"ctrl-U undoes", Value("abc"), "", {'x', K_CTRL_U}, "abc", 1, Value("abc")},
    // numbers: the first key clears, the point jumps to the decimals
    {"number typed", Value(12.5), "999.99", "7", "7  .  ", 2, Value(7.0)},
    {"number with decimals", Value(0.0), "999.99", "12.5", " 12.50", 6, Value(12.5)},
    {"number point first", Value(3.0), "999.99", ".25", "  0.25", 6, Value(0.25)},
    {"@E decimals over a template", Value(0.0), "@E 999,999.99", "1234,56", "  1.234,56", 10, Value(1234.56)},
    {"negative number", Value(0.0), "9999", "-12", "-12 ", 4, Value(-12.0)},
    {"number without picture", Value(5.0), "", "42", "42        ", 3, Value(42.0)},
    // dates: separators skipped, two-digit years by the epoch
    {"date typed", Value(base::Date()), "", "01022024", "01/02/2024", 10, Value(base::Date::fromYmd(2024, 2, 1))},
    {"date two-digit year", Value(base::Date()), "", "010224", "01/02/24  ", 9, Value(base::Date::fromYmd(2024, 2, 1))},
    {"date refuses letters", Value(base::Date()), "", "0a1", "01/  /    ", 4, Value(base::Date())},
    // logicals
    {"logical T/F", Value(false), "", "t", "T", 1, Value(true)},
    {"logical Y template", Value(true), "Y", "n", "N", 1, Value(false)},
    {"logical refuses other letters", Value(false), "", "x", "F", 1, Value(false)},
};

INSTANTIATE_TEST_SUITE_P(Families, PictureEdit, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n;
                             for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// Numbers typed as a clerk types them, by the picture or, with none, by the
// table field's width and decimals (or the value's shape for a variable): the
// point and the comma step into the decimals; a character with no room left is
// refused with a word and never ends the field, so it cannot land in the next.
TEST_F(GetTest, NumbersTakeThePointAndTheCommaAndRefuseWhatHasNoRoom) {
    struct Case {
        const char* picture;
        std::optional<macro::FieldShape> shape;  // a table's field; none: a variable
        Value start;
        const char* keys;
        Value stored;
        std::string word;  // the word the clerk is told, "" none
        int exit = get::GE_NOEXIT;
    };
    const macro::FieldShape discount{'N', 5, 2}, item{'N', 4, 0};
    const std::string none = "Il campo non accetta decimali";
    const Case cases[] = {
        {"", discount, Value(0.0), "2.5", Value(2.5), ""},
        {"", discount, Value(0.0), "2,5", Value(2.5), ""},
        {"", discount, Value(7.0), "12", Value(12.0), ""},
        {"", discount, Value(0.0), "0.35", Value(0.35), "", get::GE_ENTER},  // its last decimal: on by itself
        {"", discount, Value(0.0), "123", Value(12.0), "Il campo accetta al massimo 2 cifre prima della virgola"},
        {"@K", discount, Value(0.0), ",35", Value(0.35), "", get::GE_ENTER},
        {"", item, Value(3.0), "2.5", Value(2.0), none},
        {"", item, Value(3.0), "12", Value(12.0), ""},
        {"@K 999999999.", std::nullopt, Value(0.0), "10.50", Value(10.0), none},
        {"@K 999.9", std::nullopt, Value(0.0), "10.5", Value(10.5), "", get::GE_ENTER},
        {"@E 9,999.99", std::nullopt, Value(0.0), "2,5", Value(2.5), ""},
        {"@E 9,999.99", std::nullopt, Value(0.0), "2.5", Value(2.5), ""},
        {"", std::nullopt, Value(30.0), "4.5", Value(4.0), none},
        {"", std::nullopt, Value(2.5), "3.25", Value(3.25), ""},
        // a whole number filled to its last digit stays: the next digit is
        // refused, never typed into the next field
        {"99", std::nullopt, Value(0.0), "12", Value(12.0), ""},
        {"99", std::nullopt, Value(0.0), "123", Value(12.0), "Il campo accetta al massimo 2 cifre prima della virgola"},
        {"999", std::nullopt, Value(0.0), "-150", Value(-15.0),
         "Il campo accetta al massimo 2 cifre prima della virgola con il segno meno"},
        {"9", std::nullopt, Value(0.0), "-5", Value(0.0), "Il campo non accetta cifre prima della virgola con il segno meno"},
    };
    std::vector<std::string> words;
    const get::NoticeHandler before = get::setNoticeHandler([&words](const std::string& w) { words.push_back(w); });
    for (const auto& c : cases) {
        words.clear();
        Value var = c.start;
        get::VarBlock block = get::varOf(var);
        if (c.shape) block.shape = [shape = *c.shape] { return std::optional<macro::FieldShape>(shape); };
        get::Get g(1, 1, block, "n", c.picture);
        g.setFocus();
        for (const char* k = c.keys; *k; ++k) get::applyEditKey(g, static_cast<unsigned char>(*k));
        const std::string what = std::string(c.picture) + " " + c.keys + " from " + c.start.debugString();
        EXPECT_EQ(g.unTransform(), c.stored) << what << ": " << g.buffer();
        EXPECT_EQ(words.empty() ? std::string() : words.back(), c.word) << what;
        EXPECT_EQ(g.exitState, c.exit) << what;
    }
    get::setNoticeHandler(before);
}

// A number typed past its whole digits is not left cut to the digits that
// fit: the field refuses to be left with a word until the clerk types it
// anew; what fits is taken.
TEST_F(GetTest, ANumberTypedPastItsWholeDigitsIsRefusedAsAWhole) {
    struct Case {
        const char* picture;
        std::vector<int> keys;
        bool left;
        double stored;
    };
    const std::vector<int> retyped{K_BS, K_BS, '9', '9'};
    const Case cases[] = {
        {"@K 99.99", {'1', '5', '0'}, false, 7},
        {"@K 99.99", {'1', '0', '0', '.', '0', '1'}, false, 7},
        {"@K 999.99", {'-', '1', '5', '0'}, false, 7},
        {"@K 99.99", {'1', '5', '0', K_BS, K_BS, '9', '9'}, true, 99},  // typed anew
        {"@K 99.99", {'1', '5', '0', K_HOME, '2'}, true, 25},           // a whole digit typed again
        {"@K 99.99", {'9', '9', '.', '9', '9'}, true, 99.99},
        {"@K 999.99", {'-', '1', '5'}, true, -15},
    };
    std::vector<std::string> words;
    const get::NoticeHandler before = get::setNoticeHandler([&words](const std::string& w) { words.push_back(w); });
    const bool insert = get::setReadSetting(get::ReadSet::Insert, false);  // typed over, as the cases say
    for (const auto& c : cases) {
        words.clear();
        Value var(7.0);
        get::Get g(1, 1, get::varOf(var), "n", c.picture);
        g.setFocus();
        for (int k : c.keys) get::applyEditKey(g, k);
        std::string what = c.picture;
        for (int k : c.keys) what += k < 256 ? std::string(1, static_cast<char>(k)) : "<" + std::to_string(k) + ">";
        g.exitState = get::GE_ENTER;
        EXPECT_EQ(get::GETPOSTVALIDATE(g), c.left) << what;
        EXPECT_DOUBLE_EQ(var.number(), c.left ? c.stored : 7.0) << what;
        if (!c.left) {
            EXPECT_EQ(words.back(), get::overflowText(g)) << what;
        }
        g.killFocus();
    }
    get::setReadSetting(get::ReadSet::Insert, insert);
    get::setNoticeHandler(before);
    Value var(0.0);
    get::Get g(1, 1, get::varOf(var), "n", "@K 99.99");
    g.setFocus();
    EXPECT_EQ(get::overflowText(g), "Valore troppo grande: il campo accetta al massimo 2 cifre prima della virgola");
}

// A number with no template over a table's field shows in its width and
// decimals, as the table browse shows it.
TEST_F(GetTest, ANumberWithoutTemplateShowsItsFieldsWidthAndDecimals) {
    Value var(2.5);
    get::VarBlock block = get::varOf(var);
    block.shape = [] { return std::optional<macro::FieldShape>(macro::FieldShape{'N', 5, 2}); };
    get::Get g(1, 1, block, "sconto", "@K");
    EXPECT_EQ(g.buffer(), " 2.50");
    g.setFocus();
    EXPECT_EQ(g.buffer(), " 2.50");
}

TEST_F(GetTest, DatesAreTypedPastTheSeparatorsOfEitherFormat) {
    for (auto format : {base::DateFormat::DayMonthYearDash, base::DateFormat::DayMonthYearSlash}) {
        base::setDateFormat(format);
        Value var(base::Date::fromYmd(2026, 3, 10));
        get::Get g(1, 1, get::varOf(var), "d", "");
        g.setFocus();
        for (char c : std::string("01042026")) get::applyEditKey(g, c);
        EXPECT_EQ(base::Strtran(g.buffer(), "/", "-"), "01-04-2026");
        EXPECT_TRUE(g.typeOut());
        g.assign();
        EXPECT_EQ(var, Value(base::Date::fromYmd(2026, 4, 1)));
    }
}

TEST_F(GetTest, TypingPastTheLastPositionReportsTypeOut) {
    Value var("ab");
    get::Get g(1, 1, get::varOf(var));
    g.setFocus();
    get::applyEditKey(g, 'x');
    EXPECT_FALSE(g.typeOut());
    get::applyEditKey(g, 'y');
    EXPECT_TRUE(g.typeOut());
    EXPECT_EQ(g.exitState, get::GE_ENTER);  // confirm off: a full field moves on
}

TEST_F(GetTest, ScrollingFieldShowsTheCellsAroundTheCursor) {
    Value var(std::string(12, ' '));
    get::Get g(2, 5, get::varOf(var), "s", "@S5");
    EXPECT_EQ(g.width(), 5);
    g.setFocus();
    for (char c : std::string("abcdefg")) get::applyEditKey(g, c);
    EXPECT_EQ(g.pos(), 8);
    EXPECT_EQ(form->cellRow(2).substr(5, 5), "defg ");  // the cursor's cell stays visible
    EXPECT_EQ(form->cursorCol(), 5 + 4);
    EXPECT_EQ(g.posInBuffer(2, 5), 4);
    EXPECT_EQ(g.posInBuffer(2, 10), 0);
    EXPECT_EQ(g.posInBuffer(3, 5), 0);
    g.assign();
    g.killFocus();
    EXPECT_EQ(form->cellRow(2).substr(5, 5), "abcde");
    EXPECT_EQ(var, Value(std::string("abcdefg     ")));
}

TEST_F(GetTest, DisplayTextUsesTheWholePictureWithoutFocus) {
    Value n(-5.0);
    get::Get g(1, 0, get::varOf(n), "n", "@X 999.99");
    EXPECT_EQ(g.buffer(), "  5.00 DB");
    Value z(0.0);
    get::Get gz(2, 0, get::varOf(z), "z", "@Z 999");
    EXPECT_EQ(gz.buffer(), "   ");
    gz.setFocus();
    EXPECT_EQ(gz.buffer(), "  0");
}

struct BadDateCase {
    const char* buffer;
    bool bad;
};

TEST_F(GetTest, BadDates) {
    const BadDateCase cases[] = {
        {"  /  /    ", false},  // empty date
        {"31/02/2024", true},   // impossible day
        {"29/02/2024", false},
        {"29/02/2023", true},
        {"12/13/2024", true},   // month 13
        {"12/05/    ", false},  // year left blank: the reader completes it
        {"  /05/2024", true},   // day missing
        {"01/02/24  ", false},  // two-digit year
    };
    Value var(base::Date{});
    get::Get g(1, 1, get::varOf(var));
    g.setFocus();
    for (const auto& c : cases) {
        g.setBuffer(c.buffer);
        EXPECT_EQ(g.badDate(), c.bad) << c.buffer;
    }
}

// A focused field is drawn fully selected (the enhanced slot, no caret) while
// its first key would replace it, and with its caret (the field's own slot)
// once it is typed in or moved in, or when typing edits it in place.
TEST_F(GetTest, FieldColoursSayWhetherTheFirstKeyReplacesTheField) {
    const auto slots = window::parseColorSet(form->colorSet());
    struct Case {
        Value start;
        const char* picture;
        bool selected;  // with the focus, before any key
    } const cases[] = {
        {Value("ab"), "", false},
        {Value("ab"), "@K", true},
        {Value(4.0), "999.99", true},
        {Value(base::Date::fromYmd(2026, 3, 5)), "", false},
    };
    for (const auto& c : cases) {
        Value var = c.start;
        get::Get g(4, 2, get::varOf(var), "x", c.picture);
        g.display();
        EXPECT_EQ(form->cellColors(4, 2), slots[4]) << c.picture;
        g.setFocus();
        EXPECT_EQ(form->cellColors(4, 2), slots[c.selected ? 1 : 4]) << c.picture;
        EXPECT_EQ(form->cursorShape(), c.selected ? 0 : 1) << c.picture;
        get::applyEditKey(g, event::K_RIGHT);
        EXPECT_EQ(form->cellColors(4, 2), slots[4]) << c.picture;
        EXPECT_EQ(form->cursorShape(), 1) << c.picture;
        g.killFocus();
    }
    Value var("ab");
    get::Get g(4, 2, get::varOf(var));
    g.colorSet = "B/W*";
    g.display();
    EXPECT_EQ(form->cellColors(4, 2), window::parseColorSet("B/W*")[0]);
}

} // namespace
