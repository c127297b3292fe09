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
#include <filesystem>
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
        std::vector<std::string> env = environment(extraEnv);
        std::vector<char*> a, e;
        for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        for (const auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
        e.push_back(nullptr);
        execvpe(a[0], a.data(), e.data());
        _exit(127);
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

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(QUIVO_ARTEFACTS);
        ASSERT_FALSE(display_.name().empty()) << "Xvfb non avviato";
    }
    std::vector<std::string> xEnv() const { return {"DISPLAY=" + display_.name()}; }
    int xdo(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return run(args, xEnv());
    }
    // Waits until a window titled `title` exists, and gives it the keyboard.
    bool window(const std::string& title, std::chrono::seconds limit = 60s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (xdo({"search", "--name", "^" + title + "$", "windowfocus", "--sync"}) == 0) {
                std::this_thread::sleep_for(700ms);
                return true;
            }
            std::this_thread::sleep_for(250ms);
        }
        return false;
    }
    void keys(const std::vector<std::string>& k) {
        for (const auto& key : k) {
            xdo({"key", "--delay", "80", key});
            std::this_thread::sleep_for(150ms);
        }
    }
    void type(const std::string& text) {
        xdo({"type", "--delay", "80", text});
        std::this_thread::sleep_for(200ms);
    }
    void screenshot(const std::string& name) {
        run({"scrot", "-o", std::string(QUIVO_ARTEFACTS) + "/" + name}, xEnv());
    }

    VirtualDisplay display_;
};

struct Row {
    std::string chi, cosa;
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
    }
    const std::string log = std::string(QUIVO_ARTEFACTS) + "/e2e_session.log";
    fs::remove(log);
    const pid_t quivo = spawn({QUIVO_BIN}, {"DISPLAY=" + display_.name(), "QT_QPA_PLATFORM=xcb"}, data.str(), log);

    // the login by number: "0" becomes "000"; no password yet
    ASSERT_TRUE(window("Login Ingresso", 180s)) << "login form not shown";
    type("0");
    keys({"Return", "Return", "Return"});
    // the first login chooses the password
    ASSERT_TRUE(window("Nuova Password")) << "password choice not shown";
    type("Segreto1");
    keys({"Return"});
    type("Segreto1");
    keys({"Return", "Return"});
    std::this_thread::sleep_for(2s);
    screenshot("e2e_desktop.png");

    // Servizi > Admin > Utenti
    xdo({"search", "--name", "^Quivo", "windowfocus", "--sync"});
    keys({"alt+s", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "u"});
    ASSERT_TRUE(window("Lista Utenti")) << "user list not shown";
    screenshot("e2e_user_list.png");
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("Nuova Scheda Utente")) << "user card not shown";
    type("MARIO");
    keys({"Next"});
    ASSERT_TRUE(window("Lista Utenti"));
    keys({"Escape"});
    std::this_thread::sleep_for(1s);
    // the exit, confirmed
    xdo({"search", "--name", "^Quivo", "windowfocus", "--sync"});
    keys({"alt+s", "e"});
    ASSERT_TRUE(window("Uscita")) << "exit question not shown";
    keys({"Return"});
    const int code = waitFor(quivo, 30s);
    if (code == -1) {
        screenshot("e2e_stuck.png");
        kill(quivo, SIGKILL);
        waitpid(quivo, nullptr, 0);
    }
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
