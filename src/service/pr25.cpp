// pr25, the services and equipment installed at each customer: the customer
// code, then the customer's data and the browse of its services, added,
// edited and deleted in the service form under their record locks.
#include "service/pr25.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/menu.hpp"
#include "service/rappo.hpp"
#include "service/tovq_cli.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/read_engine.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace service {

using base::Value;

namespace {

constexpr const char* kServices = "APPARECC";
constexpr const char* kTitle = " Scheda Installazione";

// A function not registered under the name yields an empty Value instead of an error, so its key
// does nothing.
Value callByName(const char* name) {
    return macro::functionExists(name) ? macro::callFunction(name) : Value();
}

// Selects the table anew on each call; it is called again after forms, messages and lookups, which
// may leave another area current.
table::WorkArea& services() {
    ui::GSelect(kServices);
    return *table::current();
}

// End of file stands for an empty list: customerScreen's scope limits the table to one customer,
// and removeCurrent steps back from the end while a record is left.
bool emptyScope(table::WorkArea& w) {
    if (!w.eof()) return false;
    ui::Msg(kTitle, "L'archivio e' vuoto!", "K", "X");
    return true;
}

void refresh(ui::TableBrowse* b) {
    if (!b) return;
    b->refreshAll();
    b->forceStable();
}

// The service form over the locked record; the key that ended its read.
int serviceForm(bool isNew) {
    ui::GForm(std::string_view(std::string(isNew ? "Nuova" : "Edit") + kTitle), 18, 54, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    const auto fld = [&list](int row, const char* label, const char* name, const char* picture) -> get::Get& {
        if (*label) ui::labelTo(row, 12, label);
        else ui::currentForm()->setCursor(row, 13);
        return get::addGetAtCursor(list, get::fieldVar(kServices, name), name, picture);
    };
    fld(1, "Data Ins.", "DATAINS", "");
    ui::GetSet("date", list);
    fld(3, "Cod. Articolo", "COD_ART", "@K!");
    ui::GetSet("...", list, [](get::Get&) { return pr25_des(); });
    fld(4, "Descrizione", "DESCRIZ", "@K");
    fld(5, "", "DESCRI2", "@K");
    fld(7, "Prezzo", "PREZZO", "@S 99999999.9999");
    fld(9, "Release", "RELEASE", "@K");
    fld(11, "N. Serie", "N_SERIE", "@K");
    fld(12, "Scadenza", "DATASCA", "");
    ui::GetSet("date", list);
    fld(13, "N.Posti", "NPOSTI", "@S 999");
    for (const char* b : {"esci", "ok", "canc"}) ui::PBUTT(b);
    int key;
    {
        event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
            return callByName("prcomm_F4CliArt");
        });
        event::ScopedBinding f9(event::K_F9, event::Action());
        key = ui::GRead(list, 1);
    }
    ui::GForm();
    // Closing the window counts as Esc, so pr25_ed drops a new service in that case too.
    return key == event::E_CLOSE ? event::K_ESC : key;
}

// The caller holds the record's lock. The cursor moves to the next record, or to the last one when
// the deleted record was at the end, so the browse has a record to stand on.
void removeCurrent(table::WorkArea& w) {
    w.deleteRecord();
    w.skip(1);
    if (w.eof()) w.goBottom();
}

} // namespace

// Returns true in each case, so a code not on file is accepted and the descriptions and price can
// be typed by hand. The values go straight into the service record, whose lock pr25_ed holds while
// the form is open.
bool pr25_des() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g || !ui::fieldChanged(*g)) return true;
    const Value code = g->varGet();
    ui::GSelect("Q_ARTICO");
    table::WorkArea& a = *table::current();
    const bool found = ui::GSeek(code, false, 1);
    // Run even when the article was not found, to make APPARECC current again; `a` still reads the
    // article while another area is selected.
    table::WorkArea& w = services();
    if (found)
        for (const char* f : {"DESCRIZ", "DESCRI2", "PREZZO"}) w.fieldPut(f, a.fieldGet(f));
    for (const get::GetPtr& f : ui::Getlist())
        if (f) f->display();
    return true;
}

