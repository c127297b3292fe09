#pragma once
// The modal form stack: every screen is a stack of application-modal text-cell
// forms. Opening a form remembers the window and the focus of the moment and
// makes the new form current; closing gives both back. Each window's cargo is
// {help key, info text, print key}. GUI thread only.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace window {
class Form;
}

namespace ui {

// GForm(cTitle, alt, larg, cPosiz): opens a form over the current window. An
// argument left empty takes its default: title "GForm", as many rows and
// columns as fit the desktop, placement "L" (form_placement.hpp for the codes;
// any other code is placed as "L"). The form is application-modal, current and
// focused; it is filled with DEF_CLR_BG and leaves DEF_CLR_FG on DEF_CLR_BG as
// the drawing colours; its cargo inherits the help key and info text of the
// window below with the print key "n/d"; the status bar is refreshed.
// Returns true.
bool GForm(std::optional<std::string_view> cTitle, std::optional<int> alt = {}, std::optional<int> larg = {},
           std::optional<std::string_view> cPosiz = {});

// The title of a screen that names the current season before its own text
// (tail, " - Ordini Clienti"): the season (sys_stag) when one is chosen, else
// the firm's name (sys_ditta, trimmed); with neither, the text alone without
// its leading " - ".
std::string seasonTitle(std::string_view tail);

// GForm(): closes the top form of the stack, whatever window is current: its
// children go, it is made modeless and destroyed, and the window and focus of its
// opening come back (when they still exist); the status bar shows that window's
// info text. Returns true; false, doing nothing, when no form is open.
bool GForm();

// The current window when it is a form (what drawing and fields work on),
// nullptr otherwise.
window::Form* currentForm();
// Sets the mouse pointer of the current form (nothing without one).
void setCurrentPointer(bool wait);

// The number of open forms and the newest (nullptr when none).
std::size_t formStackDepth();
window::Form* topForm();

// GInfo(cProc, cInfo, cStampa): sets the current window's cargo to {help key,
// info text, print key}, an empty argument keeping the window's own value, and
// writes the status bar: " Utente: " + sys_utnr, " " + info text,
// " in uso a: " + TRIM(sys_ditta) + " -". Returns true.
bool GInfo(std::optional<std::string_view> cProc = {}, std::optional<std::string_view> cInfo = {},
           std::optional<std::string_view> cStampa = {});

// The cargo element n (1 help key, 2 info text, 3 print key) of the current
// window, "" when it has none.
std::string windowKey(int n);

// ElincON: puts the wait form "ATTENDERE!" (4 x 30, bottom left, wait pointer,
// "Elaborazione in corso") on the stack, leaving the caller's window current.
// Elincoff: closes the top form, which is the wait form when the calls pair.
bool ElincON();
bool Elincoff();

} // namespace ui
