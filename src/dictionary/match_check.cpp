#include "dictionary/match_check.hpp"

#include <algorithm>

#include "dictionary/z_stru.hpp"
#include "platform/base/strings.hpp"

namespace dict {
namespace {

const StruEntry* structureOf(const std::string& table) {
    if (const StruEntry* e = z_stru(table)) return e;
    const std::string name = base::Upper(base::Trim(table));
    for (const StruEntry& e : siteStru())
        if (e.file == name) return &e;
    return nullptr;
}

bool hasField(const StruEntry& s, const std::string& field) {
    const std::string name = base::Upper(base::Alltrim(field));
    return std::any_of(s.fields.begin(), s.fields.end(), [&](const FieldDef& f) { return f.name == name; });
}

} // namespace

std::string lookupFieldsProblem(const MatchEntry& entry) {
    const StruEntry* s = structureOf(entry.table);
    if (!s) return "L'archivio " + entry.table + " non e' nel dizionario.;Ricerca non disponibile.";
    for (const std::string* field : {&entry.returnField, &entry.secondReturnField}) {
        if (base::Alltrim(*field).empty()) continue;
        if (!hasField(*s, *field))
            return "Il campo " + base::Alltrim(*field) + " non esiste nell'archivio " + s->file +
                   ".;Ricerca non disponibile.";
    }
    return {};
}

} // namespace dict