bool pr25_ed(ui::TableBrowse* oBrowse, std::string_view azione) {
    table::WorkArea& w = services();
    if (azione == "del") {
        // The empty test comes first, so no lock is asked for at end of file. The lock precedes
        // the question, so the record cannot change under the clerk who is deciding.
        if (emptyScope(w) || !ui::NetFunz("RLOCK")) return false;
        if (ui::Msg("Cancellazione record", "Confermi cancellazione?", "SN", "!", 2) == "S") {
            removeCurrent(w);
            refresh(oBrowse);
        }
        services().unlock();
        return true;
    }
    const bool isNew = azione == "ins";
    if (azione == "edit") {
        if (emptyScope(w) || !ui::NetFunz("RLOCK")) return false;
    } else if (isNew) {
        if (!ui::NetFunz("APPEND")) return false;
        table::WorkArea& r = services();
        // TIPO and CODICE come from the variables pr25 sets and match the key of customerScreen's
        // scope; without them the new service would not show in the customer's list.
        r.fieldPut("TIPO", macro::variable("cTipo"));
        r.fieldPut("CODICE", macro::variable("cCodice"));
        r.fieldPut("DATAINS", Value(ui::sysData()));
        // Until the clerk changes it the expiry is today, which pr25_scad already lists as due.
        r.fieldPut("DATASCA", Value(ui::sysData()));
    } else {
        ui::Msg("Pr25", "Errore. Contattare il programmatore.");
        return true;
    }
    const int key = serviceForm(isNew);
    table::WorkArea& r = services();
    // A new service left with Esc is not kept: no blank service stays behind.
    if (key == event::K_PGUP || (isNew && key == event::K_ESC)) removeCurrent(r);
    r.unlock();
    if (oBrowse) {
        if (isNew) oBrowse->goBottom();
        refresh(oBrowse);
        oBrowse->setHilite(true);
    }
    return true;
}

bool pr25_UBrowse(int nKey, ui::TableBrowse& b, const Value& aMpos) {
    return editingKeys(nKey, b, aMpos, pr25_ed);
}

namespace {

// The customer screen: its data read-only and the browse of its services.
void customerScreen(window::Form& f, table::WorkArea& c) {
    ui::Puli("TOP_DN");
    get::GetList list;
    Value shown[6];
    const char* fields[6] = {"RAG_SOC", "INDIRIZ", "LOCALIT", "PROVINC", "TELEFON", "FAX"};
    for (int i = 0; i < 6; ++i) shown[i] = c.fieldGet(fields[i]);
    const auto never = [](get::Get&) { return false; };
    ui::labelTo(1, 30, "Codice Cliente");
    get::addGetAtCursor(list, get::varByName("cCodice"), "cCodice", "");
    ui::GetSet("false", list, {}, false);
    // Matched by index with `fields`: the two arrays must keep the same order.
    const struct {
        int row, end;
        const char* label;
    } at[6] = {{3, 30, "Ragione Sociale"}, {5, 30, "Indirizzo"}, {7, 30, "Localita'"},
               {7, 70, "Provincia"},       {9, 30, "Telefono"},  {11, 30, "Fax,e-mail"}};
    for (int i = 0; i < 6; ++i) {
        ui::labelTo(at[i].row, at[i].end, at[i].label);
        // The last argument refuses entry, so the data is seen but not changed; `shown` holds
        // copies, so nothing goes back to Q_CLIENT.
        get::addGetAtCursor(list, get::varOf(shown[i]), base::Lower(fields[i]), "", {}, never);
    }
    table::WorkArea& w = services();
    w.setOrder(1);
    // Both ends of the scope are the same key, so the browse holds this customer's services alone:
    // code "00000012" gives "C00000012".
    const Value key("C" + macro::variable("cCodice").text());
    w.setScope(key, key);
    w.goTop();
    ui::TableBrowse* b = ui::GetBrowse(list, 13, Value(), f.MaxRow() - 5, Value(), Value(std::string("APPARECCHIATURE")),
                                       Value(std::string("N")));
    if (b) {
        b->goBottom();
        refresh(b);
        // From level 3 up the browse is for viewing: no key, click or button is connected to
        // pr25_ed.
        if (ui::sysLiv() < 3) {
            b->onKey([b](int k) { pr25_UBrowse(k, *b); });
            b->onItemSelected([b] { pr25_ed(b, "edit"); });
            b->onRightClick([b](const Value& pos) { pr25_UBrowse(event::E_BROWSE_RBDOWN, *b, pos); });
            const double fw = ui::defFontWidth();
            const auto button = [&](double col, double width, const char* caption, const char* azione) {
                std::array<double, 2> pos{f.MaxRow() - 3.8, col};
                const std::string a = azione ? azione : "";
                // The click arrives during GRead, after `button` has returned, so the callback
                // holds its own copies of the browse pointer and the action.
                ui::PushButton(pos, {width, 20}, std::string(caption), [b, a] {
                    if (!a.empty()) pr25_ed(b, a);
                });
            };
            button(1, 6 * fw, "Ins.", "ins");
            button(7, 6 * fw, "Edit", "edit");
            button(13, 6 * fw, "Canc.", "del");
            // With no caption and no action, this one fills the rest of the button row.
            button(19, (f.MaxCol() - 20) * fw + 6, "", nullptr);
            ui::PBUTT("ok");
        }
    }
    ui::PBUTT("esci");
    ui::GRead(list, 0);
    // The scope is lifted before leaving, or later users of this area would see just this
    // customer's services.
    services().setScope(std::nullopt, std::nullopt);
}

} // namespace

