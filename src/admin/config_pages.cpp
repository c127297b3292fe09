// The settings pages of the configuration form: "~Generale  " (login, log,
// idle kick-out, theme, desktop, input) and "Stam~Pe" (graphic prints, till
// receipts), how their values load and the texts they are stored as.
#include <array>
#include <optional>

#include "admin/config_form.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/dialogs.hpp"
#include "shell/session_settings.hpp"
#include "shell/settings_store.hpp"
#include "ui/field_domains.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

using base::Value;

// The longest file name a setting keeps for a picture or a program.
constexpr std::size_t kPathWidth = 80;

Value tick(bool on) { return Value(std::string(on ? "X" : " ")); }
Value tickOf(std::string_view setting) { return tick(shell::sysNumber(setting) == 1); }
Value tickUnlessZero(std::string_view setting) { return tick(shell::sysNumber(setting) != 0); }

std::string text(const Value& v) { return v.isText() ? v.text() : std::string(); }
double number(const Value& v) { return v.isNumber() ? v.number() : 0; }
bool ticked(const Value& v) { return !base::Trim(text(v)).empty(); }
std::string onOff(const Value& v) { return ticked(v) ? "1" : "0"; }

Value choice(const std::vector<std::string>& items, std::string_view setting) {
    const double n = shell::sysNumber(setting);
    const bool inside = n >= 0 && n < static_cast<double>(items.size()) && n == static_cast<int>(n);
    return Value(items[inside ? static_cast<std::size_t>(n) : 0]);
}

// A list field of `items` at the cursor.
void listField(get::GetList& list, Value& var, const char* name, const char* picture,
               const std::vector<std::string>& items) {
    get::addGetAtCursor(list, get::varOf(var), name, picture);
    ui::GetSet("list", list, [&items](get::Get&) { return ui::CmdList(items); });
}

// A count (days, hours) stepped by its spin buttons: never below 0.
void spinField(get::GetList& list, Value& var, const char* name, const char* picture) {
    get::Get& g = get::addGetAtCursor(list, get::varOf(var), name, picture);
    const std::string_view p = picture;
    ui::checkDomain(g, get::countDomain(static_cast<int>(p.size() - p.rfind(' ') - 1), 0));
    ui::GetSet("spin", list);
}

// The small button "..." two cells wide at (row, col) of the tab area, which
// posts `key`.
void fileButton(const ConfigForm& f, double row, double col, int key) {
    std::array<double, 2> at{f.r0 + row, f.c0 + col};
    const window::Size size{ui::defFontWidth() * 2, ui::defFontHeight()};
    ui::PushButton(at, size, std::string("..."), [key] { event::PostAppEvent(key); });
}

void bar(const ConfigForm& f, double row) { ui::Ubarra(f.r0 + row, f.c0 + 1, f.r0 + row, f.c1 - 1); }

// A file chosen for a setting: the dialog's filter, the ending the name must
// have, and the titles and texts of the messages.
struct FileChoice {
    const char* filter;
    std::vector<std::string> patterns;
    const char* ending;
    const char* refusedTitle;
    const char* refused;
    const char* title;
    const char* tooFar;
    const char* taken;
};

// The file dialog "Scegli File": the chosen name when it has the ending (in
// any letter case) and fits the setting; nullopt, after saying why, otherwise
// (and silently when the dialog is cancelled).
std::optional<std::string> chooseFile(const FileChoice& c) {
    window::FileDialogRequest req;
    req.title = "Scegli File";
    req.filters = {{c.filter, c.patterns}};
    const std::optional<std::string> name = window::FileDialog(req);
    if (!name || name->empty()) return std::nullopt;
    if (base::Lower(base::Right(*name, 4)) != c.ending) {
        ui::Msg(c.refusedTitle, c.refused, "K", "!");
        return std::nullopt;
    }
    if (name->size() > kPathWidth) {
        ui::Msg(c.title, c.tooFar, "K", "!");
        return std::nullopt;
    }
    ui::Msg(c.title, c.taken + *name, "K", "I");
    return name;
}

} // namespace

const std::vector<std::string>& loginModes() {
    static const std::vector<std::string> modes{"0 - NO LOGIN ", "1 - USERNAME ", "2 - NUMERO ID"};
    return modes;
}

