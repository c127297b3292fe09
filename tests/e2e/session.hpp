#pragma once
// The pieces every session of the real program under a virtual X display
// shares: child processes, the private X server, the fixture that types at
// the program through xdotool, the steps of a first login and of the exit,
// and the tables read back with the table engine afterwards.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dictionary/z_menu.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "shell/index_rebuild.hpp"
#include "shell/password.hpp"
#include "support/damaged_index.hpp"
#include "support/required_tool.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::vector<std::string> environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        bool replaced = false;
        for (const auto& x : extra)
            if (s.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(s);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The year of today's date, four digits: what the program proposes for a new
// document, and the year of a fixture's records that a session numbers after.
inline std::string thisYear() { return base::StrZero(base::Date::today().year(), 4); }
// A day of this year, for a fixture's dates.
inline base::Date dayOfThisYear(int month, int day) {
    return base::Date::fromYmd(base::Date::today().year(), month, day);
}

// The extra environment of a machine with no desktop and no print scheduler:
// prints show in the program's viewer, graphic ones go to a PDF file.
inline const std::vector<std::string> kBareMachine{"XDG_CURRENT_DESKTOP=", "DESKTOP_SESSION=",
                                                   "CUPS_SERVER=/nonexistent/cups.sock"};

// An argument vector and an environment, started as a process of its own
// by posix_spawn: the test runs threads (a crawl's sessions side by side),
// and no copy of a process of several threads is made to run code of ours.
class Command {
public:
    Command(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
        : argv_(argv), env_(environment(extraEnv)) {
        for (auto& s : argv_) a_.push_back(s.data());
        a_.push_back(nullptr);
        for (auto& s : env_) e_.push_back(s.data());
        e_.push_back(nullptr);
        posix_spawn_file_actions_init(&actions_);
    }
    ~Command() { posix_spawn_file_actions_destroy(&actions_); }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    posix_spawn_file_actions_t* actions() { return &actions_; }
    // The process started, its id; a program that cannot be started throws.
    pid_t start() {
        pid_t pid = -1;
        if (const int e = posix_spawnp(&pid, a_[0], &actions_, nullptr, a_.data(), e_.data()); e != 0)
            throw std::runtime_error("cannot start " + argv_[0] + ": " + std::strerror(e));
        return pid;
    }

private:
    std::vector<std::string> argv_, env_;
    std::vector<char*> a_, e_;
    posix_spawn_file_actions_t actions_;
};

// Starts `argv` in `cwd` with `extraEnv`; stdout and stderr into `log` when
// given; the descriptor `keep` (opened close-on-exec) handed on to it.
// Returns the process id.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                   const std::string& cwd = {}, const std::string& log = {}, int keep = -1) {
    Command command(argv, extraEnv);
    posix_spawn_file_actions_t* a = command.actions();
    if (keep >= 0) posix_spawn_file_actions_adddup2(a, keep, keep);  // onto itself: kept open across exec
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(a, cwd.c_str());
    if (!log.empty()) {
        posix_spawn_file_actions_addopen(a, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(a, 1, 2);
    }
    return command.start();
}

inline int run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}) {
    const pid_t pid = spawn(argv, extraEnv);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `s` without the blanks and line ends around it.
inline std::string strip(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Whether `program` is found on the PATH.
inline bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t b = 0; b <= dirs.size();) {
        const std::size_t e = std::min(dirs.find(':', b), dirs.size());
        if (e > b && access((dirs.substr(b, e - b) + "/" + program).c_str(), X_OK) == 0) return true;
        b = e + 1;
    }
    return false;
}