// Asks for a customer code until Esc or a closed window. `codice` is what the clerk types;
// `cCodice` and `cTipo` hold the customer chosen, and pr25_ed reads them by name, so it must run
// while this scope lives.
Value pr25() {
    macro::RunningProgram program("pr25");
    macro::PrivateScope scope;
    scope.declare("cCodice", Value(std::string(8, ' ')));
    scope.declare("cTipo", Value(std::string("C")));
    scope.declare("tipo", Value(std::string("C")));
    scope.declare("codice", Value(std::string(8, ' ')));
    int width = 174;
    // At most 174 columns, or five fewer than the main window has when that is less: 120 columns
    // give 115, 200 give 174.
    if (auto* m = dynamic_cast<window::Form*>(ui::sysWindow().main)) width = std::min(174, m->cols() - 5);
    ui::GForm(std::string_view("Servizi installati"), 38, width, std::string_view("L"));
    window::Form& f = *ui::currentForm();
    for (;;) {
        ui::Puli("TOP_DN");
        ui::GSelect("Q_CLIENT");
        table::WorkArea& c = *table::current();
        c.setOrder(1);
        macro::assignVariable("tipo", Value(std::string("C")));
        macro::assignVariable("codice", Value(std::string(8, ' ')));
        get::GetList list;
        ui::labelTo(1, 30, "Codice Cliente");
        get::addGetAtCursor(list, get::varByName("codice"), "m->codice", "@K!");
        ui::GetSet("...", list);
        for (const char* b : {"esci", "ok", "stampa"}) ui::PBUTT(b);
        int key;
        {
            event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                return callByName("prcomm_F4CliArt");
            });
            // F9 ends the read and comes back as its key, so pr26 runs once both bindings are
            // gone; then the code is asked again.
            event::ScopedBinding f9(event::K_F9, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        if (key == event::K_F9) {
            callByName("pr26");
            continue;
        }
        macro::assignVariable("cCodice", macro::variable("codice"));
        macro::assignVariable("cTipo", Value(std::string("C")));
        ui::GSelect("Q_CLIENT");
        // A code not on file brings the clerk back to the question, with the field blank again.
        if (!ui::GSeek(Value("C" + macro::variable("cCodice").text()), false)) continue;
        customerScreen(f, *table::current());
    }
    ui::GForm();
    return Value();
}

} // namespace service