const std::vector<std::string>& themeChoices() {
    static const std::vector<std::string> themes{"0) Default", "1) XP Blu ", "2) XP Grn ",
                                                 "3) Custom ", "4) Aero   ", "5) AeroNew",
                                                 "6) QuivoXP", "7) Flat-15", "8) QuivoV2"};
    return themes;
}

SettingValues loadSettingValues(const std::string& ditta) {
    SettingValues v;
    v.ditta = Value(ditta);
    v.utenti = choice(loginModes(), "sys_utenti");
    v.dateMod = tickOf("sys_dateMod");
    v.logFile = tickOf("sys_logfile");
    v.logDays = Value(shell::sysNumber("sys_logdays"));
    v.maxIdle = Value(shell::sysNumber("sys_maxIdle"));
    v.theme = choice(themeChoices(), "sys_theme");
    v.sfondo = tickUnlessZero("sys_sfondo");
    v.fileSfondo = Value(shell::sysText("sys_filesfondo"));
    v.title = tickUnlessZero("sys_title");
    v.sound = tickOf("sys_sound");
    v.confirm = tickOf("sys_confirm");
    v.logScr = tickOf("sys_logscr");
    v.skipF2 = tickOf("sys_skipF2");
    v.xprLMargin = Value(shell::sysNumber("sys_XprLMargin"));
    v.xprBMargin = Value(shell::sysNumber("sys_XprBMargin"));
    v.xprIsLogo = tickOf("sys_XprIsLogo");
    v.xprIsBW = tickOf("sys_XprIsBW");
    v.xprIsFlat = tickOf("sys_XprIsFlat");
    v.scFisc = Value(shell::ReadIni("SYSTEM", "scfisc", 1));
    v.scExe = Value(shell::ReadIni("SYSTEM", "scexe", static_cast<int>(kPathWidth)));
    return v;
}

std::vector<std::pair<std::string, std::string>> storedSettings(const SettingValues& v) {
    const std::string theme = text(v.theme);
    bool listed = false;
    for (const std::string& t : themeChoices()) listed = listed || t == theme;
    const auto flag = [](const Value& x) { return ticked(x) ? std::string(" 1") : std::string(" 0"); };
    const std::string xprinter = base::Str(number(v.xprLMargin), 2, 0) + ", " + base::Str(number(v.xprBMargin), 2, 0) +
                                 ", " + flag(v.xprIsLogo) + ", " + flag(v.xprIsBW) + ", " + flag(v.xprIsFlat);
    return {
        {"log-in", base::Upper(base::Left(text(v.utenti), 1))},
        {"log-file", onOff(v.logFile)},
        {"log-days", base::Str(number(v.logDays), 3, 0)},
        {"log-data", onOff(v.dateMod)},
        {"log-idle", base::Str(number(v.maxIdle), 1, 0)},
        {"themes", listed ? theme.substr(0, 1) : std::string("0")},
        {"sfondo", onOff(v.sfondo)},
        {"filesfondo", base::Trim(text(v.fileSfondo))},
        {"title", onOff(v.title)},
        {"log-screen", onOff(v.logScr)},
        {"confirm", onOff(v.confirm)},
        {"sound", onOff(v.sound)},
        {"skipf2", onOff(v.skipF2)},
        {"xprinter", xprinter},
        {"scfisc", base::Padr(text(v.scFisc), 1)},
        {"scexe", base::Trim(text(v.scExe))},
    };
}

