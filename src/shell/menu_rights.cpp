/*
 * Finds the level a user group has on menu entries from the rows of Z_GRUPPI, keyed by caption or
 * by program call. readRights loads one group's levels into a map; the searches then walk the menu
 * or its tree and leave their answer in sys_liv, while pass uses the same map to enable and
 * disable items. The searches only change sys_liv where a row exists, so their callers set it to 1
 * first. menuRightsPass has splitSharedRights add missing program rows before it reads the map.
 */
#include "shell/menu_rights.hpp"

#include <array>
#include <map>
#include <set>

#include "dictionary/z_menu.hpp"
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
constexpr int kGroups = 10;

using Nodes = std::vector<dict::MenuNode>;
const std::vector<dict::MenuEntry>& tree() { return dict::sys_zMenu(); }
// Built on the first call and kept, so pointers to its nodes stay good for the whole process.
const Nodes& treeNodes() {
    static const Nodes nodes = dict::menuTree(tree());
    return nodes;
}

window::Menu* mainBar() {
    window::Window* w = ui::sysWindow().main;
    if (!w || w->kind() != window::Kind::Form) return nullptr;
    return static_cast<window::Form*>(w)->menuBarIfAny();
}

// Groups 0 to 9 are fields 2 to 11. A group outside that range, or a field that holds no number,
// gives level 0.
int levelOf(const table::WorkArea& wa, int group) {
    if (group < 0 || group >= kGroups) return 0;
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

// On success Z_GRUPPI stays the current area, on its first row. If it can't be selected, the area
// current before is selected again and the map is empty, so every lookup finds no row.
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

// No row and a row with level 0 are different answers: without a row the level in force stays,
// while 0 closes the entry.
std::optional<int> rowOf(const Rights& rights, const std::string& key) {
    auto it = rights.find(key);
    return it == rights.end() ? std::nullopt : std::optional<int>(it->second);
}

// The row of an item: its program's, else its caption's. `entry` is the tree's
// entry of the item, when the menu was built from the tree.
std::optional<int> itemRow(const Rights& rights, std::string_view caption, const dict::MenuEntry* entry) {
    // The program's row wins whatever its level, 0 included; the caption's row counts only when
    // there is none.
    if (entry && entry->action)
        if (std::optional<int> own = rowOf(rights, programRightsKey(*entry->action))) return own;
    return rowOf(rights, rightsKey(caption));
}

// The node of item `pos` of `menu`, when the menu holds the tree's `nodes` as
// the bar builder put them; nullptr for a menu built otherwise.
const dict::MenuNode* nodeOf(const Nodes* nodes, const window::Menu& menu, int pos) {
    // Positions match the tree only while the counts agree. After an item is added or removed the
    // whole menu yields nullptr, and so do its submenus through childrenOf; their items are then
    // looked up by caption alone.
    if (!nodes || static_cast<int>(nodes->size()) != menu.itemCount()) return nullptr;
    const dict::MenuNode& n = (*nodes)[static_cast<std::size_t>(pos - 1)];
    const dict::MenuEntry& e = tree()[n.index];
    const window::MenuItem& it = menu.item(pos);
    switch (it.kind) {
    case window::ItemKind::Action: return e.isItem() && e.caption == it.caption ? &n : nullptr;
    case window::ItemKind::Submenu:
        // Trimmed on both sides because the bar builder's titles end in a blank that the tree's
        // captions lack.
        return e.isPopup() && it.submenu && base::Trim(it.submenu->title()) == base::Trim(e.caption) ? &n : nullptr;
    case window::ItemKind::Separator: return e.isSeparator() ? &n : nullptr;
    }
    return nullptr;
}

const dict::MenuEntry* entryOf(const dict::MenuNode* node) { return node ? &tree()[node->index] : nullptr; }
const Nodes* childrenOf(const dict::MenuNode* node) { return node ? &node->children : nullptr; }

// Which item a search looks for: the caption as written, or its key.
struct Wanted {
    std::string caption;
    bool exact;
    bool matches(std::string_view c) const { return exact ? c == caption : rightsKey(c) == rightsKey(caption); }
};

// Depth first, with levels inherited on the way down: under a submenu whose row says 3, an item
// without a row gets 3 and an item whose row says 0 gets 0. The first match ends the search, with
// or without a row.
bool search(const Wanted& want, window::Menu& menu, const Nodes* nodes, const Rights& rights) {
    const int restore = ui::sysLiv();
    for (int i = 1; i <= menu.itemCount(); ++i) {
        const window::MenuItem& it = menu.item(i);
        const dict::MenuNode* node = nodeOf(nodes, menu, i);
        if (it.kind == window::ItemKind::Action) {
            if (!want.matches(it.caption)) continue;
            if (std::optional<int> level = itemRow(rights, it.caption, entryOf(node))) ui::setSysLiv(*level);
            return true;
        }
        if (it.kind != window::ItemKind::Submenu || !it.submenu) continue;
        if (std::optional<int> level = rowOf(rights, rightsKey(it.submenu->title()))) ui::setSysLiv(*level);
        // A submenu at level 0 is searched too, since an item's own row overrules it.
        if (search(want, *it.submenu, childrenOf(node), rights)) return true;
        // Undoes this submenu's level, so that the next sibling does not inherit it.
        ui::setSysLiv(restore);
    }
    return false;
}

// The level of tree entry `index` within `nodes`, as search gives it.
bool searchEntry(std::size_t index, const Nodes& nodes, const Rights& rights) {
    const int restore = ui::sysLiv();
    for (const dict::MenuNode& n : nodes) {
        const dict::MenuEntry& e = tree()[n.index];
        if (n.index == index && e.isItem()) {
            if (std::optional<int> level = itemRow(rights, e.caption, &e)) ui::setSysLiv(*level);
            return true;
        }
        if (!e.isPopup()) continue;
        if (std::optional<int> level = rowOf(rights, rightsKey(e.title()))) ui::setSysLiv(*level);
        if (searchEntry(index, n.children, rights)) return true;
        ui::setSysLiv(restore);
    }
    return false;
}

// Nothing is inherited here: each item and submenu follows its own row, and one without a row
// keeps the state it had.
void pass(window::Menu& menu, const Nodes* nodes, const Rights& rights) {
    for (int i = 1; i <= menu.itemCount(); ++i) {
        const window::MenuItem& it = menu.item(i);
        const dict::MenuNode* node = nodeOf(nodes, menu, i);
        if (it.kind == window::ItemKind::Action) {
            if (std::optional<int> level = itemRow(rights, it.caption, entryOf(node))) menu.enableItem(i, *level != 0);
        } else if (it.kind == window::ItemKind::Submenu && it.submenu) {
            if (std::optional<int> level = rowOf(rights, rightsKey(it.submenu->title()))) menu.enableItem(i, *level != 0);
            pass(*it.submenu, childrenOf(node), rights);
        }
    }
}

// Switches every match instead of stopping at the first. A submenu whose title matches is switched
// as a whole and its items are not looked at. The key must already have been through rightsKey.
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

// The caption keys of the tree that items of different programs share, each
// with the program keys of those items.
const std::map<std::string, std::set<std::string>>& sharedCaptions() {
    // The set holds distinct program keys, so one program listed twice under a caption does not
    // make it shared. Items "~Stampa" and "Stampa" that call a and b without arguments give
    // "STAMPA" with "A()" and "B()".
    static const std::map<std::string, std::set<std::string>> shared = [] {
        std::map<std::string, std::set<std::string>> all, out;
        for (const dict::MenuEntry& e : tree())
            if (e.isItem()) all[rightsKey(e.caption)].insert(programRightsKey(*e.action));
        for (auto& [caption, programs] : all)
            if (programs.size() > 1) out.emplace(caption, std::move(programs));
        return out;
    }();
    return shared;
}

using Levels = std::array<double, kGroups>;

// Every row's levels by its key (the last row of a key wins).
std::map<std::string, Levels> readAllRows(table::WorkArea& wa) {
    // Leaves the table at its end; a caller that needs a row must move the record pointer itself.
    std::map<std::string, Levels> rows;
    for (wa.goTop(); !wa.eof(); wa.skip()) {
        Levels& l = rows[rightsKey(wa.fieldGet("VALORE").text())];
        for (int g = 0; g < kGroups; ++g) l[static_cast<std::size_t>(g)] = levelOf(wa, g);
    }
    return rows;
}

// The rows a shared caption's row owes its programs: (program key, levels).
std::vector<std::pair<std::string, Levels>> owedRows(const std::map<std::string, Levels>& rows) {
    std::vector<std::pair<std::string, Levels>> owed;
    for (const auto& [caption, programs] : sharedCaptions()) {
        auto row = rows.find(caption);
        if (row == rows.end()) continue;
        // Programs that already have a row are passed over, so a repeated split adds nothing and
        // levels set for a program since then are kept.
        for (const std::string& program : programs)
            if (!rows.count(program)) owed.emplace_back(program, row->second);
    }
    return owed;
}

} // namespace

