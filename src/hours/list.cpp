// The ledger's menu program: the access password, the list of the employee
// cards with its sort order and search, and the deletion of a card.
#include <array>
#include <string>
#include <vector>

#include "hours/hours.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "shell/log_add.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace hours {

namespace {

using base::Value;
constexpr int kAltA = event::altLetter('A');
constexpr int kTitleWidth = 40;

// A new password typed twice, under `heading`, neither empty nor the shipped
// one; false when left with Esc.
bool chooseNewPassword(const char* heading) {
    return shell::chooseScreenPassword("Contab. Dipendenti", heading, kPasswordWidth, [](const std::string& a) {
        if (a.empty() || a == kShippedPassword) {
            ui::Msg("Contab. Dipendenti", "Scegliere una password diversa da quella di fabbrica.", "K", "!");
            return false;
        }
        return setPassword(a);
    });
}

void refresh(ui::TableBrowse* b) {
    if (!b) return;
    b->refreshAll();
    b->forceStable();
    b->setHilite(false);
}

// A year change cut short (a crash, a kill) is carried to its end, or taken
// back when it had not begun, before anything reads the cards; false when it
// cannot be carried on now (the table is open elsewhere): the list stays shut.
bool finishedBefore(Session& s) {
    const std::string was = s.settings.anno;
    switch (finishYearChange(s.settings)) {
    case Interrupted::None: return true;
    case Interrupted::Finished:
        ui::Msg("Cambio Anno",
                "Il cambio anno era stato interrotto:;e' stato completato ora.;;Schede Aggiornate all'anno " +
                    s.settings.anno,
                "K", "I");
        return true;
    case Interrupted::Pending:
        ui::Msg("Cambio Anno",
                "Il cambio anno all'anno " + s.settings.anno + " era stato interrotto;e non e' stato completato:"
                ";le impostazioni non possono essere scritte.;;Sara' completato alla prossima apertura.",
                "K", "!");
        return true;
    case Interrupted::Busy: break;
    }
    ui::Msg("Cambio Anno",
            "Il cambio anno all'anno " + s.settings.anno + " era stato interrotto;e non puo' essere completato ora:"
            ";l'archivio " + std::string(kTable) + " e' in uso su un'altra postazione.;;Riprovare piu' tardi.",
            "K", "X");
    s.settings.anno = was;
    return false;
}

} // namespace

bool askAccess() {
    // A password chosen once and blanked since (a DBF tool, an older archive
    // restored) opens nothing: only the administrator chooses another.
    if (passwordLost()) {
        shell::LogAdd(Value(std::string("Contab. Dipendenti: password cancellata")), true);
        if (!shell::administratorLoggedIn()) {
            ui::Msg("Contab. Dipendenti", shell::lostPasswordText("La password di accesso e' stata cancellata"), "K",
                    "X");
            return false;
        }
        return chooseNewPassword("Password cancellata: sceglierne una nuova.");
    }
    ui::GForm(std::string_view("Contab. Dipendenti"), 8, kTitleWidth, std::string_view("C"));
    ui::Puli("DN");
    Value typed(base::Space(kPasswordWidth));
    get::GetList list;
    ui::labelTo(2, 12, "Password");
    get::addGetAtCursor(list, get::varOf(typed), "cPwd", "@K");
    ui::GetSet("pwd", list, {}, false);
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list);
    ui::GForm();
    if (key != event::K_PGDN) return false;
    if (!checkPassword(base::Padr(typed.text(), kPasswordWidth))) {
        // Every wrong entry leaves its line in the activity log, and the
        // clerk is told (Esc and "exit" leave silently).
        shell::LogAdd(Value(std::string("Contab. Dipendenti: password errata")), true);
        ui::Msg("Contab. Dipendenti", "Password errata.", "K", "!");
        return false;
    }
    return !passwordIsShipped() || chooseNewPassword("Password di fabbrica: sceglierne una nuova.");
}

bool cont_dip_del() {
    if (!ui::GSelect(kTable)) return false;
    table::WorkArea& w = *table::current();
    if (!ui::IsRecord()) return false;
    const std::string code = w.fieldGet("COD_DIP").text();
    if (ui::Msg("Cancellazione Scheda", "Vuoi cancellare la scheda del dipendente " + code + "?", "SN", "!", 2) != "S")
        return true;
    if (!ui::NetFunz("RLOCK")) return true;
    const std::uint32_t rec = w.recNo();
    w.deleteRecord();
    w.commit();
    w.unlock(rec);
    w.skip(1);
    if (w.eof()) w.goBottom();
    ui::Msg("Cancellazione Scheda", "Scheda cancellata", "K", "I");
    return true;
}

