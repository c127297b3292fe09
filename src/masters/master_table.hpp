#pragma once
// The master-table screen and its list print, one shape for every small table
// of codes (VAT codes, payment terms, agents, causals, banks, warehouses,
// carriers, currencies, statistical categories). A table is described by a
// profile: its key, form, inputs, defaults, log texts and list line; what a
// table does beyond the shape (a grid of rows, a description label, its own
// delete) it hooks in through the profile's callbacks.
//
// Key screen: the user types or looks up a code; F9 runs the list print.
// Record screen: the record with that code, appended (new, locked by the
// append) or locked (found), edited in place; PgDn keeps it, Esc on a new
// record and PgUp delete it. At an access level (sys_liv) of 3 or more the
// record is only shown and nothing can be created or deleted.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "ui/gread.hpp"
#include "ui/table_access.hpp"

namespace masters {

// One input of a record screen. The label (when there is one) is drawn
// right-aligned to end at `labelCol`, or, with `labelAfter`, that many
// columns after the end of the previous input of the row; the input follows
// the label. An input without a label stands at `inputCol`, or `inputAfter`
// columns after the end of the previous input.
struct RecordInput {
    enum class Kind { Text, Number, List, Lookup, Spin, ReadOnly };
    int row = 0;
    std::string label;
    int labelCol = -1;
    int labelAfter = -1;
    int inputCol = -1;
    int inputAfter = -1;
    std::string field;
    std::string picture;
    Kind kind = Kind::Text;
    std::vector<std::string> items;   // the pick list of Kind::List
    bool notEmpty = false;            // refused while empty
    std::optional<double> below;      // numbers: accepted only below this value
    bool nonNegative = false;         // numbers: accepted when 0 or more
    bool percent = false;             // numbers: a percentage of something, refused over 100 (told)
    std::function<bool(const base::Value&)> accepts;   // a check of its own
    std::string textAfter;            // drawn `textGap` columns after the input
    int textGap = 1;
    bool bold = false;                // the label in bold
    std::function<void(get::GetList&)> placed;   // runs right after the input is placed

