// The chart of accounts: the ledger accounts (type "P") of the party file,
// kept by the master-table screen pattern, and their list.
#include <optional>
#include <string>
#include <vector>

#include "masters/master_table.hpp"
#include "parties/finecli.hpp"
#include "parties/layout.hpp"
#include "parties/party.hpp"
#include "parties/programs.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/window/form.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "shell/log_add.hpp"
#include "ui/cmd_list.hpp"
#include "ui/dbf2htm.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"

namespace parties {
namespace {

using base::Value;

const std::vector<std::string> aCategox{"Patrimoniale", "Economico   ", "Ordine Conti"};
const std::vector<std::string> aBilanc{"Attivita' ", "Costi     ", "Passivita'", "Ricavi    "};

base::Value endRead(const Value&, const Value&, event::EventTarget*) {
    get::READKILL(true);
    return {};
}

int readKeyForm() {
    ui::Puli("UP_DN");
    get::GetList list;
    Layout p(list);
    p.label(1, 14, "Codice", true);
    get::addGetAtCursor(list, get::varByName("codice"), "M->CODICE", "@K!");
    if (window::Form* f = ui::currentForm()) f->setCursor(1, list.back()->col() + kCodeWidth);
    p.kind("...");
    for (const char* b : {"ok", "exit", "stampa", "match"}) ui::PBUTT(b);
    // F4 lists the accounts only: a customer or supplier is never offered here.
    event::ScopedBinding f4(event::boundEvents(), event::K_F4, action([] { finecliAccounts(); }));
    event::ScopedBinding f9(event::boundEvents(), event::K_F9, endRead);
    ui::READMODAL(list);
    const int key = lastKey();
    // Enter, or a code typed to the full width, ends the read past its field.
    if (key == event::K_ENTER || (key >= 32 && key <= 255)) return event::K_PGDN;
    return key;
}

// A new account: refused at level 3, and for a code that a customer or a
// supplier holds; appended under the file lock after seeking it again.
bool createAccount(table::WorkArea& w, const std::string& code) {
    if (base::Trim(code).empty()) return false;
    if (masters::accessLevel() >= 3) {
        ui::Msg("PR22", "Inserimento nuova voce:;Privilegi insufficienti.", "K", "X");
        return false;
    }
    if (w.seekIn(kByTypeCode, Value("C" + code), false)) {
        ui::Msg("Errore", "Codice Gia' assegnato a Cliente", "K", "X");
        return false;
    }
    if (w.seekIn(kByTypeCode, Value("F" + code), false)) {
        ui::Msg("Errore", "Codice Gia' assegnato a Fornitore", "K", "X");
        return false;
    }
    if (!ui::NetFunz("FLOCK")) return false;
    if (w.seekIn(kByTypeCode, Value("P" + code), false)) {
        w.unlock();
        ui::Msg("Attenzione", "Codice " + base::Trim(code) + " gia' esistente;(creato da un'altra postazione).", "K",
                "!");
        return false;
    }
    if (!ui::NetFunz("APPEND BLANK")) {
        w.unlock();
        return false;
    }
    w.fieldPut("CODICE", Value(code));
    w.fieldPut("TIPO", Value(std::string("P")));
    const std::uint32_t rec = w.recNo();
    w.unlock();
    w.goTo(rec);
    return ui::NetFunz("RLOCK");
}

void deleteAccount(table::WorkArea& w, const std::string& code) {
    shell::LogAdd("Cancellazione scheda Piano conti " + code);
    w.deleteRecord();
}

int readEditPage(bool lNew, bool view) {
    ui::Puli(std::string("UP_DN_") + (lNew ? "NEW" : view ? "VIEW" : "EDIT"));
    get::GetList list;
    Layout p(list);
    p.label(1, 14, "Codice", true);
    get::addGetAtCursor(list, get::fieldVar(kTable, "CODICE"), "CODICE");
    ui::GetSet("false", list, {}, false);
    const auto input = [&](int row, const char* text, const char* name, const char* picture) {
        p.label(row, 14, text);
        get::addGetAtCursor(list, get::fieldVar(kTable, name), name, picture);
    };
    input(4, "Descrizione", "RAG_SOC", "@!");
    input(6, "Categoria", "CATEGOR", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(aCategox); });
    input(8, "Natura Conto", "BILANC", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(aBilanc); });
    input(10, "Riclassificazione", "RICLAS", "@!");
    ui::PBUTT("exit");
    if (!view) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    return ui::GRead(list, view ? -1 : 1);
}

} // namespace

