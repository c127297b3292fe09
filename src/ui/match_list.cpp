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
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/compile.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"
#include "ui/proc_loop.hpp"
#include "ui/browse_read.hpp"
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
    const int current = sysLiv();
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
    {
        table::KeepArea keep;  // the rights table may be opened and selected
        macro::callFunction("MenuLiv", std::span<const base::Value>(&caption, 1));
    }
    const int level = sysLiv();
    setSysLiv(current);
    return level;
}

bool MatchIns(int nKey, TableBrowse* oF2Browse) {
    macro::RunningProgram self("MatchIns");
    table::KeepArea keep;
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
            {
                table::KeepArea around;
                around.order(*w);
                const int before = sysLiv();
                setSysLiv(rights);
                w->setOrder(1);
                {
                    macro::RunningProgram running(program);
                    macro::callFunction(program);
                }
                setSysLiv(before);
            }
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
    return result;
}

namespace {

base::Array listOf(const std::string& text) {
    if (base::Alltrim(text).empty()) return {};
    base::Value v = macro::evaluate("{" + text + "}");
    return v.isArray() ? v.array() : base::Array{};
}

// Cell sizes of the current window.
std::pair<double, double> cellSize() {
    if (window::Form* f = currentForm()) return {f->cellWidth(), f->cellHeight()};
    return {defFontWidth(), defFontHeight()};
}

struct ListForm {
    bool opened = false;  // the form is on the stack
    TableBrowse* browse = nullptr;
    get::GetList list;
    int order = 0;
};

ListForm openList(const dict::MatchEntry& e) {
    ListForm out;
    const window::Size desk = window::DesktopSize();
    const auto [cw, ch] = cellSize();
    const int winlarg = static_cast<int>(desk.w / cw) - 4;
    const int winalt = static_cast<int>((desk.h - 32) / ch) - 7;
    const base::Array columns = listOf(e.columns);
    const base::Array headings = e.headings.empty() ? columns : listOf(e.headings);
    if (!GSelect(e.table)) return out;
    table::WorkArea& w = *table::current();
    out.order = w.order();
    entryOrder(w, e.browseOrder);
    if (w.eof()) w.goTop();
    double larg = 5;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string name = columns[i].isText() ? base::Alltrim(columns[i].text()) : std::string();
        const int pos = w.fieldPos(name);
        const std::size_t value = pos ? base::Transform(w.fieldGet(pos), "").size() : 0;
        const std::size_t heading = i < headings.size() && headings[i].isText() ? headings[i].text().size() : 0;
        larg += static_cast<double>(std::max(value, heading)) + 1;
    }
    larg += static_cast<int>(columns.size() / 4);
    larg = std::min(std::max(larg, 30.0), static_cast<double>(winlarg - 2));
    GForm(base::Trim(e.title), winalt, static_cast<int>(larg), "R");
    out.opened = true;
    Puli("DN");
    out.browse = GetBrowse(out.list, {}, {}, {}, {}, std::string(base::Trim(e.key)), std::string("M"));
    if (out.browse) {
        TableBrowse* b = out.browse;
        const double lw = b->c1 - b->c0 + 1;
        std::array<double, 2> pos{static_cast<double>(b->r1), static_cast<double>(b->c0)};
        table::select(e.table);
        if (MatchIns()) {
            if (auto* p = PushButton(pos, {6 * defFontWidth(), 20}, std::string("Ins."),
                                     [b] { MatchIns(event::K_INS, b); }))
                b->buttons.push_back(p);
            pos[1] = b->c0 + 6;
            if (auto* p = PushButton(pos, {(lw - 6) * defFontWidth(), 20}, std::string("Avanzate"),
                                     [b] { MatchIns(event::K_CTRL_A, b); }))
                b->buttons.push_back(p);
        } else if (auto* p = PushButton(pos, {lw * defFontWidth(), 20}, std::string("Avanzate"),
                                        [b] { MatchIns(event::K_CTRL_A, b); })) {
            b->buttons.push_back(p);
        }
    }
    PBUTT("ok");
    PBUTT("exit");
    return out;
}

}  // namespace

TableBrowse* openMatchList(const dict::MatchEntry& aZItem) {
    ListForm lf = openList(aZItem);
    if (lf.opened && !lf.browse) GForm();
    return lf.browse;
}

