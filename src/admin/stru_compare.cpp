/*
 * Checks that the tables on disk still have the fields the program's dictionaries describe, and
 * returns both a text report and a yes or no. StruCompare first makes sure the two dictionaries
 * are equally long, since struCompareReport pairs their entries by position alone. For each pair
 * the live field list goes through differences(), and an empty result is what counts as a match.
 * The report is built in silent runs too, because the verdict comes out of the same pass; only the
 * form that shows it is left out.
 */
#include "admin/stru_compare.hpp"

#include <filesystem>
#include <system_error>

#include "admin/dbf_edit_table.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"

namespace admin {
namespace {

constexpr const char* kCrlf = "\r\n";

// Fixed widths keep the shapes aligned from line to line: type N, length 12 and 2 decimals give
// "N,  12,  2".
std::string shape(char type, int len, int dec) {
    return std::string(1, type) + ", " + base::Str(len, 3, 0) + ", " + base::Str(dec, 2, 0);
}

// The block of one table after its head; empty when the table matches.
std::string differences(const std::vector<table::FieldDef>& live, const std::vector<dict::FieldDef>& expected) {
    // Every entry starts with a line break instead of ending with one, so the block can follow the
    // ".." of the table's head directly, and an untouched string means no difference.
    std::string out;
    for (const table::FieldDef& f : live) {
        const dict::FieldDef* match = nullptr;
        // Dictionary names are trimmed before the comparison and live names are taken as they are.
        // Only names pair the fields, so a field that merely moved to another position is not
        // reported.
        for (const dict::FieldDef& e : expected)
            if (base::Trim(e.name) == f.name) {
                match = &e;
                break;
            }
        if (!match)
            out += kCrlf + std::string("       NEW: ") + base::Padr(f.name, 10) + " [" + shape(f.type, f.length, f.decimals) + "]";
        else if (match->type != f.type || match->len != f.length || match->dec != f.decimals)
            out += kCrlf + std::string("    MODIFY: ") + base::Padr(f.name, 10) + " [" + shape(f.type, f.length, f.decimals) +
                   "] (Orig: " + shape(match->type, match->len, match->dec) + ")";
    }
    // The second pass runs the other way, since a field gone from the live table can't turn up in
    // a loop over the live fields.
    for (const dict::FieldDef& e : expected) {
        bool there = false;
        for (const table::FieldDef& f : live) there = there || f.name == base::Trim(e.name);
        if (!there)
            out += kCrlf + std::string("   DELETED: ") + base::Padr(base::Trim(e.name), 10) + " [" + shape(e.type, e.len, e.dec) + "]";
    }
    return out;
}

} // namespace

std::string struCompareReport(const dict::FileDictionary& files, const std::vector<dict::StruEntry>& structures,
                              bool& matches) {
    matches = true;
    std::string report;
    const int area = table::currentArea();
    // Stops at the end of the shorter list, so neither index can run past its vector.
    for (std::size_t n = 0; n < files.size() && n < structures.size(); ++n) {
        const std::string name = base::Padr(files[n].name, 8);
        const std::string path = dataTablePath(files[n].name);
        table::select(0);
        const bool exists = base::isPlainFile(path);
        const table::OpenResult r =
            exists ? table::use(path, table::OpenMode::Shared, "DBU_VERIFY") : table::OpenResult::NotFound;
        // A damaged index does not stop the check: only the field list and the record count are
        // read.
        table::WorkArea* w = r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged ? table::current() : nullptr;
        if (!w) {
            // The check goes on: the table is reported and counts as differing.
            report += "VERIFICA DB " + name + " (" + std::string(9, ' ') + ") .." + kCrlf +
                      "   MANCANTE: archivio non presente nella cartella dati" + kCrlf;
            matches = false;
            continue;
        }
        const std::string diff = differences(w->layout().fields(), structures[n].fields);
        report += "VERIFICA DB " + name + " (" + base::Str(w->recCount(), 9, 0) + ") .." + diff;
        // Closed only after the fields and the count have been read through w, which belongs to
        // the open area.
        table::closeArea();
        if (diff.empty()) report += "OK";
        else matches = false;
        report += kCrlf;
    }
    table::select(area);
    return report;
}

bool StruCompare(bool lSilent) {
    macro::RunningProgram running("StruCompare");
    const dict::FileDictionary& files = dict::sys_zFile();
    const std::vector<dict::StruEntry>& structures = dict::sys_zStru();
    // With unequal counts the pairs by position could join a table to another one's structure, so
    // nothing is compared. This box appears even when lSilent is set.
    if (files.size() != structures.size()) {
        ui::Msg("Verifica Strutture", "Array FILE e STRUTTURE non corrispondenti.;; Contattare il programmatore.", "K", "!");
        return false;
    }
    bool matches = true;
    const std::string report = struCompareReport(files, structures, matches);
    if (!lSilent) {
        ui::GForm(std::string_view("Verifica strutture"), 38, 62, std::string_view("C"));
        ui::Puli("DN");
        window::Form& f = *ui::currentForm();
        get::GetList list;
        ui::GetMemo(list, 1, 1, f.MaxRow() - 4, f.MaxCol() - 2, report, "N");
        ui::PBUTT("exit");
        ui::GRead(list);
        ui::GForm();
    }
    return matches;
}

} // namespace admin
