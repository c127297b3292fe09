#include "documents/row_helpers.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "documents/record_form.hpp"
#include "masters/field_checks.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "shell/session_settings.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/proc_loop.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;
using masters::RecordInput;

std::string amount2(double v) { return base::Alltrim(base::Str(v, 20, 2)); }

// The row tables of documents and what F6 shows on their description column.
enum class Notes { None, Short, Full };
Notes notesOf(const std::string& alias) {
    for (const char* t : {"Q_RIFATT", "Q_RIBOLL", "Q_RIACQ"})
        if (alias == t) return Notes::Full;
    for (const char* t : {"Q_RIFFAC", "Q_RIRICE", "Q_RIPRE"})
        if (alias == t) return Notes::Short;
    return Notes::None;
}
bool hasNoteLines(const std::string& alias) {
    return alias == "Q_RIFATT" || alias == "Q_RIBOLL" || alias == "Q_RIPRE" || alias == "Q_RIACQ";
}

std::string vetrai() {
    if (const DocumentContext* ctx = activeDocument()) return ctx->company.vetrai;
    const Value* v = macro::findVariable("vetrai");
    return v && v->isText() ? v->text() : std::string();
}

// The frame both handlers share: the refusals, F6 and Ctrl+F6 unbound, the
// row's snapshot; `dialog` gets the column's name and the table's alias and
// returns the key its form ended with (0 when it opened none).
bool rowDialog(const char* name, bool (*serves)(const std::string&),
               int (*dialog)(const std::string& column, const std::string& alias)) {
    macro::RunningProgram running(name);
    const get::GetPtr g = get::GETACTIVE();
    table::WorkArea* w = table::current();
    if (!g || !w || ui::ProcLoop(name) || !serves(w->alias())) return false;
    const std::string column = base::Lower(g->name());
    event::ScopedBinding f6(event::K_F6, {});
    event::ScopedBinding ctrlF6(event::K_CTRL_F6, {});
    const Value snapshot = ui::SaveRecord();
    const int key = dialog(column, w->alias());
    if (escaped(key)) {
        table::select(w->alias());
        ui::RestRecord(snapshot);
    }
    return true;
}

// A small centred form of record inputs over the current row; the key it ended with.
int rowForm(const std::string& title, int rows, int cols, const std::vector<RecordInput>& inputs) {
    return recordForm(table::current()->alias(), title, rows, cols, "C", inputs);
}

int f6Dialog(const std::string& column, const std::string& alias) {
    table::WorkArea& w = *table::current();
    if (column == "descriz") {
        const bool full = notesOf(alias) == Notes::Full;
        std::vector<RecordInput> inputs{RecordInput::at(1, "Seconda riga Art.", 16, "DESCRI2", "@!"),
                                        RecordInput::at(3, "Note", 16, "DES_AGG", "@!")};
        if (full) {
            inputs.push_back(RecordInput::at(5, "Numeri Serie", 16, "N_SERIE", "@!"));
            inputs.push_back(RecordInput::at(7, "Provvigioni", 16, "PROVVIG", "@K 999.99").percentage());
            inputs.push_back(RecordInput::at(9, "Cambio Valuta", 16, "CAMBIO", "@K 999999.9999"));
        }
        return rowForm("Note su righe", full ? 14 : 10, 60, inputs);
    }
    if (column == "quantit" && alias == "Q_RIBOLL" && vetrai() == "S") {
        const int key = rowForm("Calcolo Superfici", 12, 40,
                                {RecordInput::at(2, "Base", 12, "MISBASE", "@K 9999.99"),
                                 RecordInput::at(4, "Altezza", 12, "MISALTE", "@K 9999.99"),
                                 RecordInput::at(6, "N. Pezzi", 12, "MISQTA", "@K 9999.99")});
        if (escaped(key)) return key;
        const Surface s = surfaceOf(w.fieldGet("MISBASE").number(), w.fieldGet("MISALTE").number(),
                                    w.fieldGet("MISQTA").number());
        w.fieldPut("QUANTIT", s.quantit);
        ui::Msg("Calcolo Superfici",
                "Superficie ricalcolata:;" + std::to_string(s.misx) + " X " + std::to_string(s.misy) +
                    ";;Superficie totale " + w.fieldGet("UNIMIS").text() + ": " +
                    base::Alltrim(base::Str(w.fieldGet("QUANTIT").number(), 20, 3)),
                "K", "I");
        return key;
    }
    return 0;
}

int ctrlF6Dialog(const std::string& column, const std::string&) {
    if (column != "descriz") return 0;
    std::vector<RecordInput> inputs{RecordInput::at(1, "Descrizione", 16, "DESCRIZ", "@!")};
    for (int i = 1; i <= 8; ++i)
        inputs.push_back(RecordInput::at(i + 1, "", 16, "NOTE0" + std::to_string(i), "@!").column(17));
    shell::setConfirmMode(false);
    const int key = rowForm("Note su righe", 14, 56, inputs);
    shell::setConfirmMode(shell::sysNumber("sys_confirm") != 0);
    return key;
}

} // namespace

bool rowDiscountAccepted(bool markup) {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const std::string column = base::Lower(g->name());
    if (column != "sconto" && column != "sconto1" && column != "sconto2") return true;
    return masters::percentAccepted(g->varGet(), markup && column == "sconto");
}

bool prcomm_minfatt() {
    table::WorkArea* w = table::current();
    if (!w) return true;
    const std::string alias = w->alias();
    const double quantit = w->fieldGet("QUANTIT").number();
    if (w->fieldGet("TIPOREG").text() != "A" || quantit == 0) return true;
    const double value = quantit * w->fieldGet("PREZZO").number();
    double minfatt = 0;
    if (ui::GSelect("Q_ARTICO")) {
        table::WorkArea& a = *table::current();
        if (a.seekIn(1, w->fieldGet("COD_ART"), false)) minfatt = a.fieldGet("MINFATT").number();
    }
    table::select(alias);
    if (value < minfatt) {
        const double cut = std::trunc(base::Round(value * 100, 6)) / 100;
        ui::Msg("Min. Fatt.",
                "Per l'articolo scelto il minimo fatturabile e' " + amount2(minfatt) + ".:;" +
                    "Nella presente riga hai raggiunto il valore di " + amount2(cut),
                "K", "I");
    }
    return true;
}

bool prcomm_F4CliArt() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const std::string name = base::Upper(g->name());
    if (name.find("COD_ART") != std::string::npos) {
        if (macro::functionExists("FineArt2")) macro::callFunction("FineArt2");
    } else if (name.find("CODICE") != std::string::npos) {
        if (macro::functionExists("finecli")) macro::callFunction("finecli");
    }
    return true;
}

Surface surfaceOf(double misbase, double misalte, double misqta) {
    const auto side = [](double v) {
        const long hundredths = std::lround(v * 100);
        return (hundredths + 399) / 400 * 4;
    };
    Surface s;
    s.misx = side(misbase);
    s.misy = side(misalte);
    s.quantit = base::Round(static_cast<double>(s.misx) * static_cast<double>(s.misy) / 10000, 2) * misqta;
    return s;
}

bool prcomm_R_F6() {
    return rowDialog("prcomm_R_F6", [](const std::string& a) { return notesOf(a) != Notes::None; }, f6Dialog);
}

bool prcomm_R_CTRLF6() { return rowDialog("prcomm_R_CTRLF6", hasNoteLines, ctrlF6Dialog); }

} // namespace documents
