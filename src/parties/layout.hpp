#pragma once
// Placing labels and fields on the party forms: a label right-aligned to end
// at a column, or a number of columns after where the previous field left the
// cursor, and each field right after its label (or, without a label, at a
// column or a number of columns after the previous field). Fields edit
// private variables by name, so lookups and checks find them by that name.
#include <string>

#include "masters/form_parts.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"

namespace parties {

class Layout {
public:
    explicit Layout(get::GetList& list) : list_(list) {}

    // A label ending at column `end` (right-aligned), bold when asked.
    Layout& label(int row, int end, const std::string& text, bool bold = false);
    // A label ending n columns after the cursor the previous field left.
    Layout& labelAfter(int row, int n, const std::string& text);
    // A label starting at column `col`.
    Layout& labelFrom(int row, int col, const std::string& text);
    // The field of variable `var` at the cursor (after a label), at a column,
    // or n columns after the previous field.
    get::Get& field(const std::string& var, const std::string& picture = {});
    get::Get& fieldAt(int row, int col, const std::string& var, const std::string& picture = {});
    get::Get& fieldAfter(int row, int n, const std::string& var, const std::string& picture = {});
    // The field's kind and picker (ui::GetSet) with its check; the cursor
    // moves past the picker.
    Layout& kind(const char* k, get::GetBlock check = {});
    // The cursor column after the last field placed.
    int endOfLast() const;

private:
    get::Get& placed(get::Get& g);
    get::GetList& list_;
};

// The value of a private variable as text ("" when it is not text).
std::string var(const std::string& name);

// A check accepting only the listed one-character values (" " for blank).
get::GetBlock oneOf(std::string allowed);

// An action that calls `fn` and gives nothing back.
template <class F>
event::Action action(F fn) {
    return [fn](const base::Value&, const base::Value&, event::EventTarget*) {
        fn();
        return base::Value();
    };
}

// Takes an Esc waiting in the queue: true when the user asked a print to stop.
bool escPressed();

// The key that ended the last read, the window's close counting as Esc.
using masters::lastKey;

} // namespace parties