bool pr22() {
    macro::RunningProgram running("pr22");
    macro::PrivateScope scope;
    scope.declare("tipo", std::string("P"));
    scope.declare("codice", std::string(kCodeWidth, ' '));
    if (!ui::GSelect(kTable)) return false;
    table::WorkArea& w = *table::current();
    w.setOrder(kByTypeCode);
    w.goTop();
    ui::GForm("- Anagrafica Piano dei Conti", 16, 56, "L");
    ui::GInfo("pr22", "Anagrafica Piano dei Conti");
    for (;;) {
        macro::assignVariable("tipo", std::string("P"));
        macro::assignVariable("codice", std::string(kCodeWidth, ' '));
        const int key = readKeyForm();
        table::select(kTable);
        w.setOrder(kByTypeCode);
        if (key == event::K_ESC) break;
        if (key == event::K_F9) {
            pr22_st();
            table::select(kTable);
            w.setOrder(kByTypeCode);
            continue;
        }
        if (key != event::K_PGDN) continue;
        const std::string tipo = var("tipo"), code = var("codice");
        const bool lNew = !w.seekIn(kByTypeCode, Value(tipo + code), false);
        if (lNew) {
            if (!createAccount(w, code)) continue;
        } else if (!ui::NetFunz("RLOCK")) {
            continue;
        }
        shell::LogAdd(std::string(lNew ? "Nuovo " : "Edit  ") + "Piano Conti : " + code);
        const std::uint32_t rec = w.recNo();
        const bool view = masters::accessLevel() >= 3;
        const int tasto = readEditPage(lNew, view);
        table::select(kTable);
        w.goTo(rec);
        if (!view) {
            if (tasto == event::K_ESC && lNew) {
                deleteAccount(w, code);
            } else if (tasto == event::K_PGUP) {
                if (lNew || mayDelete(tipo, code, rec)) {
                    table::select(kTable);
                    w.goTo(rec);
                    deleteAccount(w, code);
                }
            } else if (tasto != event::K_PGDN && tasto != event::K_ESC) {
                ui::Msg("", "OTHERWISE");
            }
        }
        table::select(kTable);
        w.unlock();
    }
    ui::GForm();
    table::select(kTable);
    w.setOrder(kByTypeCode);
    return true;
}

// ---------------------------------------------------------------- list

namespace {

class AccountFilter : public base::CodeBlock {
public:
    AccountFilter(std::string lo, std::string hi) : lo_(std::move(lo)), hi_(std::move(hi)) {}
    Value eval(std::span<const Value>) const override {
        const table::WorkArea* w = table::current();
        if (!w) return false;
        const std::string tipo = w->fieldGet("TIPO").text(), code = w->fieldGet("CODICE").text();
        return Value(tipo == "P" && code >= lo_ && code <= hi_);
    }
    const std::string& text() const override { return text_; }

private:
    std::string lo_, hi_;
    std::string text_ = "TIPO >= m->tipo1 .and. TIPO <= m->tipo2 .and. CODICE >= m->codice1 .and. CODICE <= m->codice2";
};

void accountList(table::WorkArea& w, const std::string& hi, macro::PrivateScope& scope) {
    print::openPrintOutput();
    print::PgHd_Init();
    base::Array header{std::string(10, ' ') + "Stampa Piano dei conti", masters::pageLine(54), std::string(80, '-')};
    scope.declare("header_", Value(header));
    ui::StincON();
    while (!w.eof() && w.fieldGet("TIPO").text() == "P" && w.fieldGet("CODICE").text() <= hi) {
        if (escPressed()) break;
        print::PageHead();
        print::NextLine(1, w.fieldGet("CODICE"));
        for (const char* f : {"RAG_SOC", "CATEGOR", "BILANC"}) {
            print::SameLine(1, std::string("|"));
            print::SameLine(1, w.fieldGet(f));
        }
        if (print::num("prn_line") + 8 + print::num("prn_bmar") > print::num("prn_plen")) {
            print::put("prn_line", 9999);
            header[1] = Value(masters::pageLine(54));
            macro::assignVariable("header_", Value(header));
            print::PageHead();
        }
        w.skip(1);
    }
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

} // namespace

bool pr22_st() {
    macro::RunningProgram running("pr22_st");
    table::WorkArea* current = table::current();
    if (!current) return true;
    table::WorkArea& w = *current;
    macro::PrivateScope scope;
    scope.declare("tipo1", std::string("P"));
    scope.declare("tipo2", std::string("P"));
    scope.declare("codice1", std::string(kCodeWidth, ' '));
    scope.declare("codice2", std::string(kCodeWidth, '9'));
    scope.declare("sys_model", std::string());
    scope.declare("sys_prn", std::string());
    ui::GForm("Stampa Piano dei Conti", 10, 41, "C");
    ui::Puli("DN");
    ui::GInfo("pr22", "Stampa Piano dei Conti");
    get::GetList list;
    Layout p(list);
    p.label(2, 12, "Dal codice").field("codice1", "@K!").postBlock = [](get::Get& g) {
        return !base::Trim(g.varGet().text()).empty();
    };
    p.kind("...");
    p.label(4, 12, "Al codice").field("codice2", "@K!").postBlock = [](get::Get& g) {
        return g.varGet().text() >= var("codice1");
    };
    p.kind("...");
    ui::PBUTT("esci");
    ui::PBUTT("ok");
    for (;;) {
        const int key = ui::GRead(list, 0);
        table::select(w.alias());
        if (key == event::K_ESC) break;
        const std::string lo = var("codice1"), hi = var("codice2");
        if (hi < lo) continue;
        ui::GSeek(Value("P" + lo), true);
        macro::assignVariable("sys_model", std::string("printer"));
        macro::assignVariable("sys_prn", std::string("lpt1"));
        if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) continue;
        table::select(w.alias());
        if (base::Trim(print::text("sys_prn")) == "HTML") {
            w.setFilter(std::make_shared<AccountFilter>(lo, hi));
            w.goTop();
            const std::string page = "file" + print::userNumber() + ".htm";
            ui::dbf2htm(page, std::string("Stampa Piano dei Conti"),
                        std::vector<std::string>{"CODICE", "RAG_SOC", "CATEGOR", "BILANC"},
                        std::vector<std::string>{"Codice", "Descrizione", "Cat.", "Bilancio"});
            w.setFilter(nullptr);
            print::openHtml(page);
            continue;
        }
        accountList(w, hi, scope);
        table::select(w.alias());
    }
    ui::GForm();
    return true;
}

} // namespace parties
