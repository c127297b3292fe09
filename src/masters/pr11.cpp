// The company form: the one company record of Q_TABE01 on three tabs, edited
// in place under its record lock. Every pass rebuilds the tabs and the inputs
// of the tab shown; the Alt keys and F9 end a pass.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "masters/company.hpp"
#include "masters/field_checks.hpp"
#include "masters/form_parts.hpp"
#include "masters/tables.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/tab_page.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {
namespace {

using base::Value;
using In = RecordInput;
using K = RecordInput::Kind;

const std::vector<std::string> kYesNo{" ", "S", "N"};

// The print forms offered; each stores its first letter, "MORLINDA" its "L".
const std::vector<std::string> kForms{"        ", "BUFFETTI", "COMUNE  ", "MORLINDA",
                                      "GRAFICA ", "WINDOWS ", "UNICO   ", "2 PARTI "};

void bold(int row, int col, const std::string& text) {
    ui::SayStyle s;
    s.cType = "B";
    ui::GSay(row, col, text, s);
}

// MODSTA: "L" (the stored letter of "MORLINDA") is accepted as it stands;
// any other value goes through the list, and a pick of "MORLINDA" stores "L".
In printForm() {
    In in = In::at(6, "Modulo di stampa", 25, "MODSTA", "!");
    in.then([](get::GetList& list) {
        list.back()->postBlock = [](get::Get& g) {
            const Value v = g.varGet();
            // No entry of kForms begins with "L", so without this test a stored "L" would be sent
            // to the list at each check.
            if (v.isText() && v.text() == "L") return true;
            if (!ui::CmdList(kForms)) return false;
            const Value picked = g.varGet();
            // A pick leaves the entry's first letter in the field, so "MORLINDA" arrives here as
            // "M". After the change to "L" the edit buffer and the screen are brought in line, or
            // they would still hold the "M".
            if (picked.isText() && picked.text() == "M") {
                g.varPut(Value(std::string("L")));
                g.updateBuffer();
                g.display();
            }
            return true;
        };
    });
    in.kind = K::List;
    in.items = kForms;
    return in;
}

// An input with column 0 takes its place from after(), its distance from the input before it. The
// order within a row therefore matters: an input moved or taken out shifts those that follow it.
std::vector<In> generalInputs() {
    return {
        In::at(6, "Partita Iva", 20, "PIVA"),
        In::at(6, "Cod. Fiscale", 50, "COD_FIX", "@!"),
        In::at(8, "Attivita' Eserc.", 20, "ATTIESE"),
        In::at(8, "Ambito", 0, "VETRAI", "!").after(9).list({"         ", "SUPERFICI", "AGROALIM."}),
        In::at(10, "Domicilio Fiscale", 20, "VIA"),
        In::at(10, "Comune", 0, "COMUNE").after(9),
        In::at(10, "Pr.", 0, "PROV").after(4),
        In::at(12, "Natura Giuridica", 20, "NATGIU"),
        In::at(12, "Codice SIA", 0, "CODSIA").after(11),
        In::at(12, "Codice Attivita'", 0, "CODATT").after(15),
        In::at(14, "Capitale Sociale", 20, "CAPSOC"),
        In::at(14, "Abi", 0, "ABI").after(5),
        In::at(14, "Cab", 0, "CAB").after(5),
        In::at(14, "C.C.I.A.A.", 0, "CCIAA").after(9),
        In::at(16, "Note", 20, "UFFICI"),
        In::at(18, "Iscrizioni", 20, "ISCRIZ"),
        In::at(21, "Pers.Fisica (S/N)", 20, "SEFISI", "!").list(kYesNo),
        In::at(23, "Cognome", 20, "COGNOME"),
        In::at(23, "Nome", 0, "NOME").after(8),
        In::at(23, "Sesso", 0, "SESSO", "!").after(7).list({" ", "M", "F"}),
        In::at(25, "Nato il", 20, "DATAN"),
        In::at(25, "a", 0, "COMUNEN").after(3),
        In::at(25, "Pr.", 0, "PROVN").after(4),
    };
}

// The rows fit the headings and bars decorate draws for tab 2: 8 to 10 under MAGAZZINO, 15 to 17
// under FATTURE, 22 to 24 under FATTURE P.A., 29 to 31 under CONTABILITA'. NDECIM stands alone at
// column 80, under VARIE. A row moved here must be moved there too.
std::vector<In> parameterInputs() {
    return {
        In::at(8, "Gestione", 40, "MAGAZZ", "!")
            .list({"              ", "N - NO        ", "S - MAGAZZINO ", "P - PRODUZIONE"}),
        In::at(9, "codice magazzino principale", 40, "NMAG", "!!", K::Lookup),
        In::at(10, " scarico magazzino in fattura", 40, "MAGFAT", "!").list(kYesNo),
        In::at(15, "serie (prima cifra)", 40, "SERIEFT", "!"),
        In::at(16, "sub-serie (ultima cifra)", 40, "SERIEFT2", "!").list(subSeriesLetters()),
        In::at(17, "Causale vendite/magazzino", 40, "COD_VEN", "!!", K::Lookup),
        In::at(22, "Regime Fiscale", 40, "PA_REGF", "@!"),
        In::at(23, "Causale Pagamento", 40, "PA_CAUP", "@!"),
        In::at(24, "Cod. Cassa Integrativa", 40, "PA_CASSA", "@!"),
        In::at(29, "Contatore comune Fatture/Fatt.Acc", 40, "CNFATT", "!").list(kYesNo),
        In::at(30, "Contabilizzazione Fatture", 40, "CONTAB", "!").list(kYesNo),
        In::at(31, "Scadenziario in contabilita'", 40, "CONTAS", "!").list(kYesNo),
        In::at(8, "Decimali Euro", 80, "NDECIM", "@K 9", K::Number).check(validDecimals),
    };
}

std::vector<In> printInputs() {
    std::vector<In> v{
        printForm(),
        In::at(8, "Stampa Intestazione", 25, "STAMPSN", "!").list(kYesNo),
        In::at(10, "Stampa Logo (se previsto)", 25, "STLOGO", "!").list(kYesNo),
        In::at(12, "Stampa prezzi in DDT", 25, "PRZDDT", "!").list(kYesNo),
        In::at(15, "Disclaimer Privacy", 25, "PRIVACY", "!").list(kYesNo),
    };
    // PRI1 to PRI3 fill rows 16 to 18, right below the privacy question, and are shown without
    // being editable.
    for (int i = 1; i <= 3; ++i)
        v.push_back(In::at(15 + i, "", 0, "PRI" + std::to_string(i), "", K::ReadOnly).column(5));
    // E_TEXT1 to E_TEXT9 fill rows 21 to 29, under the heading decorate writes on row 20 for this
    // tab.
    for (int i = 1; i <= 9; ++i) v.push_back(In::at(20 + i, "", 0, "E_TEXT" + std::to_string(i), "@K").column(5));
    return v;
}

// The lines and headings of tab `nTab`.
void decorate(int nTab, int maxRow, int maxCol) {
    if (nTab == 1) {
        ui::Ubarra(20, 4, 20, maxCol - 4);
    } else if (nTab == 2) {
        ui::Ubarra(6, maxCol / 2, maxRow - 6, maxCol / 2);
        bold(6, 30, "MAGAZZINO");
        bold(13, 30, "FATTURE");
        bold(20, 30, "FATTURE P.A.");
        bold(27, 30, "CONTABILITA'");
        bold(6, 80, "VARIE");
        for (int r : {12, 19, 26}) ui::Ubarra(r, 4, r, 50);
        ui::Ubarra(12, 50, 12, maxCol - 6);
    } else {
        ui::GSay(20, 5, std::string("Testo per invio Documenti in PDF via email"));
    }
}

// Opens the company record for editing: created when the file is empty,
// locked, given its name and defaults. False when the append or the lock was
// given up (nothing written then).
bool openForEditing() {
    // Comes first because the lock and the defaults below both need a current record to work on.
    if (!ensureCompanyRecord()) return false;
    table::WorkArea& w = *table::current();
    // A lock this work area already holds is kept; NetFunz is asked for one only when the list is
    // empty.
    if (w.lockList().empty() && !ui::NetFunz("RLOCK")) return false;
    writeCompanyDefaults();
    // The defaults are committed before any editing starts, so they stay even when the clerk later
    // discards the changes.
    w.commit();
    return true;
}

// Keys bound to endReadAction while a tab is read. They only end the read; what each one does is
// decided afterwards in pr11 from the last event, so a new tab key needs an entry here and a
// branch there.
constexpr std::array kTabKeys{event::K_ALT_PGUP, event::K_ALT_PGDN, event::altLetter('G'),
                              event::altLetter('P'), event::altLetter('S'), event::K_F9};

} // namespace

