/*
 * Loads a chosen text report into the job list KS_ETI_R. etich_import asks for the file, has
 * parseReport split it, and compares the season letter before the list is touched. It then
 * rebuilds the list through admin::rebuildTable, whose fill step completes each row from KS_MOD,
 * KS_MOD_R and KS_COMP and has etich_r_progress number the result. Afterwards the list is opened
 * again, and on success the macro variables cDispo and nEtichMax are set and the counts and the
 * browse refreshed.
 */
#include "customers/labels/label_import.hpp"

#include <filesystem>

#include "admin/dbf_edit_table.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/labels/production_job.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace labels {

using base::Value;
using kesmo::haberdashery::raw;

namespace {

constexpr const char* kTitle = "Importazione";

// Whether a component of the model's rows is of animal origin.
bool animalOrigin(const std::string& model) {
    // The component codes are gathered first, so the walk over KS_MOD_R is finished before KS_COMP
    // becomes the current area. KS_COMP or KS_MOD_R is left selected; a caller must not count on
    // its own area still being current.
    ui::GSelect("KS_MOD_R");
    table::WorkArea& rows = *table::current();
    std::vector<std::string> comps;
    // The walk ends at the first row of another model, so it needs the rows of one model to stand
    // together; etich_import sets order 1 for this.
    if (ui::GSeek(Value(model), false, 1))
        for (; !rows.eof() && raw(rows, "MOD_COD") == base::Padr(model, 7); rows.skip(1))
            comps.push_back(raw(rows, "COMP_COD"));
    ui::GSelect("KS_COMP");
    table::WorkArea& c = *table::current();
    // The first component with a non-blank X_ANIM settles the answer; a component that is not
    // found counts as not animal.
    for (const std::string& comp : comps)
        if (ui::GSeek(Value(comp), false, 1) && !base::Trim(raw(c, "X_ANIM")).empty()) return true;
    return false;
}

// A file that cannot be read becomes empty text. parseReport makes of it a blank season and no
// rows, which the season check turns down when a season letter is set.
std::string readWhole(const std::string& path) {
    return base::readWholeFile(path).value_or(std::string());
}

} // namespace

bool etich_import() {
    macro::RunningProgram program("etich_import");
    window::FileDialogRequest req;
    req.title = "Importa..";
    req.filters = {{"File", {"*.*"}}};
    const Value* folder = macro::findVariable("sys_etichPath");
    if (folder && folder->isText()) {
        std::error_code ec;
        if (base::isFolder(base::Trim(folder->text()))) req.folder = base::Trim(folder->text());
    }
    const std::optional<std::string> chosen = window::FileDialog(req);
    if (!chosen) return false;
    for (const char* t : {"KS_MOD", "KS_MOD_R", "KS_COMP"}) {
        ui::GSelect(t);
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    // Selected after the lookup tables, so that `was` below is the job list's own area.
    ui::GSelect("KS_ETI_R");
    const Report report = parseReport(readWhole(*chosen));
    const std::string season = kesmo::currentSeason();
    if (report.season != (season.empty() ? ' ' : season[0])) {
        ui::Msg(kTitle, "Stagione non corrispondente.", "K", "X");
        return false;
    }
    // The new list is written beside the old one and put in its place in
    // one step: the old list stands until the new one is whole, after a kill
    // or a refusal (a full disk) as well.
    double total = 0;
    table::WorkArea& was = *table::current();
    // Number and mode are noted before the rebuild, because the list is opened again in the same
    // area and the same mode after it.
    const int area = was.number();
    const table::OpenMode mode = was.shared() ? table::OpenMode::Shared : table::OpenMode::Exclusive;
    admin::TableRebuild rebuild;
    rebuild.cFile = "KS_ETI_R";
    rebuild.fill = [&](table::WorkArea&, table::WorkArea& job) {
        for (const ReportRow& row : report.rows) {
            ui::GSelect("KS_MOD");
            table::WorkArea& m = *table::current();
            // A model that is not on file still gives a row, with inserts and description empty.
            const bool model = ui::GSeek(Value(row.mod), false, 1);
            const std::string inserts = model ? raw(m, "ETI_I") : std::string(), descr = model ? raw(m, "ETI_D1") : "";
            const bool animal = animalOrigin(row.mod);
            if (!job.appendBlank()) return admin::Rebuild::Fill;
            job.fieldPut("MOD", Value(row.mod));
            job.fieldPut("TAG", Value(row.tag));
            job.fieldPut("ETI_G", Value(row.group));
            job.fieldPut("ETI_C", Value(row.comp));
            job.fieldPut("QTA", Value(row.qta));
            job.fieldPut("ETI_P", Value(row.fur));
            job.fieldPut("ETI_I", Value(inserts));
            job.fieldPut("ETI_D1", Value(descr));
            job.fieldPut("X1", Value(std::string(animal ? "X" : " ")));
            total += row.qta;
        }
        // Numbered in the new list, before it takes the old one's place.
        table::select(job.number());
        job.goTop();
        // Numbering starts at the current record of the current area, hence the select and the
        // goTop before it.
        etich_r_progress();
        job.commit();
        return admin::Rebuild::Done;
    };
    const admin::Rebuild done = admin::rebuildTable(rebuild);
    // The list is opened again whether or not the rebuild succeeded; the outcome is looked at
    // after that.
    table::select(area);
    if (table::use("KS_ETI_R", mode) != table::OpenResult::Ok) {
        ui::Msg(kTitle, "Lista delle etichette non disponibile.", "K", "X");
        return false;
    }
    if (done != admin::Rebuild::Done) {
        ui::Msg(kTitle,
                std::string("Importazione non riuscita:;") +
                    (done == admin::Rebuild::Busy ? "la lista e' in uso su un'altra postazione."
                                                  : "impossibile scrivere nella cartella dei dati.") +
                    ";La lista di prima e' rimasta com'era.",
                "K", "X");
        refreshJobBrowse();
        return false;
    }
    macro::assignVariable("cDispo", Value(report.dispo));
    table::WorkArea& job = *table::current();
    // The total is the sum of the quantities: rows of 3, 5 and 2 give 10.
    macro::assignVariable("nEtichMax", Value(total));
    job.goTop();
    etich_r_calc();
    refreshJobBrowse();
    ui::Msg(kTitle, "Importati n. " + base::Alltrim(base::Str(total, 5, 0)) + " capi.", "K", "I");
    return true;
}

} // namespace labels
