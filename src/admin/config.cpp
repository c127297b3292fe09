// The configuration form: its opening with the company record locked, the
// loop over its pages, the user's page, the password checks and the save.
#include "admin/config.hpp"

#include <algorithm>
#include <optional>

#include "admin/config_form.hpp"
#include "ui/tab_form.hpp"
#include "masters/company.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/tab_page.hpp"
#include "shell/def_load.hpp"
#include "shell/log_add.hpp"
#include "shell/login.hpp"
#include "shell/menu_rights.hpp"
#include "shell/password.hpp"
#include "ui/view_only.hpp"
#include "shell/session_settings.hpp"
#include "shell/settings_store.hpp"
#include "shell/shell_settings.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

using base::Value;

constexpr int kPasswordWidth = 10;
// The general keys come first among the stored settings, then those of the
// print page.
constexpr std::size_t kGeneralKeys = 13;

const std::vector<std::string> kCaptions{"~Utente    ", "~Generale  ", "Stam~Pe"};

std::string text(const Value& v) { return v.isText() ? v.text() : std::string(); }
bool blank(const Value& v) { return base::Trim(text(v)).empty(); }

// The first row of USER whose UTNR is the user's number, current; nullopt
// when USER does not open or holds no such row.
std::optional<std::uint32_t> userRow() {
    if (!ui::GSelect("USER")) return std::nullopt;
    table::WorkArea& w = *table::current();
    const std::string utnr = ui::sysUtnr();
    for (w.goTop(); !w.eof(); w.skip(1))
        if (w.fieldGet("UTNR").text() == utnr) return w.recNo();
    return std::nullopt;
}

// The company record, locked and given the stored company name; false when
// the append or the lock was given up.
bool lockCompany() {
    if (!masters::ensureCompanyRecord()) return false;
    table::WorkArea& w = *table::current();
    if (w.lockList().empty() && !ui::NetFunz("RLOCK")) return false;
    w.fieldPut("DES_DIT", shell::ReadIni("SYSTEM", "ditta", 35));
    w.commit();
    return true;
}

void userPage(ConfigForm& f, get::GetList& list) {
    pageTitle(f, "Configurazione Utente " + text(f.utnr));
    ui::Ubarra(f.r0 + 2, f.c0 + 20, f.r0 + 23, f.c0 + 20);
    heading(f, 3, 16, "IDENTITA'");
    labelTo(f, 3, 36, "Utente N.");
    get::addGetAtCursor(list, get::varOf(f.utnr), "sys_utnr");
    ui::GetSet("false", list, {}, false);
    if (shell::sysNumber("sys_utenti") == 1) {
        labelTo(f, 3, 56, "UserID");
        get::addGetAtCursor(list, get::varOf(f.user), "xUser");
        ui::GetSet("false", list, {}, false);
    }
    labelTo(f, 5, 36, "Descrizione");
    get::addGetAtCursor(list, get::varOf(f.descriz), "xDescriz", "@K");
    if (f.passwordOnly) ui::GetSet("false", list, {}, false);
    ui::Ubarra(f.r0 + 7, f.c0 + 1, f.r0 + 7, f.c1 - 1);
    if (f.chief) return;
    heading(f, 8, 16, "CAMBIO");
    heading(f, 9, 16, "PASSWORD");
    const auto password = [&](double row, const char* label, Value& var, const char* name) {
        labelTo(f, row, 56, label);
        get::addGetAtCursor(list, get::varOf(var), name, "@K");
        ui::GetSet("pwd", list, {}, false);
    };
    password(8, "Password attuale", f.pwd0, "xPwd0");
    password(10, "Nuova password", f.pwd1, "xPwd1");
    password(11, "Conferma nuova password", f.pwd2, "xPwd2");
    ui::Ubarra(f.r0 + 13, f.c0 + 1, f.r0 + 13, f.c1 - 1);
}

void clearPasswords(ConfigForm& f) {
    for (Value* p : {&f.pwd0, &f.pwd1, &f.pwd2}) *p = Value(base::Space(kPasswordWidth));
}