std::vector<std::string> subSeriesLetters() {
    // The blank comes first, then "A" to "Z": 27 entries, each one character long.
    std::vector<std::string> v{" "};
    for (char c = 'A'; c <= 'Z'; ++c) v.emplace_back(1, c);
    return v;
}

bool validDecimals(const Value& v) {
    // A value that is not a number becomes -1 and so is refused along with the rest; 1 is refused
    // too, while 0, 2, 3 and 4 pass.
    const double n = v.isNumber() ? v.number() : -1;
    return n == 0 || n == 2 || n == 3 || n == 4;
}

// Returns false when the table, the record or its lock cannot be had, and true once the form is
// left, whether the changes were kept or not. Each way out calls GForm without arguments to close
// the form opened above.
bool pr11() {
    macro::RunningProgram running("pr11");
    const std::vector<std::string> acTab{"~Generale", "~Parametri", "~Stampa"};
    const int tabs = static_cast<int>(acTab.size());
    int nTab = 1;
    bool lUpd = false;
    // A view-only user reads the record as it stands: no record is created,
    // no lock taken and nothing written.
    const bool view = ui::sysLiv() >= 3;
    ui::GForm(std::string_view("Tabella Ditta"), 38, 118, std::string_view("L"));
    if (!ui::GSelect("Q_TABE01")) {
        ui::GForm();
        return false;
    }
    table::current()->setOrder(1);
    table::current()->goTop();
    if (!view && !openForEditing()) {
        ui::GForm();
        return false;
    }
    table::WorkArea& w = *table::current();
    // Taken after openForEditing, so the answer "N" brings back the record with its defaults
    // filled in, not as it was before them. It is taken once, outside the loop, and so covers the
    // changes of every pass.
    const Value aOldVal = ui::SaveRecord();
    window::Form& form = *ui::currentForm();
    const int maxRow = form.MaxRow(), maxCol = form.MaxCol();
    for (;;) {
        get::GetList list;
        ui::Puli("UP_DN");
        const std::vector<window::TabPage*> aoTab = ui::Creatab(5, 1, maxRow - 3, maxCol - 2, acTab, nTab, &list);
        ui::SayStyle right;
        right.justy = 1;
        ui::GSay(1, 5, std::string("Cod."), right);
        get::addGetAtCursor(list, get::fieldVar("Q_TABE01", "COD_DIT"), "COD_DIT");
        ui::GetSet("false", list, {}, false);
        ui::GSay(1, 25, std::string("Ragione Sociale"), right);
        get::addGetAtCursor(list, get::fieldVar("Q_TABE01", "DES_DIT"), "DES_DIT");
        ui::GetSet("false", list, {}, false);
        // The name is the settings' own, shown here only: the clerk is told
        // where it is set.
        ui::GSay(1, pastLast(list) + 2, "(si imposta in " + menuPathOf("Config") + ")");
        // Only the inputs of the tab shown are placed; those of the other tabs are built when a
        // later pass shows them.
        placeInputs("Q_TABE01", nTab == 1 ? generalInputs() : nTab == 2 ? parameterInputs() : printInputs(), list);
        decorate(nTab, maxRow, maxCol);
        ui::PBUTT("exit");
        ui::PBUTT("stampa");
        int tasto = 0;
        {
            // The bindings last for this block only, so the keys are given back before the
            // question below is asked or a tab is switched.
            std::vector<std::optional<event::ScopedBinding>> keys(kTabKeys.size());
            for (std::size_t i = 0; i < kTabKeys.size(); ++i) keys[i].emplace(kTabKeys[i], endReadAction);
            // For a view-only user a single placeholder replaces the inputs already placed: the
            // read still waits for a key, but there is no field to change. The "ok" button is left
            // out as well.
            if (view) list = {get::placeholderGet(0, 0, "cNil")};
            else ui::PBUTT("ok");
            ui::Getframe(list);
            ui::READMODAL(list);
            list.clear();
        }
        // Gathered over the passes, since a change made on one tab must still raise the question
        // when Esc is pressed on another.
        lUpd = lUpd || (!view && get::READUPDATED());
        tasto = event::LastAppEvent().code;
        // Closing the window counts as Esc, so it asks about changes too; PgUp counts as PgDn and
        // leaves with the changes kept.
        if (tasto == event::E_CLOSE) tasto = event::K_ESC;
        if (tasto == event::K_PGUP) tasto = event::K_PGDN;
        // RestRecord names no work area, so the company table is made current again whatever the
        // read left selected.
        table::select("Q_TABE01");
        bool leave = false;
        if (tasto == event::K_ESC) {
            if (!lUpd) {
                leave = true;
            } else {
                // "S" leaves and lets the commit after the loop write the changes; "N" puts the
                // first copy back and leaves. Another answer does neither: the form stays open,
                // and lUpd stays true for the next Esc.
                const std::string a =
                    ui::Msg("ProveTab", "Alcuni campi sono stati modificati.;Salvare le modifiche?", "SNA", "!");
                if (a == "S") leave = true;
                if (a == "N") {
                    ui::RestRecord(aOldVal);
                    w.commit();
                    leave = true;
                }
            }
        } else if (tasto == event::K_PGDN) {
            // Leaves without a question; the changes are written by the commit after the loop.
            leave = true;
        } else if (tasto == event::altLetter('G')) {
            ui::SwitchTab(aoTab, 1);
        } else if (tasto == event::altLetter('P')) {
            ui::SwitchTab(aoTab, 2);
        } else if (tasto == event::altLetter('S')) {
            ui::SwitchTab(aoTab, 3);
        } else if (tasto == event::K_ALT_PGDN) {
            // Wraps forward: with three tabs, 1 goes to 2 and 3 goes to 1.
            ui::SwitchTab(aoTab, nTab % tabs + 1);
        } else if (tasto == event::K_ALT_PGUP) {
            // Wraps backward: from tab 1, (1 + 3 - 2) % 3 + 1 gives 3; from tab 3 it gives 2.
            // Adding tabs keeps the left side of the remainder from going negative.
            ui::SwitchTab(aoTab, (nTab + tabs - 2) % tabs + 1);
        }
        if (leave) break;
        // The branches above do not set nTab; it is read from the page that is not minimized, and
        // the next pass builds that tab. After a key without a branch the same tab is built again.
        for (int i = 0; i < tabs; ++i)
            if (!aoTab[static_cast<std::size_t>(i)]->minimized()) {
                nTab = i + 1;
                break;
            }
    }
    // The lock is held through all the passes and given back only here, after the commit, so that
    // no other workstation can lock the record before the changes are written.
    if (!view) {
        w.commit();
        w.unlock();
    }
    ui::GForm();
    return true;
}

} // namespace masters
