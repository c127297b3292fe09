#pragma once
// The input field of a read: a variable reached through a get/set pair, a
// picture, the edit buffer with its cursor, the pre- and post-validation and
// the exit state the read status moves by. The field shows itself in the text
// cells of the form it was made on (its buffer, and the form's cursor as its
// caret), so it behaves the same with or without a screen.
//
// Picture: "@" and function letters up to the first blank, then a template.
// A number with no template over a table's field is edited in the field's
// width and decimals; over another variable, in the shape its value shows at
// the focus.
// Functions: K (the first key typed at the first position clears the field),
// ! (upper case), S<n> (n cells wide, the buffer scrolls under them), E (decimal
// comma, point thousands; dates DD/MM/YYYY), Z (zero shows blank), R (template
// literals are inserted and taken out again), X and C (" DB"/" CR" when shown),
// ( (negative numbers in parentheses when shown), B (numbers left-aligned when
// shown). Template characters: 9 # A N X L Y ! $ * . , — every other character
// is a literal kept in its place and skipped by the cursor.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/macro/field_access.hpp"

namespace window {
class Form;
}

namespace get {

class Get;
using GetPtr = std::shared_ptr<Get>;
// The field list of a read. Lists are copied by the read (the fields are
// shared), so a screen may replace its list while a read of it runs.
using GetList = std::vector<GetPtr>;

// The variable a field edits, and how it is stored when it is a table's
// field (a number without a template is edited in its width and decimals).
struct VarBlock {
    VarBlock() = default;
    VarBlock(std::function<base::Value()> g, std::function<void(const base::Value&)> s,
             std::function<std::optional<macro::FieldShape>()> sh = {})
        : get(std::move(g)), set(std::move(s)), shape(std::move(sh)) {}
    std::function<base::Value()> get;
    std::function<void(const base::Value&)> set;
    std::function<std::optional<macro::FieldShape>()> shape;
    // The table field the variable stands on (fieldVar): the alias of its
    // work area and its name; empty for another variable.
    std::string alias, field;
};
// A memory variable by name (public or private, through platform/macro).
VarBlock varByName(std::string name);
// A C++ value the caller keeps alive for as long as the field lives.
VarBlock varOf(base::Value& v);
// A field of the current record of work area `alias` ("" the current one),
// through the installed field access.
VarBlock fieldVar(std::string alias, std::string name);

// Pre- and post-validation: true lets the field be entered or left.
using GetBlock = std::function<bool(Get&)>;
// A reader of the field's own, run by the modal read in place of the event reader.
using ReaderBlock = std::function<void(Get&)>;

class Get {
public:
    // Get():new(nRow, nCol, bVarBlock, cName, cPicture, cColor, bValid, bWhen):
    // `valid` becomes postBlock, `when` preBlock. The field is made on the
    // current form (nullptr: shown nowhere).
    Get(int row, int col, VarBlock var, std::string name = {}, std::string picture = {},
        std::string color = {}, GetBlock valid = {}, GetBlock when = {});

    // Members the read status, the reader and the screens set directly.
    int exitState = 0;        // 0 none … 10 focus (read.hpp)
    base::Value cargo;        // field-kind tags ("_list_false"…) or whatever the screen keeps
    GetBlock preBlock;
    GetBlock postBlock;
    ReaderBlock reader;
    // Own colours, "unselected, selected" pairs; "" uses the form's slots 4 and 1.
    std::string colorSet;

    const std::string& name() const { return name_; }
    int row() const { return row_; }
    int col() const { return col_; }
    void setPos(int row, int col) { row_ = row; col_ = col; }
    const std::string& picture() const { return picture_; }
    void setPicture(std::string p);
    // "C", "N", "D", "L" from the variable's value ("U" for none).
    char type() const { return type_; }
    window::Form* form() const { return form_; }
    void setForm(window::Form* f) { form_ = f; }

    // The edit text as shown; while the field has no focus, the display text.
    const std::string& buffer() const { return buffer_; }
    // Replaces the buffer (a pick or a paste does); the cursor is kept inside it.
    void setBuffer(std::string b);
    // Cursor position in the buffer, from 1.
    int pos() const { return pos_; }
    void setCursor(int p);
    // Visible cells: the "@S" width, else the buffer's length.
    int width() const;
    bool hasFocus() const { return hasFocus_; }
    bool changed() const { return changed_; }
    void setChanged(bool c) { changed_ = c; }
    // The cursor ran past the last (or before the first) editable position.
    bool typeOut() const { return typeOut_; }
    // The last character typed filled the field, running the cursor past its
    // last position (so it moved on by itself); kept, through the checks and
    // the loss of the focus, until the next edit.
    bool leftFull() const { return leftFull_; }
    // The value the field had when it got the focus.
    const base::Value& original() const { return original_; }
    // True when the buffer's first editable position is still in its cleared
    // state ("@K", numbers): the next key typed there blanks the field first.
    // The field is then drawn fully selected; once typed in or moved in, it is
    // drawn with its caret.
    bool clearPending() const { return clear_; }
    // Numbers: the clerk typed the decimal point (or comma) in this edit.
    bool pointTyped() const { return pointTyped_; }
    // Numbers: the edit has no room for another typed character: the point
    // was typed where no decimal follows, or every digit before the point is
    // typed and no point yet. Typing then is refused; a move, Backspace or
    // the point frees it. (Typed to its last decimal, a number moves on by
    // itself: the field reached refuses a further digit.)
    bool numberFull() const { return full_; }
    // Numbers: a digit typed was refused for want of room before the point, so
    // the buffer holds less than the clerk typed ("150" in "99.99" shows 15):
    // the field is not left with it (GETPOSTVALIDATE says so) until a digit
    // before the point is typed again, or the field is cleared, deleted in or
    // undone.
    bool overflowed() const { return overflow_; }
    void markOverflow() { overflow_ = true; }
    // Numbers: the digit positions after the decimal point, and before it.
    int decimals() const;
    int integerDigits() const;
    // Numbers: a minus sign stands among the digits before the point (it
    // takes one of their places).
    bool signTyped() const;
    // The variable holds a value its post-validation refused (set and cleared
    // by the read). Esc (drop) and the loss of the focus give the variable its
    // focus value back.
    bool refused() const { return refused_; }
    void setRefused(bool r) { refused_ = r; }

