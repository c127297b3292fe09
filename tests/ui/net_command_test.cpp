#include <gtest/gtest.h>

#include "ui/net_command.hpp"

using ui::NetCommand;

TEST(NetCommand, ReadsTheCommandByItsFirstThreeLetters) {
    struct Case { const char* text; NetCommand kind; const char* file; const char* word; };
    const Case cases[] = {
        {"USE Q_CLIENT  ", NetCommand::Use, "Q_CLIENT", "USE"},
        {"USE  Q_CLIENT", NetCommand::Use, " Q_CLIENT", "USE"},   // only trailing blanks go
        {"XUSE Q_ARTICO", NetCommand::ExclusiveUse, "Q_ARTICO", "XUSE"},
        {"APPEND BLANK", NetCommand::Append, "", "APPEND"},
        {"append", NetCommand::Append, "", "append"},
        {"APP", NetCommand::Append, "", "APP"},
        {"RLOCK", NetCommand::RecordLock, "", "RLOCK"},
        {"RLO", NetCommand::RecordLock, "", "RLO"},
        {"FLOCK", NetCommand::FileLock, "", "FLOCK"},
        {"DEL", NetCommand::Delete, "", "DEL"},
        {"PACK", NetCommand::Unknown, "", "PACK"},
        {"", NetCommand::Unknown, "", ""},
    };
    for (const auto& c : cases) {
        auto p = ui::parseNetCommand(c.text);
        EXPECT_EQ(p.kind, c.kind) << c.text;
        EXPECT_EQ(p.file, c.file) << c.text;
        EXPECT_EQ(p.word, c.word) << c.text;
    }
}

TEST(LockRetryCount, WindowFromTheSixthQuestionAtTheNinetiethRetryFromSeven) {
    ui::LockRetryCount count;
    for (int i = 1; i <= 5; ++i) {
        auto s = count.failed();
        EXPECT_FALSE(s.openWindow || s.updateWindow || s.ask) << i;
    }
    EXPECT_FALSE(count.windowOpen());
    auto sixth = count.failed();
    EXPECT_TRUE(sixth.openWindow && sixth.updateWindow);
    EXPECT_TRUE(count.windowOpen());
    int failures = 6;
    while (!count.failed().ask)
        ++failures;
    EXPECT_EQ(failures + 1, 90);
    count.retry();
    EXPECT_EQ(count.count(), 7);
    EXPECT_TRUE(count.windowOpen());  // the window stays open across the question
    int more = 1;
    for (auto s = count.failed(); !s.ask; s = count.failed()) {
        EXPECT_FALSE(s.openWindow);
        ++more;
    }
    EXPECT_EQ(more, 83);
}

TEST(LockRetryCount, SignRotatesAndTextScrollsOneCharacterPerFailure) {
    EXPECT_EQ(ui::LockRetryCount::sign(6), "\xDF\xDB");
    EXPECT_EQ(ui::LockRetryCount::sign(7), "\xDC\xDB");
    EXPECT_EQ(ui::LockRetryCount::sign(8), "\xDB\xDC");
    EXPECT_EQ(ui::LockRetryCount::scrollText(6), " ..file bloccato, attendere...");
    EXPECT_EQ(ui::LockRetryCount::scrollText(7), "..file bloccato, attendere... ");
    EXPECT_EQ(ui::LockRetryCount::scrollText(36), ui::LockRetryCount::scrollText(6));
    EXPECT_EQ(ui::LockRetryCount::scrollText(29).size(), 30u);
}
