#pragma once
// Def_load: the stored settings of category "SYSTEM" turned into the running
// program's state: the public settings read from the store, the presentation
// settings (DEF_...) of the chosen theme, the menu switches of the
// administrator and of the user management, the desktop's picture and title,
// the log window, the idle timer and the confirm mode of input fields.
#include <string>

#include "platform/window/color.hpp"

namespace shell {

// One row of the theme table.
struct Theme {
    const char* name;
    window::Rgb fg, bg, sh, menu;
    int bmpUp, bmpDn, vga, butt;
};

// The row of theme number n (0 to 8); a number outside the table gives the
// first theme.
const Theme& themeRow(int n);
// The theme names in order, as the configuration form offers them.
const Theme* themeTable(int* count);

// A "SYSTEM" key read at `width` characters and converted to a number; a
// missing key is 0.
double systemNumber(const std::string& key, int width);

// Def_load(): every value again from the store, in this order: the settings
// "ditta" ... "skipf2"; the print viewer's and the browser's commands from the
// workstation's own settings ("notepad" and "browser" of [programmi],
// devices/registry.hpp) into sys_viewer and sys_browser (lists of words, empty
// for none: never a command of the shared store); the fonts; the two presentation lists; the theme's
// colours, menu colour, bitmaps, frame and button styles; "xprinter" (five
// numbers, kept as they were when it is blank); "Admin" enabled only for user
// "000", "cambio utente" and "utenti" only with a login mode other than 0;
// the desktop (picture "sys_filesfondo" at x 0, y 19 when sys_sfondo is 1; the
// company title when sys_title is 1); the log window; the idle timer (every
// 600 seconds while sys_maxIdle is not 0, stopped otherwise); the confirm mode.
void Def_load();

} // namespace shell
