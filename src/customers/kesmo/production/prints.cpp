/*
 * Builds three prints as plain text and hands them to deliver, which asks the user what to do with
 * them. The cycle card and the model list are put together here from the open record and its rows,
 * with fixed-width templates filled column by column; the cart labels come from cartRows,
 * cartLabels and arrangeLabels, after a form asks which cart to print. The helpers move between
 * tables, so each print selects its own table again before it ends.
 */
#include "customers/kesmo/production/prints.hpp"

#include "customers/kesmo/production/cycles.hpp"
#include "customers/kesmo/production/labels.hpp"
#include "customers/kesmo/production/text_out.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;

namespace {

// Gives text of exactly `width` characters, so that the columns line up: past the end of the
// table, or for a field that is not text, the result is blanks.
std::string raw(const table::WorkArea& w, const char* field, int width) {
    const Value v = w.eof() ? Value() : w.fieldGet(field);
    return base::Padr(v.isText() ? v.text() : std::string(), width);
}

// `alias` must be given in upper case, as the table's own alias is raised before the comparison.
bool currentIs(const char* alias) {
    const table::WorkArea* w = table::current();
    return w && base::Upper(w->alias()) == alias;
}

std::string line(const std::string& s) { return s + kCrlf; }

// With the brackets counted, 8 + 1 + 50 + 1 + 4 = 64 columns, the width of the rules on the card.
const std::string& cardTemplate() {
    static const std::string t = "[      ]|[" + std::string(48, ' ') + "]|[  ]";
    return t;
}
// With the brackets counted, 10 + 3 + 50 + 2 + 5 = 70 columns. The first field has ten places
// where a code takes eight, which leaves room for the "> " before a sub-cycle.
const std::string& modelTemplate() {
    static const std::string t = "[        ] - [" + std::string(48, ' ') + "]  [   ]";
    return t;
}

// A variable that is missing or does not hold text reads as empty.
std::string variable(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

} // namespace

std::string cycleCardText() {
    // Q_CICLI must be open and on the cycle to print; the area is used without a test.
    const table::WorkArea& c = *table::area("Q_CICLI");
    std::string out;
    out += line(base::Padc("Scheda Ciclo: " + raw(c, "COD_CICLO", kCode), 64));
    out += line(std::string(64, '='));
    out += line("");
    out += line("Descrizione: " + raw(c, "DESCRIZ", 50));
    out += line("");
    out += line("Categoria  : " + raw(c, "CAT_CICLO", 10) + "      Lock: " + raw(c, "X_LOCK", 1) +
                "        CTM: " + base::Str(fieldNumber(c, "CTM"), 4, 0));
    out += line("");
    const std::vector<SubCycle> rows = subCycles(raw(c, "COD_CICLO", kCode));
    // A cycle without sub-cycles ends after its header, with no empty table.
    if (!rows.empty()) {
        const std::string dashes(64, '-');
        out += line("Sottocicli") + line(dashes);
        out += line(fill(cardTemplate(), {Value(std::string("Cod.")), Value(std::string("Descrizione")),
                                          Value(std::string("CTM"))}));
        out += line(dashes);
        for (const SubCycle& r : rows)
            out += line(fill(cardTemplate(), {Value(r.code), Value(r.descriz), Value(r.time)}, {"@K", "@K", "@K 9999"}));
        out += line(dashes) + line("");
    }
    return out;
}

bool cicli_cod_st() {
    if (!currentIs("Q_CICLI")) return true;
    const std::string text = cycleCardText();
    deliver(text, "Stampa Ciclo. Scegli:;SI per stampare su LPT1;NO per visualizzare la stampa sul NOTEPAD;"
                  "ANNULLA per tornare al programma.");
    ui::GSelect("Q_CICLI");
    return true;
}

std::string modelCycleText() {
    const table::WorkArea& m = *table::area("KS_CICMT");
    const std::string& t = modelTemplate();
    const std::string dashes(70, '-');
    // Empty text for the time column, which then stays blank where a number would show 0.
    const Value none{std::string()};
    std::string out;
    out += line(fill(t, {Value(base::Dtoc(ui::sysData())), Value(std::string("Elenco Modello Singolo Completo")), none}));
    out += line(std::string(70, '='));
    out += line(fill(t, {Value(std::string("Codice")), Value(std::string("Descrizione")), Value(std::string("  CTM"))}));
    out += line(dashes);
    out += line(fill(t, {Value(raw(m, "COD", kCode)), Value(raw(m, "DESCRIZ", 50)), Value(fieldNumber(m, "CTM"))},
                     {"@K", "@K", "@K 99999"}));
    out += line(dashes);
    for (const ModelRow& r : modelRows(raw(m, "COD", kCode))) {
        // The code SEPARA marks a dividing row: a line of dashes stands in for the description,
        // and no operation is looked up.
        if (r.code == code8("SEPARA")) {
            out += line(fill(t, {Value(r.code), Value(std::string(50, '-')), none}));
            continue;
        }
        // A row with time 0 ends here with a blank time, so the sub-cycles below are printed just
        // for composites that have a time of their own.
        if (r.time == 0) {
            out += line(fill(t, {Value(r.code), Value(r.descriz), none}));
            continue;
        }
        out += line(fill(t, {Value(r.code), Value(r.descriz), Value(r.time)}, {"@K", "@K", "@K 99999"}));
        const Operation op = operation(r.code);
        if (!op.found || !op.composite) continue;
        for (const SubCycle& s : subCycles(r.code))
            out += line(fill(t, {Value("> " + code8(s.code)), Value(s.descriz), Value(s.time)}, {"@K", "@K", "@K 99999"}));
    }
    out += line(dashes) + line("");
    return out;
}

bool Cicli_mod_st() {
    if (!currentIs("KS_CICMT")) return true;
    const std::string text = modelCycleText();
    deliver(text, "Stampa Modello. Scegli:;SI per stampare su LPT1;NO per visualizzare la stampa sul NOTEPAD;"
                  "ANNULLA per tornare al programma.");
    ui::GSelect("KS_CICMT");
    return true;
}

bool cicli_prod_st() {
    const std::string model = code8(variable("cod_mciclo"));
    const std::string dispo = base::Padr(variable("dispo"), 10);
    // KS_CICMT is needed just for this check that the model exists; both outcomes go back to
    // KS_CIC_R, which the screen works on.
    if (!ui::GSelect("KS_CICMT") || !ui::GSeek(Value(model), false, 1)) {
        ui::Msg("Stampa Produzione", "Modello NON Presente", "K", "X");
        ui::GSelect("KS_CIC_R");
        return false;
    }
    ui::GSelect("KS_CIC_R");
    const std::vector<CartRow> rows = cartRows();
    if (rows.empty()) {
        ui::Msg("Stampa produzione", "Lista Vuota!", "K", "X");
        return false;
    }
    // The highest cart number the user may ask for, and the end of the range when all are printed.
    const double carts = cartCount(rows);
    if (carts == 0) {
        ui::Msg("Stampa produzione", "Non ci sono carrelli!?!", "K", "X");
        return false;
    }
    Value item(0.0);
    ui::GForm(std::string_view("Stampa Etichette prod."), 8, 34, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    ui::labelTo(2, 12, "n. Carrello");
    get::addGetAtCursor(list, get::varOf(item), "m->item", "@K 999");
    ui::GSay(2, 17, Value(std::string("ZERO = TUTTI")));
    ui::PBUTT("ok");
    ui::PBUTT("esci");
    const int key = ui::GRead(list, 0);
    // The form is closed and KS_CIC_R selected before the key is looked at, so that leaving with
    // Esc finds the screen as it was.
    ui::GForm();
    ui::GSelect("KS_CIC_R");
    if (key == event::K_ESC || key == event::E_CLOSE) return true;
    const double n = item.isNumber() ? item.number() : 0;
    // With 12 carts, an entry of 0 keeps 1 to 12, an entry of 5 gives 5 to 5, and 13 stops with
    // the message.
    double first = 1, last = carts;
    if (n > carts) {
        ui::Msg("Errore", "N. di carrello errato.", "K", "X");
        return false;
    }
    if (n > 0) first = last = n;
    const std::string text = arrangeLabels(cartLabels(model, rows, first, last), dispo);
    deliver(text, "Stampa Etichette. Scegli:;SI per stampare;NO per visualizzare la stampa sul NOTEPAD;"
                  "ANNULLA per tornare al programma.");
    ui::GSelect("KS_CIC_R");
    table::current()->goTop();
    return true;
}

} // namespace kesmo::production
