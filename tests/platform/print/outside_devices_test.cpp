// What a colleague who can write the shared folder does to a print or a mail
// of another user's workstation, tried with two user accounts of the machine:
// links to the clerk's private key renamed over the spool file, the port and
// the PDF while the clerk's workstation prints and mails, again and again.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/print/outside_devices.hpp"
#include "platform/print/print_service.hpp"
#include "support/raw_terminal.hpp"
#include "support/required_tool.hpp"
#include "support/temp_dir.hpp"
#include "support/two_users.hpp"

namespace fs = std::filesystem;

namespace {

// The print service of the clerk's workstation: one raw queue.
class OneQueue : public prn::PrintService {
public:
    std::vector<std::string> printers() override { return {"Aghi"}; }
    std::string defaultPrinter() override { return "Aghi"; }
    std::optional<prn::PrinterSetup> dialog(const prn::PrinterSetup&) override { return std::nullopt; }
    std::unique_ptr<prn::PrintDocument> open(const prn::PrinterSetup&) override { return nullptr; }
    std::unique_ptr<prn::PrintDocument> openPdf(const std::string&, prn::Orientation) override { return nullptr; }
};

void own(const fs::path& p, const testsupport::TwoUsers::User& u, fs::perms mode) {
    ASSERT_EQ(::chown(p.c_str(), u.uid, u.gid), 0) << p;
    fs::permissions(p, mode);
}

} // namespace