    // Building an input: at(row, label, end column, field, picture, kind), then
    // the modifiers.
    static RecordInput at(int row, std::string label, int labelCol, std::string field, std::string picture = {},
                          Kind kind = Kind::Text) {
        RecordInput in;
        in.row = row;
        in.label = std::move(label);
        in.labelCol = labelCol;
        in.field = std::move(field);
        in.picture = std::move(picture);
        in.kind = kind;
        return in;
    }
    // The label ends n columns after the end of the previous input of the row.
    RecordInput& after(int n) { labelCol = -1; labelAfter = n; return *this; }
    // No label: the input at column col, or n columns after the previous input.
    RecordInput& column(int col) { label.clear(); inputCol = col; return *this; }
    RecordInput& next(int n) { label.clear(); labelCol = -1; inputAfter = n; return *this; }
    RecordInput& list(std::vector<std::string> v) { kind = Kind::List; items = std::move(v); return *this; }
    RecordInput& required() { notEmpty = true; return *this; }
    RecordInput& positive() { nonNegative = true; return *this; }
    RecordInput& percentage() { percent = true; return *this; }
    RecordInput& under(double limit) { below = limit; return *this; }
    RecordInput& check(std::function<bool(const base::Value&)> f) { accepts = std::move(f); return *this; }
    RecordInput& text(std::string t, int gap = 1) { textAfter = std::move(t); textGap = gap; return *this; }
    RecordInput& then(std::function<void(get::GetList&)> f) { placed = std::move(f); return *this; }
};

// The loop of every master-table screen, the one engine of the key screens:
// the key screen is read until Esc (or the close box); on PgDn the typed
// code is opened and its record screen read; the key that ended the record
// screen decides what happens to the record (kept, deleted, a message), and
// the record is closed again. What a screen draws, how it opens, deletes
// and closes a record are its hooks; runMasterTable is the profile-driven
// screen on top of it.
struct KeyScreens {
    // Draws and reads the key screen; the key that ended the read.
    std::function<int()> readKey;
    // Any other key that ended the key read (not Esc, not PgDn): F9's list print.
    std::function<void(int key)> otherKey;
    // Seeks the typed code and opens its record: found, locked; not found,
    // created. Whether it is new; none when nothing was opened (the hook has
    // told the user why and given back what it took).
    std::function<std::optional<bool>()> open;
    // Draws and reads the record screen of the opened record; its end key.
    std::function<int(bool isNew)> readRecord;
    // What the end key of the record screen does to the record.
    std::function<void(int end, bool isNew)> leave;
    // Gives back what open took (locks, the scope of rows), after leave.
    std::function<void()> close;
};

// Runs the loop until the key screen ends with Esc. A view-only user's end
// key that would save or delete (PgDn, PgUp) is told (tellViewOnly) and
// reaches leave as Esc: the record keeps what it held.
void runKeyScreens(const KeyScreens& k);

// Whether the user of the running menu entry only looks (ui::viewOnly):
// every key screen shows records and stores, creates and deletes none.
bool viewOnly();
// The box that tells a view-only user that `what` ("Scheda non salvata") was
// not done (ui::tellViewOnly): "<what>:;l'utente ha solo diritti di
// consultazione.".
void tellViewOnly(const std::string& what);

// The one open step of every key screen: what it needs to open, or create,
// the record of the code the user typed.
struct OpenRecord {
    // The code as typed: a blank one is never created.
    std::string code;
    // The record's whole key (record.tag, record.key: a season or a type
    // before the code), what a new record is filled with (record.fill) and
    // anything else looked at under the file lock (record.check). What the
    // user is told when another workstation has stored the key since the
    // seek (record.exists): by default "Codice <code> gia' esistente;(creato
    // da un'altra postazione).".
    ui::UniqueRecord record;
    // A code that is not on file, not blank: whether it may be created (the
    // user's level, a table's limit). It tells the user why when it refuses.
    // Empty: it may.
    std::function<bool()> mayCreate;
    // A blank code is refused with "Campo VUOTO non Consentito." (title
    // "Cod.", as ui::IsEmpty tells it); false: without a word.
    bool tellsBlank = false;
    // A record found, before it is locked (the table current on it): what a
    // screen brings up to date first. The record is current again after it.
    std::function<void()> beforeLock;
    // The whole table is locked instead of the record, for a code that stands
    // for several records: found, through NetFunz "FLOCK"; new, the file lock
    // of the append kept.
    bool wholeTable = false;
    // The log line of a new and of a found record: the text before the code;
    // empty: none is written.
    std::string logNew, logEdit;
};

// The open step of a code that is the whole key of tag 1, a new record
// getting it in `field`.
OpenRecord openCode(const std::string& code, const std::string& field);
// A mayCreate that lets users up to level `maxLevel` (sys_liv) create, and
// refuses the others in a box titled `title` with `text` and the icon "X".
std::function<bool()> createUpTo(int maxLevel, std::string title, std::string text);

// Opens the record of r.code on the current work area. The key is sought
// exactly on order record.tag: a record found is locked (NetFunz "RLOCK");
// none found, the code is created (createRecord). Whether it was created;
// none when nothing was opened (the user has been told why, and no lock the
// step took is left; a code not created leaves the table on the record that
// follows it in order, at its end when none does). The record opened is current and locked, and logged.
std::optional<bool> openRecord(const OpenRecord& r);

// The creating half of openRecord, for a key form that only creates: refused
// (Refused) for a blank code, when mayCreate refuses and for a view-only user
// (told "Codice <code> non creato"); otherwise appended
// through ui::appendUnique, which seeks the key again under the table's file
// lock: found there (another workstation has just stored it), nothing is
// appended and the user is told record.exists (Exists). New leaves the record filled, current, locked and logged. A
// write the disk refuses for lack of space is told as shell::savedOnDisk
// tells it (Refused).
ui::Appended createRecord(const OpenRecord& r);

// Whether the end key of a record screen deletes the record: PgUp, from a
// user who may edit and does not only look (viewOnly), or Esc (or the close
// box) on a record created in this pass.
bool deletesRecord(int end, bool isNew, bool mayEdit);
// Whether the end key is none of Esc, PgDn and PgUp: the record screen was
// left some other way.
bool otherEnd(int end);

// One table's screen.
struct TableProfile {
    std::string program;              // the program's name ("pr12")
    std::string table;                // its data file, kept in index order 1
    std::string keyField;             // the one character field of that order
    std::string title;
    int rows = 0, cols = 0;
    std::string helpKey, info;
    std::string keyLabel;
    int keyLabelCol = 0;
    std::function<bool()> listPrint;  // F9 and "stampa" on the key screen
    std::string logKey;               // between "Nuovo "/"Edit  " and the code
    std::string deleteLog;            // before the code
    std::vector<std::pair<std::string, base::Value>> defaults;   // of a new record
    std::vector<RecordInput> inputs;
    bool matchButtonOnRecord = false; // a "match" button on the record screen too (below level 3)
    // The party type at which F4's list of parties opens: the private variable
    // tipo, declared with this value while the screen runs (none when empty).
    std::string partyType;
    // Put in front of the typed code in the seek of tag 1, for a table whose
    // tag 1 holds a fixed type before the code (the accounts of the party file).
    std::string keyPrefix;
    // Any other key ending a record read (not PgDn, PgUp or Esc) below level 3
    // shows a box with the text "OTHERWISE"; the record keeps what was typed.
    bool otherwiseMessage = false;

