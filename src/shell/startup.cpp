#include "shell/startup.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "dictionary/z_file.hpp"
#include "dictionary/z_load.hpp"
#include "dictionary/z_match.hpp"
#include "dictionary/z_menu.hpp"
#include "dictionary/z_print.hpp"
#include "dictionary/z_stru.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/error.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "shell/intent_record.hpp"
#include "shell/app_quit.hpp"
#include "shell/arc_reset.hpp"
#include "shell/computer_time.hpp"
#include "shell/desktop.hpp"
#include "shell/log_add.hpp"
#include "shell/menu_bar.hpp"
#include "shell/menu_draw.hpp"
#include "shell/my_error.hpp"
#include "shell/programs.hpp"
#include "shell/shell_settings.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMaker = "Hexwand";
constexpr int kBrowseEdit = 10;  // the key that edits a row browse's current cell

void set(std::string_view name, base::Value v) { macro::setPublic(name, std::move(v)); }

std::string textSetting(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

bool isTrue(const base::Value& v) { return v.isLogical() && v.logical(); }

bool maker() { return textSetting("sys_brand") == kMaker; }

// The help source and the colours of a brand: the maker's compiled help and
// colours, or the help table and the colours of every other brand. Declared
// for the brand this installation declares, set again once the site constants
// have said which brand it is.
void setBrandLook(bool makerBrand) {
    set("sys_help", std::string(makerBrand ? "HELP.CHM" : "Z_HELP"));
    set("DEFCOLOR", std::string(makerBrand ? "W/N*, W+/B, B/W, R/W, N/W*" : "N/W, W+/B, B/W, R/W, N/W*"));
}

base::Value texts(std::initializer_list<const char*> list) {
    base::Array a;
    for (const char* s : list) a.emplace_back(std::string(s));
    return a;
}

// A bound action that runs a program of the registry by name, when there is one.
event::Action callByName(std::string name) {
    return [name](const base::Value&, const base::Value&, event::EventTarget*) -> base::Value {
        if (macro::functionExists(name)) macro::callFunction(name);
        return {};
    };
}

bool fileExists(std::string_view name, std::string_view ext) {
    return base::isPlainFile(table::resolveFile(name, ext));
}

// After a rebuild that did not end cleanly the start-up goes on as long as the
// tables it reads itself are there and indexed; otherwise it says which.
bool startUpTablesReady() {
    std::vector<std::string> missing;
    if (!fileExists("USER", ".DBF")) missing.push_back("USER");
    for (const char* t : {"Z_INI", "Z_GRUPPI", "LOGFILE"})
        if (!fileExists(t, ".DBF") || !fileExists(std::string(t) + ".CDX", ".CDX")) missing.push_back(t);
    if (missing.empty()) return true;
    std::string names;
    for (const auto& m : missing) names += (names.empty() ? "" : ", ") + m;
    ui::Msg("Avvio", "Avvio del programma interrotto.;;Archivi indispensabili mancanti o senza indice:;" + names, "K",
            "X");
    return false;
}

void writeUser(table::WorkArea& wa, const char* utnr, const char* id, const std::string& pwd, const char* descr) {
    wa.fieldPut("UTNR", std::string(utnr));
    wa.fieldPut("USERID", std::string(id));
    wa.fieldPut("PWD", pwd);
    wa.fieldPut("DESCRIZ", std::string(descr));
    wa.fieldPut("GRP", 1.0);
}

} // namespace

[[noreturn]] void endProgram(int code) { throw ProgramEnd{code}; }

void DbeSys() { set("sys_rdd", std::string("FOXCDX")); }
void Appsys() {}

std::string sysPath() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

