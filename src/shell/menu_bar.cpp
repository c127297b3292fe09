// The main window's menu bar and the menu dispatcher.
#include "shell/menu_bar.hpp"

#include "shell/idle_mark.hpp"

#include <optional>

#include "dictionary/z_menu.hpp"
#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/base/error.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/menu.hpp"
#include "shell/computer_time.hpp"
#include "shell/menu_rights.hpp"
#include "shell/startup.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"
#include "ui/view_only.hpp"

namespace shell {
namespace {

constexpr int kF1 = 65648;

// Whether a menu program is running: while one runs, the menu starts nothing
// else (a choice that reaches the dispatcher meanwhile is ignored).
bool running = false;

struct RunningMark {
    RunningMark() { running = true; }
    ~RunningMark() { running = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
};

void writeMark(std::string_view what) {
    if (table::WorkArea* user = table::area("USER")) user->fieldPut("LAST_POSIZ", positionMark(what));
}

// F1 while a menu program runs: the help of the active window, when the help
// viewer is there.
base::Value help(const base::Value&, const base::Value&, event::EventTarget*) {
    if (macro::functionExists("z_help")) macro::callFunction("z_help");
    return {};
}

// Whether the action ends the session (the exit, the change of user): the
// shell's own, which notes the session's end for every user.
bool sessionEnd(const dict::MenuCall& call) {
    const std::string program = base::Lower(call.program);
    return program == "appquit" || program == "ingresso";
}

// The action of `e` for a user who may only look: what it opens of the data
// folder opens read only, so that its first write, or its action's record,
// is refused before anything changes. The rights table is closed first (the
// action opens it again, read only, when it needs it); the user's row, open
// before, keeps the session's own notes. False when the action was stopped
// by such a refusal (its tables closed).
bool runLookingOnly(const dict::MenuEntry& e) {
    if (table::area("Z_GRUPPI")) {
        table::select("Z_GRUPPI");
        table::closeArea();
    }
    const ui::LookOnlyRun looking(true);
    try {
        macro::callFunction(e.action->program, e.action->args);
    } catch (const base::RuntimeError& err) {
        if (!ui::lookOnlyRefusal(err)) throw;
        closeEveryTable();
        return false;
    }
    return true;
}

} // namespace

std::string positionMark(std::string_view what) {
    return base::Dtoc(base::Date::today()) + " " + computerTime() + " - " + base::Strtran(what, "~");
}

int CreaMenu(int nItem0, int nDepth0, window::Menu& oMenu0) {
    const auto& tree = dict::sys_zMenu();
    const int size = static_cast<int>(tree.size());
    for (int n = nItem0; n <= size; ++n) {
        const dict::MenuEntry& e = tree[n - 1];
        const int depth = e.depth();
        if (depth < nDepth0) return n - 1;
        if (e.isSeparator()) {
            oMenu0.addSeparator();
        } else if (e.isItem()) {
            // The item runs its own entry: the menu rights and the action of
            // the item chosen, not of the first one of its caption.
            const std::size_t index = static_cast<std::size_t>(n - 1);
            oMenu0.addItem(e.caption, [index] { FprEntry(index); });
        } else {
            auto* sub = oMenu0.add<window::Menu>();
            sub->setTitle(e.title());
            sub->setSelectCallback(menuSelected);
            n = CreaMenu(n + 1, depth + 1, *sub);
            oMenu0.addSubmenu(sub);
        }
    }
    return size + 1;
}

void menuSelected(int pos, window::Menu& menu) {
    if (pos < 1 || pos > menu.itemCount()) return;
    const window::MenuItem& it = menu.item(pos);
    if (it.kind == window::ItemKind::Action) Fpr(it.caption);
}

bool menuProgramRunning() { return running; }

namespace {

// Fpr's steps for the entry `index` of the tree, or for the caption alone
// when the tree has no entry of it.
bool run(std::string_view cProg, std::optional<std::size_t> index) {
    if (running) return false;
    const RunningMark mark;
    macro::RunningProgram program("Fpr");
    macro::setPublic("sys_timer", secondsSinceMidnight());
    cancelIdleMarkLater();
    if (!Carica()) {
        closeEveryTable();
        return false;
    }
    if (index) MenuLivEntry(*index);
    else MenuLiv(cProg);
    if (ui::sysLiv() == 0) {
        closeEveryTable();
        return false;
    }
    // An action that writes is refused at its start to a user who may only
    // look, as the key screens refuse a save.
    if (const dict::MenuEntry* e = index ? &dict::sys_zMenu()[*index] : nullptr;
        e && e->action && ui::viewOnly() && dict::menuActionWrites(*e->action)) {
        ui::tellViewOnly(base::Strtran(e->caption, "~") + ": procedura non eseguita");
        closeEveryTable();
        return true;
    }
    writeMark(cProg);
    if (table::WorkArea* user = table::area("USER")) user->goTo(user->recNo());
    const bool maker = ui::makerBrand();
    if (!maker) event::boundEvents().bind(kF1, help);
    if (const dict::MenuEntry* e = index ? &dict::sys_zMenu()[*index] : nullptr; e && e->action) {
        const ui::MenuEntryTitle entry(e->caption);
        macro::noteLine();
        if (!ui::viewOnly() || sessionEnd(*e->action)) {
            macro::callFunction(e->action->program, e->action->args);
        } else if (!runLookingOnly(*e)) {
            ui::tellViewOnly(base::Strtran(e->caption, "~") + ": procedura non eseguita");
        }
    }
    if (Carica())
        writeMark("Menu");
    else
        writeIdleMarkLater();  // once the record is free again
    closeEveryTable();
    if (!maker) event::boundEvents().unbind(kF1);
    return true;
}

} // namespace

bool Fpr(std::string_view cProg) {
    const auto& tree = dict::sys_zMenu();
    const dict::MenuEntry* e = dict::findMenuEntry(tree, cProg);
    return run(cProg, e ? std::optional<std::size_t>(static_cast<std::size_t>(e - tree.data())) : std::nullopt);
}

bool FprEntry(std::size_t index) {
    const auto& tree = dict::sys_zMenu();
    if (index >= tree.size() || !tree[index].isItem()) return false;
    return run(tree[index].caption, index);
}

} // namespace shell