// The checks of a password change; false, after saying why, with the three
// fields blank again.
bool passwordsPass(ConfigForm& f) {
    if (blank(f.pwd0) && blank(f.pwd1)) return true;
    const std::optional<std::uint32_t> row = userRow();
    const std::string stored = row ? table::current()->fieldGet("PWD").text() : std::string();
    const char* problem = nullptr;
    if (!shell::passwordMatches(stored, text(f.pwd0)))
        problem = "Configurazione Utente:;Password Utente errata.";
    else if (text(f.pwd1) != text(f.pwd2))
        problem = "Configurazione Utente:;Conferma Password errata.";
    if (!problem) return true;
    ui::Msg("Verifica Password", problem, "K", "!");
    clearPasswords(f);
    return false;
}

// The user's description and new password into the user's row, under its
// lock; the lock that marks the user as logged in stays. False when the row
// is missing, its lock was given up or the new digest does not fit it
// (nothing written then; the last two have been told).
bool saveUser(const ConfigForm& f) {
    const std::optional<std::uint32_t> row = userRow();
    if (!row) return false;
    table::WorkArea& w = *table::current();
    const auto& locks = w.lockList();
    const bool held = std::find(locks.begin(), locks.end(), *row) != locks.end();
    if (!ui::NetFunz("RLOCK")) return false;
    // A digest the row cannot hold is refused (and told) by storePassword:
    // the description then stays as well.
    const bool stored = (blank(f.pwd0) && blank(f.pwd1)) || shell::storePassword(text(f.pwd1));
    if (stored) {
        if (!f.passwordOnly) w.fieldPut("DESCRIZ", f.descriz);
        w.commit();
    }
    if (!held) w.unlock(*row);
    return stored;
}

// The settings the form changed, in the order of the save; false when one
// could not be written.
bool saveSettings(const ConfigForm& f) {
    const bool logOn = !blank(f.values.logFile);
    if (!logOn && shell::sysLogFile() == 1) shell::LogAdd("SPEGNIMENTO LOGFILE", true);
    if (logOn && shell::sysLogFile() == 0) {
        macro::setPublic("sys_logfile", 1.0);
        shell::LogAdd("ATTIVAZIONE LOGFILE", true);
    }
    const auto now = storedSettings(f.values), before = storedSettings(f.loaded);
    bool ok = true;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (i == kGeneralKeys && f.chief && text(f.values.ditta) != text(f.loaded.ditta)) {
            if (table::WorkArea* company = table::area("Q_TABE01")) {
                company->fieldPut("DES_DIT", f.values.ditta);
                company->commit();
                macro::setPublic("sys_ditta", company->fieldGet("DES_DIT"));
            }
            ok = shell::SaveIni("SYSTEM", "ditta", text(f.values.ditta)) && ok;
        }
        if (now[i] != before[i]) ok = shell::SaveIni("SYSTEM", now[i].first, now[i].second) && ok;
    }
    return ok;
}

void save(ConfigForm& f) {
    const bool userSaved = saveUser(f);
    const bool settingsSaved = !f.allPages || saveSettings(f);
    shell::Def_load();
    ui::GInfo();  // the status bar names the company as it is now
    if (userSaved && settingsSaved) {
        ui::Msg("Configurazione", "Configurazione aggiornata.", "K", "I");
        return;
    }
    std::string why = "Configurazione NON aggiornata:";
    if (!userSaved) why += ";- dati utente";
    if (!settingsSaved) why += ";- impostazioni generali";
    ui::Msg("Configurazione", why, "K", "!");
}

