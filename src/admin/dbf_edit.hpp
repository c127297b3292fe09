#pragma once
// The table editor "DB Edit" (DbfEdit) and the operations of its buttons: the
// record filter and its configurator, the bulk operations (delete list,
// replace, append from, zap), the structure change, the file
// information and the prints. The editor keeps its state in one DbfEditor,
// which the operations find through runningEditor() while the editor runs.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/table/structure.hpp"

namespace table {
class File;
class WorkArea;
}
namespace ui {
class TableBrowse;
}
namespace get {
class Get;
}
namespace window {
class StaticText;
}
namespace shell {
class IntentRecord;
}

namespace admin {

// The editor's state for the table it has open.
struct DbfEditor {
    std::string cFile;                         // table name, upper case, no folder or extension; also its alias
    ui::TableBrowse* oTB = nullptr;            // the browse of the page in front
    std::string cFiltro = std::string(200, ' ');  // the record filter's text, 200 wide
    std::vector<table::FieldDef> aStructure;   // the table's fields as opened
    std::vector<std::string> aTag;             // "<NO INDEX>" and the tag names, each 10 wide
    std::string cOrd;                          // the order name shown in "Ordina per"
    window::StaticText* oTagVal = nullptr;     // "Ord.= " + key of the current order, when there are tags
    bool structurePage = false;                // the "~Struttura" page and its work table are offered
    std::string struTable;                     // that work table's name of its own (alias DBU_STRU)
    std::shared_ptr<shell::IntentRecord> struRecord;  // its record, while the table stands
    std::shared_ptr<table::File> struFolder;   // the hold of the work folder its record names
};

// The editor running now, nullptr outside it.
DbfEditor* runningEditor();

// DbfEdit(cFile): the menu program. Without cFile only user "000" may use it
// ("Privilegi insufficienti per questa funzione." otherwise); it loops over
// the file dialog on the data folder and offers both pages. With cFile it
// opens that table of the data folder directly, with the page "~Tabella"
// only, still for user "000" alone. Exact comparison off, soft seek on and
// deleted records shown at level 1 while it runs. Returns false.
bool DbfEdit(std::optional<std::string> cFile = {});

// DbfEdit_l1(oTB, aTag): the pick list of "Ordina per"; a chosen order
// becomes the controlling one and the status text shows its key.
bool DbfEdit_l1(ui::TableBrowse* oTB, const std::vector<std::string>& aTag);
// DbfEdit_l2(oTB): the seek of "Vai a" in the controlling order (soft), with
// the sound "si" (the key begins with the 20 characters typed), "ni" (only
// with the trimmed text) or "no" (not found, natural order, a key that is not
// text; past the last key the table stands on its last record). True.
bool DbfEdit_l2(ui::TableBrowse* oTB);

// --- record filter (dbf_edit_filter.cpp)

// The eight operations of the configurator, 13 characters each.
const std::vector<std::string>& filterOperations();

// One condition of the configurator: the field name, the operation text and
// the value as typed. The text of the condition for a table of `structure`:
// the value always stands as a quoted text (a delimiter the value does not
// hold) or, for a numeric field, as a number that reads back; nullopt when the
// field is not in the structure, a numeric value is not a number, or a text
// value holds every quote character.
struct FilterCondition {
    std::string field, operation, value;
};
std::optional<std::string> filterCondition(const FilterCondition& c, const std::vector<table::FieldDef>& structure);
// The conditions joined by " .AND. ", padded or cut to 200; nullopt when one
// cannot be written.
std::optional<std::string> filterText(const std::vector<FilterCondition>& rows,
                                      const std::vector<table::FieldDef>& structure);

// Compiles a filter for records of `layout` with the
// vocabulary of index keys only: fields, literals, operators and the pure
// functions of text, numbers and dates; never a program, a variable or an
// assignment. Throws base::RuntimeError when the text does not compile or
// gives no logical on a blank record; a record it cannot be evaluated on is
// not shown.
base::BlockPtr compileFilter(std::string_view text, const table::Layout& layout);

// Sets the filter `text` (trimmed; blank removes it) on `w` and goes to its
// first visible record. False when it does not compile, does not give a
// logical or fails on the first records: the filter is then removed. A
// record it fails on later, while browsing, is not shown.
bool applyFilter(table::WorkArea& w, std::string_view text);

// DbfEdit_Filtro(oTB, lForceTrue): applies the editor's cFiltro when the
// active field was changed or lForceTrue; a failure says "Errore
// nell'importazione del filtro" and returns false.
bool DbfEdit_Filtro(ui::TableBrowse* oTB, bool lForceTrue = false);
// DbfEdit_config(oTB): the configurator form "DbfEdit - Configuratore filtro".
bool DbfEdit_config(ui::TableBrowse* oTB);

// --- bulk operations (dbf_edit_bulk.cpp)

enum class MarkOperation { Delete, Recall, Toggle };
// Marks, recalls or toggles every visible record of `w` (filter and
// deleted-record setting), which the caller holds file-locked.
void markVisible(table::WorkArea& w, MarkOperation op);
// Writes `value` into field n of every visible record of `w`, in record
// order, which the caller holds file-locked; the order and record come back.
void replaceVisible(table::WorkArea& w, int n, const base::Value& value);
// The picture of the replace value for a field.
std::string replacePicture(const table::FieldDef& f);

bool DbfEdit_DEL(ui::TableBrowse* oTB);
bool DbfEdit_REPL(ui::TableBrowse* oTB);
bool DbfEdit_APP(const std::string& cFile);
bool DbfEdit_ZAP(const std::string& cFile);

// The outcome of a change that writes the table anew.
enum class Rebuild {
    Done,
    Busy,     // another process has the table open: nothing changed
    Backup,   // the backup copy could not be written: nothing changed
    Create,   // the new table could not be made: nothing changed
    Fill,     // a record could not be carried over: nothing changed
    Source,   // the table to append from could not be read: nothing changed
    Index,    // the new index could not be built: nothing changed
    Replace,  // the new table could not take the old one's place: nothing changed
};

// Appends every record of the table at `source` (fields matched by name) to
// table cFile of the data folder; zapTable removes every record. Both hold the
// table exclusively from start to end, write the new table beside it
// ("DBU_TEMP") with its index from the data dictionary (or the old index's
// tags for a table the dictionary does not list) and put it in the old one's
// place by renaming it, so that a failure at any point leaves the old table
// whole. The table is closed when they return.
Rebuild appendFrom(const std::string& cFile, const std::string& source);
Rebuild zapTable(const std::string& cFile);

// --- structure change (dbf_edit_structure.cpp)

// A row of the new structure: the field and the source expression of its
// data over the old table's fields (empty: the type's empty value).
struct TargetField {
    table::FieldDef field;
    std::string orig;
};
// The steps of the change as they are told: 1 check (backup, structure), 2
// the new table, 3 the data, 4 the replacement, 5 the index.
struct StructureChange {
    int failedStep = 0;  // 0 when done
};
// Changes table cFile to `target`: backup copy cFile + ".BAK", the records in
// order `sortOrder` (0 record order) with their deletion marks (left out with
// autoPack), each field from its source expression compiled as a filter is
// (compileFilter). Held exclusively throughout; the new table is written
// beside the old and put in its place by a rename, so a failure leaves the old
// table whole. The table is closed when it returns.
StructureChange changeStructure(const std::string& cFile, const std::vector<TargetField>& target, int sortOrder,
                                bool autoPack);
// The empty value of a field type, NIL for a type outside C D L N.
base::Value emptyValueOf(char type);

// DBFEdit_STR_R(oTB): the cell validation of the "~Struttura" browse, on the
// active field; structureCell checks the cell field g of the current row of
// DBU_STRU: a name made of letters, "_" for blanks, upper case, unique (or
// "FIELD__" + ITEM, false); the type from its pick list with the length and
// decimals it implies; the length 1 to 160; the decimals 0 to length - 2 on a
// number; the source in upper case without leading blanks.
bool DBFEdit_STR_R(ui::TableBrowse* oTB);
bool structureCell(get::Get& g, ui::TableBrowse* oTB);
// DbfEdit_MOD(cFile): the form "Modify Structure" and the change.
bool DbfEdit_MOD(const std::string& cFile);

// --- information and prints (dbf_edit_info.cpp)

// The information text of the table open in `w` named cFile (CRLF lines).
std::string infoText(table::WorkArea& w, const std::string& cFile);
bool DbfEdit_Info(const std::string& cFile);
bool DbfEdit_I_st();
bool DbfEdit_st();

} // namespace admin
