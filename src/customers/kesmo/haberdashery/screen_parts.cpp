#include "customers/kesmo/haberdashery/screen_parts.hpp"

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"
#include "ui/cmd_list.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"

namespace kesmo::haberdashery {

get::Get& fieldBelow(get::GetList& list, double row, double col, const std::string& label, const std::string& alias,
                     const std::string& field, const std::string& picture) {
    ui::GSay(row, col, base::Value(label));
    return get::addGetAtCursor(list, get::fieldVar(alias, field), field, picture);
}

void readOnly(get::GetList& list) { ui::GetSet("false", list, {}, false); }

void pickList(get::GetList& list, std::vector<std::string> items) {
    ui::GetSet("list", list, [items = std::move(items)](get::Get&) { return ui::CmdList(items); });
}

void refuse(const std::string& routine, const std::string& t) { ui::Msg(routine, t, "K", "X"); }

std::string text(const table::WorkArea& w, const char* field) {
    const base::Value v = w.fieldGet(field);
    return v.isText() ? base::Trim(v.text()) : std::string();
}

std::string variableText(const char* name, int width) {
    const base::Value* v = macro::findVariable(name);
    const std::string t = v && v->isText() ? v->text() : std::string();
    return width > 0 ? base::Padr(t, width) : t;
}

bool isEsc(int key) { return key == event::K_ESC || key == event::E_CLOSE; }

} // namespace kesmo::haberdashery
