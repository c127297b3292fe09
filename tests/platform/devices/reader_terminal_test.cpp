// The reader terminal on a real pseudo-terminal: the test is the reader at
// the master, the code under test opens the slave as its serial port.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <algorithm>
#include <optional>
#include <random>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/reader_terminal.hpp"
#include "platform/devices/serial_port.hpp"
#include "support/reader_pty.hpp"
#include "support/required_tool.hpp"
#include "support/temp_dir.hpp"

using devices::ReaderTerminal;

namespace {

const std::string kCode = "26PA00000001";

// Writes each piece as one arrival, polls after each, then polls the line
// once it has been quiet; the codes in the order they came out.
std::vector<std::string> scans(testsupport::ReaderPty& pty, ReaderTerminal& t, const std::vector<std::string>& pieces) {
    std::vector<std::string> out;
    const auto take = [&] {
        while (std::optional<std::string> c = t.poll()) out.push_back(*c);
    };
    for (const std::string& p : pieces) {
        pty.scan(p);
        take();
    }
    take();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    take();
    return out;
}

} // namespace

TEST(ReaderTerminal, ScansAreCutAtTheFirstTerminatorAndJoinedAcrossReads) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"carriage return", {kCode + "\r"}, {kCode}},
        {"hash", {kCode + "#"}, {kCode}},
        {"star then CR: cut at the star", {kCode + "*\r"}, {kCode}},
        {"CR LF", {kCode + "\r\n"}, {kCode}},
        {"split over two reads", {"26PA00", "000001\r"}, {kCode}},
        {"split right before its terminator", {kCode, "#"}, {kCode}},
        {"two scans in one read", {kCode + "\r26PA00000002\r"}, {kCode, "26PA00000002"}},
        {"the second scan split", {kCode + "\r26PA", "00000002*"}, {kCode, "26PA00000002"}},
        {"address prefix dropped", {"0001;0000" + kCode + "\r"}, {kCode}},
        {"fifth character not ';': unchanged", {"00010000" + kCode + "\r"}, {"00010000" + kCode}},
        {"no terminator: taken when the line goes quiet", {kCode}, {kCode}},
        {"only terminators: nothing", {"\r", "#*\r\n"}, {}},
        {"short and long scans come out as sent", {"12345678901\r1234567890123\r"}, {"12345678901", "1234567890123"}},
        {"action keys", {">\r<\r"}, {">", "<"}},
    };
    for (const Case& c : cases) {
        testsupport::ReaderPty pty;
        QUIVO_REQUIRE_TOOL(pty.ready(), pty.why());
        ReaderTerminal t(1, "0001;", 0.2);
        ASSERT_TRUE(t.open(pty.path(), 9600)) << devices::portFailureText(t.failure());
        EXPECT_EQ(scans(pty, t, c.pieces), c.codes) << c.what;
        EXPECT_TRUE(t.unread().empty()) << c.what;
    }
}

TEST(ReaderTerminal, WhatWaitedBeforeTheOpenIsDiscardedAndWhatIsLeftIsHandedBack) {
    testsupport::ReaderPty pty;
    QUIVO_REQUIRE_TOOL(pty.ready(), pty.why());
    {
        ReaderTerminal t(1, "");
        ASSERT_TRUE(t.open(pty.path(), 19200));
        t.close();
    }
    pty.scan("OLD000000000\r");
    ReaderTerminal t(1, "");
    ASSERT_TRUE(t.open(pty.path(), 19200));
    pty.scan(kCode + "\r26PA00000002\r26PA0000");
    EXPECT_EQ(t.poll(), kCode);
    // The session ends here: the scans it never took are handed back whole.
    EXPECT_EQ(t.unread(), (std::vector<std::string>{"26PA00000002", "26PA0000"}));
}

