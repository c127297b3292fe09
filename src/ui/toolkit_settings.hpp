#pragma once
// The public settings the screen toolkit reads (theme, fonts, user, company,
// print cell), each through one typed accessor. The start-up and the settings
// loader set them by name; until they do, each accessor gives the value of the
// ordinary installation so that a form can always be drawn.
#include <string>

#include "platform/base/date.hpp"
#include "platform/window/color.hpp"

namespace window {
class PresSpace;
class StaticText;
class Window;
}

namespace ui {

double defFontWidth();          // DEF_FONTWIDTH, cell width of forms in pixels (8)
double defFontHeight();         // DEF_FONTHEIGHT, cell height (16)
std::string defFontName();      // DEF_FONTNAME, font family of forms (the console font)
std::string defColor();         // DEFCOLOR, colour string of forms
std::string defCompHead();      // DEF_COMPHEAD, compound font of labels and buttons ("10.Helv")
std::string defCompFont();      // DEF_COMPFONT, compound font of edit controls and browse data
std::string defSymbol();        // DEF_SYMBOL, font of the picker buttons
window::Color defClrFg();       // DEF_CLR_FG, dark lines of frames and bars
window::Color defClrBg();       // DEF_CLR_BG, form background
window::Color defClrSh();       // DEF_CLR_SH, band and panel boxes
int defBmpUp();                 // DEF_BMP_UP, top band picture (11)
int defBmpDn();                 // DEF_BMP_DN, bottom band picture, 0 none
int defVga();                   // DEF_VGA, frame style of input fields (2)
int defButt();                  // DEF_BUTT, button picture series (1)
std::string sysUtnr();          // sys_utnr, the user number ("000")
// sys_liv, the user's level for the running menu entry: 0 no access, 1 full
// rights, 3 or more view only. The menu dispatcher sets it before each program
// (MenuLiv); 1 while it holds no number.
int sysLiv();
void setSysLiv(int level);
base::Date sysData();           // sys_data, the working date (today while it holds no date)
std::string sysDitta();         // sys_ditta, the company name
std::string sysExt();           // sys_ext, extension of table files (".DBF")
std::string sysPrn();           // sys_prn, the output of the text print in progress
bool makerBrand();              // sys_brand is the maker's own name
double sysAlt();                // sys_alt, height of a print cell on the graphic page
double sysLarg();               // sys_larg, width of a print cell
int prnMaxRow();                // prn_maxrow, print rows of the current page
int prnMaxCol();                // prn_maxcol, print columns of the current page
// True when a variable prn_bFunz is visible (a print dispatcher declares it
// while it runs a print routine).
bool printDispatcherRunning();

// sys_oPS: the page of the graphic print job in progress, nullptr when none. The
// print engine sets it when it opens a job and clears it when the job ends;
// text drawing and boxes go to it while it is set.
window::PresSpace* sysOPS();
void setSysOPS(window::PresSpace* page);

// sys_window: the status bar's panels, which GInfo writes. The shell sets them
// when it builds the status bar; until then GInfo writes no caption.
// The status bar lies along the bottom of the main window's cells, this high.
constexpr double kStatusBarHeight = 18;
struct StatusPanels {
    window::Window* main = nullptr;
    window::StaticText* user = nullptr;
    window::StaticText* info = nullptr;
    window::StaticText* company = nullptr;
};
const StatusPanels& sysWindow();
void setSysWindow(const StatusPanels& panels);

} // namespace ui
