#pragma once
// What the reader screens (assignment, recoding) share with their sessions:
// the operations memo, newest line on top, held in the private cMemo and
// shown by the screen's read-only memo field; and the garment panel at the
// right of the screen, drawn from the garment current in KS_R_BAR.
#include <cstddef>
#include <string>
#include <vector>

namespace window {
class Mle;
class Window;
}
namespace table {
class WorkArea;
}

namespace kesmo::readers {

// The memo's first text: a line break, "--- Operazioni Effettuate ---"
// centred in 56 characters, a line break.
std::string memoStart();

// The memo field of the screen in front (nullptr: none); the screen sets it
// for as long as its form is open.
void setMemoField(window::Mle* field);
// Puts `line` (with its CRLF) in front of cMemo and shows the memo again.
void memoLine(const std::string& line);

// The name of a status for the screens: its label, or the code itself
// between "?" for a code outside the status table.
std::string statusName(const std::string& code);

// Clears the garment panel of the form `on` (rows 0 to 10, columns 31 to
// its last column - 2) and writes the garment current in `g`: barcode and
// status, `release` (the caller's choice of text), article, size, customer.
// `back` becomes the current window again afterwards.
void garmentPanel(window::Window* on, window::Window* back, const table::WorkArea& g, const std::string& release,
                  const std::string& status);

// Picks `on` as current window for the drawing of a block, then `back`.
class DrawOn {
public:
    DrawOn(window::Window* on, window::Window* back);
    ~DrawOn();
    DrawOn(const DrawOn&) = delete;
    DrawOn& operator=(const DrawOn&) = delete;

private:
    window::Window* back_;
};

// A label ending at (row, endCol) and its value right after it.
void labelled(double row, double endCol, const std::string& label, const std::string& value);
// The text of the private or public variable `name`, padded or cut to `width`.
std::string namedText(const char* name, std::size_t width);
// The position (from 1) of `current` among the actions, 0 when none.
int actionOf(const std::vector<std::string>& aScelta, const std::string& current);
// Whether the reader gives its double signal for the garment current in
// `g`: an accessory code, or a model of the season whose check mark is set.
bool doubleSignal(const table::WorkArea& g);

// The text of a field of `w`'s current record as stored ("" for another type).
std::string raw(const table::WorkArea& w, const char* field);

} // namespace kesmo::readers