TEST(ReaderTerminal, TheDisplayGetsEachMessageByteForByte) {
    testsupport::ReaderPty pty;
    QUIVO_REQUIRE_TOOL(pty.ready(), pty.why());
    ReaderTerminal t(1, "\x12");
    ASSERT_TRUE(t.open(pty.path(), 19200));
    const std::string E = "\x1b";
    const auto& d = t.display();
    struct Case {
        std::string sent, expected;
    };
    const Case cases[] = {
        {d.ready(), "\x12" + E + "[0m" + E + "[2J" + E + "[0q" + E + "[1q" + E + "E   R E A D Y ! \r"},
        {d.choice("3) SCARICA DISPONIB. "),
         "\x12" + E + "[2J" + E + "[6q" + E + "[9q" + E + "EOperazione Scelta" + E + "E3) SCARICA DISPO\r"},
        {d.ok("2) CARICA  DISPO", kCode, "      OK!", false),
         "\x12" + E + "[0m" + E + "[2J" + E + "[2q" + E + "[6q" + E + "[9q2) CARICA  DISPO" + E + "E" + kCode + E +
             "E      OK!\r"},
        {d.ok("a", "b", "c", true), "\x12" + E + "[0m" + E + "[2J" + E + "[2q" + E + "[0q" + E + "[6q" + E + "[9qa" +
                                        E + "Eb" + E + "Ec\r"},
        {d.error("a", "b", "Barcode MANCANTE", ""), "\x12" + E + "[0m" + E + "[2J" + E + "[2q" + E + "[2q" + E +
                                                         "[7q" + E + "[8qa" + E + "Eb" + E + "EBarcode MANCANTE" + E +
                                                         "E\r"},
        {d.end(), "\x12" + E + "[0m" + E + "[2J" + E + "[1q" + E + "[0q" + E + "E  FINE LETTURA\r"},
    };
    for (const Case& c : cases) {
        t.send(c.sent);
        EXPECT_EQ(pty.shown(), c.expected);
    }
}

TEST(SerialPort, APortThatCannotBeOpenedSaysWhichDeviceAndWhy) {
    testsupport::ReaderPty pty;
    QUIVO_REQUIRE_TOOL(pty.ready(), pty.why());
    testsupport::TempDir dir;
    const std::string plain = (dir / "not-a-port").string();
    std::ofstream(plain) << "x";

    EXPECT_FALSE(devices::COM_OPEN(3, "/dev/quivo-no-such-port"));
    EXPECT_EQ(devices::portFailureText(devices::lastPortFailure(3)), "il dispositivo /dev/quivo-no-such-port non esiste");

    ASSERT_TRUE(devices::COM_OPEN(1, pty.path()));
    EXPECT_FALSE(devices::COM_OPEN(2, pty.path()));   // held by port 1
    EXPECT_EQ(devices::portFailureText(devices::lastPortFailure(2)),
              "il dispositivo " + pty.path() + " e' occupato da un altro programma");
    EXPECT_FALSE(devices::COM_INIT(1, 12345, "N", "8", 1));
    EXPECT_EQ(devices::portFailureText(devices::lastPortFailure(1)),
              "il dispositivo " + pty.path() + " non accetta i parametri 12345,N,8,1");
    EXPECT_TRUE(devices::COM_INIT(1, 9600, "E", "7", 2));
    devices::COM_CLOSE(1);
    EXPECT_TRUE(devices::COM_OPEN(2, pty.path()));   // let go by the close
    devices::COM_CLOSE(2);

    EXPECT_FALSE(devices::COM_OPEN(4, plain));
    EXPECT_EQ(devices::portFailureText(devices::lastPortFailure(4)),
              "il dispositivo " + plain + " non e' una porta seriale");

    if (geteuid() != 0) {
        chmod(pty.path().c_str(), 0);
        EXPECT_FALSE(devices::COM_OPEN(5, pty.path()));
        EXPECT_EQ(devices::lastPortFailure(5).error, devices::PortError::NoRights);
        chmod(pty.path().c_str(), 0620);
    }
    EXPECT_EQ(devices::COM_READ(6), "");   // never opened: nothing, no wait
    EXPECT_FALSE(devices::COM_SEND(6, "x"));
    devices::COM_CLOSE(6);
}

