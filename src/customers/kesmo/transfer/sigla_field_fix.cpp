#include "customers/kesmo/transfer/sigla_field_fix.hpp"

#include "platform/base/intake.hpp"
#include "platform/base/numbers.hpp"

namespace kesmo::transfer {

std::string SiglaFieldFix(const std::optional<std::string>& value, devices::OdbcKind kind) {
    if (!value) return std::string();
    switch (kind) {
    case devices::OdbcKind::Text:
        return *value;
    case devices::OdbcKind::Number:
        // Read whole: "1e3" is 1000, not 1 (extractTable refuses a number
        // that does not read or fit before it comes here).
        return base::Str(base::outsideNumber(*value, 13, 2).value.value_or(0), 13, 2);
    default:
        return std::string();
    }
}

} // namespace kesmo::transfer
