#include "platform/table/area_fields.hpp"

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/field_access.hpp"
#include "platform/table/workspace.hpp"

namespace table {
namespace {

class AreaFields final : public macro::FieldAccess {
public:
    std::optional<macro::FieldHandle> resolve(std::string_view alias, std::string_view name) const override {
        WorkArea* w = alias.empty() || base::iequals(base::Trim(alias), "FIELD") ? current() : area(alias);
        if (!w) return std::nullopt;
        int n = w->fieldPos(name);
        if (!n) return std::nullopt;
        return macro::FieldHandle{w->number(), n};
    }
    base::Value read(macro::FieldHandle f) const override { return of(f).fieldGet(f.field); }
    void write(macro::FieldHandle f, const base::Value& v) override { of(f).fieldPut(f.field, v); }
    std::optional<macro::FieldShape> shape(macro::FieldHandle f) const override {
        const auto& d = of(f).field(f.field);
        return macro::FieldShape{d.type, d.length, d.decimals};
    }

private:
    // A handle lives for one evaluation, but the expression may close areas.
    static WorkArea& of(macro::FieldHandle f) {
        WorkArea* w = area(f.area);
        if (!w) throw base::RuntimeError("Area di lavoro non in uso", std::to_string(f.area));
        return *w;
    }
};

} // namespace

void installAreaFields() {
    static AreaFields fields;
    static bool installed = false;
    if (installed) return;
    macro::installFieldAccess(&fields);
    installed = true;
}

} // namespace table
