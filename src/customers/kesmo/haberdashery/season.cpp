/*
 * Turns the current season into a fixed three-character prefix and sets it as the scope of a
 * table's orders: on each order keyed by season, or, with more key text after it, on the
 * controlling one alone.
 */
#include "customers/kesmo/haberdashery/season.hpp"

#include "customers/kesmo/base/season.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"

namespace kesmo::haberdashery {

std::string season() { return base::Padr(kesmo::currentSeason(), 3); }

void scopeSeason(table::WorkArea& w) {
    // setScope acts on the controlling order, so each one is made controlling in turn.
    const int keep = w.order();
    const base::Value s(season());
    for (int n = 1; n <= w.orderCount(); ++n) {
        if (!kesmo::seasonBoundKey(w.orderKey(n))) continue;
        w.setOrder(n);
        w.setScope(s, s);
    }
    w.setOrder(keep);
}

void narrow(table::WorkArea& w, const std::string& rest) {
    const base::Value v(season() + rest);
    w.setScope(v, v);
}

std::vector<std::string> siteList(const char* name) {
    std::vector<std::string> out;
    const base::Value* v = macro::findVariable(name);
    if (v && v->isArray())
        for (const base::Value& e : v->array())
            if (e.isText()) out.push_back(e.text());
    return out;
}

} // namespace kesmo::haberdashery
