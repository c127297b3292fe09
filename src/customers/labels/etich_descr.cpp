// etich_descr: the descriptive labels, thirteen lines of text in Italian and
// thirteen in English under a two-character code, on two tab pages.
#include <optional>

#include "ui/tab_form.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/labels/master_screen.hpp"
#include "customers/labels/screens.hpp"
#include "masters/master_table.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/puli.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace labels {

using base::Value;

namespace {

constexpr const char* kTable = "KS_ETI_D";
constexpr int kAltI = event::altLetter('I');
constexpr int kAltE = event::altLetter('E');

table::WorkArea& descriptions() {
    ui::GSelect(kTable);
    return *table::current();
}

// The field of line k of a language: "ITA01" ... "ENG13".
std::string lineField(int page, int k) {
    return std::string(page == 1 ? "ITA" : "ENG") + (k < 10 ? "0" : "") + std::to_string(k);
}

// The key form; the key that ended it and the code typed.
int keyForm(Value& code) {
    code = Value(std::string(2, ' '));
    ui::Puli("UP_DN");
    get::GetList keys;
    ui::labelTo(1, 12, "Cod.", true);
    get::addGetAtCursor(keys, get::varOf(code), "m->eti_d", "@K!");
    ui::GetSet("...", keys);
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    return ui::GRead(keys, 0);
}

// Appends or locks the record of `code`; whether it is new, none when
// refused.
std::optional<bool> startEdit(const std::string& code) {
    descriptions();
    masters::OpenRecord r = masters::openCode(code, "COD");
    r.mayCreate = masters::createUpTo(kEditLiv, "ETICH_DESCR", "Inserimento non abilitato.");
    r.logNew = "Nuovo COD: ";
    r.logEdit = "Edit  COD: ";
    return masters::openRecord(r);
}

// The edit form over the locked record; nTab carries the page shown.
void editForm(int& nTab) {
    const bool level1 = ui::sysLiv() == kEditLiv;
    const Value old = ui::SaveRecord();
    bool changed = false;
    window::Form& f = *ui::currentForm();
    for (;;) {
        get::GetList list;
        ui::Puli("UP_DN");
        const std::vector<window::TabPage*> tabs =
            ui::Creatab(5, 1, f.MaxRow() - 3, f.MaxCol() - 2, {"~ITA", "~ENG"}, nTab, &list);
        auto mayEnter = [level1](get::Get&) { return level1; };
        fieldAfter(list, 1, 12, "Cod.", kTable, "COD");
        ui::GetSet("false", list, {}, false);
        get::addGet(list, 1, ui::endOfLast(list) + 2, get::fieldVar(kTable, "DESCRIZ"), "DESCRIZ", "@K", {}, mayEnter);
        for (int k = 1; k <= 13; ++k) {
            const std::string name = lineField(nTab, k);
            get::addGet(list, k + 5, 4, get::fieldVar(kTable, name), name, {}, {}, mayEnter);
        }
        ui::PBUTT("exit");
        if (level1) {
            ui::PBUTT("ok");
            ui::PBUTT("canc");
        }
        int key;
        {
            event::ScopedBinding i(kAltI, ui::endReadAction), e(kAltE, ui::endReadAction);
            event::ScopedBinding up(event::K_ALT_PGUP, ui::endReadAction), down(event::K_ALT_PGDN, ui::endReadAction);
            ui::Getframe(list);
            // The plain modal read: a click on a tab ends it too. Above level
            // 1, where no field may be entered, the texts are shown until Esc.
            if (level1) {
                changed = ui::READMODAL(list) || changed;
                key = ui::readEndKey();
            } else {
                key = ui::GRead(list, -1);
            }
        }
        changed = changed || get::READUPDATED();
        if (key == event::K_ESC || key == event::E_CLOSE) {
            if (!changed) return;
            const std::string answer =
                ui::Msg("ProveTab", "Alcuni campi sono stati modificati.;Salvare le modifiche?", "SNA", "!");
            if (answer == "S") return;
            if (answer == "N") {
                descriptions();
                ui::RestRecord(old);
                return;
            }
        } else if (key == event::K_PGDN) {
            return;
        } else if (key == event::K_PGUP && level1) {
            if (ui::Msg("Cancellazione Scheda", "Convermi cancellazione Scheda?", "KA", "!", 2) == "K") {
                descriptions().deleteRecord();
                return;
            }
        } else if (const int page = ui::pageForKey(key, nTab, 2, {kAltI, kAltE}); page > 0) {
            nTab = page;
            continue;
        }
        nTab = ui::frontPage(tabs);
    }
}

} // namespace

bool etich_descr() {
    macro::RunningProgram program("etich_descr");
    table::KeepArea keep;
    // Alt+I and Alt+E are the screen's own while it runs.
    event::ScopedBinding altI(kAltI, {});
    event::ScopedBinding altE(kAltE, {});
    if (!ui::GSelect(kTable) || !table::current()) return false;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();
    ui::GForm(std::string_view("Scheda Etichetta descrittiva"), 24, 65, std::string_view("M"));
    ui::GInfo(std::string_view("etich_descr"), std::string_view("Etichetta descrittiva prevista nel modello"));
    int nTab = 1;
    Value code;
    std::uint32_t rec = 0;
    masters::KeyScreens k;
    k.readKey = [&] { return keyForm(code); };
    k.open = [&]() -> std::optional<bool> {
        const std::string typed = base::Padr(code.text(), 2);
        const std::optional<bool> isNew = startEdit(typed);
        if (!isNew) return std::nullopt;
        rec = descriptions().recNo();
        return isNew;
    };
    // The edit form asks its own questions on leaving (save, delete).
    k.readRecord = [&](bool) {
        editForm(nTab);
        descriptions().goTo(rec);
        return event::K_ESC;
    };
    k.close = [] { descriptions().unlock(); };
    masters::runKeyScreens(k);
    ui::GForm();
    return true;
}

} // namespace labels