bool MatchTab(const dict::MatchEntry& aZItem) {
    ListForm lf = openList(aZItem);
    if (!lf.opened) return false;
    int key = event::K_ESC;
    if (lf.browse) key = GRead(lf.list);
    if (table::WorkArea* w = table::area(aZItem.table)) w->setOrder(lf.order);
    GForm();
    event::ClearTypeahead();
    GSelect(aZItem.table);
    return key != event::K_ESC;
}

bool AvanzValid(get::GetList& list, TableBrowse* oBrowse, const std::vector<std::string>& aCampi) {
    get::GetPtr g = get::GETACTIVE();
    if (!g || list.size() < 2) return true;
    if (g == list[0]) {
        if (!CmdList(aCampi)) return false;
        list[1]->varPut(std::string(20, ' '));
        list[1]->display();
    }
    if (!fieldChanged(*g)) return true;
    table::WorkArea* w = table::current();
    if (!w) return true;
    ElincON();
    const base::Value field = list[0]->varGet();
    const base::Value word = list[1]->varGet();
    w->setFilter(wordFilter(field.isText() ? field.text() : std::string(), word.isText() ? word.text() : std::string()));
    w->goTop();
    Elincoff();
    if (oBrowse) {
        oBrowse->navigate(window::NAV_FIRST_ROW);
        oBrowse->refreshAll();
        oBrowse->forceStable();
        oBrowse->setHilite(false);
    }
    return true;
}

bool AvanzTab(TableBrowse* oldBrowse) {
    table::WorkArea* w = table::current();
    if (!w) return true;
    const std::uint32_t start = w->recNo();
    const window::Size desk = window::DesktopSize();
    const auto [cw, ch] = cellSize();
    const int larg = static_cast<int>(desk.w / cw) - 20;
    const int alt = static_cast<int>((desk.h - 32) / ch) - 10;
    std::vector<std::string> aCampi;
    for (int i = 1; i <= w->fieldCount(); ++i) aCampi.push_back(base::Padr(w->field(i).name, 10));
    auto cCampi = std::make_shared<base::Value>(aCampi.empty() ? std::string(10, ' ') : aCampi.front());
    auto cCerca = std::make_shared<base::Value>(std::string(20, ' '));
    const std::string alias = w->alias();
    GForm("Ricerca Avanzata database " + alias, alt, larg, "C");
    Puli("DN");
    w->goTop();
    get::GetList list;
    TableBrowse* browse = nullptr;
    auto valid = [&list, &browse, aCampi](get::Get&) { return AvanzValid(list, browse, aCampi); };
    GSay(1, 16, std::string("Cerca nel campo"), {.justy = 1});
    get::addGetAtCursor(list, {[cCampi] { return *cCampi; }, [cCampi](const base::Value& v) { *cCampi = v; }},
                        "cCampi", "@K!", valid);
    GetSet("list", list);
    GSay(1, 40, std::string("la parola"), {.justy = 1});
    get::addGetAtCursor(list, {[cCerca] { return *cCerca; }, [cCerca](const base::Value& v) { *cCerca = v; }},
                        "cCerca", "@K!", valid);
    browse = GetBrowse(list, 3, {}, {}, {}, {}, std::string("N"));
    PBUTT("ok");
    PBUTT("exit");
    Getframe(list);
    ui::READMODAL(list);
    // A key typed in the browse comes as a keyboard event of the browse: Esc
    // there is Esc as much as in the fields.
    const event::Event& e = event::LastAppEvent();
    const int last = e.code == event::E_KEYBOARD && e.mp1.isNumber() ? static_cast<int>(e.mp1.number()) : e.code;
    if (table::WorkArea* a = table::area(alias)) a->setFilter(nullptr);
    GForm();
    table::select(alias);
    w = table::current();
    if (last == event::E_CLOSE || last == event::K_ESC || w->eof()) {
        w->goTo(start);
    } else {
        event::PostAppEvent(event::K_ENTER);
        if (oldBrowse) {
            oldBrowse->refreshAll();
            oldBrowse->forceStable();
        }
    }
    return true;
}

}  // namespace ui
