// The user screens: the list "Lista Utenti" and the card "Scheda Utente".
#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "shell/session_settings.hpp"
#include "shell/shell_settings.hpp"
#include "shell/users.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

using window::Color;

std::string text(const table::WorkArea& wa, std::string_view name) { return wa.fieldGet(name).text(); }


// The palette colour of the current row of USER: disabled pink, online blue,
// otherwise pale grey.
std::pair<Color, Color> rowColors(const std::vector<std::uint32_t>& online) {
    const table::WorkArea* wa = table::area("USER");
    int clr = 15;
    // The test for group 0 comes first, so a disabled user who is also online shows as disabled.
    // Past the end of the table the default 15 stands.
    if (wa && !wa->eof()) {
        if (wa->fieldGet("GRP").number() == 0)
            clr = 3;
        else if (std::find(online.begin(), online.end(), wa->recNo()) != online.end())
            clr = 1;
    }
    return {Color::index(clr), ui::defClrBg()};
}

// The device names of the reader pens: a blank entry, then sys_aComPort's.
std::vector<std::string> penChoices() {
    // The blank entry stays first, so a pen can be taken away again and the list has a choice even
    // when sys_aComPort is missing. Rows that are not arrays beginning with a text are passed
    // over.
    std::vector<std::string> out{std::string(10, ' ')};
    if (const base::Value* ports = macro::findVariable("sys_aComPort"); ports && ports->isArray())
        for (const base::Value& row : ports->array())
            if (row.isArray() && !row.array().empty() && row.array()[0].isText())
                out.push_back(base::Padr(row.array()[0].text(), 10));
    return out;
}

// The record and number of the card being edited, for the UserID check.
std::uint32_t cardRecord = 0;
// Utenti_Edit sets both values before its form reads, because the check receives only the field
// and not the user it belongs to.
std::string cardNumber;

// A refused name is replaced in the field at once, yet the result is still false. On the card of
// user "007", typing "ADMIN" brings the message and leaves "USER007" padded to ten characters.
bool checkUserId(get::Get& g) {
    const base::Value v = g.unTransform();
    const std::string problem = userIdProblem(cardRecord, cardNumber, v.isText() ? v.text() : std::string());
    if (!problem.empty()) {
        ui::Msg("UserID", problem + ";Ripristinata UserID di default", "K", "!");
        g.setBuffer(base::Padr("USER" + cardNumber, 10));
        g.assign();
        g.display();
    }
    event::ClearTypeahead();
    return problem.empty();
}

} // namespace

// With no active field there is nothing to check, and the answer is true.
bool Utenti_id_val() {
    const get::GetPtr g = get::GETACTIVE();
    return g ? checkUserId(*g) : true;
}

