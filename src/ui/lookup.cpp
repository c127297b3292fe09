#include "ui/lookup.hpp"

#include "dictionary/match_check.hpp"
#include "dictionary/z_match.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace ui {

LookupName lookupOf(std::string_view varName) {
    LookupName out;
    std::string name = base::Upper(varName);
    if (name.size() < 4) {
        out.tooShort = true;
        return out;
    }
    if (auto p = name.rfind('>'); p != std::string::npos) name = name.substr(p + 1);
    out.name = name;
    out.entry = dict::z_match(name);
    return out;
}

bool lookupSeek(const dict::MatchEntry& entry, const base::Value& value) {
    if (!GSelect(entry.table)) return false;
    if (entry.seekOrder <= 0 || entry.seekOrder > table::current()->orderCount()) return false;
    return GSeek(value, true, entry.seekOrder);
}

bool lookupField(const dict::MatchEntry& entry, const std::string& field, base::Value& out) {
    const std::string problem = dict::lookupFieldsProblem(entry);
    if (!problem.empty()) {
        Msg("Ricerca", problem, "K", "!");
        return false;
    }
    table::WorkArea* w = table::area(entry.table);
    if (!w) return false;
    out = w->fieldGet(field);
    return true;
}

}  // namespace ui