// The whole output of `argv` (stdout only), with its exit code.
inline std::pair<int, std::string> capture(const std::vector<std::string>& argv,
                                           const std::vector<std::string>& extraEnv) {
    Command command(argv, extraEnv);
    // Closed on exec: a program started meanwhile by another thread must not
    // keep the write end open (the read would never see its end).
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {-1, {}};
    posix_spawn_file_actions_adddup2(command.actions(), fds[1], 1);
    posix_spawn_file_actions_addopen(command.actions(), 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    try {
        pid = command.start();
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A private X server on a display number of its own, ended with the object.
// Many servers start side by side on a shared machine (the sessions, other
// checkouts); a server that scans for a free number takes the low ones and
// unlinks the socket file of one already there, so these take a number from
// 100 up, chosen at random and held by a lock on a file of their own (which
// dies with the process), and check that the server answers there.
class VirtualDisplay {
public:
    // geometry: the screen's, as Xvfb takes it ("1024x768x24").
    explicit VirtualDisplay(std::string geometry = "1024x768x24") : geometry_(std::move(geometry)) {
        std::srand(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(std::time(nullptr)));
        for (int attempt = 0; attempt < 50 && display_.empty(); ++attempt) {
            const int number = 100 + std::rand() % 900;
            const std::string lockFile = "/tmp/quivo-xvfb-" + std::to_string(number) + ".lock";
            const int lock = ::open(lockFile.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
            if (lock < 0) continue;
            if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
                ::close(lock);
                continue;
            }
            startServer(number);
            if (!display_.empty() && answers()) {
                lock_ = lock;
                break;
            }
            stopServer();
            display_.clear();
            ::close(lock);
        }
    }
    ~VirtualDisplay() {
        stopServer();
        if (lock_ >= 0) ::close(lock_);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return display_; }

private:
    // The server on `number`; display_ is set once it says it is ready
    // there (it ends at once when the number is taken).
    void startServer(int number) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        // -noreset: a server whose last client leaves (the check below) resets,
        // and refuses a client that connects in that moment.
        pid_ = spawn({"Xvfb", ":" + std::to_string(number), "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      geometry_, "-nolisten", "tcp", "-noreset"},
                     {}, {}, "/dev/null", fds[1]);
        close(fds[1]);
        std::string said;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') said += c;
        close(fds[0]);
        if (said == std::to_string(number)) display_ = ":" + said;
    }
    void stopServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    // The server is still ours and answers a client on its display, twice.
    bool answers() {
        for (int i = 0; i < 2; ++i) {
            if (i > 0) std::this_thread::sleep_for(200ms);
            if (waitpid(pid_, nullptr, WNOHANG) != 0) return false;
            if (capture({"xdotool", "getdisplaygeometry"}, {"DISPLAY=" + display_}).first != 0) return false;
        }
        return true;
    }

    std::string geometry_;
    pid_t pid_ = -1;
    int lock_ = -1;
    std::string display_;
};

// A table's records in its first order, the named fields as text (numbers
// in their shortest form). Empty when the table does not open.
inline std::vector<std::vector<std::string>> readTable(const std::string& name,
                                                       const std::vector<std::string>& fields) {
    std::vector<std::vector<std::string>> out;
    table::closeAll();
    if (table::use(name) != table::OpenResult::Ok) return out;
    table::WorkArea& w = *table::current();
    w.setOrder(0);
    for (w.goTop(); !w.eof(); w.skip()) {
        std::vector<std::string> r;
        for (const auto& f : fields) {
            const base::Value v = w.fieldGet(f);
            if (v.isText()) {
                r.push_back(v.text());
            } else {
                std::ostringstream s;
                s << v.number();
                r.push_back(s.str());
            }
        }
        out.push_back(r);
    }
    table::closeAll();
    return out;
}

using Fields = std::vector<std::pair<std::string, base::Value>>;

// Appends one record to `name` of the current folder, or with `first` puts
// the fields into its first record (appended when the table is empty).
inline void appendRow(const std::string& name, const Fields& fields, bool first = false) {
    table::closeAll();
    ASSERT_EQ(table::use(name), table::OpenResult::Ok) << name;
    table::WorkArea& w = *table::current();
    w.goTop();
    if (first && !w.eof()) ASSERT_TRUE(w.rlock()) << name;
    else ASSERT_TRUE(w.appendBlank()) << name;
    for (const auto& [f, v] : fields) w.fieldPut(f, v);
    w.unlock();
    table::closeAll();
}

// Every table of the dictionary in the current folder given its index, as
// the program's first start builds them: for a fixture that runs the
// program's own postings on its tables (testsupport::settleDocuments,
// settleStock) before the program has started on them.
inline void indexTables() {
    table::closeAll();
    for (const dict::FileEntry& entry : dict::sys_zFile()) {
        if (!fs::exists(entry.name + ".DBF")) continue;
        ASSERT_EQ(table::use(entry.name, table::OpenMode::Exclusive), table::OpenResult::Ok) << entry.name;
        ASSERT_TRUE(shell::rebuildTableIndex(entry, shell::TableReset::None)) << entry.name;
        table::closeAll();
    }
}

// The hours ledger's settings of a folder already in use: year 2026, factor
// 1, and the access password `password`.
inline void ledgerSettings(const std::string& password) {
    using base::Value;
    appendRow("Z_INI", {{"CATEG", Value("CONT_DIP")}, {"COD", Value("anno")}, {"VALORE", Value("2026")}});
    appendRow("Z_INI", {{"CATEG", Value("CONT_DIP")}, {"COD", Value("lordizz")}, {"VALORE", Value(" 1.0000")}});
    appendRow("Z_INI", {{"CATEG", Value("CONT_DIP")}, {"COD", Value("password")},
                        {"VALORE", Value(shell::passwordDigest(password))}});
}

// What a sales invoice to customer ROSSI needs on file: VAT 22, payment B1,
// agent A1, causal VE, the customer, and the articles VITE and DADO.
inline void invoiceMasters() {
    using base::Value;
    appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
    appendRow("Q_TABE02", {{"COD_PAG", Value("B1")}, {"DES_PAG", Value("Bonifico 30 gg")}, {"TIPOP", Value("B")},
                           {"NRIM", Value(1)}, {"GG1", Value(30)}});
    appendRow("Q_AGENTE", {{"COD_AGE", Value("A1")}, {"DES_AGE", Value("Agente uno")}});
    appendRow("Q_CAUVEN", {{"COD_VEN", Value("VE")}, {"DES_VEN", Value("Vendita")}});
    appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                           {"COD_PAG", Value("B1")}, {"COD_AGE", Value("A1")}});
    appendRow("Q_ARTICO", {{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite M6")}, {"PREZZO", Value(0.5)},
                           {"COD_IVA", Value("22")}});
    appendRow("Q_ARTICO", {{"COD_ART", Value("DADO")}, {"DESCRIZ", Value("Dado M6")}, {"PREZZO", Value(0.2)},
                           {"COD_IVA", Value("22")}});
}

// A field of every record of a data file as the file stands, read with no
// lock and no open of the table (so the program it watches meets no reader
// in its way); deleted records are left out. Empty when the file or the field
// is not there.
inline std::vector<std::string> fieldOfRecords(const fs::path& file, const std::string& field) {
    std::ifstream in(file, std::ios::binary);
    const std::string dbf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    if (dbf.size() < 32) return out;
    auto u16 = [&](std::size_t at) { return std::size_t(std::uint8_t(dbf[at])) | std::size_t(std::uint8_t(dbf[at + 1])) << 8; };
    const std::size_t header = u16(8), record = u16(10);
    std::size_t offset = 1, length = 0;
    for (std::size_t d = 32; d + 32 <= header && dbf[d] != '\x0d'; d += 32) {
        const std::size_t l = std::uint8_t(dbf[d + 16]);
        if (std::string(dbf.c_str() + d, strnlen(dbf.c_str() + d, 11)) == field) {
            length = l;
            break;
        }
        offset += l;
    }
    if (length == 0 || record == 0) return out;
    for (std::size_t r = header; r + record <= dbf.size(); r += record)
        if (dbf[r] != '*') out.push_back(dbf.substr(r + offset, length));
    return out;
}

// One run of the real program on a private X display of its own, typed at
// through xdotool. Every wait polls for the window it needs, with limits
// generous enough for a loaded machine and a sanitizer build. Several can
// run side by side, each on its display.
class Screen {
public:
    // geometry: the virtual screen's ("1024x768x24" unless told).
    explicit Screen(const std::string& geometry = "1024x768x24") : display_(std::in_place, geometry) {}
    ~Screen() {
        stop();
        if (wm_ > 0) {
            kill(wm_, SIGTERM);
            waitpid(wm_, nullptr, 0);
        }
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ready() const { return display_ && !display_->name().empty(); }
    // A window manager on the display (openbox), as a desktop has one: it
    // frames, maps and focuses the program's windows. False when it does not
    // come up (or is not installed).
    bool windowManager() {
        if (!ready() || !onPath("openbox")) return false;
        wm_ = spawn({"openbox", "--sm-disable"}, xEnv(), {}, "/dev/null");
        for (int i = 0; i < 600; ++i) {
            if (!xdo({"search", "--class", "openbox"}).second.empty()) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    const std::string& displayName() const { return display_->name(); }

    // Starts the program in `folder` as main starts it, its output into `log`
    // among the artefacts, on an Italian desktop: the window toolkit takes the
    // C library's locale from it, decimal comma included. `extraEnv` adds to
    // (or replaces) the environment.
    void start(const std::string& folder, const std::string& log, const std::vector<std::string>& extraEnv = {}) {
        const std::string path = std::string(QUIVO_ARTEFACTS) + "/" + log;
        fs::remove(path);
        std::vector<std::string> env{"DISPLAY=" + display_->name(), "QT_QPA_PLATFORM=xcb", "LANG=it_IT.UTF-8",
                                     "LC_ALL=it_IT.UTF-8"};
        // The program's sanitizers as the test command sets them, when the
        // caller has not (a session run alone).
        if (!std::getenv("LSAN_OPTIONS")) env.push_back("LSAN_OPTIONS=suppressions=" QUIVO_SOURCE_ROOT "/scripts/lsan.supp:print_suppressions=0");
        if (!std::getenv("ASAN_OPTIONS")) env.push_back("ASAN_OPTIONS=detect_leaks=1:abort_on_error=1");
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        log_ = path;
        status_.reset();
        folder_ = folder;
        program_ = spawn({QUIVO_BIN}, env, folder, path);
    }
    pid_t program() const { return program_; }
    // Whether the program is still running.
    bool alive() { return program_ > 0 && !finished(); }
    // Waits for the program's end: its exit code (128 when a signal ended
    // it), -1 when it did not end in `limit`.
    int ended(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!finished()) {
            if (std::chrono::steady_clock::now() >= end) return -1;
            std::this_thread::sleep_for(100ms);
        }
        const int status = *status_;
        lastEnd_ = howItEnded();
        program_ = -1;
        status_.reset();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    // Ends a program still running (with a screenshot of how it stood).
    void stop(const std::string& shot = "e2e_stuck.png") {
        if (program_ > 0) {
            if (!finished()) {
                screenshot(shot);
                kill(program_, SIGKILL);
                waitpid(program_, nullptr, 0);
            }
            program_ = -1;
            status_.reset();
        }
    }
    // How the program ended, with the end of its output, for a failure message.
    std::string howItEnded() {
        if (!finished()) return "the program is running";
        const int s = *status_;
        std::string how = WIFEXITED(s) ? "the program ended with code " + std::to_string(WEXITSTATUS(s))
                                       : "the program was ended by signal " + std::to_string(WTERMSIG(s));
        std::ifstream in(log_, std::ios::binary);
        const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return how + "; the end of its output:\n" + out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    }

    std::vector<std::string> xEnv() const { return {"DISPLAY=" + display_->name()}; }
    // xdotool with a time limit of its own, so that no call can hang the test.
    std::pair<int, std::string> xdo(std::vector<std::string> args) {
        args.insert(args.begin(), {"timeout", "30", "xdotool"});
        return capture(args, xEnv());
    }
    // The visible windows whose title matches `title` (a whole-title pattern).
    std::vector<std::string> windows(const std::string& title) {
        std::vector<std::string> ids;
        const std::string out = xdo({"search", "--onlyvisible", "--name", "^" + title + "$"}).second;
        for (std::size_t b = 0; b < out.size();) {
            const std::size_t e = std::min(out.find('\n', b), out.size());
            if (e > b) ids.push_back(out.substr(b, e - b));
            b = e + 1;
        }
        return ids;
    }
    std::string title(const std::string& id) { return strip(xdo({"getwindowname", id}).second); }
    // A left click in the middle of text cell (row, col) of window `id`, a
    // form of `rows` x `cols` cells (its size shared out among them).
    void clickCell(const std::string& id, int rows, int cols, int row, int col) {
        int width = 0, height = 0;
        std::istringstream shell(xdo({"getwindowgeometry", "--shell", id}).second);
        for (std::string line; std::getline(shell, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
        }
        const double cw = double(width) / cols, ch = double(height) / rows;
        xdo({"mousemove", "--window", id, std::to_string(int((col + 0.5) * cw)), std::to_string(int((row + 0.5) * ch)),
             "click", "1"});
    }
    // The titles of the program's windows that carry a title but are not on
    // the screen (made, never mapped), once none has been for `patience` (a
    // window just made takes a moment to be mapped).
    std::vector<std::string> unmapped(std::chrono::seconds patience = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + patience;
        std::vector<std::string> out = unmappedNow();
        while (!out.empty() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(250ms);
            out = unmappedNow();
        }
        return out;
    }
    std::vector<std::string> unmappedNow() {
        std::vector<std::string> shown = windows(".*"), out;
        const std::string ids = xdo({"search", "--name", "."}).second;
        for (std::size_t b = 0; b < ids.size();) {
            const std::size_t e = std::min(ids.find('\n', b), ids.size());
            const std::string id = ids.substr(b, e - b);
            b = e + 1;
            if (id.empty() || std::find(shown.begin(), shown.end(), id) != shown.end()) continue;
            // The window manager's own and the toolkit's helper windows
            // ("Qt Selection Owner for quivo", the menus' "quivo") are never shown.
            if (const std::string t = title(id); !t.empty() && t != "Openbox" && t != "quivo" && t.rfind("Qt ", 0) != 0)
                out.push_back(t);
        }
        return out;
    }
    // The titles of every visible window, for the failure messages.
    std::string titles() {
        std::string all;
        for (const std::string& id : windows(".*")) all += "[" + title(id) + "] ";
        return all;
    }
    // Gives the keyboard to window `id`; false when it does not take it.
    bool focus(const std::string& id) {
        xdo({"windowfocus", "--sync", id});
        return strip(xdo({"getwindowfocus"}).second) == id;
    }
    // Waits until a window titled `title` is shown and gives it the keyboard;
    // false (with a screenshot) when it does not come within `limit`, or at
    // once (with a failure that says how) when the program started has ended.
    bool window(const std::string& title, std::chrono::seconds limit = std::chrono::seconds(120)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            const std::vector<std::string> ids = windows(title);
            if (!ids.empty() && focus(ids.back())) return true;
            if (program_ > 0 && finished()) {
                ADD_FAILURE() << "\"" << title << "\" not shown: " << howItEnded();
                break;
            }
            std::this_thread::sleep_for(250ms);
        }
        screenshot("e2e_missing_" + base::Strtran(title, " ", "_") + ".png");
        return false;
    }
    // Waits until no window titled `title` is shown.
    bool gone(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(120)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (windows(title).empty()) return true;
            std::this_thread::sleep_for(100ms);
        }
        return windows(title).empty();
    }
    void keys(const std::vector<std::string>& k, int delayMs = 100) {
        std::vector<std::string> args{"key", "--delay", std::to_string(delayMs)};
        args.insert(args.end(), k.begin(), k.end());
        xdo(args);
    }
    void type(const std::string& text) { xdo({"type", "--delay", "100", text}); }
    // Esc on the window titled `title` until it goes (a screen may need one
    // Esc per step back: a record page, then its key); false when it stays
    // after `tries` of them.
    // Each Esc is taken before the next: the window goes, or the screen
    // changes and comes to rest (the step back drawn).
    bool escapeFrom(const std::string& title, int tries = 4) {
        for (int i = 0; i < tries && !windows(title).empty(); ++i) {
            if (!window(title, std::chrono::seconds(10))) continue;
            if (!press({"Escape"}, std::chrono::seconds(10), title)) break;
        }
        return gone(title, std::chrono::seconds(10));
    }
    // Presses `k` and waits until the program has taken them: the window
    // `leaving` (when given) has gone, or the screen shows something else
    // and is at rest (changedFrom). False when neither within `limit`.
    bool press(const std::vector<std::string>& k, std::chrono::seconds limit = std::chrono::seconds(30),
               const std::string& leaving = {}) {
        const std::string before = picture();
        keys(k);
        if (!leaving.empty() && gone(leaving, 300ms)) return true;
        return changedFrom(before, limit) || (!leaving.empty() && windows(leaving).empty());
    }
    // Presses `k` and waits for a window that was not shown before them and
    // has a title of its own (a dialog they opened): its title once the
    // screen is at rest and the window has the keyboard (the window it came
    // over may still hold it); "" when none comes within `limit`.
    std::string opened(const std::vector<std::string>& k, std::chrono::seconds limit = std::chrono::seconds(40)) {
        const std::vector<std::string> before = windows(".*");
        keys(k);
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            for (const std::string& id : windows(".*")) {
                if (std::find(before.begin(), before.end(), id) != before.end()) continue;
                if (const std::string t = title(id); !t.empty() && t != "quivo" && t.rfind("Qt ", 0) != 0) {
                    settled(limit);
                    focus(id);
                    return t;
                }
            }
            std::this_thread::sleep_for(250ms);
        }
        return {};
    }
    // Opens the top menu of the main window by its letter and, once it
    // shows, goes through it with `then` (the keys down to the entry).
    void choose(const std::string& letter, const std::vector<std::string>& then) {
        if (!window("Quivo v\\..*", std::chrono::seconds(30))) return;
        const std::string before = picture();
        keys({"alt+" + letter});
        differsFrom(before, std::chrono::seconds(10));
        keys(then, 50);
    }
    void screenshot(const std::string& name) {
        if (ready()) run({"scrot", "-o", std::string(QUIVO_ARTEFACTS) + "/" + name}, xEnv());
    }
    // The screen as it shows now: the bytes of a screenshot (the same
    // picture gives the same bytes).
    std::string picture() {
        const std::string path = "/tmp/quivo-e2e-look" + base::Strtran(display_->name(), ":", "-") + ".png";
        if (!ready() || run({"scrot", "-o", path}, xEnv()) != 0) return {};
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(path);
        return bytes;
    }
    // Whether the last looks show a screen at rest other than `before`: the
    // same picture three times in a row, or (a blinking cursor, a file
    // dialog that keeps refreshing) the last five looks going back and forth
    // between two pictures, at least once back to one already seen.
    static bool atRest(const std::deque<std::string>& looks, const std::string& before) {
        const std::size_t n = looks.size();
        if (n >= 3 && looks[n - 1] != before && looks[n - 1] == looks[n - 2] && looks[n - 2] == looks[n - 3])
            return true;
        if (n < 5) return false;
        const std::string& a = looks[n - 5];
        const std::string* b = nullptr;
        int changes = 0;
        for (std::size_t i = n - 4; i < n; ++i) {
            if (looks[i] != a && b && looks[i] != *b) return false;
            if (looks[i] != a && !b) b = &looks[i];
            changes += looks[i] != looks[i - 1];
        }
        return b && changes >= 2 && a != before && *b != before;
    }
    // Waits until the screen shows something other than `before` and then
    // is at rest (above): the program has taken the keys typed since
    // `before` and drawn what they did. False (with a screenshot) when it
    // does not within `limit`.
    bool changedFrom(const std::string& before, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        std::deque<std::string> looks{picture()};
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(150ms);
            looks.push_back(picture());
            if (looks.size() > 5) looks.pop_front();
            if (atRest(looks, before)) return true;
        }
        screenshot("e2e_unchanged.png");
        return false;
    }
    // Waits until the screen shows anything other than `before` (perhaps
    // still being drawn); false when it does not within `limit`.
    bool differsFrom(const std::string& before, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            if (picture() != before) return true;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    // Waits until the screen is at rest (above); false when it keeps
    // changing for `limit`.
    bool settled(std::chrono::seconds limit = std::chrono::seconds(60)) { return changedFrom({}, limit); }

    // The first login of "000" by number ("0" becomes "000"; no password yet,
    // and the date is not an input, so Enter on the password ends the form),
    // then the new password chosen twice, up to the main window (or, with
    // `mainWindow` false, up to what the login shows next).
    void firstLogin(const std::string& password, bool mainWindow = true) {
        ASSERT_TRUE(window("Login Ingresso", std::chrono::seconds(300))) << "login form not shown: " << titles();
        type("0");
        keys({"Return", "Return"});
        ASSERT_TRUE(window("Nuova Password")) << "password choice not shown: " << titles();
        type(password);
        keys({"Return"});
        type(password);
        keys({"Return"});
        ASSERT_TRUE(gone("Nuova Password")) << titles();
        // The folder's first start with no company record says so once, after
        // the start's other boxes: a login that stops before the main window
        // leaves it to dismissFirmNotice, once the caller has met those.
        firmNoticePending_ = companyRecords() == 0;
        firmNotice_ = false;
        if (mainWindow) {
            ASSERT_NO_FATAL_FAILURE(dismissFirmNotice());
            ASSERT_TRUE(window("Quivo.*")) << "main window not shown: " << titles();
        }
    }
    // The notice of an empty company record that the last first login has to
    // show, answered (nothing when it has none to show, or it was answered).
    void dismissFirmNotice() {
        if (!std::exchange(firmNoticePending_, false)) return;
        firmNotice_ = window("Avvio", std::chrono::seconds(60));
        if (!firmNotice_) return;
        screenshot("e2e_first_start_firm.png");
        keys({"Return"});
        ASSERT_TRUE(gone("Avvio")) << titles();
    }
    // The last first login met the notice of an empty company record.
    bool firmNotice() const { return firmNotice_; }
    // The records of the company table of the folder the program runs in.
    std::uint32_t companyRecords() const {
        for (const char* name : {"Q_TABE01.DBF", "q_tabe01.dbf"}) {
            std::ifstream in(fs::path(folder_) / name, std::ios::binary);
            unsigned char h[8] = {};
            if (in && in.read(reinterpret_cast<char*>(h), 8))
                return h[4] | h[5] << 8 | h[6] << 16 | static_cast<std::uint32_t>(h[7]) << 24;
        }
        return 0;
    }
    // A login of an existing user by number with a password, up to the main
    // window (or, with `mainWindow` false, up to what the login shows next).
    void login(const std::string& number, const std::string& password, bool mainWindow = true) {
        ASSERT_TRUE(window("Login Ingresso", std::chrono::seconds(300))) << "login form not shown: " << titles();
        type(number);
        keys({"Return"});
        type(password);
        keys({"Return"});
        ASSERT_TRUE(gone("Login Ingresso")) << titles();
        if (mainWindow) {
            ASSERT_TRUE(window("Quivo.*")) << "main window not shown: " << titles();
        }
    }
    // Servizi > Esci, Yes to the question, and the program's end with code 0.
    void quit() {
        ASSERT_TRUE(window("Quivo.*")) << titles();
        choose("s", {"e"});
        ASSERT_TRUE(window("Uscita")) << "exit question not shown: " << titles();
        keys({"Return"});
        const int code = ended(std::chrono::seconds(120));
        ASSERT_NE(code, -1) << "the program did not end: " << titles();
        ASSERT_EQ(code, 0) << lastEnd_;
    }

private:
    // Whether the program has ended; its wait status is kept, as the process
    // can be waited for only once.
    bool finished() {
        if (program_ <= 0) return false;
        int status = 0;
        if (!status_ && waitpid(program_, &status, WNOHANG) == program_) status_ = status;
        return status_.has_value();
    }

    std::optional<VirtualDisplay> display_;
    pid_t wm_ = -1;
    pid_t program_ = -1;
    std::optional<int> status_;  // the wait status once the program has ended
    std::string log_;            // the program's output
    std::string lastEnd_;        // how the program last waited for ended
    std::string folder_;         // the data folder it runs in
    bool firmNoticePending_ = false, firmNotice_ = false;
};

// Whether the X tools the sessions need are installed (Xvfb may be missing
// on a machine without the setup script: the sessions are skipped there,
// and fail in CI).
inline std::string missingXTools() {
    if (!onPath("Xvfb")) return "Xvfb non installato (scripts/setup.sh lo installa)";
    for (const char* tool : {"xdotool", "scrot"})
        if (!onPath(tool)) return std::string(tool) + " non installato";
    return {};
}

// The keys from the menu bar to the item `caption`: the top menu's letter,
// then for each menu below it Down to the item's place and Right or Return.
inline std::vector<std::string> menuKeys(const std::string& caption) {
    const auto& tree = dict::sys_zMenu();
    std::vector<int> index(8, 0);
    std::vector<int> path;
    char top = 0;
    for (const dict::MenuEntry& e : tree) {
        if (e.isSeparator()) continue;
        const int d = e.depth();
        if (d < 1 || d >= static_cast<int>(index.size())) continue;
        if (d == 1) {
            const std::size_t t = e.caption.find('~');
            top = t == std::string::npos ? 0 : static_cast<char>(std::tolower(e.caption[t + 1]));
        }
        path.resize(static_cast<std::size_t>(d));
        path[static_cast<std::size_t>(d - 1)] = index[static_cast<std::size_t>(d)]++;
        for (std::size_t k = static_cast<std::size_t>(d) + 1; k < index.size(); ++k) index[k] = 0;
        if (e.isItem() && e.caption == caption) {
            std::vector<std::string> keys{std::string("alt+") + top};
            for (std::size_t level = 1; level < path.size(); ++level) {
                for (int n = 0; n < path[level]; ++n) keys.push_back("Down");
                keys.push_back(level + 1 < path.size() ? "Right" : "Return");
            }
            return keys;
        }
    }
    return {};
}


// A desktop's opener that only notes what it is asked to open: a program
// started with env() hands the files it shows (a print into the user's
// file) to it, and each name is a line of the file opened().
class NotingOpener {
public:
    NotingOpener() : opened_((bin_ / "opened.txt").string()) {
        testsupport::writeFile(bin_ / "xdg-open", "#!/bin/sh\necho \"$@\" >> '" + opened_ + "'\n");
        fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
    }
    std::vector<std::string> env() const {
        const char* path = std::getenv("PATH");
        return {"PATH=" + bin_.str() + ":" + (path ? path : "/usr/bin:/bin"), "XDG_CURRENT_DESKTOP=GNOME"};
    }
    const std::string& opened() const { return opened_; }

private:
    testsupport::TempDir bin_;
    std::string opened_;
};

// A session of the program over a data folder of its own.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUIVO_REQUIRE_TOOL(onPath("Xvfb"), missingXTools());
        ASSERT_EQ(missingXTools(), "");
        fs::create_directories(QUIVO_ARTEFACTS);
        screen_.emplace();
        ASSERT_TRUE(screen_->ready()) << "Xvfb non avviato";
    }
    void TearDown() override {
        screen_.reset();
        base::setDataFolder({});
    }

    // A new data folder by the installer (which sets the login by user
    // number), with the activity log kept in its table.
    void install() { ASSERT_NO_FATAL_FAILURE(install(data_)); }
    void install(const testsupport::TempDir& folder) {
        ASSERT_EQ(run({QUIVO_INSTALL, folder.str()}), 0);
        inData(folder, [] {
            ASSERT_EQ(table::use("Z_INI", table::OpenMode::Exclusive), table::OpenResult::Ok);
            table::WorkArea& w = *table::current();
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CATEG", std::string("SYSTEM"));
            w.fieldPut("COD", std::string("log-file"));
            w.fieldPut("VALORE", std::string("1"));
        });
    }
    // Runs `f` with the data folder as the current one, every table closed after.
    template <class F> void inData(F f) { inData(data_, std::move(f)); }
    template <class F> void inData(const testsupport::TempDir& folder, F f) {
        testsupport::CurrentDir in(folder.path());
        base::setDataFolder(folder.path());
        f();
        table::closeAll();
        base::setDataFolder({});
    }
    // Starts the program on the data folder, its output into `log` among the artefacts.
    void start(const std::string& log, const std::vector<std::string>& extraEnv = {}) {
        screen_->start(data_.str(), log, extraEnv);
    }
    void firstLogin(const std::string& password, bool mainWindow = true) { screen_->firstLogin(password, mainWindow); }
    void login(const std::string& number, const std::string& password, bool mainWindow = true) {
        screen_->login(number, password, mainWindow);
    }
    void quit() { screen_->quit(); }
    // A new folder, the program started on a desktop with its window manager
    // (its output into `log`), the first login, and the entry of Archivi/
    // Tabelle reached by `downs` opened: its window `form` shown, at rest.
    void openTable(const std::string& log, int downs, const std::string& form) {
        ASSERT_NO_FATAL_FAILURE(install());
        ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
        start(log);
        ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
        std::vector<std::string> way(static_cast<std::size_t>(downs), "Down");
        way.push_back("Return");
        screen_->choose("a", way);
        ASSERT_TRUE(window(form)) << titles();
        ASSERT_TRUE(settled());
    }
    // The record confirmed (F10), the table's window `form` left, the program
    // ended: `fields` of `table` as the program left them.
    std::vector<std::vector<std::string>> confirmedAndRead(const std::string& form, const std::string& table,
                                                           const std::vector<std::string>& fields) {
        std::vector<std::vector<std::string>> rows;
        EXPECT_TRUE(press({"F10"})) << titles();
        EXPECT_TRUE(escapeFrom(form)) << titles();
        quit();
        inData([&] { rows = readTable(table, fields); });
        return rows;
    }
    void dismissFirmNotice() { ASSERT_NO_FATAL_FAILURE(screen_->dismissFirmNotice()); }
    // The hours ledger's list, from its menu entry through its access form
    // with `password` (the menu, the form and the list each waited for).
    void openLedgerList(const std::string& password) {
        const std::vector<std::string> way = menuKeys("~Contab. Dipendenti");
        ASSERT_FALSE(way.empty());
        screen_->keys({way[0]});
        for (std::size_t k = 1; k < way.size(); ++k) {
            ASSERT_TRUE(settled());
            screen_->keys({way[k]}, 40);
        }
        ASSERT_TRUE(window("Contab. Dipendenti")) << "access form not shown: " << titles();
        ASSERT_TRUE(settled());
        type(password);
        keys({"F10"});
        ASSERT_TRUE(window("Contabilita' dipendenti")) << "list not shown: " << titles();
        ASSERT_TRUE(settled());
    }
    // The LOGFILE lines as "CHI COSA".
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        inData([&] {
            for (const auto& r : readTable("LOGFILE", {"CHI", "COSA"})) lines.push_back(r[0] + " " + base::Trim(r[1]));
        });
        return lines;
    }

    std::string titles() { return screen_->titles(); }
    std::vector<std::string> windows(const std::string& title) { return screen_->windows(title); }
    bool window(const std::string& title, std::chrono::seconds limit = 120s) { return screen_->window(title, limit); }
    // Waits until no window titled `title` is shown; false (with a
    // screenshot of what stayed) when one still is after `limit`.
    bool gone(const std::string& title, std::chrono::milliseconds limit = 120s) {
        if (screen_->gone(title, limit)) return true;
        screenshot("e2e_still_shown_" + base::Strtran(title, " ", "_") + ".png");
        return false;
    }
    void keys(const std::vector<std::string>& k) { screen_->keys(k); }
    bool press(const std::vector<std::string>& k, std::chrono::seconds limit = 30s, const std::string& leaving = {}) {
        return screen_->press(k, limit, leaving);
    }
    std::string opened(const std::vector<std::string>& k, std::chrono::seconds limit = 40s) { return screen_->opened(k, limit); }
    void type(const std::string& text) { screen_->type(text); }
    void choose(const std::string& letter, const std::vector<std::string>& then) { screen_->choose(letter, then); }
    bool escapeFrom(const std::string& title, int tries = 4) { return screen_->escapeFrom(title, tries); }
    void screenshot(const std::string& name) { screen_->screenshot(name); }
    // Esc on the window `title` whose data were changed: "Salvo i dati
    // modificati?" answered "Si'" (the box has "Annulla" preselected), and
    // the window gone (callers wrap it in ASSERT_NO_FATAL_FAILURE).
    // Leaves an invoice's rows with Esc, saving them ("Salvo i dati
    // modificati?": Si'), the screen at rest after each step.
    void saveTheRows() {
        keys({"Escape"});
        ASSERT_TRUE(settled());
        keys({"Left", "Left", "space"});
        ASSERT_TRUE(settled());
    }
    void leaveSaving(const std::string& title) {
        ASSERT_EQ(opened({"Escape"}), "Uscita Editing") << titles();
        ASSERT_TRUE(press({"Left", "Left", "space"}, 30s, "Uscita Editing")) << titles();
        ASSERT_TRUE(gone(title, 40s)) << titles();
    }
    // Opens the window `title` with `key`, keeps its picture as `shot` once
    // the screen is at rest, and leaves it with Esc (callers wrap it in
    // ASSERT_NO_FATAL_FAILURE).
    void glance(const std::string& key, const std::string& title, const std::string& shot) {
        keys({key});
        ASSERT_TRUE(window(title, 40s)) << titles();
        EXPECT_TRUE(settled(40s)) << titles();
        screenshot(shot);
        keys({"Escape"});
        ASSERT_TRUE(gone(title, 40s)) << titles();
    }
    std::string picture() { return screen_->picture(); }
    bool changedFrom(const std::string& before, std::chrono::seconds limit = 60s) {
        return screen_->changedFrom(before, limit);
    }
    bool settled(std::chrono::seconds limit = 60s) { return screen_->settled(limit); }
    // Waits until `holds()` is true (a record stored, a file written), asked
    // every 200 ms; false when it is not within `limit`.
    template <class F> static bool eventually(F holds, std::chrono::milliseconds limit = 60s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!holds()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(200ms);
        }
        return true;
    }
    // Damages the index of `table` while the program waits at its menu,
    // opened with `menuKey`, once the start has ended. The main window shows
    // before it has: after the login the start still opens every table to
    // check its indexes (a damage met there is told, or mended, before any
    // screen opens). A menu drawn is the start's end, as only the program's
    // event loop opens it; and the table is damaged once the program holds
    // none of its files open.
    void damageAtTheMenu(const std::string& menuKey, const std::string& table) {
        const std::string before = picture();
        keys({menuKey});
        ASSERT_TRUE(changedFrom(before)) << "the menu did not open: " << titles();
        const auto tableOpen = [pid = screen_->program(), prefix = table + "."] {
            std::error_code ec;
            for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
                const std::string target = fs::read_symlink(fd.path(), ec).filename().string();
                if (target.rfind(prefix, 0) == 0) return true;
            }
            return false;
        };
        ASSERT_TRUE(eventually([&] { return !tableOpen(); })) << table << " kept open at the menu";
        ASSERT_GT(testsupport::damageIndexLeaves(data_.path() / (table + ".CDX")), 0);
    }
    // OK in the box shown whose preselected button is Cancel, once it is
    // drawn at rest.
    void confirmOverCancel() {
        EXPECT_TRUE(settled(40s)) << titles();
        keys({"shift+Tab", "space"});
    }
    // A barcode reader's scan (on a testsupport::ReaderPty), waited for until
    // the program, which polls its line, has read it.
    template <class Reader> static void scan(Reader& pty, const std::string& bytes) {
        pty.scan(bytes);
        EXPECT_TRUE(eventually([&] { return pty.waiting() == 0; }, 20s)) << "scan not read: " << bytes;
    }
    // Expects the program to send `what` to the reader's display within 20
    // seconds.
    template <class Reader> static void expectShown(Reader& pty, const std::string& what) {
        std::string all;
        EXPECT_TRUE(eventually([&] {
            all += pty.shown();
            return all.find(what) != std::string::npos;
        }, 20s)) << what << " not in: " << all;
    }
    // The first file of `folder` whose extension is `ext` (".pdf"), waited
    // for up to `limit`; empty when none came.
    static fs::path fileAppearing(const fs::path& folder, const std::string& ext, std::chrono::seconds limit = 60s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(folder, ec))
                if (e.path().extension() == ext) return e.path();
            std::this_thread::sleep_for(200ms);
        }
        return {};
    }
    // Whether the PDF file `pdf` is there whole: its last bytes hold the
    // end-of-file mark, written once the last page is.
    static bool wholePdf(const fs::path& pdf) {
        std::ifstream in(pdf, std::ios::binary | std::ios::ate);
        if (!in) return false;
        const std::streamoff size = in.tellg();
        const std::streamoff tail = std::min<std::streamoff>(size, 64);
        std::string end(static_cast<std::size_t>(tail), '\0');
        in.seekg(size - tail);
        in.read(end.data(), tail);
        return in && end.find("%%EOF") != std::string::npos;
    }
    // The text of the PDF file `pdf` once the program has written it whole
    // (pdftotext -layout), with a copy of it and its first page as a picture
    // kept in the artefacts under `stem`; "no PDF: " and the windows shown
    // when it does not come within a minute.
    std::string pdfText(const fs::path& pdf, const std::string& stem) {
        for (int i = 0; i < 600 && !wholePdf(pdf); ++i) std::this_thread::sleep_for(100ms);
        if (!wholePdf(pdf)) return "no PDF: " + titles();
        const std::string kept = std::string(QUIVO_ARTEFACTS) + "/" + stem;
        fs::copy_file(pdf, kept + ".pdf", fs::copy_options::overwrite_existing);
        run({"pdftoppm", "-png", "-r", "50", "-singlefile", pdf.string(), kept});
        return capture({"pdftotext", "-layout", pdf.string(), "-"}, {}).second;
    }
    // A new folder with the invoice's masters (invoiceMasters) and two price
    // decimals, the program under a window manager, and a new sales invoice to
    // ROSSI with causal VE: its header typed, the cursor down to its rows.
    void newInvoiceToRossi(const std::string& log) {
        using base::Value;
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}}, true);
            invoiceMasters();
        });
        ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
        start(log);
        ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
        keys({"alt+v", "i", "f"});
        ASSERT_TRUE(window("Inserimento Fatture")) << "invoice screen not shown: " << titles();
        ASSERT_TRUE(settled());
        keys({"Next"});  // the proposed number
        ASSERT_TRUE(settled());
        keys({"Return", "Return"});
        type("rossi");
        keys({"Return", "Return"});
        type("VE");
        keys({"Return"});  // typed at once: stays in the field reached
        for (int i = 0; i < 12; ++i) keys({"Return"});
        ASSERT_TRUE(settled());
    }
    // Article rows typed into a document's row browse, each a new row: its
    // code and its quantity.
    void typeRows(const std::vector<std::pair<std::string, std::string>>& rows) {
        for (const auto& [code, qty] : rows) {
            keys({"ctrl+Insert", "Return", "Return"});
            type(code);
            keys({"Return", "Right", "Right", "Return"});
            type(qty);
            keys({"Return", "Left", "Left", "Left"});
        }
    }
    // The season step a clothing maker's program of mode "CS" asks first: the
    // question, the season table, the season chosen; false at the step that
    // does not show.
    bool season() {
        if (!window("Stagione di Produzione")) return false;
        keys({"Return"});
        if (!window("Tabella stagioni di produzione")) return false;
        keys({"Return"});
        if (!window("Stagione di produzione", 40s)) return false;
        keys({"Return"});
        return true;
    }
    // The same, true once `title` shows.
    bool seasonThen(const std::string& title) { return season() && window(title, 40s); }
    // The first PDF file that shows in `folder` within a minute, once it is
    // whole (wholePdf); empty when none.
    fs::path pdfIn(const fs::path& folder) {
        const fs::path pdf = fileAppearing(folder, ".pdf");
        for (int i = 0; i < 600 && !pdf.empty() && !wholePdf(pdf); ++i) std::this_thread::sleep_for(100ms);
        return pdf;
    }

    testsupport::TempDir data_;
    std::optional<Screen> screen_;
};

} // namespace e2e

