// The one-page company form: a key screen for the company code, then every
// field of the record on one page, edited in a working copy (private
// variables named like the fields in lower case) that reaches the record only
// on PgDn. The privacy lines are edited in a popup of their own.
#include <string>
#include <vector>

#include "masters/company.hpp"
#include "masters/tables.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/field_domains.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"
#include "masters/new_code.hpp"

namespace masters {
namespace {

using base::Value;
using In = RecordInput;

// The fields of the working copy, which are also the fields written back.
const std::vector<std::string> kCopied{
    "COD_DIT", "DES_DIT", "PIVA",    "COD_FIX", "ATTIESE", "VIA",      "COMUNE",  "PROV",    "NATGIU",
    "CODATT",  "CAPSOC",  "CCIAA",   "COGNOME", "NOME",    "DATAN",    "SESSO",   "COMUNEN", "PROVN",
    "VIAN",    "COMUNER", "PROVR",   "PIVAN",   "ATTIESN", "CODATTN",  "SEFISI",  "STAMPSN", "STLOGO",
    "VETRAI",  "MAGAZZ",  "MAGFAT",  "NMAG",    "SERIEFT", "SERIEFT2", "COD_VEN", "UFFICI",  "CNFATT",
    "CONTAB",  "CONTAS",  "ISCRIZ",  "MODSTA",  "PRZDDT",  "ABI",      "CAB",     "CODSIA",  "NDECIM",
    "PRIVACY", "PRI1",    "PRI2",    "PRI3",    "PA_REGF", "PA_CAUP",  "PA_CASSA"};

std::string var(const std::string& field) { return base::Lower(field); }

// A check that accepts the one-character values of `allowed`.
std::function<bool(const Value&)> oneOf(std::string allowed) {
    return [allowed](const Value& v) {
        const std::string t = v.isText() ? v.text() : std::string();
        return t.size() == 1 && allowed.find(t[0]) != std::string::npos;
    };
}

std::vector<In> pageInputs() {
    In code = In::at(1, "Codice Ditta", 18, "COD_DIT", "", In::Kind::ReadOnly);
    code.bold = true;
    return {
        code,
        In::at(4, "Ragione Sociale", 18, "DES_DIT", "@!").required(),
        In::at(6, "Partita Iva", 18, "PIVA"),
        In::at(6, "Cod. Fiscale", 48, "COD_FIX", "@!"),
        In::at(8, "Attivita' Eserc.", 18, "ATTIESE"),
        In::at(10, "Domicilio Fiscale", 18, "VIA"),
        In::at(12, "Comune", 18, "COMUNE", "@K!"),
        In::at(12, "Prov.", 0, "PROV", "@K!").after(7),
        In::at(14, "Natura Giuridica", 18, "NATGIU"),
        In::at(14, "Codice SIA", 0, "CODSIA").after(11),
        In::at(14, "Codice Attivita'", 0, "CODATT").after(15),
        In::at(16, "Capitale Sociale", 18, "CAPSOC"),
        In::at(16, "Abi", 0, "ABI").after(5),
        In::at(16, "Cab", 0, "CAB").after(5),
        In::at(18, "C.C.I.A.A.", 18, "CCIAA"),
        In::at(20, "(P.A.): Regime Fisc.", 18, "PA_REGF", "@!"),
        In::at(20, "Causale Pagamento", 43, "PA_CAUP", "@!"),
        In::at(20, "Cod. Cassa Integrativa", 68, "PA_CASSA", "@!"),
        In::at(22, "Note", 18, "UFFICI"),
        In::at(24, "Iscrizioni", 18, "ISCRIZ"),
        In::at(26, "Pers.Fisica (S/N)", 18, "SEFISI", "!").check(oneOf("SN ")),
        In::at(26, "Cognome", 0, "COGNOME").after(10),
        In::at(28, "Nome", 18, "NOME"),
        In::at(28, "Sesso", 0, "SESSO", "!").after(7).check(oneOf("FM ")),
        In::at(30, "Comune di Nascita", 18, "COMUNEN"),
        In::at(30, "Prov.", 0, "PROVN").after(6),
        In::at(30, "Data", 0, "DATAN").after(6),
        In::at(32, "Stampa Intestazione (S/N)", 34, "STAMPSN", "!"),
        In::at(33, "Stampa Logo (S/N)", 34, "STLOGO", "!"),
        In::at(34, "Ambito Azienda", 34, "VETRAI", "!"),
        In::at(35, "Gestione Mag/Prod.(S/N/P)", 34, "MAGAZZ", "!"),
        In::at(35, "", 0, "MAGFAT", "!").next(2),
        In::at(35, "", 0, "NMAG", "!!").next(2),
        In::at(35, "", 0, "SERIEFT", "!").next(2),
        In::at(35, "", 0, "SERIEFT2", "!").next(2).list(subSeriesLetters()),
        In::at(35, "", 0, "COD_VEN", "!!").next(2),
        In::at(36, "Contatore Fatture/Fatt.Acc.(S/N)", 34, "CNFATT", "!"),
        In::at(37, "Contabilizzazione Fatture  (S/N)", 34, "CONTAB", "!"),
        In::at(37, "Scad.", 42, "CONTAS", "!"),
        In::at(33, "Modulo di stampa", 75, "MODSTA", "!"),
        In::at(34, "Stampa prezzi in DDT", 75, "PRZDDT", "!"),
        In::at(35, "Decimali Euro (2,3,4)", 75, "NDECIM", "@K 9", In::Kind::Number).check(validDecimals),
        In::at(36, "Privacy (S/N)", 75, "PRIVACY", "!").check([](const Value&) { return pr11_privacy(); }),
    };
}

void puli11() { ui::Puli("UP_DN"); }

// Set when the privacy popup closes: the key that closed it is the last
// event then, not what ended the page.
bool popupClosed = false;

// The working copy of a new record: blanks at each field's width (the code
// as typed), an empty date, no decimals, the default privacy lines.
void newCopy(macro::PrivateScope& scope, const table::WorkArea& w, const std::string& code) {
    for (const std::string& f : kCopied) {
        const table::FieldDef& d = w.field(w.fieldPos(f));
        if (d.type == 'N') scope.declare(var(f), 0.0);
        else if (d.type == 'D') scope.declare(var(f), base::Date());
        else scope.declare(var(f), std::string(static_cast<std::size_t>(d.length), ' '));
    }
    scope.declare("cod_dit", code);
    scope.declare("pri1", std::string(kPrivacyLine1));
    scope.declare("pri2", std::string(kPrivacyLine2));
    scope.declare("pri3", std::string(kPrivacyLine3));
}

void recordCopy(macro::PrivateScope& scope, const table::WorkArea& w) {
    for (const std::string& f : kCopied) scope.declare(var(f), w.fieldGet(f));
}

void writeCopy(table::WorkArea& w) {
    for (const std::string& f : kCopied) w.fieldPut(f, macro::variable(var(f)));
    w.commit();
}

// The key screen; the event that ended it.
int readKey() {
    puli11();
    ui::SayStyle label;
    label.justy = 1;
    label.cType = "B";
    ui::GSay(1, 18, std::string("Codice Ditta"), label);
    get::GetList list;
    const Value code = macro::variable("cod_dit");
    const std::size_t width = code.isText() ? code.text().size() : 3;
    get::addGetAtCursor(list, get::varByName("cod_dit"), "cod_dit", "@K! " + std::string(width, 'X'));
    ui::GetSet("...", list);
    for (const char* b : {"match", "esci", "ok"}) ui::PBUTT(b);
    ui::Getframe(list);
    ui::READMODAL(list);
    int tasto = event::LastAppEvent().code;
    puli11();
    return tasto == event::E_CLOSE ? event::K_ESC : tasto;
}

// The edit page over the working copy; the event that ended it. A view-only
// user gets the page with nothing to enter.
int readPage(bool found, bool view) {
    puli11();
    ui::tipo(found ? 1 : 2);
    get::GetList list;
    placeInputs([](const std::string& field) { return get::varByName(var(field)); }, pageInputs(), list);
    ui::checkDomains(list, "Q_TABE01");
    ui::PBUTT("match");
    ui::PBUTT("esci");
    if (view) {
        list = {get::placeholderGet(0, 0, "cNil")};
    } else {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    ui::Getframe(list);
    popupClosed = false;
    ui::READMODAL(list);
    const int tasto = event::LastAppEvent().code;
    // Leaving the privacy input (the last one) ends the read; the popup's Esc
    // or "ok" is then the last event, and must not leave or save the page.
    const int exit = list.empty() ? 0 : list.back()->exitState;
    if (popupClosed && (exit == get::GE_ENTER || exit == get::GE_DOWN)) return event::K_ENTER;
    return tasto == event::E_CLOSE ? event::K_ESC : tasto;
}

// Saves the working copy: a new record created by the key screens' open
// step (its code sought again under the table's file lock), an existing one
// locked again (the workstation holds its lock already). Exists when another
// workstation has stored the new code since it was typed: the user has been
// told and nothing is written; Refused when the write was refused.
ui::Appended save(table::WorkArea& w, bool found) {
    const Value code = macro::variable("cod_dit");
    if (found) {
        if (!ui::GSeek(code, false, 1) || !ui::NetFunz("RLOCK")) return ui::Appended::Refused;
    } else if (const ui::Appended made = createRecord(openCode(code.text(), "COD_DIT"));
               made != ui::Appended::New) {
        return made;
    }
    writeCopy(w);
    w.unlock();
    settleNewCodes();
    return ui::Appended::New;
}

} // namespace

bool pr11_privacy() {
    const Value* p = macro::findVariable("privacy");
    if (!p || !p->isText() || p->text() != "S") return true;
    ui::GForm(std::string_view("Privacy"), 9, 120, std::string_view("M"));
    ui::Puli("DN");
    ui::SayStyle label;
    label.justy = 1;
    ui::GSay(1, 9, std::string("Testo:"), label);
    get::GetList list;
    for (int i = 1; i <= 3; ++i) get::addGet(list, i, 10, get::varByName("pri" + std::to_string(i)), "pri" + std::to_string(i));
    ui::PBUTT("esci");
    ui::PBUTT("ok");
    ui::Getframe(list);
    ui::READMODAL(list);
    ui::GForm();
    popupClosed = true;
    return true;
}

bool pr11_old() {
    macro::RunningProgram running("pr11_old");
    // A view-only user may look records up but creates, changes, locks and
    // deletes nothing.
    const bool view = ui::sysLiv() >= 3;
    if (!ui::GSelect("Q_TABE01")) return false;
    table::WorkArea& w = *table::current();
    ui::GForm(std::string_view("Tabella Ditta"), 42, 84, std::string_view("L"));
    ui::GInfo(std::string_view("PR11"), std::string_view("Tabella generale ditta"));
    macro::PrivateScope scope;
    for (;;) {
        // Key screen.
        scope.declare("cod_dit", std::string(static_cast<std::size_t>(w.field(w.fieldPos("COD_DIT")).length), ' '));
        const int key = readKey();
        table::select(w.number());
        if (key == event::K_ESC) break;
        const Value code = macro::variable("cod_dit");
        if (!code.isText() || base::Trim(code.text()).empty()) continue;
        bool found = ui::GSeek(code, false, 1) && !w.deleted();
        if (found) {
            w.goTo(w.recNo());
            if (!view && !ui::NetFunz("RLOCK")) {
                w.unlock();
                continue;
            }
            // A new company a workstation left unsettled is taken back under
            // the lock: the code is new again.
            if (!view && newCodeLookedAgain(w)) {
                w.unlock();
                found = false;
            }
        }
        if (!found) {
            if (view) continue;
            newCopy(scope, w, code.text());
        } else {
            recordCopy(scope, w);
        }
        // Edit page, until it is saved, left or its record deleted.
        for (;;) {
            const int tasto = readPage(found, view);
            table::select(w.number());
            if (tasto == event::K_ESC) break;
            if (view) {
                if (tasto == event::K_PGDN) break;
                continue;
            }
            if (tasto == event::K_PGDN) {
                const Value name = macro::variable("des_dit");
                if (name.isText() && !base::Trim(name.text()).empty() && save(w, found) != ui::Appended::Refused)
                    break;
                continue;
            }
            if (found && tasto == event::K_PGUP &&
                ui::Msg("Cancello", "Confermi cancellazione?", "SN", "!", 2) == "S" && ui::NetFunz("RLOCK")) {
                w.deleteRecord();
                w.commit();
                break;
            }
        }
        // The record's lock goes when the page is left.
        w.unlock();
        puli11();
    }
    ui::GForm();
    return true;
}

} // namespace masters