    // Hooks of a table's own. Each runs with the table current on the record.
    std::function<void()> onKeyScreen;                 // each time the key screen is built
    std::function<void()> keyF4;                       // F4 during the key read (unbound when empty)
    // The table's own look at a code the key screen did not find, before it
    // is created (after the blank-code check, before the level check); it
    // tells the user why it refuses. False: nothing is created.
    std::function<bool(const std::string& code)> mayCreate;
    std::function<void()> beforeRecord;                // after the record is locked, before the screen
    std::function<void(get::GetList&)> addToRecord;    // extra drawing and inputs, after the inputs
    bool bindF4 = false;                               // F4 runs prcomm_F4CliArt during the record read
    // Deletes the record (after the questions; isNew: created in this pass);
    // true when deleted. Default: the delete log line, the delete mark, the
    // next (or last) record.
    std::function<bool(const std::string& code, bool isNew)> deleteRecord;
    std::function<void()> afterRecord;                 // after the read and any delete, before the unlock

    // The profile's identity; the rest is set by the table.
    static TableProfile of(std::string program, std::string table, std::string keyField, std::string title, int rows,
                           int cols, std::string helpKey, std::string info, std::string keyLabel, int keyLabelCol,
                           std::string logKey, std::string deleteLog = "Cancellazione scheda ") {
        TableProfile p;
        p.program = std::move(program);
        p.table = std::move(table);
        p.keyField = std::move(keyField);
        p.title = std::move(title);
        p.rows = rows;
        p.cols = cols;
        p.helpKey = std::move(helpKey);
        p.info = std::move(info);
        p.keyLabel = std::move(keyLabel);
        p.keyLabelCol = keyLabelCol;
        p.logKey = std::move(logKey);
        p.deleteLog = std::move(deleteLog);
        return p;
    }
};

// Runs the screen until Esc on the key screen; true.
bool runMasterTable(const TableProfile& p);

// The open step of the table's key screen for `code` (openRecord): its key
// is keyPrefix and the code on tag 1; a new record gets the code and the
// profile's defaults; it is created unless the profile's mayCreate refuses or
// the level is 3 or more; logged "Nuovo "/"Edit  " with logKey and the code.
// The step refers to `p`, which outlives it.
OpenRecord openOf(const TableProfile& p, const std::string& code);

// Creates a code the key screen did not find (createRecord of openOf): true
// when the record is appended, current and holding only its record lock.
bool appendNewCode(const TableProfile& p, const std::string& code);

// The delete of the pattern on the current record of the current table: the
// delete log line (screen only) with the code, the delete mark, then the next
// record, or the last one when none follows.
void deleteCurrent(const std::string& deleteLog, const std::string& code);

using ui::endReadAction;

// Places `inputs` on the current form, each bound to its field of `table`,
// with its label, kind and checks, in order, into `list`.
void placeInputs(const std::string& table, const std::vector<RecordInput>& inputs, get::GetList& list);
// The same with each input bound to the variable `var` gives for its field.
using InputVar = std::function<get::VarBlock(const std::string& field)>;
void placeInputs(const InputVar& var, const std::vector<RecordInput>& inputs, get::GetList& list);

// An input's `then`: the label of the party named by the type (`type` or,
// empty, the record's TIPO) and the input's code (the record's CODICE) beside
// the input, refreshed as the input is left, which it always accepts.
std::function<void(get::GetList&)> accountLabel(std::string type);

// One table's list print.
struct ListProfile {
    std::string program;              // its name ("pr12_st"), for the re-entry check
    std::string keyField;             // the key field of the current table
    std::string var1, var2;           // the range variables
    std::string title;
    int rows = 10, cols = 42;
    std::string helpKey, info;        // none: the form keeps those of the caller
    std::string label1, label2;
    int labelCol = 12;
    std::string rangePicture = "@K!";
    std::vector<std::string> buttons{"esci", "ok", "match"};
    std::string filterText;
    std::string htmlTitle;
    std::vector<std::string> htmlFields, htmlHeads;
    std::string heading;              // heading line 1, its leading blanks included
    int pageBlanks = 54;              // blanks before "pag." in heading line 2
    int rule = 80;                    // the width of heading line 3
    bool headingOnce = false;         // one heading before the first record, none after
    bool condensed = false;           // condensed characters around the lines
    // The variant of the warehouse list: refuses re-entry, rebuilds the form on
    // each pass, prints only on PgDn, closes after an HTML list and returns
    // false on Esc.
    bool variant = false;
    std::function<void()> line;       // one printed line of the current record

