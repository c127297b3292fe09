#pragma once
// Table browses in a form: a browse surface over the rows of a table, with the
// columns, headings and pictures of a lookup-dictionary entry, an edit type
// that decides what the user may do (look, edit cells, edit rows in a small
// form, edit numbered rows, mark rows, pick a row of a lookup list), the
// buttons under the rows, and the key handler that takes the locks, appends,
// deletes, restores, marks and renumbers. It never counts rows: it moves with
// the table's top, bottom, skip and relative key position.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/event/event.hpp"
#include "platform/window/browse_surface.hpp"

namespace table {
class WorkArea;
}
namespace window {
class Form;
class Menu;
class PushButton;
}

namespace ui {

// sys_skipF2: 1 moves the cursor on after a pick made inside a lookup field.
int sysSkipF2();

// One column's link: the field of the browse's table and its picture.
struct BrowseField {
    std::string name;
    std::string picture;
};

// The browse of a table. Its table is found by alias every time it is used,
// whatever work area is current.
class TableBrowse : public window::BrowseSurface {
public:
    TableBrowse(window::Window* parent, window::Rect rect) : BrowseSurface(parent, rect) {}

    // The browse cargo: table alias, effective edit type (N C R I X M), the
    // insert and delete calls (NIL when none) and the valid call (a block, or
    // .T. when none).
    std::string cDBF;
    char editType = 'N';
    base::Value insertCall, deleteCall, validCall{true};
    std::string key;                   // the lookup-dictionary entry, "" for all fields
    std::vector<BrowseField> fields;   // one per column
    window::Form* form = nullptr;      // the form the browse lies in
    std::vector<window::PushButton*> buttons;
    int r0 = 0, c0 = 0, r1 = 0, c1 = 0;

    // Set when the browse joins a read: whether the read's active field is the
    // browse's own (context menus open only then). Unset: always.
    std::function<bool()> isActiveField;
    // Set when the browse joins a read: moves the read to the browse's own
    // field when another is active (the browse took the keys from it: an
    // action of its buttons, a click on its rows). False when the browse's
    // field is active already or not in the running read.
    std::function<bool()> takeRead;
    // The click on the rows that moved the read to the browse's field, which
    // the field takes as its first event once entered (code 0: none).
    event::Event enteringClick;

    // The last cell edited was a number that the digits typed filled and left
    // by themselves, with these decimals: the digits and points typed next on
    // the browse are that number's refused decimals, not the next cell's; a
    // Return typed next is the go-on the move already did.
    bool numberSkipped = false;
    int skippedDecimals = 0;
    bool refusingDecimals = false;

    // One of its editors is open: UserBrowse is not entered again meanwhile.
    bool editing = false;

    // The rows this browse appended whose numbers and logicals still wait
    // for the row's first write (storeAppendedFigures).
    std::vector<std::uint32_t> unfilled;

    // The browse's table, nullptr when it is not open.
    table::WorkArea* area() const;
    // The context menu, made on first use.
    window::Menu* contextMenu();

private:
    window::Menu* menu_ = nullptr;
};

// The browse's rows as the source of its surface: the table's top, bottom and
// skips in its controlling order (never counted; a skip past the last row
// comes back onto it) and the key position in percent for the scroll bar.
window::BrowseSource tableBrowseSource(TableBrowse& b);
// The presentation of embedded browses (DEF_BROWSE_PP: text colour,
// background, data font, row height) applied to `b`.
void applyBrowsePresentation(TableBrowse& b);

// Puts `w` in `order`, the order a browse or list of a dictionary entry
// reads; an area scoped in the order it stands in (a screen that shows only
// some rows, such as one user's log lines) keeps that order, and so its scope.
void entryOrder(table::WorkArea& w, int order);

// Builds a table browse in the current form (the GetBrowse steps up to the
// field of the read): rectangle r0, c0, r1, c1 in cells (a non-number takes its
// default: 1, 1, last row - 4, last column - 4), cNomeTab the key of a lookup
// definition (a non-text: every field of the current work area), cEditType one
// of "NnCcRrIiXxMm" (anything else: N). The work area selected at the call is
// selected again on return. nullptr without a current form, or when the key
// names no definition or the table cannot be opened (the user has been told).
TableBrowse* makeTableBrowse(const base::Value& r0, const base::Value& c0, const base::Value& r1,
                             const base::Value& c1, const base::Value& cNomeTab, const base::Value& cEditType);

// UserBrowse: the key and mouse handler of the browses of types C, R, I, X.
// nKey a key or event code, aMpos the mouse position of a right click.
bool UserBrowse(int nKey, TableBrowse& b, const base::Value& aMpos = {});

// BrowseIN: focus and cursor highlight to the browse; BrowseOUT: highlight
// off and the focus back to the form. Both true.
bool BrowseIN(TableBrowse& b);
bool BrowseOUT(TableBrowse& b);

// The rows this browse appended and holds: every number and logical still
// blank written as 0 or false (storeBlankFigures), once the row holds
// something (its insert call's link, its number, a cell typed in), so that
// no reader of the file finds a row's figure without a value. A row still
// blank in every field waits for its first write. Called at the append and by
// the editors before they write the row; the table stays on its record.
void storeAppendedFigures(TableBrowse& b);

// The three editors of the current row (the table is selected and on the row,
// locked by the caller). True. `firstKey`, when not 0, is the character that
// opened the cell editor: the cell's first.
bool EditCellBrowse(TableBrowse& b, int firstKey = 0);
bool EditRowBrowse(TableBrowse& b);
bool EditCheckBrowse(TableBrowse& b, int nKey);

// Numbered rows: "INS", "SHIFT_UP", "SHIFT_DN", "REORDER" (anything else: true,
// nothing done). The browse's table must be selected, on the current row.
bool IBrowseUDF(TableBrowse& b, std::string_view cAzione);
// The navigation filter of a numbered-rows browse: the request to carry out, or
// nullopt when it moved the cursor to column 2 itself.
std::optional<int> IBrowseNav(int mp1, int mp2, TableBrowse& b);

// The text a value shows in a column: through its picture, or in the field's
// own width when it has none.
std::string browseCellText(const base::Value& v, std::string_view picture, int width, int decimals);

} // namespace ui
