#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.hpp"
#include "ui/memo_text.hpp"

using Lines = std::vector<std::string>;

TEST(Memo2array, WrapsAtLineBreaksAndBlanks) {
    struct Case { std::string text; int width; Lines lines; };
    const Case cases[] = {
        {"abc\r\ndefgh ij", 5, {"abc", "defgh", "ij"}},
        {"aaaa  bbbb", 4, {"aaaa", "", "bbbb"}},            // break on the first of two blanks
        {"", 10, {}},
        {"abc\r\n", 10, {"abc"}},                           // no empty last line
        {"a\r\n\r\nb", 10, {"a", "", "b"}},                 // an empty line stays
        {"one two three", 7, {"one two", "three"}},         // blank right after a full line
        {"a\rb\nc", 10, {"a\rb\nc"}},                       // CR or LF alone do not break
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},      // no blank: hard cut, always advancing
        {"ab cdefghijkl", 5, {"ab", "cdefg", "hijkl"}},
        {"short", 5, {"short"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::Memo2array(c.text, c.width), c.lines) << c.text;
}

TEST(MemoSlices, CutsTheTrimmedTextIntoFullWidthSlices) {
    const std::string text = std::string(250, 'x') + "   ";
    auto s = ui::memoSlices(text, 60);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].size(), 60u);
    EXPECT_EQ(s[4].size(), 10u);
    EXPECT_TRUE(ui::memoSlices("    ", 60).empty());
    // A slice boundary may fall inside a line break; the bytes are kept as they are.
    auto t = ui::memoSlices("abcd\r\nef", 5);
    EXPECT_EQ(t, (Lines{"abcd\r", "\nef"}));
}

TEST(Memo2File, WritesBytesAndReportsFailure) {
    testsupport::TempDir dir;
    const auto f = (dir / "note.txt").string();
    testsupport::writeFile(f, "old content that is longer");
    ASSERT_TRUE(ui::Memo2File(f, "a\r\nb\xD5"));
    EXPECT_EQ(testsupport::readFile(f), "a\r\nb\xD5");
    EXPECT_FALSE(ui::Memo2File((dir / "missing" / "x.txt").string(), "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(ui::Memo2File("/dev/full", std::string(100000, 'x')));  // write error
    }
}
