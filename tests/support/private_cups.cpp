#include "support/private_cups.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>


extern char** environ;

namespace fs = std::filesystem;

namespace {

int freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

bool answers(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// Runs `argv` (a full path first) and waits for it: true when it ended with 0.
bool run(const std::vector<std::string>& argv) {
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, a[0], nullptr, nullptr, a.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

PrivateCups::PrivateCups() {
    if (!fs::exists("/usr/sbin/cupsd") || !fs::exists("/usr/sbin/lpadmin")) {
        why_ = "cupsd or lpadmin missing";
        return;
    }
    char tmpl[] = "/tmp/quivo-cups-XXXXXX";
    if (!mkdtemp(tmpl)) {
        why_ = "no temporary folder";
        return;
    }
    dir_ = tmpl;
    const fs::path d = dir_;
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "ppd", "bin/backend"}) fs::create_directories(d / sub);
    fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
    // The scheduler's programs, but for the backends: ours writes into a file.
    for (const auto& e : fs::directory_iterator("/usr/lib/cups"))
        if (e.path().filename() != "backend") fs::create_symlink(e.path(), d / "bin" / e.path().filename());
    write(d / "bin/backend/tofile",
          "#!/bin/sh\n"
          "[ $# -eq 0 ] && { echo 'direct tofile \"Unknown\" \"File\"'; exit 0; }\n"
          "out=\"${DEVICE_URI#tofile:}\"\n"
          "if [ $# -ge 6 ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
    fs::permissions(d / "bin/backend/tofile", fs::perms::owner_all);
    port_ = freePort();
    write(d / "cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port_) +
                                "\nLogLevel warn\nPreserveJobFiles No\nPreserveJobHistory No\nDefaultAuthType None\nWebInterface No\nBrowsing No\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    write(d / "cups-files.conf", "FileDevice Yes\nServerRoot " + dir_ + "\nRequestRoot " + dir_ + "/spool\nCacheDir " +
                                     dir_ + "/cache\nStateDir " + dir_ + "/state\nTempDir " + dir_ +
                                     "/tmp\nErrorLog " + dir_ + "/log/error_log\nAccessLog " + dir_ +
                                     "/log/access_log\nPageLog " + dir_ + "/log/page_log\nServerBin " + dir_ +
                                     "/bin\nDataDir /usr/share/cups\n");
    const std::string conf = (d / "cupsd.conf").string(), files = (d / "cups-files.conf").string();
    char* argv[] = {const_cast<char*>("/usr/sbin/cupsd"), const_cast<char*>("-f"), const_cast<char*>("-c"),
                    const_cast<char*>(conf.c_str()), const_cast<char*>("-s"), const_cast<char*>(files.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        why_ = "cupsd did not start";
        return;
    }
    for (int i = 0; i < 100 && !answers(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!answers(port_)) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        why_ = "cupsd does not answer";
        return;
    }
    pid_ = pid;
    setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port_)).c_str(), 1);
}

PrivateCups::~PrivateCups() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

bool PrivateCups::addQueue(const std::string& name, const std::string& outFile, bool isDefault) {
    std::vector<std::string> args{"/usr/sbin/lpadmin", "-p", name, "-v", "tofile:" + outFile, "-E", "-m", "raw"};
    if (!run(args)) return false;
    return !isDefault || run({"/usr/sbin/lpadmin", "-d", name});
}

bool PrivateCups::removeQueue(const std::string& name) { return run({"/usr/sbin/lpadmin", "-x", name}); }

bool PrivateCups::idle(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        bool pending = false;
        for (const auto& e : fs::directory_iterator(fs::path(dir_) / "spool"))
            if (e.path().filename().string().front() == 'd') pending = true;
        if (!pending) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