    base::Value varGet() const;
    void varPut(const base::Value& v);
    // The table field the variable stands on: its type, width and decimals
    // (nullopt for another variable).
    std::optional<macro::FieldShape> shape() const;
    // Its work area's alias and its name, as fieldVar gave them ("" for
    // another variable).
    const std::string& tableAlias() const { return var_.alias; }
    const std::string& tableField() const { return var_.field; }

    void setFocus();
    void killFocus();
    void display();
    // Draws the field as one without the focus, keeping its edit (another
    // part of the form has the keys for a moment: a browse's cell editor).
    void displayIdle();
    // Buffer back to the focus value.
    void undo();
    // Esc: the buffer back to the focus value, and the variable too when it
    // holds a value the post-validation refused.
    void drop();
    // `_assign`: the buffer's value into the variable (only with the focus).
    void assign();
    void updateBuffer();
    // Without the focus: the variable no longer holds what the field shows.
    bool stale() const;
    // Buffer from the variable, cursor home, not changed.
    void reset();
    // The buffer read back in the field's type.
    base::Value unTransform() const;
    // A date buffer that holds no valid date (a blank one is valid: the empty
    // date; day and month typed with the year left blank count as valid).
    bool badDate() const;
    // Buffer position of the screen cell (row, col), 0 outside the field.
    int posInBuffer(int row, int col) const;

    // Editing, each with the focus only.
    void overstrike(char c);
    void insert(char c);
    void right();
    void left();
    void wordRight();
    void wordLeft();
    void home();
    void end();
    void backSpace();
    void del();
    void delWordRight();
    void delWordLeft();
    void delEnd();
    // Blanks the field when it is in its cleared state ("@K", numbers).
    void condClear();
    // Numbers: the buffer re-formed from its value, cursor after the decimal point.
    void toDecPos();
    // A refused value is held: the field keeps what was typed and no longer
    // reports typeOut (the read takes the next event, never leaving at once
    // again); a number is drawn fully selected with its caret home, so that
    // the next key typed replaces it whole and a retype never mixes with it.
    void hold();
    // The position just past the last character typed in a text (the first
    // editable one of a blank field): where End puts the cursor.
    int textEnd() const;

    // A value as the edit buffer writes it (the template, with the "@E", "@R"
    // and "@!" functions).
    std::string editText(const base::Value& v) const;

    // 1-based positions of the first and last editable cells, 0 when none.
    int firstEditable() const;
    int lastEditable() const;
    bool isEditable(int p) const;

private:
    void parsePicture();
    std::string showText(const base::Value& v) const;
    void buildMask();
    void applyShape();
    const std::string& numberTemplate() const;
    bool accept(char& c, int p) const;
    int nextEditable(int p) const;
    int prevEditable(int p) const;
    int runEnd(int p) const;
    void blankAll();
    bool typePosition(char& c);
    void typed();
    void moveTo(int n);
    void startEdit(const base::Value& v);
    void scrollToCursor();
    void writeCells(const std::string& text, bool selected);

    int row_, col_;
    VarBlock var_;
    std::string name_;
    std::string picture_;
    std::string func_;      // function letters, upper case
    std::string template_;  // template as given
    std::string mask_;      // edit mask over the buffer ("" every position free)
    int scroll_ = 0;        // "@S" width, 0 none
    char type_ = 'U';
    window::Form* form_ = nullptr;
    std::string buffer_;
    int pos_ = 1;
    int offset_ = 0;        // buffer positions scrolled out to the left
    int decPos_ = 0;        // position of the decimal point, 0 none
    std::string focusTemplate_;  // a number without template: its shape at the focus
    bool hasFocus_ = false, changed_ = false, typeOut_ = false, clear_ = false;
    bool pointTyped_ = false, full_ = false, refused_ = false, leftFull_ = false, overflow_ = false;
    base::Value original_;
};

// Makes a field on the current form at (row, col), appends it to `list` and
// shows it (what "@ row, col GET" does). Returns the field.
Get& addGet(GetList& list, int row, int col, VarBlock var, std::string name = {}, std::string picture = {},
            GetBlock valid = {}, GetBlock when = {});
// The same at the current form's text cursor (where GSay leaves it).
Get& addGetAtCursor(GetList& list, VarBlock var, std::string name = {}, std::string picture = {},
                    GetBlock valid = {}, GetBlock when = {});

// A field on a variable of its own holding the empty text (the placeholders
// of memos, browses and the view-only read).
GetPtr placeholderGet(int row, int col, std::string name);

// The kind tags of a field's cargo: true when cargo is a text holding `tag`.
bool hasTag(const Get& g, std::string_view tag);

// The caret of a focused field: none (0) while it is drawn fully selected or
// has no cells, else the insert (3) or overstrike (1) caret.
int caretShape(const Get& g);

} // namespace get
