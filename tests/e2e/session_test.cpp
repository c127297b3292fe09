// A first session on a new data folder with the real program under a virtual
// X display: the administrator logs in, chooses a password, opens the user
// list from the menu bar, adds a user and leaves with the exit question. The
// tables are read back with the table engine afterwards.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "shell/password.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> environment(const std::vector<std::string>& extra) {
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
[[noreturn]] void exec(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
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
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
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

int run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}) {
    const pid_t pid = spawn(argv, extraEnv);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for `pid` at most `limit`; its exit code, or -1 when it is still running.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(100ms);
    }
    return -1;
}

// `s` without the blanks and line ends around it.
std::string strip(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Whether `program` is found on the PATH.
bool onPath(const std::string& program) {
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
std::pair<int, std::string> capture(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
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
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The program on the virtual display, typed at through xdotool. Every wait
// polls for the window it needs, with limits generous enough for a loaded
// machine and a sanitizer build.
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

    std::optional<VirtualDisplay> display_;
    pid_t program_ = -1;
};

std::vector<std::vector<std::string>> readTable(const std::string& name, const std::vector<std::string>& fields) {
    std::vector<std::vector<std::string>> out;
    table::closeAll();
    if (table::use(name) != table::OpenResult::Ok) return out;
    table::WorkArea& w = *table::current();
    w.setOrder(0);
    for (w.goTop(); !w.eof(); w.skip()) {
        std::vector<std::string> r;
        for (const auto& f : fields) r.push_back(w.fieldGet(f).isText() ? w.fieldGet(f).text()
                                                                         : std::to_string(int(w.fieldGet(f).number())));
        out.push_back(r);
    }
    table::closeAll();
    return out;
}

} // namespace

TEST_F(SessionTest, AdministratorsFirstSession) {
    testsupport::TempDir data;
    ASSERT_EQ(run({QUIVO_INSTALL, data.str()}), 0);
    // The site's choices: login by user number, activity log kept in its table.
    {
        testsupport::CurrentDir in(data.path());
        base::setDataFolder(data.path());
        ASSERT_EQ(table::use("Z_INI", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (auto [cod, val] : {std::pair{"log-in", "2"}, std::pair{"log-file", "1"}}) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CATEG", std::string("SYSTEM"));
            w.fieldPut("COD", std::string(cod));
            w.fieldPut("VALORE", std::string(val));
        }
        table::closeAll();
        base::setDataFolder({});
    }
    const std::string log = std::string(QUIVO_ARTEFACTS) + "/e2e_session.log";
    fs::remove(log);
    program_ = spawn({QUIVO_BIN}, {"DISPLAY=" + display_->name(), "QT_QPA_PLATFORM=xcb"}, data.str(), log);

    // The login by number: "0" becomes "000"; no password yet. The date is
    // not an input, so Enter on the password ends the form.
    ASSERT_TRUE(window("Login Ingresso", 300s)) << "login form not shown: " << titles();
    type("0");
    keys({"Return", "Return"});
    // The first login chooses the password, twice.
    ASSERT_TRUE(window("Nuova Password")) << "password choice not shown: " << titles();
    type("Segreto1");
    keys({"Return"});
    type("Segreto1");
    keys({"Return"});
    ASSERT_TRUE(gone("Nuova Password")) << titles();

    // Servizi > Admin > Utenti from the menu bar of the main window.
    ASSERT_TRUE(window("Quivo.*")) << "main window not shown: " << titles();
    screenshot("e2e_desktop.png");
    keys({"alt+s", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "u"});
    ASSERT_TRUE(window("Lista Utenti")) << "user list not shown: " << titles();
    screenshot("e2e_user_list.png");
    // Ctrl+Ins: a new user's card; its UserID typed over the proposal, PgDn saves.
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("Nuova Scheda Utente")) << "user card not shown: " << titles();
    type("MARIO");
    keys({"Next"});
    ASSERT_TRUE(gone("Nuova Scheda Utente")) << titles();
    ASSERT_TRUE(window("Lista Utenti")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Lista Utenti")) << titles();

    // Servizi > Esci, and Yes to the question.
    ASSERT_TRUE(window("Quivo.*")) << titles();
    keys({"alt+s", "e"});
    ASSERT_TRUE(window("Uscita")) << "exit question not shown: " << titles();
    keys({"Return"});
    const int code = waitFor(program_, 120s);
    ASSERT_NE(code, -1) << "the program did not end: " << titles();
    program_ = -1;
    ASSERT_EQ(code, 0);

    testsupport::CurrentDir in(data.path());
    base::setDataFolder(data.path());
    const auto users = readTable("USER", {"UTNR", "USERID", "PWD", "GRP", "LAST_POSIZ"});
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0][0], "000");
    EXPECT_TRUE(shell::passwordMatches(users[0][2], "Segreto1"));
    EXPECT_EQ(base::Trim(users[0][4]), "");  // left in order
    EXPECT_EQ(users[2][0], "002");
    EXPECT_EQ(base::Trim(users[2][1]), "MARIO");
    EXPECT_EQ(users[2][3], "0");  // a new user waits for a group
    std::vector<std::string> lines;
    for (const auto& r : readTable("LOGFILE", {"CHI", "COSA"})) lines.push_back(r[0] + " " + base::Trim(r[1]));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().rfind("000 logIN  da ", 0), 0u) << lines.front();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "000 EDIT scheda utente 002"), lines.end());
    EXPECT_EQ(lines.back().rfind("000 logOUT da ", 0), 0u) << lines.back();
    for (const auto& l : lines) EXPECT_EQ(l.find("Segreto1"), std::string::npos);
    base::setDataFolder({});
}
