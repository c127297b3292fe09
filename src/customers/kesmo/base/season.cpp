/*
 * Keeps the season in the public variable sys_stag and turns a season into scopes on the index
 * orders of the tables listed in sys_KSfiles. A variable that is unset or of another type reads as
 * empty, so nothing is scoped when the list is missing.
 */
#include "customers/kesmo/base/season.hpp"

#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace kesmo {

std::string currentSeason() {
    const base::Value* v = macro::findPublic("sys_stag");
    return v && v->isText() ? v->text() : std::string();
}

void setCurrentSeason(std::string_view code) { macro::setPublic("sys_stag", base::Value(std::string(code))); }

std::vector<std::string> seasonTables() {
    std::vector<std::string> out;
    const base::Value* v = macro::findPublic("sys_KSfiles");
    if (!v || !v->isArray()) return out;
    for (const base::Value& t : v->array())
        if (t.isText()) out.push_back(t.text());
    return out;
}

bool seasonBoundKey(std::string_view keyExpression) {
    // Just the start of the expression counts: "stag+cod" is season-bound, "COD+STAG" is not, as
    // its first four characters are "COD+".
    return base::Upper(base::Left(std::string(keyExpression), 4)) == "STAG";
}

void applySeasonScope(const std::string& season) {
    for (const std::string& name : seasonTables()) {
        if (!ui::GSelect(name)) continue;
        table::WorkArea& w = *table::current();
        for (int n = 1; n <= w.orderCount(); ++n) {
            w.setOrder(n);
            if (seasonBoundKey(w.orderKey(n))) {
                // Set order by order, since a scope belongs to the order selected when it is set.
                w.setScope(base::Value(season), base::Value(season));
                w.goTop();
            }
        }
    }
}

} // namespace kesmo
