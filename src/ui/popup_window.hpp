#pragma once
// The pop-up windows that open right under an input field (the pick list, the
// date picker): borderless text-cell windows of the owner's cell size,
// application-modal and current while open.
#include <string>

namespace get {
class Get;
}
namespace window {
class Form;
}

namespace ui {

// A window of rows x cols cells whose top-left cell lies on the owner's row
// `topRow`, column `leftCol`; it copies the owner's cargo and becomes the
// current, focused, application-modal window.
window::Form* popupUnder(window::Form& owner, int topRow, int leftCol, int rows, int cols);
// Destroys it and makes the owner current and focused again.
void closePopup(window::Form* popup, window::Form* owner);

// A value chosen for a field from a pop-up or a command: it becomes the edit
// buffer and goes into the variable; the field is changed, the read updated.
// A text keeps the field's width (fitted): a list's item wider than its field
// (a code with its description) leaves only what the field holds, drawn in
// its own cells, never over what stands beside it.
void putChosen(get::Get& g, std::string buffer);
// A text as a text field holds it: cut or blank-padded to the width of its
// edit buffer (the table field's, the template's or the variable's). Another
// field's value, or a field of no width, as it is.
std::string fitted(const get::Get& g, std::string text);

} // namespace ui
