#pragma once
// The label master screen: one shape for the tables of materials, groups,
// compositions, linings and furs of both label lines. A key screen asks for a
// code (and, on the season-bound tables, for level 1, a code to clone from
// while the typed one is new); the record is then appended under the file
// lock, so two workstations never store one code twice, or locked when it is
// there; the edit screen is the table's own; PgDn keeps it, PgUp deletes it,
// Esc on a new record takes it away again. Full rights at user level 1 only:
// above it a new code is refused and a record opens view only. Changes go to
// the on-screen log: "NEW " or "EDIT", " ", the key variable, " : " and the
// code on a save with changes; "CANC ", the key variable, ": " and the code
// on a delete. The loop is the masters' key-screen loop (runKeyScreens).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/get/get.hpp"

namespace labels {

struct MasterScreen {
    std::string routine;      // the screen's procedure ("etich_comp"): the refusal's title in capitals
    std::string table;        // kept in index order 1 (STAG+COD on the season-bound tables, COD else)
    std::string keyVar;       // "eti_c": the key fields' name (with "m->") and the log lines' word
    bool seasonBound = true;  // STAG in front of the code, cloning, the form titled with the season
    std::string title;        // after the season and " - " on the season-bound tables
    int rows = 0, cols = 0;
    std::string helpKey, info;
    // Key screen: the caption "Codice" at (0, keyCol) with the code under it,
    // "Clona da:" at (0, cloneCol) with the clone field under it and the
    // hints, the first two lines of which name what is cloned; a table that
    // is not season-bound has the label "Codice" ending at (1, 12) and the
    // code after it.
    int keyCol = 4, cloneCol = 13;
    std::string cloneWhat;    // "una COMPOSIZIONE"
    std::string cloneCopies = "duplicandone descrizione e componenti,";
    // A new record left with Esc is logged as a delete (all but the materials).
    bool logNewDelete = true;
    // Alt+S opens the care-symbol legend during a level-1 edit read.
    bool symbols = false;
    // The edit screen's fields and drawing over the record, after the
    // watermark; level1: the user may change it.
    std::function<void(get::GetList&, bool level1)> fields;
    // The check of the whole record before it is kept (none: any record),
    // given the record's values as it was opened (ui::SaveRecord): false
    // when it may not be stored, the clerk told why when `tell`. A save it
    // refuses (PgDn, Esc answered "Si'") reads the edit screen again; any
    // other way out puts the record back as it was opened.
    std::function<bool(const base::Value& opened, bool tell)> recordValid;

    // The screen's identity; the rest is set by the table.
    static MasterScreen of(std::string routine, std::string table, std::string keyVar, std::string title, int rows,
                           int cols, std::string helpKey, std::string info) {
        MasterScreen s;
        s.routine = std::move(routine);
        s.table = std::move(table);
        s.keyVar = std::move(keyVar);
        s.title = std::move(title);
        s.rows = rows;
        s.cols = cols;
        s.helpKey = std::move(helpKey);
        s.info = std::move(info);
        return s;
    }
};

// Runs the screen until Esc on its key screen; the work area selected on
// entry is selected again; true (false at once when the table cannot be
// opened: the user has been told).
bool runMasterScreen(const MasterScreen& s);

// The screens' level rule: full rights up to this level.
inline constexpr int kEditLiv = 1;

// Field helpers of the edit screens: the label drawn at (row, col) with the
// field under it; the label ending at (row, endCol) with the field after it.
get::Get& fieldUnder(get::GetList& list, int row, int col, const std::string& label, const std::string& alias,
                     const std::string& field, const std::string& picture = {});
get::Get& fieldAfter(get::GetList& list, int row, int endCol, const std::string& label, const std::string& alias,
                     const std::string& field, const std::string& picture = {});
// A field with no label at (row, col).
get::Get& fieldAt(get::GetList& list, int row, int col, const std::string& alias, const std::string& field,
                  const std::string& picture = {});

// The composition lines "Composiz. 1" ... of a composition or lining screen:
// the column headings on row 4, then `count` lines of percentage and material
// from row 5 every other row; each material must be on file (labelCodeValid).
void compositionLines(get::GetList& list, const std::string& alias, int count);
// The record check of those lines: every material changed since the record
// was opened is on file; the first that is not is told (with `tell`), with
// where materials are made. A material the record already held stands.
std::function<bool(const base::Value& opened, bool tell)> materialsOnFile(const std::string& alias, int count);

} // namespace labels