// Holds the lock of the user's record while the card is open: appendUser hands it over for a new
// user, NetFunz takes it for an existing one. UserID, description and pen are bound to the table's
// fields, while group and password reset live in local values written after the form. False means
// that no card was shown.
bool Utenti_Edit(bool lNew) {
    const std::vector<std::string> groups = groupChoices();
    if (!ui::GSelect("USER")) return false;
    table::WorkArea& wa = *table::current();
    if (lNew) {
        if (!appendUser()) return false;
    } else {
        // On an empty list nothing is added here: Ctrl+Ins is queued instead, and the list's next
        // read, when it has that key bound, ends on it and calls this function with lNew true.
        if (wa.eof()) {
            if (ui::Msg("Scheda Utente", "Il Database Utenti e' vuoto!;Aggiungo un nuovo utente?", "SN", "!") == "S")
                event::PostAppEvent(event::K_CTRL_INS);
            return false;
        }
        if (!ui::NetFunz("RLOCK")) return false;
    }
    // Record and number are kept because the form can move the table or select another area; the
    // code after the form relies on them to find the same user again.
    const std::uint32_t rec = wa.recNo();
    const std::string number = text(wa, "UTNR");
    const bool reserved = number == "000" || number == "001";
    const bool admin = ui::sysLiv() == 1;
    cardRecord = rec;
    cardNumber = number;
    const int grp = static_cast<int>(wa.fieldGet("GRP").number());
    // The choices stand at the index of their group number, 0 to 9. The clamp keeps a stored
    // number outside that range from reading past the list: 12 shows choice 9.
    base::Value group(groups[std::clamp(grp, 0, 9)]);
    base::Value reset(std::string(lNew ? "X" : " "));

    ui::GForm(std::string(lNew ? "Nuova" : "Modifica") + " Scheda Utente", 30, 79, std::string_view("M"));
    ui::Puli(lNew ? "NEW" : "EDIT");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    get::addGet(list, 1, 2, get::fieldVar("USER", "UTNR"), "UTNR");
    ui::GetSet("false", list, {}, false);
    ui::GSay(1, 6, std::string("Numero Utente"));
    ui::GSay(4, 2, std::string("UserID"));
    get::addGetAtCursor(list, get::fieldVar("USER", "USERID"), "USERID", "@K!", checkUserId);
    if (!admin) ui::GetSet("false", list, {}, false);
    ui::GSay(4, 16, std::string("Descrizione"));
    get::addGetAtCursor(list, get::fieldVar("USER", "DESCRIZ"), "DESCRIZ", "@K");
    if (!admin) ui::GetSet("false", list, {}, false);
    ui::GSay(4, 50, std::string("Gruppo"));
    get::addGetAtCursor(list, get::varOf(group), "cGruppo", "@K");
    // The choice of a group is offered to level 1 only, and never for "000" and "001". The same
    // condition is tested again before GRP is written, so both places must change together.
    if (admin && !reserved)
        ui::GetSet("list", list, [groups](get::Get&) { return ui::CmdList(groups); });
    else
        ui::GetSet("false", list, {}, false);
    // The card of "000" has no reset field, so the reset value keeps its initial content there.
    if (number == "000") {
        ui::GSay(7, 2, std::string("Password non modificabile"));
    } else if (lNew) {
        ui::GSay(7, 2, std::string("Prima password: nessuna"));
    } else {
        get::addGet(list, 7, 2, get::varOf(reset), "cReset", "@K");
        ui::GetSet("check", list);
        ui::GSay(7, 6, std::string("Reset Password (Vuota)"));
    }
    ui::SayStyle right;
    right.justy = 1;
    ui::GSay(7, f.MaxCol() - 16, std::string("Penna Datalogic"), right);
    const std::vector<std::string> pens = penChoices();
    get::addGetAtCursor(list, get::fieldVar("USER", "PENNA"), "PENNA", "@K!");
    ui::GetSet("list", list, [pens](get::Get&) { return ui::CmdList(pens); });
    ui::GSay(9, 2, std::string("Movimenti"));
    // With the user's number as both ends of the scope, the browse shows that user's log entries
    // alone, starting from the last. USER is selected again afterwards; if LOGFILE cannot be
    // opened, the card simply has no browse.
    if (ui::GSelect("LOGFILE")) {
        table::WorkArea& log = *table::current();
        log.setOrder(2);
        log.setScope(base::Value(number), base::Value(number));
        log.goBottom();
        ui::GetBrowse(list, 10, 2, f.MaxRow() - 4, f.MaxCol() - 5, std::string("logfile"), std::string("N"));
        ui::GSelect("USER");
    }
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, admin ? 1 : -1);
    ui::GForm();
    // The scope goes only after the form with its browse is closed. Left in place, it would hide
    // the other users' entries from the next code that reads this work area.
    if (table::WorkArea* log = table::area("LOGFILE")) log->setScope(std::nullopt, std::nullopt);

    ui::GSelect("USER");
    wa.goTo(rec);
    // Group and password reset reach the record only through PgDn; leaving with another key drops
    // both choices. For a new user the password is blanked whatever the reset value holds.
    if (key == event::K_PGDN) {
        if (lNew || base::Trim(reset.text()) == "X") wa.fieldPut("PWD", std::string());
        // The group number is the first character of the choice: one that starts with "3) " stores
        // '3' - '0' = 3. Choosing a group other than 0 is also how a disabled user is enabled
        // again.
        const std::string chosen = group.text();
        if (admin && !reserved && !chosen.empty() && chosen[0] >= '0' && chosen[0] <= '9')
            wa.fieldPut("GRP", double(chosen[0] - '0'));
    }
    // This stands outside the PgDn branch, so a record never keeps a blank UserID, however the
    // card was left.
    if (base::Trim(text(wa, "USERID")).empty()) wa.fieldPut("USERID", "USER" + number);
    wa.commit();
    if (event::LastAppEvent().code == event::K_PGDN) LogAdd("EDIT scheda utente " + number, true);
    table::select(wa.number());
    // The lock on one's own record is what shows the current user as online, and Carica took it
    // for the whole session. Releasing it after editing one's own card would make the user look
    // offline to the other workstations.
    if (number != sysUtnrOrBlank()) wa.unlock(rec);
    return true;
}

