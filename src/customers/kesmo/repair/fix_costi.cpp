/*
 * Copies prices and costs in one direction: from order rows to garments, then from garments to
 * warehouse movements and till rows. The three tables that are written are locked whole before the
 * first change, while the order rows are just read. The garment pass must come first, because the
 * other two take the cost it has just stored.
 */
#include "customers/kesmo/repair/fix_costi.hpp"

#include <algorithm>

#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/repair/tool_support.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::repair {

using base::Value;

namespace {

constexpr int kOrderRowsBySeason = 3;   // Q_RIORD: STAG+SGL_ORDEXT

// Each text goes to the same screen position, over the one before.
void progress(const std::string& text) { ui::GSay(2, 2, Value(text)); }

// The shared way out when a lock is refused: it tells the user, closes the tables opened so far
// and hands back the false that FIXCOSTI returns.
bool refused(const char* text) {
    ui::Elincoff();
    ui::Msg("", text, "K", "X");
    table::closeAll();
    return false;
}

} // namespace

// Takes the second element of each row of the array. Rows that are no array, are too short or hold
// no text there are passed over; without the variable the list is empty and the till pass then
// changes nothing.
std::vector<std::string> outletMovementCodes() {
    std::vector<std::string> codes;
    const Value* v = macro::findVariable("sys_aSpcMov");
    if (v && v->isArray())
        for (const Value& row : v->array())
            if (row.isArray() && row.array().size() >= 2 && row.array()[1].isText())
                codes.push_back(row.array()[1].text());
    return codes;
}

Value FIXCOSTI() {
    macro::RunningProgram program("FIXCOSTI");
    // An answer other than "S" ends here with true, before any table is closed or locked.
    if (ui::Msg("Costi",
                "Questa procedura riporta prezzi e costi delle righe ordine clienti sui barcode;e i costi dei barcode "
                "sui movimenti dei magazzini dall'11 in su e sulle righe Spaccio.;;Vuoi Procedere?",
                "SN", "!", 2) != "S")
        return Value(true);
    ui::ElincON();
    table::closeAll();
    table::select(1);
    table::WorkArea* o = openOn("Q_RIORD", kOrderRowsBySeason);
    table::WorkArea* s = openOn("SCONTRI", 1);
    if (!o || !s) {
        // The open has told why.
        ui::Elincoff();
        table::closeAll();
        return Value(false);
    }
    // The lock call names no table, so it must directly follow the opening of the table it is
    // meant for; SCONTRI is the last one opened above.
    if (!ui::NetFunz("FLOCK")) return Value(refused("SCONTRI OCCUPATO!"));
    table::WorkArea* m = openOn("Q_MOVMAG", stock::kMovByWarehouse);
    if (!m || !ui::NetFunz("FLOCK")) return Value(refused("Q_MOVMAG OCCUPATO!"));
    table::WorkArea* g = openOn(kGarments, kTagBarcodeAll);
    if (!g || !ui::NetFunz("FLOCK")) return Value(refused("KS_R_BAR OCCUPATO!"));
    ui::GForm(std::string_view("modifica COSTI"), 10, 40, std::string_view("C"));
    long garments = 0, movements = 0, tills = 0;
    // The season and the order reference of the garment form the key in the order rows. Price and
    // cost are both replaced, rounded to two decimals: 12.346 is stored as 12.35.
    for (g->goTop(); !g->eof(); g->skip(1)) {
        progress("KS_R_BAR" + raw(*g, "BARCODE"));
        // A garment with no order row keeps what it has: a blank row's zeros
        // are never copied over a stored price.
        if (!o->seek(Value(raw(*g, "STAG") + raw(*g, "SGL_ORDEXT")), false)) continue;
        g->fieldPut("PREZZO", Value(base::Round(num(*o, "PREZZO"), 2)));
        g->fieldPut("COSTO", Value(base::Round(num(*o, "COSTO"), 2)));
        g->commit();
        ++garments;
    }
    // The soft seek starts at the first warehouse not below "11", even if "11" itself has no
    // movements.
    for (m->seek(Value(std::string("11")), true); !m->eof(); m->skip(1)) {
        // Warehouse codes are compared as text: "09" is passed over, "11" and "12" are taken.
        if (raw(*m, "NMAG") < std::string("11")) continue;
        progress("Q_MOVMAG" + raw(*m, "BARCODE"));
        if (!g->seek(Value(raw(*m, "BARCODE")), false)) continue;
        // Just the cost is copied; the movement's price stays as it was.
        m->fieldPut("COSTO", Value(num(*g, "COSTO")));
        m->commit();
        ++movements;
    }
    // Read once before the walk, as the codes do not change from row to row.
    const std::vector<std::string> outlet = outletMovementCodes();
    for (s->goTop(); !s->eof(); s->skip(1)) {
        // The till table holds the shop's receipts too: only the outlet's
        // garment rows take a garment's cost.
        if (std::find(outlet.begin(), outlet.end(), raw(*s, "COD_VEN")) == outlet.end()) continue;
        // A row without a barcode is left out before the seek, so a blank key is not looked up
        // among the garments.
        if (base::Trim(raw(*s, "BARCODE")).empty()) continue;
        progress("SCONTRI" + raw(*s, "BARCODE"));
        if (!g->seek(Value(raw(*s, "BARCODE")), false)) continue;
        s->fieldPut("COSTO", Value(num(*g, "COSTO")));
        s->commit();
        ++tills;
    }
    // The order rows are not in this list because they were not locked.
    for (const char* a : {"SCONTRI", "Q_MOVMAG", kGarments}) releaseLocks(a);
    logChange("FIXCOSTI", "bar. " + std::to_string(garments) + " mov. " + std::to_string(movements) + " scontri " +
                              std::to_string(tills));
    ui::GForm();
    ui::Elincoff();
    return Value(true);
}

} // namespace kesmo::repair
