#include "dictionary/own_names.hpp"

#include "platform/base/strings.hpp"

namespace dict {

const std::vector<OwnName>& ownNames() {
    static const std::vector<OwnName> names{
        {kSaveRecord, "registrazione di un'operazione in corso"},
        {kSaveRecordMaking, "registrazione di un'operazione in corso"},
        {kDuplication, "registrazione di un'operazione in corso"},
        {kProductionPosting, "registrazione di un'operazione in corso"},
        {kStructureOld, "copia di un archivio durante la modifica della sua struttura"},
        {kTableEditorWork, "archivio di lavoro del programma"},
        {kRestoreStaged, "nome riservato al programma"},
        {kRestoreAside, "nome riservato al programma"},
        {kBackupWork, "nome riservato al programma"},
        {kLoadWork, "nome riservato al programma"},
        {kYearChangeWork, "nome riservato al programma"},
        {".", "nome riservato al programma"},
    };
    return names;
}

const OwnName* ownNameOf(std::string_view name) {
    for (const OwnName& n : ownNames())
        if (name.size() >= n.prefix.size() && base::iequals(name.substr(0, n.prefix.size()), n.prefix)) return &n;
    return nullptr;
}

} // namespace dict
