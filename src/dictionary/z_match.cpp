#include "dictionary/z_match.hpp"

#include <algorithm>
#include <array>

#include "platform/base/strings.hpp"

namespace dict {

const MatchDictionary& sys_zMatch() {
    static const MatchDictionary dictionary = z_match();
    return dictionary;
}

const MatchEntry* z_match(const MatchDictionary& dictionary, std::string_view zCod) {
    const std::string name = base::Lower(zCod);
    const std::string trimmed = base::Trim(name);
    // An exact key first: "citta2", "m__codice" and "ril_scheda_2" contain the key
    // of an earlier entry and are reachable only this way.
    for (const MatchEntry& entry : dictionary) {
        if (entry.key == trimmed) return &entry;
    }
    for (const MatchEntry& entry : dictionary) {
        if (!entry.key.empty() && name.find(entry.key) != std::string::npos) return &entry;
    }
    return nullptr;
}

bool codeMustExist(const MatchEntry& entry) {
    static const std::array<std::string_view, 7> keys{"cod_iva", "aliquot", "cod_pag", "cod_cau",
                                                      "cod_ven", "nmag",    "cod_age"};
    return std::find(keys.begin(), keys.end(), entry.key) != keys.end();
}

const MatchEntry* z_match(std::string_view zCod) {
    return z_match(sys_zMatch(), zCod);
}

} // namespace dict
