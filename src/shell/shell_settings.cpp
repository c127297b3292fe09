#include "shell/shell_settings.hpp"

#include "platform/base/numbers.hpp"
#include "platform/macro/variables.hpp"

namespace shell {
namespace {

// A switch or count stored either as a number or as its digits; a missing or
// non-numeric value reads as 0, as the settings store's readers convert.
int number(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    if (!v) return 0;
    if (v->isNumber()) return static_cast<int>(v->number());
    if (v->isText()) return static_cast<int>(base::Val(v->text()));
    return 0;
}

} // namespace

int sysLogScr() { return number("sys_logscr"); }
int sysLogFile() { return number("sys_logfile"); }
int sysTitle() { return number("sys_title"); }

std::string sysUtnrOrBlank() {
    const base::Value* v = macro::findVariable("sys_utnr");
    return v && v->isText() ? v->text() : std::string();
}

bool presentationLoaded() {
    const base::Value* v = macro::findVariable("DEF_FONTHEIGHT");
    return v && !v->isNil();
}

} // namespace shell
