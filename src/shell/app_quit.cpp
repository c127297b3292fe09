// The exit of the program (AppQuit) and the idle kick-out (UserAlive).
#include "shell/app_quit.hpp"

#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/viewer.hpp"
#include "shell/computer_time.hpp"
#include "shell/log_add.hpp"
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

void AppQuit() {
    if (!Carica()) return;
    if (ui::Msg("Uscita", "Confermi l'uscita dal programma?", "SN", "?") != "S") return;
    if (table::WorkArea* user = table::area("USER")) {
        user->fieldPut("LAST_POSIZ", std::string());
        user->commit();
    }
    LogAdd("logOUT da " + computerName(), true);
    stopIdleTimer();
    closeEveryTable();
    endProgram(0);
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