// Each turn of the loop counts the users, draws the form again and waits for one key; the key ends
// the read and the action runs afterwards. Changes made by the card or by Utenti_del therefore
// show on the next turn.
bool Utenti_Lista() {
    if (!ui::GSelect("USER")) return false;
    table::WorkArea& wa = *table::current();
    // The filter hides "000" from everyone else. It stays on while the card is open, so the counts
    // and the search for a UserID already in use skip that record too.
    if (sysUtnrOrBlank() != "000") wa.setFilter(macro::evaluate("{|| UTNR <> '000'}").block());
    wa.goTop();
    ui::GForm(std::string_view("Lista Utenti"), 25, 127);
    ui::GInfo(std::string_view("impostaz\\utenti"),
              std::string_view("Gestione utenti - Inserimento - modifica - cancellazione (disabilitazione)"));
    window::Form& f = *ui::currentForm();
    const bool admin = ui::sysLiv() == 1;
    for (;;) {
        table::select(wa.number());
        const UserCounts c = userCounts();
        ui::Puli("RT");
        const int M = f.MaxRow(), C = f.MaxCol();
        ui::Ubarra(M - 4.5, 1, M, C - 17, true);
        // The colours 15 and 3 given below are those rowColors uses for ordinary and disabled
        // rows, so these lines also serve as a legend.
        const auto line = [&](int row, int n, const char* label, std::optional<double> clr) {
            ui::SayStyle s;
            if (clr) s.clr = *clr;
            ui::GSay(row, 7, base::Transform(double(n), "999") + " " + label, s);
        };
        line(M - 4, c.registered, "Utenti registrati, di cui:", {});
        line(M - 3, c.offline, "Utenti OFFLINE", 15.0);
        line(M - 2, c.online, "Utenti ONLINE", {});
        line(M - 1, c.disabled, "Utenti DISABILITATI", 3.0);
        get::GetList list;
        if (ui::TableBrowse* b = ui::GetBrowse(list, 1, 2, M - 6, C - 20, std::string("utnr"), std::string("N"))) {
            b->setFrozenLeft(1);
            // The colour functions hold a copy of this turn's online records, so painting a row
            // tries no locks; the colours are renewed with the next count.
            const std::vector<std::uint32_t> online = c.onlineRecords;
            for (int k = 1; k <= static_cast<int>(b->columns().size()); ++k)
                b->setColumnColors(k, [online] { return rowColors(online); });
            b->refreshAll();
        }
        if (admin) {
            ui::PBUTT("INS");
            ui::PBUTT("CANC");
            event::boundEvents().bind(event::K_CTRL_INS, ui::endReadAction);
            event::boundEvents().bind(event::K_CTRL_DEL, ui::endReadAction);
        }
        ui::PBUTT("ESCI");
        ui::PBUTT("APRI");
        const int key = ui::GRead(list);
        list.clear();
        // Both keys are released before any action runs, otherwise they would stay bound to ending
        // the read inside the card as well.
        event::boundEvents().unbind(event::K_CTRL_INS);
        event::boundEvents().unbind(event::K_CTRL_DEL);
        table::select(wa.number());
        if (key == event::K_ESC) break;
        if (key == event::K_PGDN) Utenti_Edit(false);
        else if (key == event::K_CTRL_INS) Utenti_Edit(true);
        else if (key == event::K_CTRL_DEL) Utenti_del();
    }
    ui::GForm();
    ui::GSelect("USER");
    // USER stays open after the list, so the filter must go, or later code would not see "000".
    wa.setFilter(nullptr);
    return true;
}

} // namespace shell
