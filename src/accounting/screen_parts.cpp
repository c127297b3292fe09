#include "accounting/screen_parts.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"
#include "stock/report.hpp"
#include "ui/cmd_list.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"

namespace accounting {

std::string textField(const table::WorkArea& w, std::string_view name) {
    const int p = w.fieldPos(name);
    if (p == 0) return {};
    const base::Value v = w.fieldGet(p);
    return v.isText() ? v.text() : std::string();
}

double numberField(const table::WorkArea& w, std::string_view name) {
    const int p = w.fieldPos(name);
    if (p == 0) return 0;
    const base::Value v = w.fieldGet(p);
    return v.isNumber() ? v.number() : 0;
}

base::Date dateField(const table::WorkArea& w, std::string_view name) {
    const int p = w.fieldPos(name);
    if (p == 0) return {};
    const base::Value v = w.fieldGet(p);
    return v.isDate() ? v.date() : base::Date();
}

std::string textVar(const std::string& name, int width) { return base::Padr(textVar(name), width); }

get::Get& labelled(get::GetList& list, int row, int labelEnd, const std::string& label, const std::string& var,
                   const std::string& picture, get::GetBlock valid) {
    ui::GSay(row, labelEnd, base::Value(label), {.justy = 1});
    return get::addGet(list, row, labelEnd + 1, get::varByName(var), "m->" + var, picture, std::move(valid));
}

get::Get& after(get::GetList& list, int gap, const std::string& var, const std::string& picture) {
    const get::Get& prev = *list.back();
    return get::addGet(list, prev.row(), prev.col() + prev.width() + gap, get::varByName(var), "m->" + var, picture);
}

void pickList(get::GetList& list, std::vector<std::string> choices) {
    ui::GetSet("list", list, [choices = std::move(choices)](get::Get&) { return ui::CmdList(choices); });
}

int endKey(int key) { return key == 1048632 ? 27 : key; }

std::string plainAmount(double v) { return base::Str(v, 13, 2); }

std::string printDate(base::Date d) { return stock::report::dateText(d); }

} // namespace accounting
