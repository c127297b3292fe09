/*
 * Settings are read by name from the macro variables at the moment of the call and nothing read is
 * cached, so a changed variable shows at the next call. A variable that is missing or of the wrong
 * type gives the built-in default instead of an error. The print page and the status panels are
 * different: they are kept in this unit's own state and change only through their setters.
 */
#include "ui/toolkit_settings.hpp"

#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/font.hpp"

namespace ui {
namespace {

// Text holding digits is not converted: "8" as text gives the fallback.
double number(std::string_view name, double fallback) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isNumber() ? v->number() : fallback;
}

std::string text(std::string_view name, std::string_view fallback) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string(fallback);
}

window::Color color(std::string_view name, window::Color fallback) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isNumber() ? window::Color::fromNumber(v->number()) : fallback;
}

// Null until setSysOPS is called; the page is only pointed to and never deleted here.
window::PresSpace* printPage = nullptr;
StatusPanels statusPanels;

} // namespace

double defFontWidth() { return number("DEF_FONTWIDTH", 8); }
double defFontHeight() { return number("DEF_FONTHEIGHT", 16); }
std::string defFontName() { return text("DEF_FONTNAME", window::kConsoleFont); }
std::string defColor() { return text("DEFCOLOR", "N/W, W+/B, B/W, R/W, N/W*"); }
std::string defCompHead() { return text("DEF_COMPHEAD", "10.Helv"); }
std::string defCompFont() { return text("DEF_COMPFONT", "10.Lucida Console"); }
// The default borrows the size of the heading font, up to and including its last point: "10.Helv"
// has it at 3, so Left keeps "10." and the result is "10.Webdings".
std::string defSymbol() {
    const std::string head = defCompHead();
    return text("DEF_SYMBOL", base::Left(head, base::Rat(".", head)) + "Webdings");
}
window::Color defClrFg() { return color("DEF_CLR_FG", window::Color::rgb(64, 64, 64)); }
window::Color defClrBg() { return color("DEF_CLR_BG", window::Color::rgb(212, 208, 200)); }
window::Color defClrSh() { return color("DEF_CLR_SH", window::Color::rgb(160, 160, 164)); }
// The cast drops decimals, so 11.9 gives 11.
int defBmpUp() { return static_cast<int>(number("DEF_BMP_UP", 11)); }
int defBmpDn() { return static_cast<int>(number("DEF_BMP_DN", 0)); }
int defVga() { return static_cast<int>(number("DEF_VGA", 2)); }
int defButt() { return static_cast<int>(number("DEF_BUTT", 1)); }
std::string sysUtnr() { return text("sys_utnr", "000"); }
int sysLiv() { return static_cast<int>(number("sys_liv", 1)); }
void setSysLiv(int level) { macro::setPublic("sys_liv", static_cast<double>(level)); }
// Only a public variable counts here, and an empty date is treated as unset. The fallback is asked
// for anew at each call, so it moves on at midnight.
base::Date sysData() {
    const base::Value* v = macro::findPublic("sys_data");
    return v && v->isDate() && !v->date().empty() ? v->date() : base::Date::today();
}
std::string sysDitta() { return text("sys_ditta", ""); }
std::string sysExt() { return text("sys_ext", ".DBF"); }
std::string sysPrn() { return text("sys_prn", ""); }
bool makerBrand() { return base::Alltrim(text("sys_brand", "")) == "Hexwand"; }
double sysAlt() { return number("sys_alt", 0); }
double sysLarg() { return number("sys_larg", 0); }
int prnMaxRow() { return static_cast<int>(number("prn_maxrow", 0)); }
int prnMaxCol() { return static_cast<int>(number("prn_maxcol", 0)); }

// Existence alone decides; the variable's value and type are not looked at.
bool printDispatcherRunning() { return macro::variableExists("prn_bFunz"); }

window::PresSpace* sysOPS() { return printPage; }
void setSysOPS(window::PresSpace* page) { printPage = page; }

// The reference is to the single stored copy, so a later setSysWindow changes what its holder
// sees.
const StatusPanels& sysWindow() { return statusPanels; }
void setSysWindow(const StatusPanels& panels) { statusPanels = panels; }

} // namespace ui