bool cont_dip_lista() {
    Session s;
    if (!askAccess()) return false;
    s.settings = readSettings();
    if (!finishedBefore(s)) return true;
    if (!ui::GSelect(kTable)) return true;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();
    const std::vector<std::string> tags{base::Padr("CODICE", 10), base::Padr("DIPENDENTE", 10)};
    Value sort(tags[0]), search(base::Space(8));
    ensureDefaults(s.settings, ui::sysData());
    ensureCardHelp();
    const SessionScope scope(s);

    const bool writer = ui::sysLiv() < 3;
    ui::GForm(std::string_view("Contabilita' dipendenti"), {}, 107, std::string_view("L"));
    window::Form& f = *ui::currentForm();
    ui::TableBrowse* browse = nullptr;
    for (;;) {
        ui::Puli("RT");
        get::GetList list;
        ui::labelTo(1, 6, "Anno");
        Value anno(s.settings.anno);
        get::addGetAtCursor(list, get::varOf(anno), "ThisAnno");
        ui::GetSet("false", list, {}, false);
        ui::labelTo(1, 22, "Ordina per");
        get::addGetAtCursor(list, get::varOf(sort), "cOrdine", "@K!");
        // cont_dip_l_v1: the pick list, then the tag picked put in control.
        ui::GetSet("list", list, [&](get::Get& g) {
            if (!ui::CmdList(tags)) return false;
            // The value changed when it names another tag than the one in
            // control (the pick list has stored it by then).
            const std::string v = base::Padr(base::Trim(g.varGet().text()), 10);
            table::WorkArea* a = table::area(kTable);
            for (std::size_t i = 0; i < tags.size(); ++i)
                if (tags[i] == v && a && a->order() != static_cast<int>(i) + 1) {
                    a->setOrder(static_cast<int>(i) + 1);
                    search = Value(base::Space(8));
                    if (list.size() > 2 && list[2]) list[2]->display();
                    refresh(browse);
                }
            return true;
        });
        ui::labelTo(1, 46, "Ricerca");
        get::addGetAtCursor(list, get::varOf(search), "cRicerca", "@K!", [&](get::Get& g) {
            // cont_dip_l_v2: a text other than the one the field was entered with.
            if (g.varGet().text() == g.original().text()) return true;
            table::WorkArea* a = table::area(kTable);
            if (!a) return true;
            a->seek(Value(base::Trim(g.varGet().text())), true);
            if (a->eof()) a->goBottom();
            refresh(browse);
            return true;
        });
        ui::GSay(3, 2, Value(std::string("Lista")));
        // The form is made again after every action; the browse entry's
        // order must not take the place of the one chosen, nor its record
        // of the one the cursor stood on.
        table::WorkArea* a = table::area(kTable);
        const int order = a ? a->order() : 1;
        const std::uint32_t at = a ? a->recNo() : 0;
        browse = ui::GetBrowse(list, 4, 2, f.MaxRow() - 1, f.MaxCol() - 19, Value(std::string("cont_dip_lista")),
                               Value(std::string("N")));
        if (a && table::area(kTable) == a) {
            a->setOrder(order);
            a->goTo(at);
        }
        ui::PBUTT("EXIT");
        ui::PBUTT("OK");
        ui::PBUTT("STAMPA");
        std::vector<int> bound{event::K_F9};
        if (writer) {
            ui::PBUTT("INS");
            ui::PBUTT("CANC");
            std::array<double, 2> pos{12, double(f.MaxCol() - 13)};
            ui::PushButton(pos, {ui::defFontWidth() * 12.5, ui::defFontHeight() * 2}, std::string("Cambio ~Anno"),
                           [] { event::PostAppEvent(kAltA); });
            bound.insert(bound.end(), {event::K_CTRL_INS, event::K_CTRL_DEL, kAltA});
        }
        refresh(browse);
        for (int k : bound) event::boundEvents().bind(k, ui::endReadAction);
        const int key = ui::GRead(list, 0);
        list.clear();
        for (int k : bound) event::boundEvents().unbind(k);
        ui::GSelect(kTable);
        if (key == event::K_ESC) break;
        if (key == event::K_PGDN) cont_dip_Scheda(s);
        else if (key == event::K_CTRL_INS && writer) cont_dip_Scheda(s, true);
        else if (key == event::K_CTRL_DEL && writer) cont_dip_del();
        else if (key == kAltA && writer) cont_dip_cambioanno(s);
        else if (key == event::K_F9) print::GStampa("cont_dip_st", 1, 2, 1, 1, 4);
        ui::GSelect(kTable);
    }
    ui::GForm();
    return true;
}

} // namespace hours
