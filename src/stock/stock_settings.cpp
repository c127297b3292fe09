#include "stock/stock_settings.hpp"

#include "platform/macro/variables.hpp"

namespace stock {

base::Date sysData() {
    const base::Value* v = macro::findPublic("sys_data");
    if (v && v->isDate() && !v->date().empty())
        return v->date();
    return base::Date::today();
}

} // namespace stock
