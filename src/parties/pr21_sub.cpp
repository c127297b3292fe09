// The routines behind fields of the customer form: the exemption text, the
// notes with their charges, and the bank and carrier fill-ins. They work on
// the form's variables only; the form writes the party when it saves.
//
// A sub-form left with Esc (or its close box) puts back the variables it
// edits, so only what was typed there is abandoned.
#include <functional>
#include <string>
#include <vector>

#include "parties/layout.hpp"
#include "parties/party.hpp"
#include "parties/programs.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/lookup.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace parties {
namespace {

using base::Value;

const std::vector<std::string> kYesNo{" ", "S", "N"};

// The values of some variables, put back on request.
class Snapshot {
public:
    explicit Snapshot(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& n : names_) {
            const Value* v = macro::findVariable(n);
            values_.push_back(v ? *v : Value());
        }
    }
    void restore() const {
        for (std::size_t i = 0; i < names_.size(); ++i) macro::assignVariable(names_[i], values_[i]);
    }

private:
    std::vector<std::string> names_;
    std::vector<Value> values_;
};

std::vector<std::string> noteVariables() {
    std::vector<std::string> v;
    for (int i = 1; i <= 14; ++i) v.push_back("note" + std::to_string(i));
    for (const char* n : {"lora", "lkm", "attivo", "spese", "cod_iva1", "pa_id", "riclas", "speseba", "codicesb",
                          "spesetr", "codicest"})
        v.emplace_back(n);
    return v;
}

bool escaped(int key) { return key == event::K_ESC || key == event::E_CLOSE; }

// Copies fields of the record found by code in `table` into variables while
// the variable `guard` is blank.
void fillFrom(const char* tableName, const std::string& code, const std::string& guard,
              const std::vector<std::pair<const char*, const char*>>& copies) {
    if (ui::GSelect(tableName)) {
        table::WorkArea& t = *table::current();
        if (t.seekIn(1, Value(code), false) && base::Trim(var(guard)).empty())
            for (const auto& [field, variable] : copies) macro::assignVariable(variable, t.fieldGet(field));
    }
    ui::GSelect(kTable);
}

// A sub-form over the customer form: built by `build`, read with the plain
// read and closed; the key that closed it.
int subForm(const char* title, int rows, int cols, const std::function<void(Layout&)>& build) {
    ui::GForm(title, rows, cols, "M");
    ui::Puli("DN");
    get::GetList list;
    Layout p(list);
    build(p);
    ui::Getframe(list);
    ui::READMODAL(list);
    const int key = event::LastAppEvent().code;
    ui::GForm();
    return key;
}

} // namespace

bool pr21_es() {
    if (!ui::CmdList(kYesNo)) return false;
    if (var("ese") != "S") return true;
    const get::GetPtr g = get::GETACTIVE();
    if (g && !ui::fieldChanged(*g)) return true;
    const Snapshot before({"ese1", "ese2", "ese3"});
    const int key = subForm("Esenzione", 10, 78, [](Layout& p) {
        p.label(1, 14, "Esente").field("ese1");
        p.fieldAt(3, 15, "ese2");
        p.fieldAt(5, 15, "ese3");
        ui::PBUTT("ok");
        ui::PBUTT("esci");
    });
    if (escaped(key)) {
        before.restore();
        return false;
    }
    return true;
}

bool pr21_not() {
    macro::PrivateScope scope;
    scope.declare("tasto", 0);
    scope.declare("trovato", false);
    if (var("note") != "S") return true;
    const Snapshot before(noteVariables());
    const int key = subForm("Note Cliente", 26, 84, [](Layout& p) {
        p.label(2, 9, "Note").field("note1");
        for (int i = 2; i <= 14; ++i) p.fieldAt(i + 1, 10, "note" + std::to_string(i));
        p.labelFrom(17, 10, "Euro/Ora");
        p.fieldAt(17, 19, "lora", "@K 9,999.99");
        p.labelFrom(18, 10, "Euro/Km");
        p.fieldAt(18, 22, "lkm", "@K 99.99");
        p.labelFrom(19, 10, "Attivo (S/N)");
        p.fieldAt(19, 26, "attivo", "!").postBlock = oneOf(" SN");
        p.label(19, 40, "Spese (S/N)").field("spese", "!").postBlock = [](get::Get&) { return pr21_spe(); };
        p.label(19, 68, "Codice iva Spese Banca").field("cod_iva1");
        p.kind("...");
        p.label(21, 35, "Cod. PA (Pubblica Amministraz.)").field("pa_id", "@K!");
        p.label(21, 59, "Riclassificazione").field("riclas", "@!");
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        ui::PBUTT("match");
    });
    if (escaped(key)) {
        before.restore();
        return true;
    }
    // The edit page's read ends with the key that closed the notes: PgDn and
    // "ok" save the party, Enter past the last field shows the page again.
    get::READKILL(true);
    return true;
}

bool pr21_spe() {
    if (!ui::CmdList(kYesNo)) return false;
    if (var("spese") != "S") return true;
    const Snapshot before({"speseba", "codicesb", "spesetr", "codicest"});
    ui::GForm("Spese", 15, 78, "M");
    ui::Puli("DN");
    get::GetList list;
    Layout p(list);
    p.label(2, 26, "Spese singola rimessa").field("speseba", "@K 9999999.99");
    for (const auto& [row, account] : {std::pair{4, "codicesb"}, std::pair{8, "codicest"}}) {
        if (row == 8) p.label(6, 26, "Spese Trasporto").field("spesetr", "@K 9999999.99");
        p.label(row, 26, "Conto Contabile").field(account);
        p.kind("...");
        window::StaticText* shown = ui::Descriz_cli(Value("P" + var(account)));
        const std::string name = account;
        list.back()->postBlock = [shown, name](get::Get&) { return ui::partyValid(Value("P" + var(name)), shown); };
    }
    ui::PBUTT("ok");
    ui::PBUTT("esci");
    ui::Getframe(list);
    int key = 0;
    {
        event::ScopedBinding f4(event::boundEvents(), event::K_F4, action([] { macro::callFunction("prcomm_F4CliArt", {}); }));
        key = ui::GRead(list, 0);
    }
    ui::GForm();
    if (escaped(key)) {
        before.restore();
        return false;
    }
    return true;
}

bool pr21_ccp() {
    fillFrom("CCPCO", var("cod_ccp"), "banca",
             {{"DES_CCP", "banca"}, {"ABI", "abi"}, {"CAB", "cab"}, {"CIN", "cin"}, {"IBAN", "iban"}});
    return true;
}

bool pr21_vett() {
    fillFrom("VETTORI", var("cod_vet"), "vettore",
             {{"DESCRIZ", "vettore"}, {"VETTOR2", "vettor2"}, {"VETTOR3", "vettor3"}});
    return true;
}

} // namespace parties