// A scan is printable characters: one with a NUL, an escape or a backspace
// is dropped, and so is a line longer than any code, cut off at the reader
// however long it grows; each is told for the log, and what follows is read.
TEST(ReaderTerminal, HostileScansAreDroppedAndTold) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<std::string> codes;
        std::vector<std::string> refusals;
    };
    const std::string cut = "Lettura scartata, piu' lunga di 48 caratteri";
    const Case cases[] = {
        {"NUL bytes", {std::string("26PA0000\0\0\0\0\r", 13) + kCode + "\r"}, {kCode},
         {"Lettura scartata, caratteri non stampabili: 26PA0000^@^@^@^@"}},
        {"escape and backspace", {"26PA\x1b" "000000\b1\r" + kCode + "\r"}, {kCode},
         {"Lettura scartata, caratteri non stampabili: 26PA^[000000^H1"}},
        {"a byte above 126", {"26PA00000\x82" "01\r"}, {}, {"Lettura scartata, caratteri non stampabili: 26PA00000\x82" "01"}},
        {"a long line", {std::string(300, '7'), std::string(300, '8') + "\r" + kCode + "\r"}, {kCode}, {cut}},
        {"a long line left unended", {std::string(100, '7')}, {}, {cut}},
        {"48 characters still pass", {std::string(48, '7') + "\r"}, {std::string(48, '7')}, {}},
    };
    for (const Case& c : cases) {
        testsupport::ReaderPty pty;
        QUIVO_REQUIRE_TOOL(pty.ready(), pty.why());
        ReaderTerminal t(1, "", 0.2);
        ASSERT_TRUE(t.open(pty.path(), 9600)) << devices::portFailureText(t.failure());
        EXPECT_EQ(scans(pty, t, c.pieces), c.codes) << c.what;
        EXPECT_TRUE(t.unread().empty()) << c.what;
        EXPECT_EQ(t.refusals(), c.refusals) << c.what;
    }
    // 2 MB in one line hold no more than the longest scan.
    devices::ScanBuffer big;
    for (int i = 0; i < 512; ++i) big.feed(std::string(4096, '7'));
    big.feed("\r" + kCode + "\r");
    EXPECT_EQ(big.next(), kCode);
    EXPECT_EQ(big.takeCutOff(), 1);
    EXPECT_TRUE(big.empty());
    // What is left at the end is checked as well.
    devices::ScanBuffer b;
    b.feed(std::string(60, 'x') + "\r" + "AB");
    EXPECT_EQ(b.drain(), std::vector<std::string>{"AB"});
    EXPECT_EQ(b.takeCutOff(), 1);
    EXPECT_TRUE(b.empty());
}

// The buffer against a simple model: whatever the pieces the bytes come in,
// the scans are the stream cut at every terminator, each without the line
// feeds it starts with, and the unended tail last.
TEST(ScanBuffer, AnyChunkingGivesTheScansOfTheWholeStream) {
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    for (int round = 0; round < 500; ++round) {
        // Every other round has few terminators, so that lines past the
        // longest scan come too.
        const std::string alphabet = round % 2 ? "AB19;AB19;AB19;AB19;\r\n" : "AB19;*#\r\n";
        std::string stream;
        const int length = static_cast<int>(rng() % 160);
        for (int i = 0; i < length; ++i) stream += alphabet[rng() % alphabet.size()];
        std::vector<std::string> model;
        std::string piece;
        const auto close = [&](bool ended) {
            const std::size_t start = piece.find_first_not_of('\n');
            piece = start == std::string::npos ? std::string() : piece.substr(start);
            // A line longer than any code is cut off, never handed on.
            if (piece.size() <= devices::kLongestScan && (ended || !piece.empty())) model.push_back(piece);
            piece.clear();
        };
        for (char ch : stream) {
            if (ch == '*' || ch == '#' || ch == '\r') close(true);
            else piece += ch;
        }
        close(false);

        devices::ScanBuffer b;
        std::vector<std::string> got;
        for (std::size_t at = 0; at < stream.size();) {
            const std::size_t n = std::min<std::size_t>(stream.size() - at, 1 + rng() % 7);
            b.feed(std::string_view(stream).substr(at, n));
            at += n;
            while (std::optional<std::string> s = b.next()) got.push_back(*s);
        }
        for (std::string& s : b.drain()) got.push_back(s);
        ASSERT_EQ(got, model) << "seed " << seed << " round " << round << " stream of " << stream.size();
        EXPECT_TRUE(b.empty());
    }
}
