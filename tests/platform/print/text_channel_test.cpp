// The byte sequences of positioned and streaming output on the text channel.
#include <gtest/gtest.h>

#include "platform/print/text_channel.hpp"
#include "support/temp_dir.hpp"

TEST(TextChannel, PositionsBecomeLineEndsBlanksAndCarriageReturns) {
    testsupport::TempDir dir;
    const std::string path = (dir / "out.txt").string();
    prn::TextChannel ch;
    ASSERT_TRUE(ch.open(path));
    ch.say(0, 0, "nascosto");  // the device is the screen: nothing
    ch.setDevicePrinter(true);
    ch.say(0, 2, "ab");       // blanks up to the column
    ch.say(0, 6, "c");        // blanks from where the head is
    ch.say(0, 1, "X");        // earlier column: back to the start
    ch.say(2, 3, "d");        // two line ends, then the column
    ch.say(2, 0, "");         // a move without text writes nothing ...
    EXPECT_EQ(ch.pcol(), 0);
    ch.say(2, 5, "e");        // ... so the head is still after "d"
    ch.say(1, 0, "f");        // an earlier row stays on the line
    ch.setPrc(0, 0);
    ch.say(1, 0, "\x1b" "E");  // codes count as columns
    EXPECT_EQ(ch.pcol(), 2);
    ch.write("non in linea");  // streaming output only while the printer is on
    ch.setPrinterOn(true);
    ch.write("\f");
    EXPECT_EQ(ch.prow(), 1);
    ch.close();
    EXPECT_EQ(testsupport::readFile(path), "  ab  c\r X\r\n\r\n   d e\rf\r\n\x1b" "E\f");

    // Reopening replaces the file; a folder that does not exist fails.
    ASSERT_TRUE(ch.open(path));
    ch.close();
    EXPECT_EQ(testsupport::readFile(path), "");
    EXPECT_FALSE(ch.open((dir / "manca" / "x.txt").string()));
    EXPECT_FALSE(ch.isOpen());
}