namespace e2e {

// A screenshot as written in the binary portable-pixmap layout ("P6", the
// size, the largest sample, then three bytes a pixel, top row first).
struct Shot {
    int width = 0, height = 0;
    std::string rgb;
    bool navy(int x, int y) const {
        const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return rgb[at] == 0 && rgb[at + 1] == 0 && std::uint8_t(rgb[at + 2]) == 128;
    }
};

inline Shot readShot(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Shot s;
    std::string magic;
    in >> magic;
    auto number = [&in] {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        int n = 0;
        in >> n;
        return n;
    };
    s.width = number();
    s.height = number();
    const int most = number();
    in.get();
    if (magic != "P6" || most != 255 || s.width <= 0 || s.height <= 0) return {};
    s.rgb.resize(std::size_t(s.width) * std::size_t(s.height) * 3);
    in.read(s.rgb.data(), std::streamsize(s.rgb.size()));
    return in ? s : Shot{};
}

// The box of the pixels navy in `after` and not in `before` (x, y, w, h on
// the screen); w 0 when there are none.
inline std::array<int, 4> newlyNavy(const Shot& before, const Shot& after) {
    int x0 = after.width, y0 = after.height, x1 = -1, y1 = -1;
    if (before.width != after.width || before.height != after.height) return {0, 0, 0, 0};
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (after.navy(x, y) && !before.navy(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? std::array<int, 4>{0, 0, 0, 0} : std::array<int, 4>{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}


// Types `text` on `screen` and waits until the program has drawn it and the
// screen is at rest; false when nothing changes within `limit`.
inline bool typedOn(Screen& screen, const std::string& text, std::chrono::seconds limit = 30s) {
    const std::string before = screen.picture();
    screen.type(text);
    return screen.changedFrom(before, limit);
}

} // namespace e2e
