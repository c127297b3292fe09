// The login form and the choice of a first password.
#include "shell/login.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/presence.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/static_text.hpp"
#include "shell/computer_time.hpp"
#include "shell/def_load.hpp"
#include "shell/log_add.hpp"
#include "shell/menu_bar.hpp"
#include "shell/menu_rights.hpp"
#include "shell/password.hpp"
#include "shell/session_settings.hpp"
#include "shell/shell_settings.hpp"
#include "shell/startup.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

// Counts refused credentials only: ESC, a Carica that returns false or a first password not chosen
// leaves the login form at once, whatever the count.
constexpr int kTries = 3;
// Width of the password fields in both forms. The information line of choosePassword tells the
// user 10 characters as fixed text, so the two change together.
constexpr int kPasswordWidth = 10;

// Leaves USER the current work area on success; nullptr when GSelect refuses, which each caller
// checks before it moves in the table.
table::WorkArea* userTable() { return ui::GSelect("USER") ? table::current() : nullptr; }

std::string field(const table::WorkArea& wa, std::string_view name) { return wa.fieldGet(name).text(); }

// This workstation's mark on its user's record for as long as the session
// lives (held across every close of the tables, dropped when the process
// ends however it ends).
table::PresenceMark& sessionMark() {
    static table::PresenceMark mark;
    return mark;
}

// The labels of the login form end at column 17; those of the first
// password's box, at column 21, clear of the box's edge.
void label(double row, std::string_view text, double endCol = 17) { ui::labelTo(row, endCol, std::string(text)); }

} // namespace

// Asks for the new password twice until both entries agree, then stores it on the record USER
// stood on at the call. False when USER is not open, on ESC, or when storePassword refuses.
bool choosePassword() {
    table::WorkArea* wa = table::area("USER");
    if (!wa) return false;
    // The record is kept by number, and USER is looked up again after the form, so neither the
    // area's address nor its position has to survive the reading of the fields.
    const std::uint32_t rec = wa->recNo();
    // Wide enough for its sentence and labels left of the buttons' panel
    // (the last 15 columns).
    ui::GForm(std::string_view("Nuova Password"), 9, 60, std::string_view("C"));
    ui::GInfo(std::string_view("main\\password"),
              std::string_view("Scegli la tua password (al massimo 10 caratteri) e premi F10"));
    bool chosen = false;
    for (;;) {
        ui::Puli("RT_FR");
        // Made again on each pass, so after a refused entry both fields start blank.
        base::Value first(base::Space(kPasswordWidth)), second(base::Space(kPasswordWidth));
        get::GetList list;
        ui::GSay(1, 2, std::string("Utente senza password: sceglierne una."));
        label(3, "Nuova Password", 21);
        get::addGetAtCursor(list, get::varOf(first), "cPwd1", "@K");
        ui::GetSet("pwd", list, {}, false);
        label(5, "Conferma Password", 21);
        get::addGetAtCursor(list, get::varOf(second), "cPwd2", "@K");
        ui::GetSet("pwd", list, {}, false);
        ui::PBUTT("ESCI");
        ui::PBUTT("OK");
        if (ui::GRead(list) == event::K_ESC) break;
        // The fields come back padded to their width: "abc" and seven blanks is compared and
        // stored as "abc", and a field of blanks counts as empty.
        const std::string a = base::Trim(first.text()), b = base::Trim(second.text());
        if (a.empty()) {
            ui::Msg("Nuova Password", "La password non puo' essere vuota.", "K", "!");
            continue;
        }
        if (a != b) {
            ui::Msg("Nuova Password", "Le due password non coincidono.;Ripetere l'inserimento.", "K", "!");
            continue;
        }
        wa = table::area("USER");
        if (!wa) break;
        wa->goTo(rec);
        chosen = storePassword(a);
        break;
    }
    ui::GForm();
    return chosen;
}

// Returns false in every case, so that a caller can log the refusal and return in one statement.
bool loginFailed() {
    LogAdd("FAILED da " + computerName(), true);
    return false;
}

