#include "ui/match_list.hpp"

#include <algorithm>

#include "dictionary/z_file.hpp"
#include "dictionary/z_match.hpp"
#include "dictionary/z_menu.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/proc_loop.hpp"
#include "ui/table_browse.hpp"

namespace ui {

namespace {

// A name the registry holds a function for (an emptied entry does not count).
bool callable(std::string_view name) {
    const macro::Function* f = macro::findFunction(name);
    return f && *f;
}

// The advanced search's condition: the word is data, compared with the text of
// the field; it is never compiled.
class WordFilter : public base::CodeBlock {
public:
    WordFilter(std::string field, std::string word)
        : field_(std::move(field)), word_(std::move(word)),
          text_("\"" + word_ + "\"$TRANSFORM(" + field_ + ",\"@!\")") {}
    base::Value eval(std::span<const base::Value>) const override {
        table::WorkArea* w = table::current();
        if (!w) return false;
        if (!pos_ || area_ != w) {
            area_ = w;
            pos_ = w->fieldPos(base::Trim(field_));
        }
        if (!pos_) return false;
        return base::Transform(w->fieldGet(pos_), "@!").find(word_) != std::string::npos;
    }
    const std::string& text() const override { return text_; }

private:
    std::string field_, word_, text_;
    mutable table::WorkArea* area_ = nullptr;
    mutable int pos_ = 0;
};

}  // namespace

base::BlockPtr wordFilter(std::string_view field, std::string_view word) {
    std::string u;
    for (char c : word)
        if (c != '"') u += c;
    u = base::Upper(base::Trim(u));
    if (u.empty()) return nullptr;
    return std::make_shared<WordFilter>(std::string(field), u);
}

int programRights(std::string_view program) {
    const base::Value* liv = macro::findPublic("sys_liv");
    const base::Value before = liv ? *liv : base::Value(1);
    const int current = before.isNumber() ? static_cast<int>(before.number()) : 1;
    const dict::MenuEntry* entry = nullptr;
    for (const auto& e : dict::sys_zMenu())
        if (e.isItem() && base::iequals(e.action->program, program)) {
            entry = &e;
            break;
        }
    // A program the menu does not start, or no menu rights to ask: the rights
    // of the running screen.
    if (!entry || !callable("MenuLiv")) return current;
    const base::Value caption(entry->caption);
    macro::callFunction("MenuLiv", std::span<const base::Value>(&caption, 1));
    const base::Value* after = macro::findPublic("sys_liv");
    const int level = after && after->isNumber() ? static_cast<int>(after->number()) : current;
    macro::setPublic("sys_liv", before);
    return level;
}

bool MatchIns(int nKey, TableBrowse* oF2Browse) {
    macro::RunningProgram self("MatchIns");
    const int area = table::currentArea();
    table::WorkArea* w = table::current();
    bool result = true;
    if (nKey == 0 || nKey == event::K_INS) {
        const dict::FileEntry* entry = w ? dict::z_file(w->alias()) : nullptr;
        if (!entry) {
            // The list goes on without insertion; the screen below keeps its edits.
            Msg("", "ERRORE MATCHINS.; CHIAMARE PROGRAMMATORE", "K", "X");
            return false;
        }
        const std::string program = base::Alltrim(entry->program);
        if (program.empty() || ProcLoop(program) || !callable(program)) return false;
        if (nKey == event::K_INS) {
            const int rights = programRights(program);
            if (rights <= 0) {
                Msg("", "Privilegi insufficienti.", "K", "!");
                return true;
            }
            const int order = w->order();
            const base::Value* liv = macro::findPublic("sys_liv");
            const base::Value before = liv ? *liv : base::Value(1);
            macro::setPublic("sys_liv", rights);
            w->setOrder(1);
            {
                macro::RunningProgram running(program);
                macro::callFunction(program);
            }
            macro::setPublic("sys_liv", before);
            table::select(area);
            if (table::WorkArea* again = table::current()) again->setOrder(order);
            if (oF2Browse) {
                oF2Browse->refreshAll();
                oF2Browse->forceStable();
            }
        }
    } else if (nKey == event::K_CTRL_A) {
        AvanzTab(oF2Browse);
    } else if (nKey == event::K_F1) {
        if (event::Action a = event::boundEvents().find(event::K_F1)) a({}, {}, nullptr);
        result = false;
    }
    table::select(area);
    return result;
}

bool AvanzTab(TableBrowse*) { return true; }

}  // namespace ui
