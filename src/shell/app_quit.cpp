// The exit of the program (AppQuit), the same on a stop signal, and the idle
// kick-out (UserAlive).
#include "shell/app_quit.hpp"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <optional>

#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/idle.hpp"
#include "platform/event/queue.hpp"
#include "platform/event/stop.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/toolkit.hpp"
#include "print/print_vars.hpp"
#include "print/viewer.hpp"
#include "shell/computer_time.hpp"
#include "shell/log_add.hpp"
#include "shell/menu_bar.hpp"
#include "shell/registry.hpp"
#include "shell/session_settings.hpp"
#include "shell/shell_settings.hpp"
#include "shell/startup.hpp"
#include "ui/form_stack.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"

namespace shell {
namespace {

constexpr double kDay = 86400;

} // namespace

std::string computerName() { return RegSeek("COMPUTERNAME"); }

namespace {

// How often the timer looks whether an end was asked.
constexpr double kStopLook = 0.25;

int lookTimer = 0;
// The end asked is the idle kick-out's (else a stop signal's).
bool kickOutAsked = false;

void noteStopSignal(int) {
    event::requestStop();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

void stopLookTimer() {
    if (lookTimer) event::KillTimer(lookTimer);
    lookTimer = 0;
}

// Every table closed, nothing left to answer for the end: the program ends.
[[noreturn]] void endNow() {
    stopIdleTimer();
    stopLookTimer();
    closeEveryTable();
    kickOutAsked = false;
    event::clearStopRequest();  // done: nothing later is answered for it
    endProgram(0);
}

// The exit once decided, on the user's record Carica locked (`locked`): the
// running-entry mark cleared, the logout logged, the program ended.
[[noreturn]] void leave(bool locked) {
    if (table::WorkArea* user = locked ? table::area("USER") : nullptr) {
        user->fieldPut("LAST_POSIZ", std::string());
        user->commit();
    }
    LogAdd("logOUT da " + computerName(), true);
    endNow();
}

[[noreturn]] void quitOnSignal() {
    if (base::Trim(sysUtnrOrBlank()).empty()) endNow();
    leave(Carica());
}

// The kick-out's end: the log line, the note in the user's print file shown
// in an outside viewer (the program's own window would wait for the idle
// user); the running-entry mark stays.
[[noreturn]] void kickOut() {
    const std::string utnr = sysUtnrOrBlank();
    LogAdd("KICKED da " + computerName(), true);
    std::string note;
    for (const std::string& line : idleNote(sysText("sys_prog"), utnr, base::Dtoc(base::Date::today()),
                                            computerTime()))
        note += (note.empty() ? "" : "\r\n") + line;
    ui::Memo2File(idleNoteFile(utnr), note);
    if (std::optional<std::filesystem::path> file = base::resolveDataPath(idleNoteFile(utnr)))
        print::startViewer(file->string(), false);
    endNow();
}

// The timer's look: at the event loop's own wait, with no menu program and
// no form open (none runs inside that wait), the end asked; at any other wait (a form, a list, a question, a menu program, the
// start's login) an Esc for the part that has the keyboard whenever nothing
// waits in the queue, so each leaves by its own Esc, one after the other,
// until the loop waits again.
void lookForStop() {
    if (!event::stopRequested()) return;
    if (eventLoopWaiting() && !menuProgramRunning() && ui::formStackDepth() == 0) endAsAsked();
    if (event::QueueSize() == 0) {
        const event::Event esc = window::KeyEvent(event::K_ESC);
        event::PostAppEvent(esc.code, esc.mp1, esc.mp2, esc.target);
    }
}

void startLook() {
    if (!lookTimer) lookTimer = event::SetTimer(kStopLook, lookForStop);
}

} // namespace

void AppQuit() {
    if (!Carica()) return;
    if (ui::Msg("Uscita", "Confermi l'uscita dal programma?", "SN", "?") != "S") return;
    leave(true);
}

void watchStopSignals() {
    event::clearStopRequest();
    kickOutAsked = false;
    stopLookTimer();
    startLook();
    std::signal(SIGINT, noteStopSignal);
    std::signal(SIGTERM, noteStopSignal);
}

bool endAsked() { return event::stopRequested(); }

void endAsAsked() {
    if (kickOutAsked) kickOut();
    quitOnSignal();
}

double idleSeconds(double now, double then) {
    double d = std::fmod(now - then, kDay);
    if (d < 0) d += kDay;
    return d;
}

std::vector<std::string> idleNote(const std::string& prog, const std::string& utnr, const std::string& date,
                                  const std::string& time) {
    return {"   ---=== " + prog + " ===---",
            "",
            "Utente " + utnr + " kickato per Idling in data " + date + " alle ore " + time,
            "",
            "Se non stai usando il programma,",
            "sei pregato di chiuderlo. Grazie."};
}

std::string idleNoteFile(const std::string& utnr) { return print::printFileOf(utnr); }

bool UserAlive(double timer, double maxIdle) {
    if (endAsked()) return true;  // an end already under way
    const std::string utnr = sysUtnrOrBlank();
    if (utnr == "000") return true;
    if (idleSeconds(secondsSinceMidnight(), timer) <= maxIdle * 3600) return true;
    stopIdleTimer();
    kickOutAsked = true;
    event::requestStop();
    startLook();
    return false;
}

} // namespace shell
