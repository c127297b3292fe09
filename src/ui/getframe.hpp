#pragma once
// Getframe: frames and redisplays the input fields of a form.
#include <span>
#include <string>

#include "platform/base/value.hpp"

namespace ui {

// What Getframe reads of an input field; the field reader's input fields
// provide it.
class FramedField {
public:
    virtual ~FramedField() = default;
    virtual base::Value value() const = 0;     // current value: its type sizes the frame
    virtual std::string picture() const = 0;   // "" for none
    virtual base::Value cargo() const = 0;     // field kinds as "_pwd", "_false" ... when text
    virtual int row() const = 0;
    virtual int col() const = 0;
    virtual std::string buffer() const = 0;    // the edit buffer
    virtual int pos() const = 0;               // cursor position in the buffer, from 1
    // Shows the field as an input field shows itself.
    virtual void display() = 0;
};

// Hides the current form's children, frames every field in DEF_VGA style around
// its cells (field_frame.hpp for the widths; none for a width of 0) and clears
// the cells, shows the children again, then redisplays the fields: a password
// field (cargo text containing "_pwd") as one "*" per character of its buffer
// without trailing blanks, padded with blanks to the buffer's length, in the
// unselected colour, with the cursor left at its editing position; every other
// field through display(). Returns true.
bool Getframe(std::span<FramedField* const> fields);

} // namespace ui