void declarePublicSettings() {
    set("CRLF", std::string("\r\n"));
    set("ECRLF", std::string("%%0D%%0A"));
    set("OldError", {});
    if (!macro::findPublic("sys_rdd")) DbeSys();
    set("sys_prog", std::string("Quivo"));
    set("sys_brand", std::string(dict::kBrand));
    set("sys_email", std::string(dict::kEmail));
    set("sys_version", std::string("5.01.239"));
    set("sys_ditta", std::string());
    set("sys_path", sysPath());
    set("sys_dbf", std::string(".\\"));
    set("sys_ext", std::string(".DBF"));
    setBrandLook(dict::kBrand == kMaker);
    set("sys_data", base::Date::today());
    set("sys_oPS", {});
    set("sys_alt", {});
    set("sys_larg", {});
    set("sys_window", {});
    const char* windir = std::getenv("WINDIR");
    const bool productFont = windir && base::fileExists(fs::path(windir) / "FONTS" / "QUIVO.TTF");
    set("sys_font", std::string(productFont ? "Quivo" : window::kConsoleFont));
    for (const char* n : {"sys_utenti", "sys_logfile"}) set(n, 0.0);
    set("sys_logdays", 15.0);
    for (const char* n : {"sys_dateMod", "sys_maxIdle"}) set(n, 0.0);
    set("sys_timer", secondsSinceMidnight());
    set("sys_utnr", std::string("   "));
    for (const char* n : {"sys_theme", "sys_sfondo"}) set(n, 0.0);
    set("sys_filesfondo", std::string());
    set("sys_oSfondo", {});
    for (const char* n : {"sys_title", "sys_group", "sys_liv", "sys_logscr", "sys_confirm", "sys_sound", "sys_skipF2",
                          "sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsBW", "sys_XprIsFlat"})
        set(n, 0.0);
    set("sys_XprLogo", {});
    set("oNpad", {});
    set("cNpad", {});
    set("sys_EuroCar", std::string(1, base::kEuroSign));
    set("sys_aFeste", texts({"00/00", "01/01", "06/01", "25/04", "01/05", "15/08", "01/11", "08/12", "25/12", "26/12"}));
    set("sys_aMesi", texts({"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto",
                            "Settembre", "Ottobre", "Novembre", "Dicembre"}));
    set("sys_aGiorni", texts({"LUN", "MAR", "MER", "GIO", "VEN", "SAB", "DOM"}));
}

void applyRunTimeSettings() {
    base::applyBrandSettings(textSetting("sys_brand"));
    setBrandLook(maker());
    base::setEpochYearsBack(80);
    base::setDeletedHidden(true);
}

void bindHotKeys() {
    event::KeyBindings& keys = event::boundEvents();
    if (maker()) {
        keys.bind(event::K_F7, callByName("calcolatrice"));
        keys.bind(event::K_F8, callByName("Notepad"));
        keys.bind(event::K_F12, callByName("Stampa"));
    } else {
        keys.bind(event::K_F3, [](const base::Value&, const base::Value&, event::EventTarget*) -> base::Value {
            event::PostAppEvent(event::K_PGUP);
            return {};
        });
    }
    keys.bind(event::K_F2, callByName("Match"));
    keys.bind(event::K_F10, [](const base::Value&, const base::Value&, event::EventTarget*) -> base::Value {
        return Conferma();
    });
}

void closeEveryTable() {
    table::closeAll();
    table::select(1);
}

namespace {

// Raised by the Carica that gave a new folder its users: this run is the
// folder's first start.
bool& folderFirstStart() {
    static bool first = false;
    return first;
}

} // namespace

bool tellFirmMissing() {
    bool empty = false;
    if (table::use("Q_TABE01", table::OpenMode::Shared) == table::OpenResult::Ok) {
        table::current()->goTop();
        empty = table::current()->eof();
    }
    closeEveryTable();
    if (empty)
        ui::Msg("Avvio",
                "I dati della ditta non sono ancora inseriti:;compilarli in Archivi/Tabelle > Tabella Ditta;"
                "(la Ragione Sociale si imposta in Servizi > Admin > Impostazione).;"
                "Fino ad allora i prezzi non hanno decimali (Decimali Euro 0).",
                "K", "I");
    return empty;
}

bool Carica() {
    closeEveryTable();
    if (!fileExists("Z_INI.CDX", ".CDX")) {
        if (!ArcReset() && !startUpTablesReady()) return false;
    }
    const std::string utnr = sysUtnrOrBlank();
    if (utnr == "   ") {
        if (!ui::GSelect("USER")) return false;
        table::current()->goTop();
        if (table::current()->eof()) {
            table::closeArea();
            if (!ui::NetFunz("XUSE USER")) return false;
            table::WorkArea& wa = *table::current();
            // Another workstation starting on the same new folder may have
            // filled it while this one waited for it.
            wa.goTop();
            if (!wa.eof()) {
                table::closeArea();
                return true;
            }
            // No password of its own: the login has the user choose one first.
            const std::string noPassword(10, ' ');
            if (!ui::NetFunz("APPEND BLANK")) return false;
            writeUser(wa, "000", "ADMIN   ", noPassword, "mio Padrone");
            if (!ui::NetFunz("APPEND BLANK")) return false;
            writeUser(wa, "001", "USER001 ", noPassword, "Utente n. 1");
            folderFirstStart() = true;
        }
        table::closeArea();
        return true;
    }
    if (!ui::GSelect("USER")) return false;
    table::WorkArea& wa = *table::current();
    for (wa.goTop(); !wa.eof(); wa.skip())
        if (wa.fieldGet("UTNR").text() == utnr) return ui::NetFunz("RLOCK");
    return false;
}

