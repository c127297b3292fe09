// The archive maintenance screen (Manutenzione, Pr72) and its log operations.
#include "admin/maintenance.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "admin/backup.hpp"
#include "platform/base/folder_open.hpp"
#include "ui/tab_form.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/tab_page.hpp"
#include "shell/arc_reset.hpp"
#include "shell/gauge.hpp"
#include "shell/log_add.hpp"
#include "shell/menu_rights.hpp"
#include "shell/session_settings.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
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

namespace fs = std::filesystem;
using base::Value;

constexpr const char* kErrorLog = "ERROR.LOG";
const std::vector<std::string> kPages{"~Archivi", "~LogFile", "~Errori"};

std::string errorLogText() {
    const auto path = base::resolveDataPath(kErrorLog);
    if (!path) return {};
    // Shown in a box: a log grown past what one holds is not read whole.
    return base::readWholeFile(*path, 16 << 20).value_or(std::string());
}

bool eraseErrorLog() {
    const auto path = base::resolveDataPath(kErrorLog);
    return path && base::removeFile(*path);
}

// One outcome: on the progress window when asked, then through the log.
void outcome(const std::string& text, bool gauge, bool logFile) {
    if (gauge) shell::Gauge2(text);
    shell::LogAdd(text, logFile);
}

// The screen's state across its passes.
struct Screen {
    bool full = false;  // level 1
    std::vector<std::string> options;
    Value option, purge{std::string(" ")}, erase{std::string(" ")};
    std::string errors;
    int r0 = 2, c0 = 2, r1 = 0, c1 = 0;
};

void title(const Screen& s, const std::string& text) {
    ui::SayStyle st;
    st.justy = 0;
    st.gr = ui::defFontHeight() * 1.5;
    ui::GSay(s.r0 + 1, (s.c1 - s.c0) / 2.0, text, st);
}

// A check box at the foot of a page, labelled on its right; read-only below level 1.
void footCheck(const Screen& s, get::GetList& list, Value& var, const char* name, const std::string& label) {
    get::addGet(list, s.r1 - 2, s.c0 + 2, get::varOf(var), name, "@K");
    if (s.full)
        ui::GetSet("check", list);
    else
        ui::GetSet("false", list, {}, false);
    ui::GSay(s.r1 - 2, s.c0 + 6, label);
}

void archivesPage(Screen& s, get::GetList& list) {
    title(s, "Manutenzione Archivi");
    struct Line {
        int indent;  // 0 heading, 1 description, -1 centred
        const char* text;
        bool full;   // shown at level 1 only
    };
    static const Line lines[] = {
        {0, "La manutenzione degli archivi necessita di ACCESSO ESCLUSIVO;", false},
        {0, "in mancanza di tale requisito, essa sara' abortita.", false},
        {0, "", false},
        {-1, "OPZIONI DISPONIBILI:", false},
        {0, "", false},
        {0, "- INDICIZZAZIONE -", false},
        {1, "Riorganizza gli indici di tutti gli archivi.", false},
        {0, "", false},
        {0, "- COMPATTAZIONE DATABASE - ", true},
        {1, "Elimina i record cancellati in modo permanente, compattando gli archivi;", true},
        {1, "da usare con CAUTELA.", true},
        {0, "", true},
        {0, "- BACKUP ARCHIVI -", false},
        {1, "Effettua una copia di sicurezza degli archivi.", false},
        {0, "", false},
        {0, "- RESTORE ARCHIVI -", true},
        {1, "Ripristina gli archivi da una copia di sicurezza.", true},
        {1, "Un errato uso provoca danni IRREPARABILI ai dati. ", true},
    };
    int row = s.r0 + 3;
    for (const Line& l : lines) {
        if (l.full && !s.full) continue;
        if (l.indent < 0) {
            ui::SayStyle centred;
            centred.justy = 0;
            ui::GSay(row, (s.c1 - s.c0) / 2.0, std::string(l.text), centred);
        } else if (*l.text) {
            ui::GSay(row, s.c0 + 2 + l.indent, std::string(l.text));
        }
        ++row;
    }
    ui::Ubarra(s.r1 - 3, s.c0 + 1, s.r1 - 3, s.c1 - 1);
    get::addGet(list, s.r1 - 2, s.c0 + 2, get::varOf(s.option), "cOpzione", "@K!");
    ui::GetSet("list", list, [options = s.options](get::Get&) { return ui::CmdList(options); });
    ui::GSay(s.r1 - 2, s.c0 + 21, std::string("scegli un'opzione"));
}

void logPage(Screen& s, get::GetList& list) {
    title(s, "File di Log");
    if (ui::GSelect("LOGFILE"))
        ui::GetBrowse(list, s.r0 + 3, s.c0 + 2, s.r1 - 4, s.c1 - 4, std::string("logfile"), std::string("N"));
    footCheck(s, list, s.purge, "cLogFile",
              "Cancello Log oltre " + base::Transform(Value(shell::sysNumber("sys_logdays")), "99") + " giorni");
}

