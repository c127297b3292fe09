#pragma once
// The pieces every session of the real program under a virtual X display
// shares: child processes, the private X server, the fixture that types at
// the program through xdotool, the steps of a first login and of the exit,
// and the tables read back with the table engine afterwards.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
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

// In a child: replaces it by `argv` with the environment and `extraEnv`.
[[noreturn]] inline void exec(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env = environment(extraEnv);
    std::vector<char*> a, e;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    execvpe(a[0], a.data(), e.data());
    _exit(127);
}

// Starts `argv` in `cwd` with `extraEnv`; stdout and stderr into `log` when
// given. Returns the process id.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                   const std::string& cwd = {}, const std::string& log = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        if (!log.empty()) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
        }
        exec(argv, extraEnv);
    }
    return pid;
}

inline int run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}) {
    const pid_t pid = spawn(argv, extraEnv);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for `pid` at most `limit`; its exit code, or -1 when it is still running.
inline int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(100ms);
    }
    return -1;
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
    int fds[2];
    if (pipe(fds) != 0) return {-1, {}};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        exec(argv, extraEnv);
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

// A private X server on a free display number, ended with the object.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten",
                      "tcp"});
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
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

// The program on the virtual display, typed at through xdotool, over a data
// folder of its own. Every wait polls for the window it needs, with limits
// generous enough for a loaded machine and a sanitizer build.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb non installato (scripts/setup.sh lo installa)";
        ASSERT_TRUE(onPath("xdotool")) << "xdotool non installato";
        ASSERT_TRUE(onPath("scrot")) << "scrot non installato";
        fs::create_directories(QUIVO_ARTEFACTS);
        display_.emplace();
        ASSERT_FALSE(display_->name().empty()) << "Xvfb non avviato";
    }
    void TearDown() override {
        if (program_ > 0) {
            if (waitFor(program_, 0ms) == -1) {
                screenshot("e2e_stuck.png");
                kill(program_, SIGKILL);
                waitpid(program_, nullptr, 0);
            }
            program_ = -1;
        }
        display_.reset();
        base::setDataFolder({});
    }

    // A new data folder by the installer (which sets the login by user
    // number), with the activity log kept in its table.
    void install() {
        ASSERT_EQ(run({QUIVO_INSTALL, data_.str()}), 0);
        inData([] {
            ASSERT_EQ(table::use("Z_INI", table::OpenMode::Exclusive), table::OpenResult::Ok);
            table::WorkArea& w = *table::current();
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CATEG", std::string("SYSTEM"));
            w.fieldPut("COD", std::string("log-file"));
            w.fieldPut("VALORE", std::string("1"));
        });
    }
    // Runs `f` with the data folder as the current one, every table closed after.
    template <class F> void inData(F f) {
        testsupport::CurrentDir in(data_.path());
        base::setDataFolder(data_.path());
        f();
        table::closeAll();
        base::setDataFolder({});
    }
    // Starts the program on the data folder, its output into `log` among the
    // artefacts, on an Italian desktop: the window toolkit takes the C
    // library's locale from it, decimal comma included.
    void start(const std::string& log) {
        const std::string path = std::string(QUIVO_ARTEFACTS) + "/" + log;
        fs::remove(path);
        program_ = spawn({QUIVO_BIN},
                         {"DISPLAY=" + display_->name(), "QT_QPA_PLATFORM=xcb", "LANG=it_IT.UTF-8", "LC_ALL=it_IT.UTF-8"},
                         data_.str(), path);
    }
    // The first login of "000" by number ("0" becomes "000"; no password yet,
    // and the date is not an input, so Enter on the password ends the form),
    // then the new password chosen twice, up to the main window (or, with
    // `mainWindow` false, up to what the login shows next).
    void firstLogin(const std::string& password, bool mainWindow = true) {
        ASSERT_TRUE(window("Login Ingresso", 300s)) << "login form not shown: " << titles();
        type("0");
        keys({"Return", "Return"});
        ASSERT_TRUE(window("Nuova Password")) << "password choice not shown: " << titles();
        type(password);
        keys({"Return"});
        type(password);
        keys({"Return"});
        ASSERT_TRUE(gone("Nuova Password")) << titles();
        if (mainWindow) {
            ASSERT_TRUE(window("Quivo.*")) << "main window not shown: " << titles();
        }
    }
    // A login of an existing user by number with a password, up to the main
    // window (or, with `mainWindow` false, up to what the login shows next).
    void login(const std::string& number, const std::string& password, bool mainWindow = true) {
        ASSERT_TRUE(window("Login Ingresso", 300s)) << "login form not shown: " << titles();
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
        keys({"alt+s", "e"});
        ASSERT_TRUE(window("Uscita")) << "exit question not shown: " << titles();
        keys({"Return"});
        const int code = waitFor(program_, 120s);
        ASSERT_NE(code, -1) << "the program did not end: " << titles();
        program_ = -1;
        ASSERT_EQ(code, 0);
    }
    // The LOGFILE lines as "CHI COSA".
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        inData([&] {
            for (const auto& r : readTable("LOGFILE", {"CHI", "COSA"})) lines.push_back(r[0] + " " + base::Trim(r[1]));
        });
        return lines;
    }

    std::vector<std::string> xEnv() const { return {"DISPLAY=" + display_->name()}; }
    // xdotool with a time limit of its own, so that no call can hang the test.
    std::pair<int, std::string> xdo(std::vector<std::string> args) {
        args.insert(args.begin(), {"timeout", "30", "xdotool"});
        return capture(args, xEnv());
    }
    // The visible windows titled exactly `title`.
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
    // The titles of every visible window, for the failure messages.
    std::string titles() {
        std::string all;
        const std::string out = xdo({"search", "--onlyvisible", "--name", "."}).second;
        for (std::size_t b = 0; b < out.size();) {
            const std::size_t e = std::min(out.find('\n', b), out.size());
            if (e > b) all += "[" + strip(xdo({"getwindowname", out.substr(b, e - b)}).second) + "] ";
            b = e + 1;
        }
        return all;
    }
    // Waits until a window titled `title` is shown and gives it the keyboard;
    // false (with a screenshot) when it does not come within `limit`.
    bool window(const std::string& title, std::chrono::seconds limit = 120s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            const std::vector<std::string> ids = windows(title);
            if (!ids.empty()) {
                const std::string& id = ids.back();
                xdo({"windowfocus", "--sync", id});
                if (strip(xdo({"getwindowfocus"}).second) == id) return true;
            }
            std::this_thread::sleep_for(250ms);
        }
        screenshot("e2e_missing_" + base::Strtran(title, " ", "_") + ".png");
        return false;
    }
    // Waits until no window titled `title` is shown.
    bool gone(const std::string& title, std::chrono::seconds limit = 120s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (windows(title).empty()) return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    }
    void keys(const std::vector<std::string>& k) {
        for (const auto& key : k) xdo({"key", "--delay", "100", key});
    }
    void type(const std::string& text) { xdo({"type", "--delay", "100", text}); }
    void screenshot(const std::string& name) {
        if (display_) run({"scrot", "-o", std::string(QUIVO_ARTEFACTS) + "/" + name}, xEnv());
    }

    testsupport::TempDir data_;
    std::optional<VirtualDisplay> display_;
    pid_t program_ = -1;
};

} // namespace e2e
