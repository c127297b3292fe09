#include "shell/menu_rights.hpp"

#include <map>

#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/menu.hpp"
#include "shell/shell_settings.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

constexpr int kKeyWidth = 30;  // width of VALORE

window::Menu* mainBar() {
    window::Window* w = ui::sysWindow().main;
    if (!w || w->kind() != window::Kind::Form) return nullptr;
    return static_cast<window::Form*>(w)->menuBarIfAny();
}

int levelOf(const table::WorkArea& wa, int group) {
    if (group < 0 || group > 9) return 0;
    const base::Value v = wa.fieldGet(group + 2);  // G0 is field 2
    return v.isNumber() ? static_cast<int>(v.number()) : 0;
}

bool selectRights() {
    if (!ui::GSelect("Z_GRUPPI")) return false;
    table::current()->setOrder(1);
    return true;
}


// Every row's level for one group by its key; the last row of a key wins.
using Rights = std::map<std::string, int>;

Rights readRights(int group) {
    Rights rights;
    const int area = table::currentArea();
    if (!selectRights()) {
        table::select(area);
        return rights;
    }
    table::WorkArea& wa = *table::current();
    for (wa.goTop(); !wa.eof(); wa.skip()) rights[rightsKey(wa.fieldGet("VALORE").text())] = levelOf(wa, group);
    wa.goTop();
    return rights;
}

bool search(std::string_view key, window::Menu& menu, const Rights& rights) {
    const int restore = ui::sysLiv();
    auto row = [&](std::string_view caption) {
        auto it = rights.find(rightsKey(caption));
        if (it != rights.end()) ui::setSysLiv(it->second);
    };
    for (int i = 1; i <= menu.itemCount(); ++i) {
        const window::MenuItem& it = menu.item(i);
        if (it.kind == window::ItemKind::Action) {
            if (rightsKey(it.caption) != key) continue;
            row(it.caption);
            return true;
        }
        if (it.kind != window::ItemKind::Submenu || !it.submenu) continue;
        row(it.submenu->title());
        if (search(key, *it.submenu, rights)) return true;
        ui::setSysLiv(restore);
    }
    return false;
}

void activate(std::string_view key, bool on, window::Menu& menu) {
    for (int i = 1; i <= menu.itemCount(); ++i) {
        const window::MenuItem& it = menu.item(i);
        if (it.kind == window::ItemKind::Action) {
            if (rightsKey(it.caption) == key) menu.enableItem(i, on);
        } else if (it.kind == window::ItemKind::Submenu && it.submenu) {
            if (rightsKey(it.submenu->title()) == key) menu.enableItem(i, on);
            else activate(key, on, *it.submenu);
        }
    }
}

} // namespace

std::string rightsKey(std::string_view caption) {
    std::string s = base::Upper(base::Strtran(caption, "~"));
    return base::Trim(base::Left(base::Trim(s), kKeyWidth));
}

std::optional<int> rightsRowLevel(std::string_view caption, int group) {
    const Rights rights = readRights(group);
    auto it = rights.find(rightsKey(caption));
    return it == rights.end() ? std::nullopt : std::optional<int>(it->second);
}

bool MenuLiv(std::string_view cSeek) {
    window::Menu* bar = mainBar();
    if (bar) return MenuLiv(cSeek, *bar);
    ui::setSysLiv(1);
    selectRights();
    return false;
}

bool MenuLiv(std::string_view cSeek, window::Menu& menu) {
    const Rights rights = readRights(sysGroup());
    ui::setSysLiv(1);
    const bool found = search(rightsKey(cSeek), menu, rights);
    if (!found) ui::setSysLiv(1);
    return found;
}

bool MenuActivate(std::string_view cSeek, bool lActivate) {
    if (window::Menu* bar = mainBar()) activate(rightsKey(cSeek), lActivate, *bar);
    return false;
}

bool MenuActivate(std::string_view cSeek, bool lActivate, window::Menu& menu) {
    activate(rightsKey(cSeek), lActivate, menu);
    return false;
}

void menuRightsPass(int group) {
    if (window::Menu* bar = mainBar()) menuRightsPass(group, *bar);
}

void menuRightsPass(int group, window::Menu& menu) {
    if (!selectRights()) return;
    table::WorkArea& wa = *table::current();
    for (wa.goTop(); !wa.eof(); wa.skip())
        MenuActivate(base::Trim(wa.fieldGet("VALORE").text()), levelOf(wa, group) != 0, menu);
}

int sysGroup() {
    const base::Value* v = macro::findVariable("sys_group");
    return v && v->isNumber() ? static_cast<int>(v->number()) : 0;
}

} // namespace shell
