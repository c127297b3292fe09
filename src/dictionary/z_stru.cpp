// Assembles the structure dictionary in the order of the data-file dictionary and
// looks entries up by file name.
#include "dictionary/z_stru.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>

#include "dictionary/z_stru_groups.hpp"
#include "platform/base/strings.hpp"

namespace dict {

namespace {

// The order of the data-file dictionary: the structure comparison pairs the two
// dictionaries by position, so this list moves only together with that one.
constexpr std::array<const char*, 97> kOrder = {
    "Q_TABE01", "Q_TABE02", "Q_TABE03", "Q_CICLI", "Q_DCICLI", "Q_CLIENT",
    "Q_EAN13", "Q_TEMP", "CCPCO", "Q_SCARIG", "Q_IVA", "Q_MOVIVA",
    "Q_AGENTE", "Q_ARTICO", "Q_DESTIN", "Q_FATTUR", "Q_RIFATT", "Q_BOLLE",
    "Q_RIBOLL", "Q_FATBOL", "Q_FATACC", "Q_RIFFAC", "Q_CAUCON", "Q_MOVMAG",
    "Q_DIBASE", "Q_RICEVU", "Q_RIRICE", "Q_PREV", "Q_RIPRE", "Q_CAUVEN",
    "LISTINI", "Q_ORDINI", "Q_RIORD", "MAGAZZ", "PROVVI", "CONT_DIP",
    "ORDFOR", "ORDRIG", "RICCP", "RAPPO", "VETTORI", "VALUTE",
    "APPARECC", "RICEZ", "RICEZR", "CATSTAT", "SCONTRI", "Q_FTACQ",
    "Q_RIACQ", "Q_SCAFOR", "PIAORD", "RIPIAORD", "ESPRIORD", "KS_COMP",
    "KS_CAT_C", "KS_MOD", "KS_MOD_R", "KS_TES", "KS_TAB_C", "KS_STAG",
    "KS_LINEE", "KS_TAG", "KS_LANG", "KS_T_BAR", "KS_R_BAR", "KS_T_MAG",
    "KS_R_MAG", "KS_NOTE", "KS_T_EXT", "KS_R_EXT", "KS_CTRV", "KS_PIAZZ",
    "KS_ETI_C", "KS_ETI_D", "KS_ETI_F", "KS_ETI_G", "KS_ETI_M", "KS_ETI_P",
    "KS_ETI_R", "KS_CIC_R", "KS_CICMT", "KS_CICMR", "KS_STOCK", "KS_STO_C",
    "NV_ETI_D", "NV_ETI_R", "NV_ETI_F", "NV_ETI_C", "COMUNI", "AGENDA",
    "AG_MEMO", "LOGFILE", "RUBR_R", "RUBRICA", "Z_GRUPPI", "Z_HELP",
    "Z_INI",
};

std::vector<StruEntry> build() {
    std::vector<StruEntry> pool;
    for (auto group : {coreStru, docsStru, officeStru, kesmoStru}) {
        auto part = group();
        std::move(part.begin(), part.end(), std::back_inserter(pool));
    }
    std::vector<StruEntry> out;
    out.reserve(kOrder.size());
    for (const char* name : kOrder) {
        auto it = std::find_if(pool.begin(), pool.end(),
                               [&](const StruEntry& e) { return e.file == name; });
        // A name without layout is a fault of this file, found by the first test run.
        if (it == pool.end()) throw std::logic_error(std::string("z_stru: no layout for ") + name);
        out.push_back(std::move(*it));
        pool.erase(it);
    }
    if (!pool.empty()) throw std::logic_error("z_stru: layout outside the order: " + pool.front().file);
    return out;
}

} // namespace

const std::vector<StruEntry>& zStru() {
    static const std::vector<StruEntry> dictionary = build();
    return dictionary;
}

const StruEntry* z_stru(std::string_view name) {
    const std::string key = base::Upper(base::Trim(name));
    for (const auto& e : zStru())
        if (e.file == key) return &e;
    return nullptr;
}

int recordLength(const StruEntry& entry) {
    int len = 1;
    for (const auto& f : entry.fields) len += f.len;
    return len;
}

} // namespace dict