// The form's loop; true when the user confirmed a save that passed the checks.
// The form is closed, and the page keys unbound, on return.
bool runForm(ConfigForm& f) {
    const std::vector<std::string> captions(kCaptions.begin(), kCaptions.begin() + (f.allPages ? 3 : 1));
    const int pages = static_cast<int>(captions.size());
    const std::vector<int> direct{event::altLetter('U'), event::altLetter('G'), event::altLetter('P')};
    std::vector<int> keys{event::K_ALT_PGUP, event::K_ALT_PGDN, direct[0]};
    if (f.allPages) keys.insert(keys.end(), {direct[1], direct[2]});
    ui::ReadEndingKeys pageKeys(keys);
    ui::TabbedForm form("Configurazione", 30, 112, "config", "Configurazione utente e generale");
    f.r1 = form.r1;
    f.c1 = form.c1;
    int page = 1;
    for (;;) {
        get::GetList list;
        const std::vector<window::TabPage*> tabs = form.pages(captions, page, list);
        std::optional<ui::ReadEndingKeys> fileKey;
        if (page == 1) {
            userPage(f, list);
        } else if (page == 2) {
            generalPage(f, list);
            fileKey.emplace(std::vector<int>{event::altLetter('S')});
        } else {
            printPage(f, list);
            fileKey.emplace(std::vector<int>{event::altLetter('E')});
        }
        const int key = form.read(list);
        fileKey.reset();
        if (get::READUPDATED()) f.changed = true;
        if (key == event::altLetter('E') && page == 3) {
            if (chooseProgram(f)) f.changed = true;
        } else if (key == event::altLetter('S') && page == 2) {
            if (choosePicture(f)) f.changed = true;
        } else if (key == event::K_PGDN) {
            if (!f.changed) return false;
            const std::string answer = ui::Msg("Configurazione", "Confermi le Operazioni?", "SNA", "?");
            if (answer == "N") return false;
            if (answer == "S" && passwordsPass(f)) {
                const std::vector<std::string>& themes = themeChoices();
                if (std::find(themes.begin(), themes.end(), text(f.values.theme)) == themes.end())
                    f.values.theme = Value(themes.front());
                return true;
            }
        } else if (key == event::K_ESC) {
            return false;
        } else if (const int to = ui::pageForKey(key, page, pages, direct)) {
            ui::SwitchTab(tabs, to);
        }
        page = ui::frontPage(tabs);
    }
}

} // namespace

void pageTitle(const ConfigForm& f, const std::string& title) {
    ui::SayStyle st;
    st.justy = 0;
    st.gr = ui::defFontHeight() * 1.5;
    ui::GSay(f.r0 + 1, (f.c0 + f.c1) / 2.0, title, st);
}

void heading(const ConfigForm& f, double row, double col, const std::string& text, int justy) {
    ui::SayStyle st;
    st.justy = justy;
    st.sfont = "Arial Black";
    st.gr = ui::defFontHeight() * 1.2;
    ui::GSay(f.r0 + row, f.c0 + col, text, st);
}

void labelTo(const ConfigForm& f, double row, double col, const std::string& text) {
    ui::labelTo(f.r0 + row, f.c0 + col, text);
}

void checkBox(get::GetList& list, Value& var, const char* name, const char* picture) {
    get::addGetAtCursor(list, get::varOf(var), name, picture);
    ui::GetSet("check", list);
}

bool Config() {
    macro::RunningProgram running("Config");
    ConfigForm f;
    f.chief = ui::sysUtnr() == "000";
    // A user who may only look changes the own password there, and nothing
    // else: the user's page alone, the company record neither locked nor
    // written.
    f.passwordOnly = ui::viewOnly() && !f.chief;
    f.allPages = !f.passwordOnly && (f.chief || (ui::sysLiv() == 1 && ui::makerBrand()));
    f.utnr = Value(ui::sysUtnr());
    clearPasswords(f);
    if (userRow()) {
        f.user = table::current()->fieldGet("USERID");
        f.descriz = table::current()->fieldGet("DESCRIZ");
    } else {
        f.user = Value(std::string());
        f.descriz = Value(std::string());
    }
    if (f.passwordOnly) {
        f.values = f.loaded = loadSettingValues(shell::ReadIni("SYSTEM", "ditta", 35));
        if (runForm(f) && f.changed) save(f);
        return true;
    }
    if (!lockCompany()) return false;
    f.values = f.loaded = loadSettingValues(table::current()->fieldGet("DES_DIT").text());
    if (runForm(f) && f.changed) save(f);
    if (table::WorkArea* company = table::area("Q_TABE01")) company->unlock();
    return true;
}

bool Pr77() {
    Config();
    return true;
}

} // namespace admin