void errorsPage(Screen& s, get::GetList& list) {
    title(s, "Registro Errori");
    ui::GetMemo(list, s.r0 + 3, s.c0 + 2, s.r1 - 4, s.c1 - 3, s.errors, "N");
    footCheck(s, list, s.erase, "cErrori", "Cancello Registro Errori");
}

bool ticked(const Value& v) { return v.isText() && !base::Trim(v.text()).empty(); }

// The confirmed steps, in their order.
void runSteps(const Screen& s) {
    ui::ElincON();
    shell::GaugeGuard gauge("Manutenzione");
    if (s.full && ticked(s.erase))
        outcome(eraseErrorLog() ? "ErrorLog cancellato." : "ErrorLog NON cancellabile.", true, true);
    if (s.full && ticked(s.purge)) {
        const base::Value* day = macro::findVariable("sys_data");
        const base::Date today = day && day->isDate() ? day->date() : base::Date::today();
        const bool purged = purgeLogFile(today - static_cast<long>(shell::sysNumber("sys_logdays")));
        outcome(purged ? "LogFile aggiornato." : "LogFile NON aggiornato.", true, false);
    }
    const std::string op = base::Left(s.option.isText() ? s.option.text() : std::string(), 4);
    if (op == "INDI") {
        const bool ok = shell::ArcReset();
        outcome(ok ? "Archivi Indicizzati." : "Archivi NON Indicizzati.", false, true);
    } else if (op == "COMP" && s.full) {
        const bool ok = shell::ArcReset("PACK");
        outcome(ok ? "Archivi Compattati." : "Archivi NON Compattati.", false, ok);
    } else if (op == "BACK") {
        const bool ok = ToBackup();
        outcome(ok ? "BackUp Effettuato." : "BackUp Abortito.", true, ok);
    } else if (op == "REST" && s.full) {
        const bool ok = FromBackup();
        outcome(ok ? "Restore Effettuato." : "Restore Abortito.", true, ok);
    }
    gauge.close();
    ui::Elincoff();
}

} // namespace

bool purgeLogFile(base::Date before) {
    table::KeepArea keep;
    if (!ui::GSelect("LOGFILE") || !ui::NetFunz("FLOCK")) return false;
    table::WorkArea& w = *table::current();
    const int order = w.order();
    w.setOrder(0);
    for (w.goTop(); !w.eof(); w.skip(1))
        if (w.fieldGet("DATA").date() < before) w.deleteRecord();
    w.commit();
    w.setOrder(order);
    w.unlock();
    return true;
}

bool Manutenzione() {
    macro::RunningProgram running("Manutenzione");
    Screen s;
    s.full = ui::sysLiv() == 1;
    s.options = {"      ----      ", "INDICIZZAZIONE  "};
    if (s.full) s.options.push_back("COMPATTAZIONE   ");
    s.options.push_back("BACKUP  ARCHIVI ");
    if (s.full) s.options.push_back("RESTORE ARCHIVI ");
    s.option = s.options.front();
    s.errors = errorLogText();

    const std::vector<int> direct{event::altLetter('A'), event::altLetter('L'), event::altLetter('E')};
    bool changed = false;
    std::string answer = "N";
    {
        ui::ReadEndingKeys pageKeys({direct[0], direct[1], direct[2], event::K_ALT_PGUP, event::K_ALT_PGDN});
        ui::TabbedForm form("Manutenzione", 31, 82, "impostaz\\manutenz", "Manutenzione Programma");
        s.r1 = form.r1;
        s.c1 = form.c1;
        int page = 1;
        for (;;) {
            get::GetList list;
            const std::vector<window::TabPage*> tabs = form.pages(kPages, page, list);
            if (page == 1) archivesPage(s, list);
            else if (page == 2) logPage(s, list);
            else errorsPage(s, list);
            const int key = form.read(list);
            if (get::READUPDATED()) changed = true;
            if (key == event::K_PGDN) {
                if (!changed) break;
                answer = ui::Msg("Manutenzione", "Confermi le Operazioni?", "SNA", "?");
                if (answer == "S" || answer == "N") break;
            } else if (key == event::K_ESC) {
                answer = "N";
                break;
            } else if (const int to = ui::pageForKey(key, page, static_cast<int>(kPages.size()), direct)) {
                ui::SwitchTab(tabs, to);
            }
            page = ui::frontPage(tabs);
        }
    }
    if (changed && answer == "S") runSteps(s);
    return true;
}

bool Pr72() {
    if (ui::Msg("PR72", "Vuoi riorganizzare gli archivi?", "SN", "!", 2) == "S") shell::ArcReset("PACK");
    return true;
}

} // namespace admin
