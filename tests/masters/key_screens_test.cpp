// The one loop of the key screens, driven by scripted hooks: what runs for
// each key of the key screen and each end of a record screen, and in which
// order; and which end keys delete a record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "masters/master_table.hpp"
#include "platform/event/codes.hpp"

namespace {

using namespace event;

TEST(KeyScreensTest, EachKeyOfTheKeyScreenRunsItsHooksInOrder) {
    // Key screen: F9, PgDn refused by the open, PgDn opened (new) and left
    // with PgUp, Enter (another key), PgDn opened (found) and left with PgDn,
    // then Esc; nothing is read after Esc.
    std::vector<int> keys{K_F9, K_PGDN, K_PGDN, K_ENTER, K_PGDN, K_ESC, K_PGDN};
    std::vector<std::optional<bool>> opens{std::nullopt, true, false};
    std::vector<int> ends{K_PGUP, K_PGDN};
    std::vector<std::string> seen;
    std::size_t key = 0, open = 0, end = 0;
    masters::KeyScreens k;
    k.readKey = [&] { return keys.at(key++); };
    k.otherKey = [&](int c) { seen.push_back("other " + std::to_string(c)); };
    k.open = [&] {
        seen.push_back("open");
        return opens.at(open++);
    };
    k.readRecord = [&](bool isNew) {
        seen.push_back(isNew ? "record new" : "record found");
        return ends.at(end++);
    };
    k.leave = [&](int c, bool isNew) { seen.push_back("leave " + std::to_string(c) + (isNew ? " new" : "")); };
    k.close = [&] { seen.push_back("close"); };
    masters::runKeyScreens(k);
    EXPECT_EQ(key, 6u);
    EXPECT_EQ(seen, (std::vector<std::string>{"other " + std::to_string(K_F9), "open", "open", "record new",
                                              "leave " + std::to_string(K_PGUP) + " new", "close",
                                              "other " + std::to_string(K_ENTER), "open", "record found",
                                              "leave " + std::to_string(K_PGDN), "close"}));
}

TEST(KeyScreensTest, TheCloseBoxEndsTheKeyScreenAsEscDoes) {
    int reads = 0;
    masters::KeyScreens k;
    k.readKey = [&] { return ++reads == 1 ? E_CLOSE : K_PGDN; };
    k.open = [] { return std::optional<bool>(); };
    masters::runKeyScreens(k);
    EXPECT_EQ(reads, 1);
}

TEST(KeyScreensTest, TheEndKeysThatDeleteARecord) {
    struct Case {
        int end;
        bool isNew, mayEdit, deletes, other;
    };
    const Case cases[] = {
        {K_PGUP, false, true, true, false},   {K_PGUP, false, false, false, false},
        {K_PGUP, true, false, false, false},  {K_ESC, true, false, true, false},
        {E_CLOSE, true, true, true, false},   {K_ESC, false, true, false, false},
        {K_PGDN, true, true, false, false},   {K_ENTER, true, true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(masters::deletesRecord(c.end, c.isNew, c.mayEdit), c.deletes) << c.end << " " << c.isNew;
        EXPECT_EQ(masters::otherEnd(c.end), c.other) << c.end;
    }
}

} // namespace