// Captions and stored VALORE texts both go through here, so case, "~", padding and anything past
// the field's width can't keep them apart. The second trim removes a blank that the cut may leave
// at the end.
std::string rightsKey(std::string_view caption) {
    std::string s = base::Upper(base::Strtran(caption, "~"));
    return base::Trim(base::Left(base::Trim(s), kKeyWidth));
}

// A call of Stampa with "A" and true gives "STAMPA(A,.T.)". An argument that is neither text nor
// logical leaves its place between the commas empty, and the key is cut to the same width as a
// caption's.
std::string programRightsKey(const dict::MenuCall& call) {
    std::string key = call.program + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const base::Value& a = call.args[i];
        key += (i ? "," : "") + (a.isText() ? a.text() : a.isLogical() ? (a.logical() ? ".T." : ".F.") : "");
    }
    return rightsKey(base::Strtran(key + ")", " "));
}

std::optional<int> rightsRowLevel(std::string_view caption, int group) {
    return rowOf(readRights(group), rightsKey(caption));
}

// Without a main menu bar the level is 1 and the result false; the rights table is still selected,
// as the other overload does.
bool MenuLiv(std::string_view cSeek) {
    window::Menu* bar = mainBar();
    if (bar) return MenuLiv(cSeek, *bar);
    ui::setSysLiv(1);
    selectRights();
    return false;
}

