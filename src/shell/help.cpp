// The help screens: the help of the form in front (F1) and the help editor.
#include "shell/help.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "shell/session_settings.hpp"
#include "ui/array_browse.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_rows.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace shell {
namespace {

constexpr int kKeyWidth = 10;

ui::SayStyle bold() {
    ui::SayStyle s;
    s.cType = "B";
    return s;
}

base::Value f1Help(const base::Value&, const base::Value&, event::EventTarget*) {
    z_help();
    return {};
}

} // namespace

bool z_help() {
    table::KeepArea keep;
    keep.position();

    const std::string key = base::Upper(base::Padr(ui::windowKey(1), kKeyWidth));
    event::boundEvents().unbind(event::K_F1);
    std::string text = helpText(key);
    // Neither the window's chapter nor the index has a text: say so rather
    // than show an empty page.
    if (base::Trim(text).empty()) text = "Non e' disponibile un aiuto per questa videata.";

    ui::GForm(base::Trim(key) + " - Help", 30, 90, std::string_view("C"));
    ui::Puli("DN");
    window::Form* form = ui::currentForm();
    get::GetList list;
    ui::GetMemo(list, 1, 1, form->MaxRow() - 4, form->MaxCol() - 2, text, "N");
    ui::PBUTT("exit");
    ui::GRead(list);
    ui::GForm();

    event::boundEvents().bind(event::K_F1, f1Help);
    return true;
}

bool z_help_l(bool lCanEdit) {
    if (!selectHelp()) return false;
    ui::GForm("HELP " + sysText("sys_prog"), std::nullopt, 90, std::string_view("C"));
    window::Form* form = ui::currentForm();
    for (;;) {
        const std::vector<HelpChapter> chapters = helpChapters();
        base::Array rows;
        for (const HelpChapter& c : chapters) rows.push_back(base::Array{c.key, c.title});
        ui::Puli("UP_DN");
        ui::GSay(1, 1, std::string("Scegli capitolo"), bold());
        get::GetList list;
        window::BrowseSurface* browse =
            ui::GetABrowse(list, 4, 1, form->MaxRow() - 4, form->MaxCol() - 4, rows,
                           base::Array{base::Array{10.0, std::string("Cod.")},
                                       base::Array{73.0, std::string("Capitolo")}});
        if (browse) browse->onItemSelected([] { event::PostAppEvent(event::K_ENTER); });
        ui::PBUTT("exit");
        ui::PBUTT("ok");
        if (ui::GRead(list) == event::K_ESC) break;
        if (chapters.empty() || !browse) continue;
        const base::Value& cargo = browse->cargo();
        std::size_t pos = 1;
        if (cargo.isArray() && cargo.array().size() >= 2 && cargo.array()[1].isNumber())
            pos = static_cast<std::size_t>(cargo.array()[1].number());
        if (pos < 1 || pos > chapters.size()) continue;
        const HelpChapter& chapter = chapters[pos - 1];

        table::WorkArea* wa = selectHelp();
        if (!wa) break;
        scopeHelp(*wa, chapter.key);
        ui::Puli("UP_DN");
        ui::GSay(1, 1, base::Trim(chapter.title), bold());
        get::GetList page;
        window::Mle* memo = ui::GetMemo(page, 4, 1, form->MaxRow() - 4, form->MaxCol() - 2, ui::Dbf2Memo(),
                                        lCanEdit ? "Y" : "N");
        ui::PBUTT("exit");
        if (lCanEdit) ui::PBUTT("ok");
        const int key = ui::GRead(page);
        if (lCanEdit && key == event::K_PGDN && memo && memo->changedFlag()) {
            selectHelp();
            scopeHelp(*table::current(), chapter.key);
            ui::Memo2Dbf(helpTableName(), memo->text());
        }
        if (table::WorkArea* help = table::area(helpTableName())) help->setScope(std::nullopt, std::nullopt);
    }
    if (table::WorkArea* help = table::area(helpTableName())) help->setScope(std::nullopt, std::nullopt);
    ui::GForm();
    return true;
}

} // namespace shell
