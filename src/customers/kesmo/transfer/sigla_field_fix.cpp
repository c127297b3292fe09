#include "customers/kesmo/transfer/sigla_field_fix.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace kesmo::transfer {

std::string SiglaFieldFix(const std::optional<std::string>& value, devices::OdbcKind kind) {
    if (!value) return std::string();
    switch (kind) {
    case devices::OdbcKind::Text:
        return *value;
    case devices::OdbcKind::Number:
        return base::Str(base::Val(base::Alltrim(*value)), 13, 2);
    default:
        return std::string();
    }
}

} // namespace kesmo::transfer