TEST(OutsideDevices, AColleagueSwappingNamesNeverGetsTheClerksFileToTheQueueThePortOrTheMail) {
    testsupport::TwoUsers users;
    QUIVO_REQUIRE_TOOL(users.ok(), users.why());
    testsupport::RawTerminal port;
    QUIVO_REQUIRE_TOOL(port.ready(), port.why());
    testsupport::TempDir root;
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path shared = root / "dati", home = root / "impiegato", bin = root / "bin";
    const fs::path key = home / "chiave", queued = home / "coda.out", ini = home / "quivo.ini";
    for (const fs::path& p : {shared, shared / "PDF", home, bin}) fs::create_directories(p);
    fs::permissions(shared, fs::perms::all);
    fs::permissions(shared / "PDF", fs::perms::all);
    own(home, users.clerk(), fs::perms::owner_all);
    testsupport::writeFile(key, "CHIAVE PRIVATA");
    own(key, users.clerk(), fs::perms::owner_read | fs::perms::owner_write);
    // The queue's print command, as the print service's takes its job: the
    // files named after "--", else what it reads on its input.
    testsupport::writeFile(bin / "lp", "#!/bin/sh\n"
                                       "while [ $# -gt 0 ] && [ \"$1\" != -- ]; do shift; done\n"
                                       "[ $# -gt 0 ] && shift\n"
                                       "if [ $# -gt 0 ]; then cat \"$@\"; else cat; fi >> \"$QUIVO_TEST_QUEUE\"\n");
    fs::permissions(bin / "lp", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                    fs::perms::group_read | fs::perms::others_read);
    testsupport::writeFile(ini, "[porte]\nLPT1 = " + port.path() + "\n");
    own(ini, users.clerk(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(::chown(port.path().c_str(), users.clerk().uid, users.clerk().gid), 0);

    const fs::path spool = shared / "SPOOL001.PRN", pdf = shared / "PDF" / "FATT0001.PDF";
    // The colleague: a link to the key renamed over each name, and back to
    // a file of his own, for as long as the clerk works.
    const pid_t colleague = testsupport::TwoUsers::start(users.colleague(), [&] {
        for (unsigned i = 0;; ++i) {
            for (const fs::path& name : {spool, pdf}) {
                const std::string planted = name.string() + ".x";
                std::error_code ec;
                fs::remove(planted, ec);
                if (i % 2 == 0) fs::create_symlink(key, planted, ec);
                else ::mkfifo(planted.c_str(), 0666);
                fs::rename(planted, name, ec);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    });
    // The clerk's workstation: writes the spool and prints it to the queue
    // and to the port, writes the PDF and hands it to the mail client, again
    // and again; every print and copy is its own text or refused, never the key.
    // It goes on until a few of each got through between the swaps.
    const pid_t clerk = testsupport::TwoUsers::start(users.clerk(), [&] {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        ::mkdir((home / "run").c_str(), 0700);
        setenv("QUIVO_INI", ini.c_str(), 1);
        setenv("QUIVO_SYSINI", (home / "nessuna").c_str(), 1);
        setenv("QUIVO_TEST_QUEUE", queued.c_str(), 1);
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
        base::setDataFolder(shared);
        OneQueue queue;
        prn::setPrintService(&queue);
        bool sound = true;
        int queued = 0, atPort = 0, copied = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; std::chrono::steady_clock::now() < end && (queued < 5 || atPort < 5 || copied < 5); ++i) {
            const std::string text = "stampa " + std::to_string(i) + "\n";
            if (base::writeWholeFile(spool, text)) queued += prn::copyToPort(spool.string(), "Aghi");
            if (base::writeWholeFile(spool, text)) atPort += prn::copyToPort(spool.string(), "LPT1");
            if (base::writeWholeFile(pdf, "%PDF " + text)) {
                const std::optional<fs::path> copy = base::handedCopy(pdf);
                copied += copy.has_value();
                if (copy && base::readWholeFile(*copy).value_or("").find("CHIAVE") != std::string::npos) sound = false;
            }
        }
        prn::setPrintService(nullptr);
        return sound;
    });
    const bool clerkSound = testsupport::TwoUsers::ended(clerk);
    testsupport::TwoUsers::stop(colleague);
    EXPECT_TRUE(clerkSound);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the terminal's own buffers
    const std::string printed = testsupport::readFile(queued), atPort = port.written();
    EXPECT_NE(printed.find("stampa "), std::string::npos);
    EXPECT_EQ(printed.find("CHIAVE"), std::string::npos);
    EXPECT_NE(atPort.find("stampa "), std::string::npos);
    EXPECT_EQ(atPort.find("CHIAVE"), std::string::npos);
    for (const auto& e : fs::directory_iterator(home / "run" / "quivo"))
        EXPECT_EQ(testsupport::readFile(e.path()).find("CHIAVE"), std::string::npos) << e.path();
    EXPECT_EQ(testsupport::readFile(key), "CHIAVE PRIVATA");
}

// A long print of the data folder shown in the viewer: its bytes go to the
// clerk's private copy through a small buffer (the workstation's memory
// grows by far less than the print's size), the copy is gone once a viewer
// waited for is done with it, and a viewer left running keeps its copy only
// until the program ends.
TEST(OutsideDevices, TheViewersCopyOfALongPrintIsStreamedAndTakenAwayWhenDone) {
    testsupport::TempDir data, run;
    const std::string line = "REGISTRO IVA VENDITE    000123  15/03/2026  ROSSI COSTRUZIONI SRL        1.234,56\r\n";
    std::string print;
    while (print.size() < (std::size_t{48} << 20)) print += line;
    testsupport::writeFile(data / "REGIVA.TXT", print);
    print = std::string();
    const auto peakKb = [] {
        const std::string status = testsupport::readFile("/proc/self/status");
        const std::size_t at = status.find("VmHWM:");
        return at == std::string::npos ? -1L : std::stol(status.substr(at + 6));
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("XDG_RUNTIME_DIR", run.path().c_str(), 1);
        base::setDataFolder(data.path());
        const long before = peakKb();
        int fault = 0;
        if (!prn::openWith({"true"}, (data / "REGIVA.TXT").string(), true)) fault |= 1;
        if (peakKb() - before > 8 * 1024) fault |= 2;
        if (fs::exists(run / "quivo" / "REGIVA.TXT")) fault |= 4;
        if (!prn::openWith({"true"}, (data / "REGIVA.TXT").string(), false)) fault |= 8;
        if (testsupport::readFile(run / "quivo" / "REGIVA.TXT").size() != fs::file_size(data / "REGIVA.TXT")) fault |= 16;
        std::exit(fault);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 1 not shown, 2 read whole into memory, 4 left after the viewer, 8 and 16 the running viewer's copy
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(run / "quivo" / "REGIVA.TXT"));
}
