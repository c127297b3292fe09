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
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "shell/log_add.hpp"
#include "ui/dbf2htm.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace parties {
namespace {

using base::Value;

const std::vector<std::string> aCategox{"Patrimoniale", "Economico   ", "Ordine Conti"};
const std::vector<std::string> aBilanc{"Attivita' ", "Costi     ", "Passivita'", "Ricavi    "};

} // namespace

bool pr22() {
    using masters::RecordInput;
    masters::TableProfile p =
        masters::TableProfile::of("pr22", kTable, "CODICE", "- Anagrafica Piano dei Conti", 16, 56, "pr22",
                                  "Anagrafica Piano dei Conti", "Codice", 14, "Piano Conti : ");
    p.partyType = "P";
    p.keyPrefix = "P";
    p.defaults = {{"TIPO", Value(std::string("P"))}};
    p.otherwiseMessage = true;
    p.listPrint = pr22_st;
    p.onKeyScreen = [] { macro::assignVariable("tipo", std::string("P")); };
    // F4 lists the accounts only: a customer or supplier is never offered here.
    p.keyF4 = [] { finecliAccounts(); };
    // A code that a customer or a supplier holds is no account's.
    p.mayCreate = [](const std::string& code) {
        if (ui::sysLiv() >= 3) {
            ui::Msg("PR22", "Inserimento nuova voce:;Privilegi insufficienti.", "K", "X");
            return false;
        }
        table::WorkArea& w = *table::current();
        if (w.seekIn(kByTypeCode, Value("C" + code), false)) {
            ui::Msg("Errore", "Codice Gia' assegnato a Cliente", "K", "X");
            return false;
        }
        if (w.seekIn(kByTypeCode, Value("F" + code), false)) {
            ui::Msg("Errore", "Codice Gia' assegnato a Fornitore", "K", "X");
            return false;
        }
        return true;
    };
    p.inputs = {
        RecordInput::at(4, "Descrizione", 14, "RAG_SOC", "@!"),
        RecordInput::at(6, "Categoria", 14, "CATEGOR", "!").list(aCategox),
        RecordInput::at(8, "Natura Conto", 14, "BILANC", "!").list(aBilanc),
        RecordInput::at(10, "Riclassificazione", 14, "RICLAS", "@!"),
    };
    // The balances place an account by its code: ledger 2 characters, group
    // 4, account 8; movements on codes of other lengths they list apart.
    p.addToRecord = [](get::GetList&) {
        ui::GSay(12, 2, Value(std::string("Bilanci: mastro 2, conto 4, sottoconto 8 caratteri")));
    };
    // An account named elsewhere stays (the user is told where); one created
    // in this pass is named nowhere yet.
    p.deleteRecord = [](const std::string& code, bool isNew) {
        table::WorkArea& w = *table::current();
        const std::uint32_t rec = w.recNo();
        if (!isNew && !mayDelete("P", code, rec)) return false;
        table::select(kTable);
        w.goTo(rec);
        shell::LogAdd("Cancellazione scheda Piano conti " + code);
        w.deleteRecord();
        return true;
    };
    return masters::runMasterTable(p);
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
