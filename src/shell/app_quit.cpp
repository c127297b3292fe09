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
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"

namespace shell {
namespace {

constexpr double kDay = 86400;

} // namespace

std::string computerName() { return RegSeek("COMPUTERNAME"); }

namespace {

// How often the timer looks whether a stop signal came.
constexpr double kSignalLook = 0.25;

int signalTimer = 0;

void noteStopSignal(int) {
    event::requestStop();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

void stopSignalTimer() {
    if (signalTimer) event::KillTimer(signalTimer);
    signalTimer = 0;
}

// The exit once decided, on the user's record Carica locked (`locked`): the
// running-entry mark cleared, the logout logged, the program ended.
[[noreturn]] void leave(bool locked) {
    if (table::WorkArea* user = locked ? table::area("USER") : nullptr) {
        user->fieldPut("LAST_POSIZ", std::string());
        user->commit();
    }
    LogAdd("logOUT da " + computerName(), true);
    stopIdleTimer();
    stopSignalTimer();
    closeEveryTable();
    event::clearStopRequest();  // done: nothing later is answered for it
    endProgram(0);
}

void quitOnSignal() {
    if (base::Trim(sysUtnrOrBlank()).empty()) {
        stopSignalTimer();
        closeEveryTable();
        event::clearStopRequest();
        endProgram(0);
    }
    leave(Carica());
}

// The timer's look: while a menu program runs, an Esc for the part that has
// the keyboard whenever nothing waits in the queue, so every form, list and
// question leaves by its own Esc, one after the other, back to the menu;
// there (or before the login) the end, at the next wait for the user.
void lookForStop() {
    if (!event::stopRequested()) return;
    if (menuProgramRunning()) {
        if (event::QueueSize() == 0) {
            const event::Event esc = window::KeyEvent(event::K_ESC);
            event::PostAppEvent(esc.code, esc.mp1, esc.mp2, esc.target);
        }
        return;
    }
    stopSignalTimer();
    event::WhenIdle(quitOnSignal);
}

} // namespace

void AppQuit() {
    if (!Carica()) return;
    if (ui::Msg("Uscita", "Confermi l'uscita dal programma?", "SN", "?") != "S") return;
    leave(true);
}

void watchStopSignals() {
    event::clearStopRequest();
    stopSignalTimer();
    signalTimer = event::SetTimer(kSignalLook, lookForStop);
    std::signal(SIGINT, noteStopSignal);
    std::signal(SIGTERM, noteStopSignal);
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
    const std::string utnr = sysUtnrOrBlank();
    if (utnr == "000") return true;
    if (idleSeconds(secondsSinceMidnight(), timer) <= maxIdle * 3600) return true;
    LogAdd("KICKED da " + computerName(), true);
    std::string note;
    for (const std::string& line : idleNote(sysText("sys_prog"), utnr, base::Dtoc(base::Date::today()),
                                            computerTime()))
        note += (note.empty() ? "" : "\r\n") + line;
    ui::Memo2File(idleNoteFile(utnr), note);
    // An outside viewer only: the program's own window would wait for the
    // idle user, and the program ends now; the note stays in the file.
    if (std::optional<std::filesystem::path> file = base::resolveDataPath(idleNoteFile(utnr)))
        print::startViewer(file->string(), false);
    stopIdleTimer();
    closeEveryTable();
    endProgram(0);
}

} // namespace shell
