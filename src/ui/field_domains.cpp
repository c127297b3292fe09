#include "ui/field_domains.hpp"

#include <filesystem>

#include "dictionary/z_domain.hpp"
#include "platform/base/picture.hpp"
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

get::FieldDomain pictureDomain(const get::Get& g) {
    // The template after the functions ("@K 999.99"), else the value as the
    // field shows it: its places before and after the point.
    std::string_view pic = g.picture();
    if (!pic.empty() && pic[0] == '@') {
        const std::size_t blank = pic.find(' ');
        pic = blank == std::string_view::npos ? std::string_view() : pic.substr(blank + 1);
    }
    const std::string shown = pic.empty() ? base::Transform(g.varGet(), g.picture()) : std::string();
    const std::string_view mask = pic.empty() ? std::string_view(shown) : pic;
    int whole = 0, dec = 0;
    bool point = false;
    for (const char c : mask) {
        if (c == '.') point = true;
        else if (c == '9' || c == '#' || c == '*' || c == '$' || (pic.empty() && c != ','))
            ++(point ? dec : whole);
    }
    return get::figureDomain(whole + (dec > 0 ? dec + 1 : 0), dec);
}

void tableDomains(const get::GetList& list) {
    for (const get::GetPtr& g : list) {
        if (!g || get::hasTag(*g, kTag)) continue;
        if (!g->tableAlias().empty())
            if (std::optional<get::FieldDomain> d = domainOf(g->tableAlias(), g->tableField())) {
                checkDomain(*g, std::move(*d));
                continue;
            }
        if (g->type() == 'N') checkDomain(*g, pictureDomain(*g));
    }
}

} // namespace ui
