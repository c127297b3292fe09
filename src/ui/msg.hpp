#pragma once
// The message box of the system: a title, a text whose lines are separated by
// ";", a button set, an icon and a preselected button; the pressed button comes
// back as one letter.
#include <string>
#include <string_view>

namespace ui {

// cButt: "K" OK (also "" and any other token), "KA" OK/Cancel, "ARI"
// Abort/Retry/Ignore, "RA" Retry/Cancel, "SN" Yes/No, "SNA" Yes/No/Cancel.
// cIcon: "N" none (also any other token), "?" question, "!" exclamation,
// "I" information, "X" stop. nStart: the preselected button, from 1.
// Blocks until a button is pressed and returns "K" OK, "A" Cancel or Abort,
// "R" Retry, "I" Ignore, "S" Yes, "N" No. Esc or the close box answers Cancel
// where the set has it, else as the system box does. The current window is
// untouched and the focus goes back where it was.
std::string Msg(std::string_view cTitle = {}, std::string_view cText = {}, std::string_view cButt = "K",
                std::string_view cIcon = "N", int nStart = 1);

// CACCA: an information box (menu entries not built yet), titled as Msg
// titles an internal name.
bool CACCA(std::string_view text);

// The title a clerk reads on a box: an internal name ("System", a program's
// "PR72", "CHECKDBF_CREA": upper case with a digit or an underscore) gives
// way to the title of the screen in front, else to the menu entry running,
// else to "Quivo". Any other title stands. Msg titles every box through it.
std::string clerkTitle(std::string_view title);

// The menu entry that runs (its caption, "~" marks dropped) for the length
// of one menu call: the title of the boxes of a program without a screen.
class MenuEntryTitle {
public:
    explicit MenuEntryTitle(std::string_view caption);
    ~MenuEntryTitle();
    MenuEntryTitle(const MenuEntryTitle&) = delete;
    MenuEntryTitle& operator=(const MenuEntryTitle&) = delete;

private:
    std::string before_;
};

// suono: the sound hook, which makes no sound.
inline bool suono() { return true; }

} // namespace ui
