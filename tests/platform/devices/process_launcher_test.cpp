#include <gtest/gtest.h>

#include <cerrno>

#include "platform/devices/process_launcher.hpp"
#include "support/temp_dir.hpp"

using devices::Wait;

// The real launcher hands every argument over as it is: blanks, quotes, shell
// characters and a leading dash stay inside their own argument.
TEST(ProcessLauncher, PassesArgumentsUnchangedAndWaits) {
    testsupport::TempDir dir;
    const auto out = (dir / "args.txt").string();
    const std::string tricky = "a \"b\" ; rm -rf / $(x) `y` %PATH% & |";
    auto r = devices::runProgram(
        {"sh", "-c", "printf '%s\\n' \"$@\" > \"$0\"", out, tricky, "-n", ""}, Wait::Yes);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(testsupport::readFile(out), tricky + "\n-n\n\n");
}

// Bytes given as the standard input reach the program exactly (a zero byte,
// more than a pipe holds); no bytes are an end at once, so nothing waits.
TEST(ProcessLauncher, GivesBytesOnTheStandardInput) {
    testsupport::TempDir dir;
    const auto out = (dir / "in.bin").string();
    std::string bytes(300000, 'x');
    bytes[7] = '\0';
    bytes.back() = '\n';
    for (const std::string& given : {bytes, std::string()}) {
        auto r = devices::runProgram({"sh", "-c", "cat > \"$0\"", out}, Wait::Yes, given);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(testsupport::readFile(out), given);
    }
    devices::RecordingLauncher rec;
    devices::ScopedLauncher scope(rec);
    devices::runProgram({"lp"}, Wait::Yes, "abc");
    devices::runProgram({"lp"}, Wait::Yes);
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].input, "abc");
    EXPECT_EQ(rec.calls[1].input, std::nullopt);
}

TEST(ProcessLauncher, ReportsExitStatusAndMissingProgram) {
    auto r = devices::runProgram({"sh", "-c", "exit 3"}, Wait::Yes);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    const auto missing = devices::runProgram({"quivo-no-such-program"}, Wait::No);
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.error, ENOENT);
    const auto empty = devices::runProgram({}, Wait::No);
    EXPECT_FALSE(empty.started);
    EXPECT_EQ(empty.error, ENOENT);
}

// The system's texts of error numbers, in Italian (the machine holds the
// Italian locale), in the table code page.
TEST(ProcessLauncher, SystemMessagesAreTheSystemsItalianTexts) {
    EXPECT_EQ(devices::systemMessage(2), "File o directory non esistente");
    EXPECT_EQ(devices::systemMessage(13), "Permesso negato");
    EXPECT_EQ(devices::systemMessage(126), "La chiave richiesta non \x8a disponibile");
    EXPECT_EQ(devices::systemMessage(999), "Errore sconosciuto 999");
}

TEST(ProcessLauncher, RecordingLauncherReplacesTheRealOneForItsScope) {
    devices::RecordingLauncher rec;
    {
        devices::ScopedLauncher scope(rec);
        rec.result = {false, -1};
        EXPECT_FALSE(devices::runProgram({"quivo-no-such-program", "x"}, Wait::No).started);
    }
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].argv, (std::vector<std::string>{"quivo-no-such-program", "x"}));
    EXPECT_TRUE(devices::runProgram({"true"}, Wait::Yes).started);  // the real one again
    EXPECT_EQ(rec.calls.size(), 1u);
}
