/*
 * Gives the shared kesmo dispatcher the retail key rows and the name sys_NVfiles; the rows are
 * built once, on the first call, and then reused.
 */
#include "customers/labels/fpr_nvr.hpp"

namespace labels {

const std::vector<kesmo::KeyRow>& retailKeyTable() {
    static const std::vector<kesmo::KeyRow> rows = {
        {"stagione", "CN", "stagioni", {base::Value(std::string("stagione"))}},
        {"etich_nv", "CS", "etich_nv", {}},
    };
    return rows;
}

bool fpr_NVR(const std::string& cProg, std::string_view cTipo) {
    return kesmo::dispatch({retailKeyTable(), "sys_NVfiles", false}, cProg, cTipo);
}

} // namespace labels