bool Conferma() {
    const bool fieldActive = get::GETACTIVE() != nullptr;
    event::PostAppEvent(fieldActive ? event::K_PGDN : kBrowseEdit);
    return true;
}

void registerEveryProgram(const StartOptions& options) {
    registerPrograms();
    if (options.registerModules) options.registerModules();
    dict::registerMenuStandIns(dict::sys_zMenu());
}

bool startUp(const StartOptions& options) {
    macro::RunningProgram running("Main");
    declarePublicSettings();
    dict::sys_zFile();
    dict::sys_zMatch();
    dict::sys_zPrint();
    dict::sys_zStru();
    dict::sys_zMenu();
    registerEveryProgram(options);
    Desktop(options.splashSeconds);
    StatusBar();
    dict::z_load(sysPath());
    applyRunTimeSettings();
    bindHotKeys();
    if (!base::folderWritable(base::dataFolder())) {
        // Every table is written from the first step on (indexes, users, log).
        ui::Msg("Avvio",
                "La cartella dei dati non puo' essere scritta:;" + base::utf8ToCp858(base::dataFolder().string()) +
                    ";;Il programma non puo' proseguire.",
                "K", "X");
        return false;
    }
    // A share whose client keeps caches of its own is read, never written:
    // two workstations' writes would pass each other unseen.
    ui::tellReadOnly(table::guardSharedFolder(base::dataFolder().string()), "Avvio");
    if (!Carica()) return false;
    macro::callFunction("Def_load");
    placeLogWindow();
    closeEveryTable();
    window::Form* main = mainWindow();
    window::Menu& bar = main->menuBar();
    installMenubarDrawing(bar);
    CreaMenu(1, 1, bar);
    if (options.readyForLogin) options.readyForLogin();
    if (!isTrue(macro::callFunction("Ingresso"))) return false;
    // What a workstation left half-way (a crash, a kill) is finished or taken
    // back, the user told, before work starts: every module's actions through
    // their records, a table replacement's files first.
    recoverIntents();
    closeEveryTable();
    macro::callFunction("z_start");
    closeEveryTable();
    // Last of the start's boxes: the login's, a recovery's and the agenda's
    // notices come first, and this one stands in front of none of them.
    if (std::exchange(folderFirstStart(), false)) tellFirmMissing();
    return true;
}

namespace {

bool loopWaits = false;

// The loop's own wait, while it lasts (however it is left).
event::Event loopWait() {
    struct Mark {
        Mark() { loopWaits = true; }
        ~Mark() { loopWaits = false; }
        Mark(const Mark&) = delete;
        Mark& operator=(const Mark&) = delete;
    } mark;
    return event::AppEvent();
}

} // namespace

bool eventLoopWaiting() { return loopWaits; }

void eventLoop() {
    macro::RunningProgram running("Main");
    for (;;) {
        try {
            const event::Event e = loopWait();
            if (event::Action a = event::boundEvents().find(e.code)) {
                a(e.mp1, e.mp2, e.target);
                continue;
            }
            if (e.target) e.target->handleEvent(e);
            if (e.code == event::E_MENU_SELECT || e.code == event::K_CTRL_W) closeEveryTable();
        } catch (const ProgramEnd&) {
            throw;
        } catch (const std::exception& error) {
            MyError(error);
        }
    }
}

int Main(const StartOptions& options) {
    try {
        try {
            if (!startUp(options)) {
                if (endAsked()) endAsAsked();
                endProgram(1);
            }
            eventLoop();
        } catch (const ProgramEnd&) {
            throw;
        } catch (const std::exception& error) {
            MyError(error);
            endProgram(1);
        }
    } catch (const ProgramEnd& end) {
        closeEveryTable();
        return end.code;
    }
}

} // namespace shell
