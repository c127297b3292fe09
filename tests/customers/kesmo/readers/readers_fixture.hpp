#pragma once
// The reader screens over a fresh data folder, with the reader played by the
// test on a pseudo-terminal named in the settings store as the port's device.
//
// The player stands between the screen and the scripted keyboard: each wait
// of the program takes the next step, a key (delivered as typed), a scan
// (written at the reader's end, then the wait passes as quiet time, so the
// session's next look at the port finds it) or a check run right there.
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <functional>
#include <string>
#include <variant>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garments_fixture.hpp"
#include "platform/base/error.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/queue.hpp"
#include "platform/headless/recording_pres_space.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/form.hpp"
#include "shell/settings_store.hpp"
#include "support/reader_pty.hpp"
#include "support/required_tool.hpp"
#include "support/station_ini.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"

class ReaderPlayer : public event::Pump {
public:
    ReaderPlayer(headless::Headless& hl, testsupport::ReaderPty& pty) : hl_(hl), pty_(pty) { event::setPump(this); }
    ~ReaderPlayer() override { event::setPump(&hl_); }

    void keys(std::initializer_list<int> codes) {
        for (int c : codes) steps_.emplace_back(c);
    }
    void type(const std::string& s) {
        for (unsigned char c : s) steps_.emplace_back(static_cast<int>(c));
    }
    // The reader sends `bytes` (e.g. a code and its terminator).
    void scan(const std::string& bytes) { steps_.emplace_back(bytes); }
    // Runs `check` when the program gets there.
    void then(std::function<void()> check) { steps_.emplace_back(std::move(check)); }
    // Holds the steps after it until `ready` holds, each wait of the program
    // meanwhile passing as quiet time (a lock's wait takes no key of them).
    void until(std::function<bool()> ready) { steps_.emplace_back(Until{std::move(ready)}); }
    std::size_t left() const { return steps_.size(); }
    // Its steps are played once the program waits: none is ahead of it.
    void takeWaiting() override {}

    void wait(std::optional<double> seconds) override {
        if (steps_.empty()) {
            // A screen still waiting once the script is done: fail rather
            // than poll the reader for ever.
            if (!seconds || ++idle_ > 40) throw base::RuntimeError("Script esaurito", "lettore");
            event::clock().sleep(*seconds);
            return;
        }
        if (const Until* u = std::get_if<Until>(&steps_.front())) {
            if (!u->ready()) {
                if (++held_ > 20000) throw base::RuntimeError("Attesa senza fine", "lettore");
                if (seconds) event::clock().sleep(*seconds);
                return;
            }
            steps_.pop_front();
            return;
        }
        Step s = std::move(steps_.front());
        steps_.pop_front();
        if (const int* key = std::get_if<int>(&s)) {
            hl_.script(*key);
            hl_.wait(seconds);
            return;
        }
        if (const std::string* bytes = std::get_if<std::string>(&s)) pty_.scan(*bytes);
        else if (auto* check = std::get_if<std::function<void()>>(&s)) (*check)();
        if (seconds) event::clock().sleep(*seconds);
    }

private:
    struct Until {
        std::function<bool()> ready;
    };
    using Step = std::variant<int, std::string, std::function<void()>, Until>;
    headless::Headless& hl_;
    testsupport::ReaderPty& pty_;
    std::deque<Step> steps_;
    int idle_ = 0;
    int held_ = 0;
};

// Another workstation that, asked, tries the record lock of one garment
// and lets it go again. Forked while no table is open here, so that what it
// opens is its own, as on a second machine.
class LockProbe {
public:
    LockProbe() {
        if (pipe(ask_) != 0 || pipe(tell_) != 0) return;
        pid_ = fork();
        if (pid_ != 0) return;
        for (std::uint32_t rec = 0; read(ask_[0], &rec, sizeof rec) == sizeof rec && rec > 0;) {
            bool ok = table::use(kesmo::kGarments, table::OpenMode::Shared) == table::OpenResult::Ok;
            if (ok) {
                table::current()->goTo(rec);
                ok = table::current()->rlock(rec);
                if (ok) table::current()->unlock(rec);
            }
            table::closeAll();
            const char c = ok ? 'y' : 'n';
            (void)!write(tell_[1], &c, 1);
        }
        _exit(0);
    }
    ~LockProbe() {
        const std::uint32_t end = 0;
        (void)!write(ask_[1], &end, sizeof end);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        for (int fd : {ask_[0], ask_[1], tell_[0], tell_[1]}) close(fd);
    }
    bool lockable(std::uint32_t rec) {
        char c = 0;
        return write(ask_[1], &rec, sizeof rec) == sizeof rec && read(tell_[0], &c, 1) == 1 && c == 'y';
    }

private:
    int ask_[2]{-1, -1}, tell_[2]{-1, -1};
    pid_t pid_ = -1;
};

