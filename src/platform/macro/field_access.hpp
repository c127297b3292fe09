#pragma once
// Fields reached by name while an expression is evaluated: unaliased names,
// ALIAS->NAME and FIELD->NAME in filters, browse columns and dictionary texts.
// The table layer implements FieldAccess over its work areas and installs it for
// the whole process; macro itself knows nothing of tables.
#include <optional>
#include <string_view>

#include "platform/base/value.hpp"

namespace macro {

// Names one field of one work area; its meaning belongs to the implementation.
struct FieldHandle {
    int area = 0;
    int field = 0;
};

// How a field is stored: its type letter (C N D L), width and decimals.
struct FieldShape {
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    // The field `name` of the work area `alias` (empty: the current work area).
    // Both names as written in the expression; compare them without letter case.
    // Returns nullopt when no open area has that alias or the area has no such field.
    virtual std::optional<FieldHandle> resolve(std::string_view alias, std::string_view name) const = 0;
    // The field's value in the area's current record. May raise base::RuntimeError.
    virtual base::Value read(FieldHandle field) const = 0;
    // Replaces the field's value in the current record (FIELD->X := v). Raises
    // base::RuntimeError when the value cannot be stored (wrong type, no lock ...).
    virtual void write(FieldHandle field, const base::Value& value) = 0;
    // The field's stored shape; nullopt when the implementation keeps none.
    virtual std::optional<FieldShape> shape(FieldHandle) const { return std::nullopt; }
};

// Installs the field access used by every expression from now on; nullptr removes
// it (then every field reference raises "Campo non esistente"). The caller keeps
// the object alive while it is installed.
void installFieldAccess(FieldAccess* access);
// The installed field access, or nullptr.
FieldAccess* fieldAccess();

} // namespace macro
