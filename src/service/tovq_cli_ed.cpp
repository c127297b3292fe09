// tovq_cli_ed, the service-report form: insert, edit and delete one report
// under its record lock; the work hours from the times and the break when
// the form changed something; Esc undoes from the snapshot taken before.
#include <string>
#include <vector>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "service/tovq_cli.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"
#include "platform/macro/variables.hpp"

namespace service {

using base::Value;

namespace {

// Every entry is 16 characters long: the mark first, then " - " and its meaning. The blank mark
// stands for a report still to be invoiced.
const std::vector<std::string> kFatStatus{"  - DA FATTURARE", "* - FATTURATO   ", "A - ANNULLATO   "};


// End of file is taken as the sign that there is no current report. "del" and "edit" ask this
// before they try the record lock, so no lock is left behind when it returns true.
bool emptyList(table::WorkArea& w) {
    if (!w.eof()) return false;
    ui::Msg("Gestione Clienti", "L'archivio e' vuoto!", "K", "X");
    return true;
}

// A null browse is accepted, so the form and the deletion also work when no list is on display.
void highlight(ui::TableBrowse* b) {
    if (!b) return;
    b->refreshAll();
    b->setHilite(true);
}

// The key is built before GSelect leaves the report table, for example "C" followed by the
// customer code. The last reports() call, whose result is dropped, is there to go back to the
// reports after the look into Q_CLIENT.
bool customerOnFile(table::WorkArea& w) {
    const std::string key = textField(w, "TIPO") + textField(w, "CODICE");
    ui::GSelect("Q_CLIENT");
    table::current()->setOrder(1);
    const bool found = ui::GSeek(Value(key), false);
    reports();
    return found;
}

// The form over the locked record; true when it was left with its changes.
void reportForm(ui::TableBrowse* oBrowse, bool isNew) {
    table::WorkArea& w = reports();
    // The gets below are bound to the table's fields, so the snapshot has to be taken before any
    // of them can write.
    const Value aOldVal = ui::SaveRecord();
    const bool lFound = customerOnFile(w);
    ui::GForm(std::string_view(std::string(isNew ? "Inserimento nuova " : "Editing ") + "Scheda"), 19, 88,
              std::string_view("R"));
    ui::Puli("UP_DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    // The get goes where the cursor stands, so the caption() or labelTo() before each call decides
    // its place: caption(4, 23, ...) leaves the cursor at row 5, column 23.
    const auto fld = [&list](const char* name, const char* picture) -> get::Get& {
        return get::addGetAtCursor(list, get::fieldVar(kRappo, name), name, picture);
    };
    const auto caption = [&f](int row, int col, const char* text) {
        ui::GSay(row, col, Value(std::string(text)));
        f.setCursor(row + 1, col);
    };

    ui::labelTo(1, 12, "Cliente");
    window::StaticText* oDes = nullptr;
    // oDes is captured by reference because the name text is created only after the CODICE get.
    // The block returns true in every case, so an unknown customer does not hold the user in the
    // field.
    const auto showName = [&oDes](get::Get&) {
        table::WorkArea& r = reports();
        ui::Descriz_cli(Value(textField(r, "TIPO") + textField(r, "CODICE")), oDes);
        return true;
    };
    fld("TIPO", lFound ? "" : "!");
    // A customer found on file gets the "false" setting on both type and code; otherwise the type
    // comes from a short list and the code has its "..." button.
    if (lFound) ui::GetSet("false", list, {}, false);
    else ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({" ", "C", "F"}); });
    f.setCursor(1, ui::endOfLast(list) + 4);
    fld("CODICE", lFound ? "" : "@k");
    if (lFound) ui::GetSet("false", list, {}, false);
    else ui::GetSet("...", list);
    list.back()->postBlock = showName;
    oDes = ui::Descriz_cli(Value(textField(w, "TIPO") + textField(w, "CODICE")));

