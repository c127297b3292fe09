#include "ui/field_domains.hpp"

#include <filesystem>

#include "dictionary/z_domain.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"

namespace ui {

namespace {

constexpr std::string_view kTag = "_domain";

// The data file of the table open as `alias`: the base name of its file.
std::string fileOf(std::string_view alias) {
    if (const table::WorkArea* w = table::area(alias)) return std::filesystem::path(w->path()).stem().string();
    return std::string(alias);
}

// The field a form's name stands for: the part after "->".
std::string_view fieldOf(std::string_view name) {
    const std::size_t arrow = name.rfind("->");
    return arrow == std::string_view::npos ? name : name.substr(arrow + 2);
}

} // namespace

std::optional<get::FieldDomain> domainOf(std::string_view alias, std::string_view field) {
    return dict::fieldDomain(fileOf(alias), field);
}

void checkDomain(get::Get& g, get::FieldDomain d) {
    if (get::hasTag(g, kTag)) return;
    // Tagged among the field's kinds; a cargo of another sort is the
    // screen's own and stays.
    if (g.cargo.isText() || g.cargo.isNil())
        g.cargo = base::Value((g.cargo.isText() ? g.cargo.text() : std::string()) + std::string(kTag));
    g.postBlock = [d = std::move(d), own = std::move(g.postBlock)](get::Get& self) {
        if (const std::optional<get::Refusal> r = get::refusal(d, self.varGet(), self.type() == 'N' ? self.decimals() : -1)) {
            Msg(r->title, r->text, "K", "!");
            return false;
        }
        return !own || own(self);
    };
}

bool checkFieldDomain(get::Get& g, std::string_view alias) {
    const std::string_view field = fieldOf(g.name());
    if (field.empty()) return false;
    std::optional<get::FieldDomain> d = domainOf(alias, field);
    if (!d) return false;
    checkDomain(g, std::move(*d));
    return true;
}

void checkDomains(const get::GetList& list, std::string_view alias, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i)
        if (list[i]) checkFieldDomain(*list[i], alias);
}

void tableDomains(const get::GetList& list) {
    for (const get::GetPtr& g : list) {
        if (!g || g->tableAlias().empty() || get::hasTag(*g, kTag)) continue;
        if (std::optional<get::FieldDomain> d = domainOf(g->tableAlias(), g->tableField())) checkDomain(*g, std::move(*d));
    }
}

} // namespace ui