class ReadersTest : public GarmentsTest {
protected:
    void SetUp() override {
        GarmentsTest::SetUp();
        QUIVO_REQUIRE_TOOL(pty.ready(), pty.why());
        makeTable("Z_INI");
        makeTable("KS_MOD");
        makeTable("KS_T_BAR");
        station.set("percorsi", "com1", pty.path());
        ASSERT_TRUE(shell::SaveIni("SYSTEM", "com1", pty.path()));
        table::closeAll();
        probe = std::make_unique<LockProbe>();
    }
    void TearDown() override {
        probe.reset();
        GarmentsTest::TearDown();
    }
    // The program as the dispatcher runs it: the reader row of the user's
    // pen, the module's switches, the season scope ("" for none).
    template <class Program>
    void run(Program program, const std::string& season, int readerRow = 2) {
        macro::PrivateScope privates;
        privates.declare("nComPen", base::Value(static_cast<double>(readerRow)));
        const kesmo::ModuleModes modes;
        if (!season.empty()) {
            kesmo::setCurrentSeason(season);
            kesmo::applySeasonScope(season);
        }
        program();
        EXPECT_EQ(player.left(), 0u);
        table::closeAll();
    }
    // Movements of Q_MOVMAG as "COD_VEN QUANTIT BARCODE CAUSALE".
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Fields& f : rows("Q_MOVMAG"))
            out.push_back(f.at("COD_VEN") + " " + f.at("QUANTIT") + " " + f.at("BARCODE") + " " +
                          base::Trim(f.at("CAUSALE")));
        return out;
    }
    // Whether another workstation can lock garment `barcode` now.
    bool lockableElsewhere(const std::string& stag, const std::string& barcode) {
        std::uint32_t rec = 0;
        table::WorkArea* w = table::area(kesmo::kGarments);
        if (!w) return false;
        const std::uint32_t keep = w->recNo();
        for (std::uint32_t r = 1; r <= w->recCount(); ++r) {
            w->goTo(r);
            if (w->fieldGet("STAG").text() == stag && w->fieldGet("BARCODE").text() == barcode) rec = r;
        }
        w->goTo(keep);
        return rec > 0 && probe->lockable(rec);
    }

    testsupport::ReaderPty pty;
    ReaderPlayer player{hl, pty};
    // The workstation's own settings: its serial ports.
    testsupport::StationIni station;
    std::unique_ptr<LockProbe> probe;
};

// Every text drawn on the form in front.
inline std::string topFormTexts() {
    std::string out;
    if (window::Form* f = ui::topForm())
        for (const headless::DrawCall& c : headless::Headless::recording(*f).callsOf(headless::Op::Text))
            out += c.text + "|";
    return out;
}

// The display messages a reader of prefix "0001;" receives.
inline std::string displayOk(const std::string& action, const std::string& code, const std::string& l3,
                             bool twice = false) {
    const std::string E = "\x1b";
    return "0001;" + E + "[0m" + E + "[2J" + E + "[2q" + (twice ? E + "[0q" : "") + E + "[6q" + E + "[9q" +
           action.substr(0, 16) + E + "E" + code + E + "E" + l3 + "\r";
}
inline std::string displayError(const std::string& action, const std::string& code, const std::string& l3,
                                const std::string& l4) {
    const std::string E = "\x1b";
    return "0001;" + E + "[0m" + E + "[2J" + E + "[2q" + E + "[2q" + E + "[7q" + E + "[8q" + action.substr(0, 16) +
           E + "E" + code + E + "E" + l3 + E + "E" + l4 + "\r";
}
inline std::string displayChoice(const std::string& action) {
    const std::string E = "\x1b";
    return "0001;" + E + "[2J" + E + "[6q" + E + "[9q" + E + "EOperazione Scelta" + E + "E" + action.substr(0, 16) +
           "\r";
}