    ui::labelTo(5, 12, "Intervento");
    caption(4, 13, "Num.Rapp");
    fld("NRAPPO", "");
    caption(4, 23, "Data");
    fld("DATA", "");
    ui::GetSet("date", list);
    const auto time = [](get::Get&) { return ui::GetTime(); };
    caption(4, 44, "dalle ore");
    fld("DALLE", "99:99").postBlock = time;
    caption(4, 54, "alle ore");
    fld("ALLE", "99:99").postBlock = time;
    caption(4, 64, "pausa min.");
    fld("PAUSA", "@S 999");
    ui::labelTo(7, 12, "Descrizione");
    fld("DESCRIZ", "");
    ui::labelTo(8, 12, "Articoli");
    fld("ARTICOLI", "");
    ui::labelTo(11, 12, "Auto");
    caption(10, 13, "Spese");
    fld("AUTO", "@S 999.99");
    caption(10, 34, "Km");
    fld("KM", "@S 999");
    caption(10, 44, "Ore viaggio");
    fld("HVIAGGIO", "@S 9.9");
    ui::labelTo(14, 12, "Varie");
    caption(13, 13, "Spese varie");
    fld("SPESE", "@S 999.99");
    caption(13, 33, "Cod.Tecnico");
    fld("COD_AGE", "@k!");
    ui::GetSet("...", list, [](get::Get&) { return ui::PostMatch(nullptr, true, false); });
    ui::labelTo(14, 60, "Status");
    fld("FATTSN", "@!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(kFatStatus); });

    for (const char* b : {"esci", "ok", "stampa"}) ui::PBUTT(b);
    int key;
    {
        event::ScopedBinding f9(event::K_F9, [](const Value&, const Value&, event::EventTarget*) {
            return Value(tovq_cli_st_rapp());
        });
        key = ui::GRead(list, 0);
    }
    const bool lUpd = get::READUPDATED();
    // Closing the window counts as Esc from here on.
    if (key == event::E_CLOSE) key = event::K_ESC;
    table::WorkArea& r = reports();
    if (lUpd)
        r.fieldPut("ORE", Value(oreLavoro(textField(r, "DALLE"), textField(r, "ALLE"), numberField(r, "PAUSA"))));
    // PgDn keeps the record without a question. With other keys, an unchanged record is undone
    // silently and a changed one after the answer "N"; a new report left untouched with Esc is
    // therefore deleted again.
    if (key != event::K_PGDN &&
        (!lUpd || ui::Msg("", "Salvo le modifiche effettuate?", "SN", "!", 2) == "N")) {
        if (isNew) {
            r.deleteRecord();
            r.goTop();
        } else {
            ui::RestRecord(aOldVal);
        }
    }
    // The unlock comes after the undo, because deleting or restoring still writes to the locked
    // record.
    r.unlock();
    ui::GForm();
    tovq_cli_calc();
    highlight(oBrowse);
}

} // namespace

// False means the action could not start: no report, or the lock or append was refused. An answer
// of "N" to the deletion, or an unknown azione, still returns true.
bool tovq_cli_ed(ui::TableBrowse* oBrowse, std::string_view azione) {
    table::WorkArea& w = reports();
    if (azione == "del") {
        if (emptyList(w)) return false;
        if (!ui::NetFunz("RLOCK")) return false;
        if (ui::Msg("Cancellazione record", "Confermi cancellazione?", "SN", "!", 2) == "S") {
            w.deleteRecord();
            // Steps off the deleted record to the next one, or back to the last when it was at the
            // end.
            w.skip(1);
            if (w.eof()) w.goBottom();
            w.unlock();
            tovq_cli_calc();
            highlight(oBrowse);
        }
        reports().unlock();
        return true;
    }
    if (azione == "edit") {
        if (emptyList(w)) return false;
        if (!ui::NetFunz("RLOCK")) return false;
        reportForm(oBrowse, false);
        return true;
    }
    if (azione == "ins") {
        if (!ui::NetFunz("APPEND")) return false;
        table::WorkArea& r = reports();
        // These defaults must be in the record before reportForm runs, since it looks up the
        // customer from TIPO and CODICE to decide whether they can be edited.
        r.fieldPut("DATA", Value(ui::sysData()));
        r.fieldPut("TIPO", Value(screenText("tipo")));
        r.fieldPut("CODICE", Value(screenText("codice")));
        r.fieldPut("FATTSN", Value(std::string(kDaFatturare)));
        reportForm(oBrowse, true);
        return true;
    }
    return true;
}

} // namespace service