void generalPage(ConfigForm& f, get::GetList& list) {
    SettingValues& v = f.values;
    pageTitle(f, "Configurazione Generale");
    ui::Ubarra(f.r0 + 2, f.c0 + 20, f.r0 + 23, f.c0 + 20);

    heading(f, 3, 16, "PROGRAMMA");
    labelTo(f, 3, 36, "Ragione Sociale");
    get::addGetAtCursor(list, get::varOf(v.ditta), "xDitta", "@K",
                        [](get::Get& g) { return !base::Trim(text(g.varGet())).empty(); });
    if (!f.chief) ui::GetSet("false", list, {}, false);
    bar(f, 7);

    heading(f, 8, 16, "LOG-IN");
    labelTo(f, 8, 36, "Autenticazione");
    listField(list, v.utenti, "xUtenti", "@K!", loginModes());
    labelTo(f, 8, 85, "Edit Data di sistema");
    checkBox(list, v.dateMod, "xDateMod", "!");
    labelTo(f, 10, 36, "Usa File di Log");
    checkBox(list, v.logFile, "xLogFile");
    labelTo(f, 10, 85, "Cancellazione manuale oltre giorni");
    spinField(list, v.logDays, "xLogDays", "@K 999");
    labelTo(f, 12, 85, "Kick utente inattivo dopo n. ore (0 = no-kick)");
    spinField(list, v.maxIdle, "xMaxIdle", "@K 9");
    bar(f, 15);

    heading(f, 16, 16, "GRAFICA");
    labelTo(f, 16, 36, "Tema Finestre");
    listField(list, v.theme, "xTheme", "@K", themeChoices());
    labelTo(f, 16, 66, "sfondo");
    checkBox(list, v.sfondo, "xSfondo", "@!");
    fileButton(f, 16, 68, event::altLetter('S'));
    labelTo(f, 16, 85, "Titolo");
    checkBox(list, v.title, "xTitle", "@!");
    ui::GSay(f.r0 + 16, f.c0 + 88, std::string("(nome ditta)"));
    bar(f, 18);

    heading(f, 19, 16, "INPUT");
    labelTo(f, 19, 47, "Abilita suoni (ove previsto)");
    checkBox(list, v.sound, "xSound");
    labelTo(f, 19, 85, "Conferma campi di inserimento");
    checkBox(list, v.confirm, "xConfirm");
    labelTo(f, 21, 47, "Mostra log attivita' su schermo");
    checkBox(list, v.logScr, "xLogScr");
    labelTo(f, 21, 85, "Vai al prox campo da tabella F2");
    checkBox(list, v.skipF2, "xSkipF2");
}

void printPage(ConfigForm& f, get::GetList& list) {
    SettingValues& v = f.values;
    pageTitle(f, "Configurazione Stampanti/Email");
    const double middle = (f.c1 - f.c0) / 2.0, quarter = (f.c1 - f.c0) / 4.0;
    ui::Ubarra(f.r0 + 2, f.c0 + middle, f.r1 - 1, f.c0 + middle);
    heading(f, 4, quarter, "STAMPANTE GRAFICA WINDOWS", 0);
    labelTo(f, 6, 45, "Margine Sinistro mm.");
    spinField(list, v.xprLMargin, "xXprLMargin", "@S 99");
    labelTo(f, 8, 45, "Margine Inferiore mm.");
    spinField(list, v.xprBMargin, "xXprBMargin", "@S 99");
    labelTo(f, 10, 45, "Stampa Logo Grafico (se previsto/presente)");
    checkBox(list, v.xprIsLogo, "xXprIsLogo");
    labelTo(f, 12, 45, "Stampa solo in bianco/nero");
    checkBox(list, v.xprIsBW, "xXprIsBW");
    labelTo(f, 14, 45, "Elimina tutta la parte grafica");
    checkBox(list, v.xprIsFlat, "xXprIsFlat");
    heading(f, 16, quarter, "SCONTRINI FISCALI", 0);
    labelTo(f, 18, 45, "Abilita stampa su scontrini fiscali");
    checkBox(list, v.scFisc, "xScFisc");
    labelTo(f, 20, 45, "File EXE per lancio scontrini");
    fileButton(f, 20, 46, event::altLetter('E'));
}

bool choosePicture(ConfigForm& f) {
    static const FileChoice picture{"Immagine Jpeg", {"*.JPG", "*.jpg"}, ".jpg", "Sfondo", "File non adatto.", "Sfondo",
                                    "Il file e' in una cartella troppo lontana.;Contattare il programmatore.",
                                    "File selezionato:;"};
    const std::optional<std::string> name = chooseFile(picture);
    if (name) f.values.fileSfondo = Value(*name);
    return name.has_value();
}

bool chooseProgram(ConfigForm& f) {
    static const FileChoice program{
        "File", {"*.EXE", "*.exe"}, ".exe", "EXE scontrini", "File non eseguibile.", "EXE Scontrini",
        "L'eseguibile e' in una cartella troppo lontana.;Contattare il programmatore.", "Programma scelto:;"};
    const std::optional<std::string> name = chooseFile(program);
    if (name) f.values.scExe = Value(*name);
    return name.has_value();
}

} // namespace admin
