/*
 * Keeps two ways to the repair programs apart: ks_test goes into the macro registry, while the
 * table in byName() serves toolNames and runTool. registerPrograms also registers the two
 * recoveries, and must have run before ks_test is called by name.
 */
#include "customers/kesmo/repair/programs.hpp"

#include <optional>

#include "customers/kesmo/repair/del_barcode.hpp"
#include "customers/kesmo/repair/fix_barcode.hpp"
#include "customers/kesmo/repair/fix_costi.hpp"
#include "customers/kesmo/repair/fix_ril.hpp"
#include "customers/kesmo/repair/ks_test.hpp"
#include "customers/kesmo/repair/ord_for_st.hpp"
#include "customers/kesmo/repair/zap_components.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::repair {

namespace {

struct Tool {
    const char* name;
    base::Value (*run)();
};

const std::vector<Tool>& byName() {
    static const std::vector<Tool> t{
        {"FIX_RIL", FIX_RIL},
        {"FIXCOSTI", FIXCOSTI},
        {"ks_test_zap", ks_test_zap},
        {"ord_for_st", ord_for_st},
    };
    return t;
}

} // namespace

void registerPrograms() {
    macro::registerFunctions({{"ks_test", macro::noArgs(ks_test)}});
    registerCancelRecovery();
    registerUnloadRecovery();
}

std::vector<std::string> toolNames() {
    std::vector<std::string> names;
    for (const Tool& t : byName()) names.emplace_back(t.name);
    return names;
}

std::optional<base::Value> runTool(std::string_view name) {
    // Both names are upper-cased because the table mixes cases: "fixcosti" finds FIXCOSTI and
    // "KS_TEST_ZAP" finds ks_test_zap. A Value(false) comes from a tool that ran, nullopt from a
    // name not found.
    for (const Tool& t : byName())
        if (base::Upper(t.name) == base::Upper(name)) return t.run();
    return std::nullopt;
}

} // namespace kesmo::repair
