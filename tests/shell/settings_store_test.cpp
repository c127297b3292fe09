#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/event/codes.hpp"
#include "shell/settings_store.hpp"
#include "shell_fixture.hpp"

using shell::ReadIni;
using shell::SaveIni;

class SettingsStoreTest : public ShellTest {
protected:
    void makeStore(bool withIndex) {
        makeTable("Z_INI", {{{"CATEG", "SYSTEM"}, {"COD", "ditta"}, {"VALORE", "Ditta Bianca"}},
                            {{"CATEG", "SYSTEM"}, {"COD", "log-file"}, {"VALORE", " 1"}},
                            {{"CATEG", "SYSTEM"}, {"COD", "themes"}, {"VALORE", "15"}}});
        if (withIndex) makeTags("Z_INI", {{"COD", "CATEG + COD"}});
    }
    // Every row of the store as "CATEG|COD|VALORE" (trimmed), in record order.
    std::vector<std::string> rows() {
        table::closeAll();
        EXPECT_EQ(table::use("Z_INI"), table::OpenResult::Ok);
        std::vector<std::string> out;
        table::WorkArea& w = *table::current();
        w.setOrder(0);
        for (w.goTop(); !w.eof(); w.skip(1))
            out.push_back(base::Trim(w.fieldGet("CATEG").text()) + "|" + base::Trim(w.fieldGet("COD").text()) + "|" +
                          base::Trim(w.fieldGet("VALORE").text()));
        table::closeAll();
        return out;
    }
};

TEST_F(SettingsStoreTest, ReadsAtWidthOrTrimmedWithBlankDefaults) {
    for (bool withIndex : {true, false}) {
        makeStore(withIndex);
        struct Case {
            const char* categ;
            const char* cod;
            int len;  // 0: two arguments
            std::string want;
        };
        const Case cases[] = {
            {"SYSTEM", "ditta", 40, "Ditta Bianca" + std::string(28, ' ')},
            {"SYSTEM", "nokey", 40, std::string(40, ' ')},
            {"SYSTEM", "log-file", 0, " 1"},   // trailing blanks only
            {"SYSTEM", "themes", 1, "1"},      // cut to the width
            {"System", "ditta", 0, ""},        // case counts
            {"SYSTEM", "nokey", 0, ""},
            {"SYSTEMXXXXXX", "ditta", 0, ""},  // cut to 10, no longer "SYSTEM"
        };
        for (const Case& c : cases) {
            table::select(5);
            const std::string got = c.len ? ReadIni(c.categ, c.cod, c.len) : ReadIni(c.categ, c.cod);
            EXPECT_EQ(got, c.want) << c.categ << "/" << c.cod << " index " << withIndex;
            EXPECT_EQ(table::currentArea(), 5);
        }
        EXPECT_NE(table::area("Z_INI"), nullptr);  // stays open for the next read
        table::closeAll();
    }
}

TEST_F(SettingsStoreTest, SavesOverExistingRowOrAddsExactlyOne) {
    for (bool withIndex : {true, false}) {
        makeStore(withIndex);
        EXPECT_TRUE(SaveIni("SYSTEM", "themes", "3"));
        EXPECT_TRUE(SaveIni("AGENDA", "orari", "{00,07},{07,13}"));
        EXPECT_TRUE(SaveIni("GEN", "long", std::string(100, 'a') + std::string(20, 'b')));
        EXPECT_EQ(ReadIni("SYSTEM", "themes"), "3");
        EXPECT_EQ(ReadIni("GEN", "long"), std::string(100, 'a'));
        EXPECT_EQ(rows(), (std::vector<std::string>{"SYSTEM|ditta|Ditta Bianca", "SYSTEM|log-file| 1",
                                                     "SYSTEM|themes|3", "AGENDA|orari|{00,07},{07,13}",
                                                     "GEN|long|" + std::string(100, 'a')}))
            << "index " << withIndex;
    }
}

TEST_F(SettingsStoreTest, LockGivenUpWritesNothing) {
    makeStore(true);
    LockHolder other("Z_INI", 3);  // the "themes" row
    ASSERT_TRUE(other.locked());
    hl.script(event::K_ESC);
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(SaveIni("SYSTEM", "themes", "7"));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Rete Occupata");
    other.release();
    EXPECT_EQ(ReadIni("SYSTEM", "themes"), "15");
    EXPECT_TRUE(table::area("Z_INI")->lockList().empty());
}

namespace {

// A clock whose waits take a millisecond of real time for each second asked,
// so two processes retrying their locks meet in real time, quickly.
class ShortClock : public event::Clock {
public:
    double now() override { return now_; }
    void sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(seconds * 1000)));
        now_ += seconds;
    }

private:
    double now_ = 0;
};

} // namespace

TEST_F(SettingsStoreTest, TwoWorkstationsSavingTheSameNewKeysMakeOneRowEach) {
    makeStore(true);
    constexpr int kKeys = 40;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t pids[2];
    for (int child = 0; child < 2; ++child) {
        pids[child] = fork();
        if (pids[child] == 0) {
            ShortClock fast;
            event::setClock(&fast);
            close(gate[1]);
            char c;
            (void)!read(gate[0], &c, 1);
            bool ok = true;
            for (int k = 0; k < kKeys; ++k)
                ok = SaveIni("RACE", "key" + std::to_string(k), "child " + std::to_string(child)) && ok;
            table::closeAll();
            _exit(ok ? 0 : 1);
        }
    }
    close(gate[0]);
    (void)!write(gate[1], "gg", 2);  // both start at once
    close(gate[1]);
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::map<std::string, int> seen;
    for (const std::string& r : rows())
        if (r.rfind("RACE|", 0) == 0) ++seen[r.substr(0, r.rfind('|'))];
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kKeys));
    for (const auto& [key, count] : seen) EXPECT_EQ(count, 1) << key;
}

TEST_F(SettingsStoreTest, NewKeyWaitsForAnotherWorkstationAddingItAndOverwritesItsRow) {
    makeStore(true);
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // The other workstation, between the append of the same new key and the
        // release of its locks.
        char c = 'E';
        if (table::use("Z_INI") == table::OpenResult::Ok && table::current()->flock() &&
            table::current()->appendBlank()) {
            table::WorkArea& w = *table::current();
            w.fieldPut("CATEG", "NEW");
            w.fieldPut("COD", "key");
            w.fieldPut("VALORE", "other");
            c = 'L';
        }
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1);
        table::closeAll();
        (void)!write(toParent[1], &c, 1);
        _exit(0);
    }
    char c = 0;
    (void)!read(toParent[0], &c, 1);
    ASSERT_EQ(c, 'L');
    const int release = event::SetTimer(2.5, [&] {
        (void)!write(toChild[1], "g", 1);
        (void)!read(toParent[0], &c, 1);
    });
    EXPECT_TRUE(SaveIni("NEW", "key", "this"));
    event::KillTimer(release);
    waitpid(pid, nullptr, 0);
    const auto all = rows();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& r) { return r.rfind("NEW|key|", 0) == 0; }), 1);
    EXPECT_EQ(all.back(), "NEW|key|this");
}
