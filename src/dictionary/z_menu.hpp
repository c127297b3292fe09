#pragma once
// The menu tree: the one flat, ordered list from which the menu bar is built and
// through which every program of the system is started. It is fixed in the
// program, built once at start-up (kept as sys_zMenu) and never changed.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace dict {

// A menu action: one named program called with literal arguments (texts or
// logicals), e.g. fpr_Kesmo("ril_imp","CS"). Program names are compared without
// letter case when resolved (Pr72 and pr72 are one program).
struct MenuCall {
    std::string program;            // as written in the tree: "fpr_Kesmo", "Pr72"
    std::vector<base::Value> args;  // the literal arguments, in order
    std::string text;               // the call as written: fpr_Kesmo("ril_imp","CS")
};

enum class MenuKind { Separator, Item, Popup };

// One entry of the tree. A separator has only its level and the caption "-";
// an item has an action; a pop-up (top menu or submenu) has the side-bar text
// that only the image menu shows.
struct MenuEntry {
    std::string level;              // "-" top menu, "--", "---"; only its length counts
    std::string caption;            // "~" marks the hot key; "-" alone is a separator
    std::optional<MenuCall> action; // items only
    std::string barText;            // pop-ups only
    int image = 0;                  // bitmap resource 901..913 of the image menu, 0 = none

    int depth() const { return static_cast<int>(level.size()); }
    // The caption decides a separator first; then an action makes an item,
    // anything else a pop-up (whatever follows the entry in the list).
    MenuKind kind() const;
    bool isSeparator() const { return kind() == MenuKind::Separator; }
    bool isItem() const { return kind() == MenuKind::Item; }
    bool isPopup() const { return kind() == MenuKind::Popup; }
    // Title of a pop-up as the plain bar shows it and the group rights key it:
    // the caption followed by one blank ("~Vendite ").
    std::string title() const { return caption + " "; }
};

// Builds a new list of all 262 entries in tree order: the standard menus, the
// clothing customer's menus, then the service and help menus.
std::vector<MenuEntry> z_menu();

// The tree of the running program (sys_zMenu): built on first call, then the
// same list until the program ends. Safe to call from any thread.
const std::vector<MenuEntry>& sys_zMenu();

// Tree rule. Position one past the last entry that belongs to the pop-up at
// `popup`: the entries after it up to, not including, the next entry whose level
// is no deeper than the pop-up's own. Requires popup < entries.size(); for an
// entry that is not a pop-up the result is popup + 1.
std::size_t popupEnd(const std::vector<MenuEntry>& entries, std::size_t popup);

// One entry placed in the tree: its position in the list and, for a pop-up, what
// the bar builder puts into it, in order.
struct MenuNode {
    std::size_t index = 0;
    std::vector<MenuNode> children;
};

// The menu bar as the bar builder forms it from the flat list: each node an entry
// of the bar, pop-ups holding their contents. An entry deeper than its pop-up
// with no submenu entry between goes directly into that pop-up; a pop-up whose
// next entry is not deeper stays empty.
std::vector<MenuNode> menuTree(const std::vector<MenuEntry>& entries);

// Lookup by caption, as the dispatcher finds the entry of a picked item: the
// first entry whose caption equals `caption` exactly (case, blanks, "~" and a
// trailing "." all count), so a repeated caption always finds its first entry.
// Returns nullptr when no entry has that caption. The caller runs the action only
// of an item.
const MenuEntry* findMenuEntry(const std::vector<MenuEntry>& entries, std::string_view caption);

// Whether an action writes the data folder as what it is for (a recount, a
// rebuild, a batch posting, an import, a notes form): the menu refuses it at
// its start to a user who may only look. An action that only reads, or whose
// screens keep the view-only rule on their own saves (the key screens, the
// documents), or that refuses such a user itself with its own words, is not
// one. By the program the entry calls, its letter case aside; for the
// customer's dispatchers (fpr_Kesmo, fpr_NVR) by the program they are given.
bool menuActionWrites(const MenuCall& call);

// Every program name the tree's actions call, once each (names equal without
// letter case count as one), in order of first use, spelled as first used.
std::vector<std::string> menuProgramNames(const std::vector<MenuEntry>& entries);

// ---------------------------------------------------------------------------
// Stand-ins for menu programs not yet built, so that every entry can run from
// the start. Each later module registers its real programs in their place.

// A program as the menu calls it: literal arguments in, result ignored.
using MenuProgram = std::function<base::Value(std::span<const base::Value>)>;

// The text a stand-in shows (";" is a line break). It names no program: the
// box is titled with the menu entry that ran it.
std::string notAvailableText();

// STAND-IN: how a stand-in shows its text. Until the screen toolkit's message box
// exists it writes the text to standard error; the shell replaces it with its
// message box at start-up. An empty function restores the default.
void setNotAvailableNotice(std::function<void(const std::string&)> notice);

// A program that only shows notAvailableText() through the notice above
// and returns NIL.
MenuProgram notAvailableProgram(std::string program);

// Registers a stand-in, through `add`, for every program of menuProgramNames(entries)
// that `known` does not already know. `known` and `add` are the program
// registry's look-up and registration. Returns how many stand-ins were added.
std::size_t registerMenuStandIns(const std::vector<MenuEntry>& entries,
                                 const std::function<bool(const std::string&)>& known,
                                 const std::function<void(const std::string&, MenuProgram)>& add);

// The same against the process-wide program registry of expressions: every
// program the tree calls that no module has registered yet gets its stand-in.
std::size_t registerMenuStandIns(const std::vector<MenuEntry>& entries);

} // namespace dict
