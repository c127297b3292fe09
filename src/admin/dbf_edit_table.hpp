#pragma once
// What the table editor's changes of a whole table share: the table's files in
// the data folder, and the new table written beside the old one and put in
// its place by a rename while the old one is held exclusively.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/dbf_edit.hpp"
#include "shell/intent_record.hpp"

namespace admin {

// The path of table `name` of the data folder with extension ext (".DBF"
// when empty), in the letter case the file has when it exists.
std::string dataTablePath(const std::string& name, const std::string& ext = {});

// A work table's name of its own for one action of the editor: "DBU_" +
// `kind` + "_" + a token drawn for it, so that no other workstation's action
// meets it; the action that made it is the one that removes it.
std::string workTableName(const std::string& kind);

// The record of the structure page's own work table `name` (program
// "DbfEditStru"), begun before the table is made and ended once it is
// removed: while the page lives it is held, so nobody else takes the table;
// a page killed leaves it, and the next start (or the next structure page
// of any workstation) removes what it names. The record names the page's
// own work folder, held through `hold` while the page lives, in which the
// table is made: its files, from the first, go with the folder. The path of
// the table's data file there; empty when the data folder takes no record
// or no folder (the page then makes no table).
std::string beginStructureRecord(shell::IntentRecord& record, const std::string& name,
                                 std::unique_ptr<table::File>& hold);
// The page's work folder removed as its record proves it, with its table,
// then the record ends.
void endStructureRecord(shell::IntentRecord& record);
// The structure pages killed before (their records left, unheld): each
// work folder removed as the record proves it (a page of the release
// before: its work table taken away while its files are the ones the
// record names).
void sweepStructurePages();

// Shows every record, deleted ones included, while it lives.
class AllRecordsVisible {
public:
    AllRecordsVisible();
    ~AllRecordsVisible();
    AllRecordsVisible(const AllRecordsVisible&) = delete;
    AllRecordsVisible& operator=(const AllRecordsVisible&) = delete;

private:
    bool hidden_;
};

// A change of table cFile written beside it.
struct TableRebuild {
    std::string cFile;
    // The new table's fields; empty: the old table's.
    std::vector<table::FieldDef> fields;
    // Copies what the new table holds from the old one (both open
    // exclusively; the old one shows every record). Done, or the failure to
    // report (Fill, Source).
    std::function<Rebuild(table::WorkArea& old, table::WorkArea& fresh)> fill;
    // The backup copy of the old table's file to write first (empty: none).
    std::string backup;
    // The exclusive open is retried through NetFunz ("XUSE") rather than tried once.
    bool retry = false;
    // Hears each tag's name before the tag is built.
    std::function<void(const std::string&)> tagShown;
};
// Runs the change: the table (closed first when open here) held exclusively
// from start to end, the backup (made in the change's work folder, then put
// at its name), a work table of its own ("DBU_TEMP_" + a token,
// workTableName) made in that folder and filled, its index built
// (the dictionary's tags, or for a table the dictionary does not list the old
// tags whose keys still compile), then the index and the data file renamed
// over the old ones. Any failure leaves the old table as it was, and nothing
// beside it. The table is closed when it returns; the caller's area number
// is current again. The change is an action of its own (its record,
// shell/intent_record.hpp, names the table, the backup copy, the work table
// and its own work folder, held while it runs, by token and inode): a kill
// at any step is settled by the next start, before any table is opened, or
// by the next change of the table once it holds the table alone (a table
// written since the kill is left as it stands, and said so). The two
// renames are one step for a crash: the old data file and index are kept in
// the work folder under the recovery name ("QRS_" + the table's name) until
// both new files are in place; the start puts them back when the new data
// file was not in place yet, or leaves them when it was, and removes the
// work folder as its record proves it, with the work table, the kept pair
// and a backup copy cut short. (Record or folder that cannot be written:
// Backup.)
Rebuild rebuildTable(const TableRebuild& r);

// Registers the start's recovery of a change cut short (its record), and of
// the pairs the release before left without one.
void registerTableChangeRecovery();

// Run at the start: the pair of every table whose replacement by the release
// before was cut short (a recovery pair left in the data folder) settled:
// the old data file and index put back when the new data file was not in
// place yet (the user told). A kept file that would have gone stays (anybody
// may have put a file at its name), unless it is a second name of the
// table's own file or holds no byte. A table held by a change under way
// at another workstation is left to it; with `leaveRecorded` (the start's
// step), so is one whose change's record is left, to that record's recovery.
// How many were settled.
int settleReplacedTables(bool leaveRecorded = false);

// Copies every field that `to` has by name from the current record of `from`
// to the current record of `to` (fields of another type are left empty).
void copyByName(const table::WorkArea& from, table::WorkArea& to);

} // namespace admin