// The steps depend on their order: the old user's lines and mark are dealt with while sys_utnr
// still names that user, and the new user's only after it has changed.
bool loginSucceeded(std::uint32_t record) {
    table::WorkArea* wa = userTable();
    if (!wa) return loginFailed();
    wa->goTo(record);
    // Number and group are copied out here because the tables may be closed below, after which
    // `wa` must not be used.
    const std::string utnr = field(*wa, "UTNR");
    const double group = wa->fieldGet("GRP").number();
    // 1. a change of user: the previous user's mark is cleared
    const std::string previous = sysUtnrOrBlank();
    // Blank at the first login of the process, so the block is passed over. Going from 001 to 002,
    // the file line reads "LogOUT (cambio utente 002)" with 001 in CHI.
    if (!base::Trim(previous).empty()) {
        LogAdd("LogOUT (cambio utente " + utnr + ")", true);
        if (Carica()) {
            table::current()->fieldPut("LAST_POSIZ", std::string());
            table::current()->commit();
        }
        closeEveryTable();
    }
    // 2.
    macro::setPublic("sys_utnr", utnr);
    macro::setPublic("sys_group", group);
    macro::setPublic("cNpad", std::string());
    // 3.
    if (sysLogScr() == 0) placeLogWindow();
    // 4.
    LogAdd("logIN  da " + computerName(), true);
    // 5. the running-entry mark
    if (Carica()) {
        table::WorkArea& user = *table::current();
        // Read before "Menu" is written over it below; it is the only trace of where an earlier
        // session stood.
        const std::string old = base::Trim(field(user, "LAST_POSIZ"));
        // A mark left by a session that is still alive at another workstation
        // (the same user twice, as the no-login mode has it) is no anomaly.
        sessionMark() = table::PresenceMark();
        // Asked between the dropping of this session's earlier mark and the taking of the new one,
        // so a mark of its own cannot be the answer.
        const bool alive = table::PresenceMark::markedElsewhere(user.path(), user.recNo());
        sessionMark() = table::PresenceMark(user.path(), user.recNo());
        // Text left in LAST_POSIZ with no live session behind it means the earlier one ended
        // without clearing it. A blank field, or a mark held elsewhere, passes in silence.
        if (!old.empty() && !alive) {
            ui::Msg("INGRESSO", "Rilevata anomalia sessione precedente", "K", "!");
            LogAdd("RECOV. " + old, true);
        }
        user.fieldPut("LAST_POSIZ", positionMark("Menu"));
        user.commit();
    }
    // 6.
    if (sysNumber("sys_utenti") > 0) LogAdd(computerTime() + " - Ingresso utente " + utnr);
    // 7. menu rights of the user's group
    menuRightsPass(static_cast<int>(group));
    // 8.
    ui::GInfo();
    Def_load();
    // 9. a user number that says the login tables were busy
    if (const window::StaticText* user = ui::sysWindow().user;
        user && base::Right(base::Trim(user->caption()), 3) == "---") {
        ui::Msg("LOGIN ERROR", "ARCHIVI DI LOGIN OCCUPATI;;Riprovate l'ingresso tra qualche secondo.", "K", "X");
        endProgram(1);
    }
    // 10.
    if (programBuilt("ag_avviso")) macro::callFunction("ag_avviso");
    return true;
}

// Mode 0 enters as user 001 with no form; mode 1 asks for a name, any other value for a number.
// Each failure closes the tables and returns through loginFailed.
bool Ingresso() {
    event::ClearTypeahead();
    const int mode = static_cast<int>(sysNumber("sys_utenti"));
    if (mode == 0) {
        table::WorkArea* wa = userTable();
        // Record numbers start at 1, so 0 stands for no user found, as it does for `logged` below.
        std::uint32_t record = 0;
        if (wa)
            for (wa->goTop(); !wa->eof(); wa->skip())
                if (field(*wa, "UTNR") == "001") {
                    record = wa->recNo();
                    break;
                }
        if (record == 0) {
            ui::Msg("INGRESSO",
                    "Accesso senza login: l'utente 001 non esiste nell'archivio utenti.;;"
                    "Il programma non puo' proseguire.",
                    "K", "X");
            closeEveryTable();
            return loginFailed();
        }
        return loginSucceeded(record);
    }

    ui::GForm(std::string_view("Login Ingresso"), 9, 48, std::string_view("C"));
    ui::GInfo(std::string_view("main\\ingresso"),
              std::string_view("Autenticazione Utente: Inserisci Userid e Password e premi F10"));
    int tries = 0;
    std::uint32_t logged = 0;
    while (tries < kTries && logged == 0) {
        // No table stays open while the user types; Carica is called again once the form has been
        // read.
        closeEveryTable();
        ui::Puli("RT_FR");
        base::Value user(base::Space(mode == 1 ? 10 : 3));
        base::Value password(base::Space(kPasswordWidth));
        get::GetList list;
        if (mode == 1) {
            label(2, "Nome Utente");
            get::addGetAtCursor(list, get::varOf(user), "cUser", "@K!");
        } else {
            label(2, "Numero Utente");
            get::addGetAtCursor(list, get::varOf(user), "cUtnr", "@K!", [](get::Get&) { return ui::riempi(); });
        }
        label(4, "Password");
        get::addGetAtCursor(list, get::varOf(password), "cPwd", "@K");
        ui::GetSet("pwd", list, {}, false);
        label(6, "Data Sistema");
        // Bound to the public variable itself, unlike the two entries above, which are locals of
        // this pass.
        get::addGetAtCursor(list, get::varByName("sys_data"), "sys_data", "@K");
        if (sysNumber("sys_dateMod") != 1) ui::GetSet("false", list, {}, false);
        ui::PBUTT("ESCI");
        ui::PBUTT("OK");
        if (ui::GRead(list) == event::K_ESC) break;
        if (!Carica()) break;
        const LoginCheck check = checkLogin(mode, user.text(), password.text());
        if (check.ok) {
            // Credentials alone are not enough here: without a first password `logged` stays 0 and
            // the login fails.
            if (check.choosePassword && !choosePassword()) break;
            logged = check.record;
            break;
        }
        // Counted before the box is shown: the first and second refusals offer "RA", the third
        // only "K", after which the loop ends by itself.
        ++tries;
        const std::string answer =
            ui::Msg("Validazione Utente", check.error, tries < kTries ? "RA" : "K", "X");
        if (answer == "A") break;
    }
    ui::GForm();
    if (logged == 0) {
        closeEveryTable();
        return loginFailed();
    }
    return loginSucceeded(logged);
}

} // namespace shell