    // The help key and info text of the range form.
    ListProfile& help(std::string key, std::string text) {
        helpKey = std::move(key);
        info = std::move(text);
        return *this;
    }
    // The HTML list: its title, fields and their headings.
    ListProfile& html(std::string title, std::vector<std::string> fields, std::vector<std::string> heads) {
        htmlTitle = std::move(title);
        htmlFields = std::move(fields);
        htmlHeads = std::move(heads);
        return *this;
    }

    static ListProfile of(std::string program, std::string keyField, std::string title, int rows, int cols,
                          std::string label1, std::string label2, std::string heading) {
        ListProfile p;
        p.program = std::move(program);
        p.keyField = std::move(keyField);
        const std::string lower = base::Lower(p.keyField);
        p.var1 = lower + "1";
        p.var2 = lower + "2";
        p.filterText = "m->" + p.var1 + " <= " + lower + " .and. m->" + p.var2 + " >= " + lower;
        p.title = std::move(title);
        p.rows = rows;
        p.cols = cols;
        p.label1 = std::move(label1);
        p.label2 = std::move(label2);
        p.heading = std::move(heading);
        return p;
    }
};

// Runs the list print on the current work area; the result as the profile says.
bool runListPrint(const ListProfile& p);

// The heading line 2 of the lists: blanks, "pag.", the next page number in
// four digits, " Data " and the working date.
std::string pageLine(int blanks);
// sys_data, the working date (today when none is set).
base::Date workingDate();

// A field of the current record as a list line prints it: a text as stored,
// a number in its field's width and decimals.
std::string listValue(const std::string& field);
// The list line of most tables: the first value, then each further value
// after a "|", and a closing "|" when asked; nothing between them.
void barLine(const std::vector<std::string>& values, bool closing);
// A list line of values each `over` columns after the previous one.
void spacedLine(const std::vector<std::pair<int, std::string>>& values);

// Opens an HTML page of the data folder in the browser (setting sys_browser,
// an argument vector, the file as the last argument). False when the browser
// could not be started (the user has been told).
bool openInBrowser(const std::string& file);

} // namespace masters