bool MenuLiv(std::string_view cSeek, window::Menu& menu) {
    const Rights rights = readRights(sysGroup());
    const Nodes* nodes = menu.isBar() ? &treeNodes() : nullptr;
    // The caption as written is tried over the whole menu before any match by key, so "~Stampa"
    // finds its own item even when a plain "Stampa" comes earlier.
    for (const bool exact : {true, false}) {
        ui::setSysLiv(1);
        if (search(Wanted{std::string(cSeek), exact}, menu, nodes, rights)) return true;
    }
    ui::setSysLiv(1);
    return false;
}

bool MenuLivEntry(std::size_t index) {
    const Rights rights = readRights(sysGroup());
    ui::setSysLiv(1);
    const bool found = searchEntry(index, treeNodes(), rights);
    if (!found) ui::setSysLiv(1);
    return found;
}

// The result is false whether or not an item matched.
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
    // Has to come before the rows are read, so that rows added now already count in this pass.
    splitSharedRights();
    const Rights rights = readRights(group);
    if (!table::area("Z_GRUPPI")) return;
    pass(menu, menu.isBar() ? &treeNodes() : nullptr, rights);
}

int splitSharedRights() {
    if (sharedCaptions().empty() || !selectRights()) return 0;
    table::WorkArea& wa = *table::current();
    // This look without a lock spares the table lock when no row is owed.
    if (owedRows(readAllRows(wa)).empty()) return 0;
    // Under the table's lock, read again: another workstation may have
    // split them meanwhile. A lock refused leaves it to the next login.
    if (!wa.flock()) return 0;
    const auto owed = owedRows(readAllRows(wa));
    int added = 0;
    for (const auto& [program, levels] : owed) {
        // A refused append ends the loop; the rows added so far are kept, and a later run finds
        // only the rest owed.
        if (!wa.appendBlank()) break;
        wa.fieldPut("VALORE", base::Value(program));
        for (int g = 0; g < kGroups; ++g) wa.fieldPut(g + 2, base::Value(levels[static_cast<std::size_t>(g)]));
        ++added;
    }
    // Committed before the unlock, so the next workstation to get the lock finds the new rows.
    wa.commit();
    wa.unlock();
    wa.goTop();
    return added;
}

// Without a numeric sys_group the group is 0, the one checkLogin turns away as disabled.
int sysGroup() {
    const base::Value* v = macro::findVariable("sys_group");
    return v && v->isNumber() ? static_cast<int>(v->number()) : 0;
}

} // namespace shell
