#include <gtest/gtest.h>

#include "dictionary/z_print.hpp"

namespace {

using dict::z_print;

TEST(ZPrint, HoldsTheEntriesInOrder) {
    const dict::PrintDictionary d = z_print();
    ASSERT_EQ(d.size(), 13u);
    EXPECT_EQ(d.front().key, "dbfedit");
    EXPECT_EQ(d[9].call, "stampa192()");
    EXPECT_EQ(d.back().key, "pr22_st");
    for (const dict::PrintEntry& e : d) {
        EXPECT_LE(e.key.size(), 10u) << e.key;
        EXPECT_GE(e.colour, 0);
        EXPECT_LE(e.colour, 8);
        EXPECT_GE(e.size, 1);
        EXPECT_LE(e.size, 5);
    }
    const dict::PrintEntry& editor = d.front();
    EXPECT_EQ(editor.title, "Editor DBF");
    EXPECT_EQ(editor.call, "DBFEdit_st()");
    EXPECT_EQ(editor.orientation, 2);
    EXPECT_EQ(editor.colour, 1);
    EXPECT_EQ(editor.fill, 0);
    EXPECT_EQ(editor.size, 4);
}

TEST(ZPrint, LookupLowerCasesAndTrimsTrailingBlanksOnly) {
    struct Case { const char* key; int position; };
    const Case cases[] = {
        {"DBFEdit", 1}, {"dbfedit   ", 1}, {" dbfedit", 0}, {"dbfedit_i", 2}, {"DbfEdit_I", 2},
        {"dbfedi", 0}, {"stampa17", 0}, {"index", 0}, {"n/d", 0}, {"PR22_ST", 13},
    };
    const dict::PrintDictionary& d = dict::sys_zPrint();
    for (const Case& c : cases) {
        const dict::PrintEntry* e = z_print(c.key);
        EXPECT_EQ(e == nullptr ? 0 : static_cast<int>(e - d.data()) + 1, c.position) << '"' << c.key << '"';
    }
}

} // namespace
