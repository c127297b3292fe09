/*
 * Reads the marker files of the exchange folder into KS_PIAZZ and shows that table in a browse.
 * Piazz_imp lists the files, passes them one by one to readMarkers with a shared MarkerRun, writes
 * the rows of those that come back at level 0 and extends a log the user reads at the end.
 * Piazz_view opens the browse and leaves its pointer in gBrowse, where Piazz_L1, the check of the
 * search field, finds it to redraw the rows after a search.
 */
#include "customers/kesmo/production/piazz.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;

namespace {

constexpr const char* kTitle = "Importazione Piazzamenti";

// The marker files of `folder`, by name; nullopt when the folder is missing.
std::optional<std::vector<std::string>> markerFiles(const std::filesystem::path& folder) {
    if (!base::isFolder(folder)) return std::nullopt;
    std::vector<std::string> names;
    for (const base::FolderEntry& e : base::listFolder(folder)) {
        const std::string& n = e.name;
        // The length test leaves out a file named just .mkx; the ending matches in either case, so
        // A.MKX counts.
        if (n.size() > 4 && base::iequals(n.substr(n.size() - 4), ".mkx") && e.kind != base::FileKind::Folder) names.push_back(n);
    }
    // Sorted because MarkerRun carries values from one file to the next, which makes the result
    // depend on the order of the files.
    std::sort(names.begin(), names.end());
    return names;
}

void writeRows(table::WorkArea& w, const std::vector<MarkerRow>& rows) {
    for (const MarkerRow& r : rows) {
        // A row whose code is found overwrites that record, otherwise a record is appended; when
        // the append fails, the row is dropped and the others go on. The seek needs the order the
        // caller has set, and the writing relies on the caller's file lock.
        if (!w.seek(Value(r.cod), false) && !ui::NetFunz("APPEND")) continue;
        // Value i goes to field i + 1, so a change to the table's columns must be followed here.
        const Value values[] = {Value(r.cod),         Value(r.drop),  Value(r.type),   Value(r.codTag),
                                Value(base::Padr(r.size, kMarkerSizeWidth)), Value(r.effic), Value(r.width), Value(r.length),
                                Value(r.file),        Value(r.modified)};
        for (int i = 0; i < 10 && i < w.fieldCount(); ++i) w.fieldPut(i + 1, values[i]);
        w.commit();
    }
}

} // namespace

Value Piazz_imp() {
    macro::RunningProgram program("Piazz_imp");
    table::KeepArea keep;
    std::string log = base::Padc("--- Importazione Piazzamenti ---", 72) + "\r\n";
    const std::string folderName = haberdashery::variableText("sys_piazz", 0);
    const std::filesystem::path folder = base::resolveOutsidePath(folderName);
    const std::optional<std::vector<std::string>> files = markerFiles(folder);
    if (!files) {
        ui::Msg(kTitle, "Cartella scambio piazzamenti non trovata!;Contattare l'amministratore del sistema.", "K", "X");
        return Value(false);
    }
    if (files->empty()) {
        ui::Msg(kTitle, "La cartella " + folderName + ";non contiene Piazzamenti.", "K", "X");
        return Value(false);
    }
    if (ui::Msg(kTitle, "Confermi l'importazione dei Piazzamenti?", "KA", "?", 2) != "K") return Value(false);
    if (!ui::GSelect("KS_PIAZZ")) return Value(false);
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();
    if (!ui::NetFunz("FLOCK")) return Value(false);
    ui::GForm(std::string_view(kTitle), 30, 80, std::string_view("C"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    window::Mle* area = ui::GetMemo(list, 1, 2, f.MaxRow() - 5, f.MaxCol() - 2, log, "N");
    MarkerRun run;
    for (const std::string& name : *files) {
        const std::optional<std::string> text = base::readWholeFile(folder / name);
        // An unreadable file is passed on as empty text, so that it still gets its line in the
        // log; its rows are not written, whatever the level.
        const MarkerFile read = readMarkers(text ? *text : std::string(), name, ui::sysData(), run);
        log += markerResult(name, read, text.has_value()) + "\r\n";
        if (text && read.level == 0) {
            ui::GSelect("KS_PIAZZ");
            writeRows(w, read.rows);
        }
        if (area) area->setText(log);
    }
    // Unlocked before the read below, which waits for the user, so that the table is not held
    // while the log is being read.
    w.unlock();
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    ui::GForm();
    return Value(true);
}

namespace {

// The browse of the open Piazz_view, null outside it; not owned here.
ui::TableBrowse* gBrowse = nullptr;

} // namespace

Value Piazz_L1() {
    get::GetPtr g = get::readStatus().activeGet;
    if (g && ui::fieldChanged(*g)) {
        ui::GSeek(g->varGet(), true);
    }
    if (gBrowse) {
        gBrowse->forceStable();
        gBrowse->refreshAll();
        gBrowse->setHilite(false);
    }
    return Value(true);
}

Value Piazz_view() {
    macro::RunningProgram program("Piazz_view");
    table::KeepArea keep;
    Value search(std::string(20, ' '));
    if (!ui::GSelect("KS_PIAZZ")) return Value(true);
    table::current()->setOrder(1);
    table::current()->goTop();
    ui::GForm(std::string_view("DB Piazzamenti"), {}, {}, std::string_view("C"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::GSay(1, 1, Value(std::string("Ricerca Codice")));
    get::addGetAtCursor(list, get::varOf(search), "cRicerca", "@K!", [](get::Get&) { return Piazz_L1().logical(); });
    ui::TableBrowse* before = gBrowse;
    gBrowse = ui::GetBrowse(list, 4, 1, f.MaxRow() - 3, f.MaxCol() - 2, Value(), Value(std::string("N")));
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    // Put back before `list` ends, so that Piazz_L1 does not reach a browse that is gone.
    gBrowse = before;
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::production
