#include "shell/session_settings.hpp"

#include "dictionary/z_menu.hpp"
#include "platform/base/numbers.hpp"
#include "platform/macro/functions.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"

namespace shell {

double sysNumber(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    if (!v) return 0;
    if (v->isNumber()) return v->number();
    if (v->isText()) return base::Val(v->text());
    return 0;
}

std::string sysText(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

bool programBuilt(std::string_view name) {
    const macro::Function* f = macro::findFunction(name);
    return f && *f && f->target_type() != dict::notAvailableProgram({}).target_type();
}

void setConfirmMode(bool on) { get::setReadSetting(get::ReadSet::Confirm, on); }

} // namespace shell
