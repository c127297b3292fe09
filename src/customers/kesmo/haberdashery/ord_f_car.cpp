/*
 * Loads an arrival of one article onto the supplier order rows that wait for it. The screen lists
 * those rows and asks for a quantity; loadArrival then locks the rows, spreads the quantity over
 * them, and for each row writes a stock movement, lowers what it waits for and sets the states of
 * row and order. A load record notes each change before it is made and goes once the article's
 * stock is summed again. The helpers share the current table and the record positions of the order
 * tables, so the order of selects and seeks matters. The screen's fields are private macro
 * variables, which the recalculation reads by name.
 */
#include "customers/kesmo/haberdashery/ord_f_car.hpp"

#include <algorithm>

#include "customers/kesmo/haberdashery/load_record.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "documents/save_intent.hpp"
#include "shell/look_again.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "stock/entry.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

constexpr const char* kWarehouse = "02";
constexpr const char* kMask = "999,999,999.99";
// As wide as the list's heading, which is 53 characters.
const std::string kRule(53, '=');

// Also makes the table current and changes its order, so a caller in the middle of a walk must
// keep its own place.
table::WorkArea& area(const char* alias, int order) {
    ui::GSelect(alias);
    table::WorkArea& w = *table::current();
    w.setOrder(order);
    return w;
}

// The supplier of order `key` (ANNOFOR + ORDFOR); nullopt without a header.
std::optional<std::string> supplierOf(const std::string& key) {
    // Leaves ORDFOR on the header it finds without making that table current; setStates relies on
    // this when it closes the order.
    table::WorkArea* h = table::area("ORDFOR");
    if (!h || !h->seekIn(1, Value(key), false)) return std::nullopt;
    return base::Padr(raw(*h, "CODICE"), 8);
}

std::string figure(double v) { return base::Transform(Value(v), kMask); }

// The screen's working values while it runs.
struct Screen {
    window::Mle* memo = nullptr;
};
// Lets Ord_f_car_calc, which takes no arguments, reach the memo of the screen in use; null means
// that there is no list to refresh.
Screen* running = nullptr;

// One served row: a loading movement from the row, its order and the arrival.
bool writeMovement(const Arrival& a, table::WorkArea& rows, double qty, LoadRecord& record) {
    // A blank causal asks for no movement and counts as success, so serve still lowers the row.
    // False is kept for a movement that was wanted but could not be written.
    if (base::Trim(a.cod_ven).empty()) return true;
    const std::string order = raw(rows, "ANNOFOR") + raw(rows, "ORDFOR");
    const int item = static_cast<int>(rows.fieldGet("ITEM").number());
    std::string causale;
    // A causal not on file leaves the description blank and does not stop the movement.
    if (table::WorkArea& c = area("Q_CAUVEN", 1); c.seekIn(1, Value(base::Padr(a.cod_ven, 2)), false))
        causale = raw(c, "DES_VEN");
    const std::optional<std::string> supplier = supplierOf(order);
    ui::GSelect("Q_MOVMAG");
    // Tested before the append, so an order without a header leaves no empty movement behind.
    if (!supplier) return false;
    table::WorkArea& m = *table::current();
    m.setOrder(stock::kMovByNumber);
    const base::Date today = ui::sysData();
    if (!stock::appendNumberedMovement(base::StrZero(today.year(), 4))) return false;
    const std::uint32_t rec = m.recNo();
    // Noted as soon as the record exists and before its fields are filled, so that a movement cut
    // short can be found and taken back.
    record.movement(rec);
    m.fieldPut("DAT_MAG", Value(today));
    m.fieldPut("TIPO", Value(std::string("F")));
    m.fieldPut("CODICE", Value(*supplier));
    // The order key is the 4-character year followed by the number: "2024000123" gives "000123".
    m.fieldPut("NUM_BOL", Value(order.substr(4)));
    m.fieldPut("COD_ART", Value(base::Padr(a.cod_art, 20)));
    m.fieldPut("CAUSALE", Value(causale));
    m.fieldPut("QUANTIT", Value(qty));
    m.fieldPut("ITEM", Value(static_cast<double>(item)));
    m.fieldPut("NMAG", Value(std::string(kWarehouse)));
    m.fieldPut("COD_VEN", Value(base::Padr(a.cod_ven, 2)));
    m.fieldPut("NUMDOCF", Value(a.numdocf));
    m.fieldPut("STAG", Value(season()));
    m.commit();
    m.unlock(rec);
    return true;
}

// The state of the current row from what it still waits for, and "E" on its
// order once every article row of it is "E".
void setStates(table::WorkArea& rows, LoadRecord& record) {
    const double qtaord = rows.fieldGet("QTAORD").number(), quantit = rows.fieldGet("QUANTIT").number();
    // Needs QTAORD already lowered. With 100 ordered, 100 waiting gives blank, 40 gives "I", and 0
    // or a surplus of -10 gives "E".
    rows.fieldPut("STATUS", Value(std::string(qtaord == quantit ? " " : qtaord > 0 ? "I" : "E")));
    const std::string order = raw(rows, "ANNOFOR") + raw(rows, "ORDFOR");
    table::KeepArea keep;
    // The walk below changes the order and record of the rows, while loadArrival is in the middle
    // of its own walk over them in another order.
    keep.position(rows);
    // Besides telling whether the header exists, this puts ORDFOR on it for the lock and the write
    // below.
    bool done = supplierOf(order).has_value();
    rows.setOrder(1);
    if (!rows.seek(Value(order), false)) done = false;
    // Rows of a TIPOREG other than "A" do not hold the order open; the first article row not at
    // "E" ends the walk.
    for (; done && !rows.eof() && raw(rows, "ANNOFOR") + raw(rows, "ORDFOR") == order; rows.skip(1))
        done = raw(rows, "STATUS") == "E" || raw(rows, "TIPOREG") != "A";
    if (!done) return;
    table::WorkArea& h = *table::area("ORDFOR");
    ui::GSelect("ORDFOR");
    // Without the lock the header keeps its STATUS, while the row's own state is already set.
    if (ui::NetFunz("RLOCK")) {
        record.beforeHeader(h);
        h.fieldPut("STATUS", Value(std::string("E")));
        h.commit();
        h.unlock(h.recNo());
    }
    ui::GSelect("ORDRIG");
}

// Lowers the current row by `qty` after its movement; notes a row lowered
// without one.
void serve(const Arrival& a, table::WorkArea& rows, double qty, ArrivalOutcome& out, LoadRecord& record) {
    // Comes before the movement and the new QTAORD, because the record must hold the row as it
    // stood.
    record.beforeRow(rows, qty);
    // The movement is written before the row is lowered. When it fails, the row keeps its quantity
    // and out does not change, which is how loadArrival learns of it.
    if (!writeMovement(a, rows, qty, record)) {
        ui::GSelect("ORDRIG");
        return;
    }
    ui::GSelect("ORDRIG");
    if (base::Trim(a.cod_ven).empty())
        out.noMovement.push_back(text(rows, "ANNOFOR") + "/" + text(rows, "ORDFOR") + " riga " +
                                 base::Alltrim(base::Str(rows.fieldGet("ITEM").number())));
    else
        ++out.movements;
    // Lowered before setStates, which works out the state from this field. It may go below zero
    // when a surplus is served.
    rows.fieldPut("QTAORD", Value(rows.fieldGet("QTAORD").number() - qty));
    setStates(rows, record);
}

} // namespace

OrderList orderList(const std::string& cod_art, const std::string& codice) {
    OrderList l;
    l.text = std::string("Anno/N.Ord.  Fornitore        Ordinato      In attesa") + "\r\n" + kRule + "\r\n";
    // Without an article the list is just its heading, with zero rows and zero totals.
    if (base::Trim(cod_art).empty()) return l;
    table::KeepArea keep;
    const std::string art = base::Padr(cod_art, 20), stag = season(), filter = base::Padr(codice, 8);
    table::WorkArea& rows = area("ORDRIG", 2);
    area("ORDFOR", 1);
    for (rows.seek(Value(art), false); !rows.eof() && raw(rows, "COD_ART") == art; rows.skip(1)) {
        if (raw(rows, "STAG") != stag) continue;
        // Counted before the supplier filter, unlike the totals: of three rows with two from the
        // chosen supplier, rows is 3 while text and sums cover two.
        ++l.rows;
        // A row without an order header gets a blank supplier, so it shows only when no supplier
        // is chosen.
        const std::string supplier = supplierOf(raw(rows, "ANNOFOR") + raw(rows, "ORDFOR")).value_or(std::string(8, ' '));
        if (!base::Trim(filter).empty() && filter != supplier) continue;
        const double q = rows.fieldGet("QUANTIT").number(), w = rows.fieldGet("QTAORD").number();
        l.ordered += q;
        l.waiting += w;
        l.text += raw(rows, "ANNOFOR") + " " + raw(rows, "ORDFOR") + "  " + supplier + " | " + figure(q) + " " +
                  figure(w) + " \r\n";
    }
    l.text += kRule + "\r\n" + "TOTALI                  " + figure(l.ordered) + " " + figure(l.waiting) + " \r\n";
    return l;
}

ArrivalOutcome loadArrival(const Arrival& a) {
    ArrivalOutcome out;
    table::KeepArea keep;
    const std::string art = base::Padr(a.cod_art, 20), stag = season(), filter = base::Padr(a.codice, 8);
    table::WorkArea& rows = area("ORDRIG", 2);
    area("ORDFOR", 1);
    area("Q_CAUVEN", 1);
    area("Q_MOVMAG", stock::kMovByNumber);
    ui::GSelect("ORDRIG");
    // The lock covers the whole table, since the load goes over several rows and setStates reads
    // the other rows of their orders. When it is refused, nothing has been written yet.
    if (!ui::NetFunz("FLOCK")) return out;
    // A load another workstation left half-way is taken back under this
    // load's locks, before its rows are read: it never undoes this one. The
    // rows are read only then, whatever the look found: a load that ended
    // at another workstation while this one waited for the lock served them
    // just as much.
    shell::lookAgainAfterLocks("Ord_f_car");
    area("ORDRIG", 2).seek(Value(art), true);
    ui::GSelect("ORDRIG");
    if (shell::intentLeft("Ord_f_car")) {
        // Its take-back waits for a table held elsewhere: nothing is loaded
        // over rows it would put back.
        rows.unlock();
        ui::Msg("Carico", "Articolo non caricato:;un carico interrotto non si e' potuto annullare, riprovare.", "K", "X");
        return out;
    }
    out.locked = true;
    // Recorded before its first write: a load cut short is taken back whole
    // at the next start.
    LoadRecord record("Ord_f_car", {art}, base::Padr(a.cod_ven, 2));
    if (!record.begun()) {
        // The data folder takes no record: nothing is loaded.
        rows.unlock();
        out.locked = false;
        ui::Msg("Carico", "Articolo non caricato:;impossibile scrivere nella cartella dei dati.", "K", "X");
        return out;
    }
    double left = a.quantity;
    std::optional<std::uint32_t> last;
    // Rows are served in index order until the quantity runs out. With 120 arrived and rows
    // waiting for 50, 0 and 40, the first takes 50, the second is passed over, the third takes 40,
    // and 30 are left for the step after the loop.
    for (; !rows.eof() && raw(rows, "COD_ART") == art && left > 0; rows.skip(1)) {
        if (raw(rows, "STAG") != stag) continue;
        const std::optional<std::string> supplier = supplierOf(raw(rows, "ANNOFOR") + raw(rows, "ORDFOR"));
        // A surplus goes only onto a row of the arrival's own supplier.
        if (!base::Trim(filter).empty() && supplier.value_or(std::string(8, ' ')) != filter) continue;
        // Noted before the test on the waiting quantity, so a row already served in full can still
        // take the surplus.
        last = rows.recNo();
        const double waiting = rows.fieldGet("QTAORD").number();
        if (waiting <= 0) continue;
        const double qty = std::min(waiting, left);
        const int before = out.movements;
        const std::size_t lowered = out.noMovement.size();
        serve(a, rows, qty, out, record);
        // serve returns nothing, so success shows as one more movement or one more noted row.
        // After a failure left stays whole and goes on to the next row.
        if (out.movements > before || out.noMovement.size() > lowered) left -= qty;
    }
    // The surplus goes onto the last matching row: the 30 of the example above make the third
    // row's QTAORD -30 and its state "E", with a movement of their own. When no row matched, last
    // is empty and the quantity is reported as unloaded.
    if (left > 0 && last) {
        rows.goTo(*last);
        const int before = out.movements;
        const std::size_t lowered = out.noMovement.size();
        serve(a, rows, left, out, record);
        if (out.movements > before || out.noMovement.size() > lowered) left = 0;
    }
    out.unloaded = left;
    // Row changes are committed before the stock is summed and the record is dropped, so the
    // record does not go ahead of the writes it covers.
    rows.commit();
    // The rows stay locked until the stock is summed and the record gone, so
    // a load taken back never meets rows changed after it.
    // An article not summed again keeps the record: the next start takes the load back.
    if (stock::Ricagia(art, false))
        record.done();
    else
        record.keep();
    rows.unlock();
    return out;
}

// Lists the orders again for the article and supplier now in the variables, and publishes the
// totals that the screen tests before a load. It serves as a field check too, and returns true so
// that no field is held.
bool Ord_f_car_calc() {
    const OrderList l = orderList(variableText("cod_art", 20), variableText("codice", 8));
    macro::assignVariable("cMemo", Value(l.text));
    macro::assignVariable("nOrdini", Value(static_cast<double>(l.rows)));
    macro::assignVariable("nQuantit", Value(l.ordered));
    macro::assignVariable("nQtaOrd", Value(l.waiting));
    if (running && running->memo) running->memo->setText(l.text);
    return true;
}

// Without a supplier document number the causal passes unchecked; with one, PostMatch decides.
bool ord_f_car_v1() { return base::Trim(variableText("numdocf", 10)).empty() || ui::PostMatch(); }

Value Ord_f_car() {
    macro::RunningProgram program("Ord_f_car");
    // Runs before the tables are read, so the lists do not start from a load left half-way.
    documents::recoverInterruptedSaves("Ord_f_car");
    for (const char* t : {"ORDFOR", "Q_CLIENT", "Q_ARTICO", "Q_MOVMAG", "Q_CAUVEN"}) area(t, 1).goTop();
    area("ORDRIG", 2).goTop();
    macro::PrivateScope scope;
    // The fields are bound to these by name, and the recalculation and the lookups find them the
    // same way; they last as long as the scope.
    scope.declare("tipo", Value(std::string("F")));
    scope.declare("tiporeg", Value(std::string("A")));
    scope.declare("codice", Value(std::string(8, ' ')));
    scope.declare("numdocf", Value(std::string(10, ' ')));
    scope.declare("cod_ven", Value(std::string(2, ' ')));
    scope.declare("cod_art", Value(std::string(20, ' ')));
    scope.declare("quantx", Value(0.0));
    for (const char* n : {"item", "qtamov", "nOrdini", "nQuantit", "nQtaOrd"}) scope.declare(n, Value(0.0));
    scope.declare("cMemo", Value(std::string()));
    Screen screen;
    // The previous screen's pointer is kept and put back at the end, so that a screen further down
    // gets its own memo again.
    Screen* before = running;
    running = &screen;

    ui::GForm(std::string_view(season() + " - Carico Merce "), 32, 60, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view("merc\\car_merce"), std::string_view("Arrivo merce da ordini fornitori"));
    window::Form& f = *ui::currentForm();
    const auto calc = [](get::Get&) { return Ord_f_car_calc(); };
    bool first = true;
    for (;;) {
        // Each pass starts with the list as the last load left it and with the quantity at zero,
        // so confirming again does not load the same goods twice.
        Ord_f_car_calc();
        macro::assignVariable("quantx", Value(0.0));
        // From the second pass on, the supplier, document and causal keep their values; the four
        // tabs carry the cursor over them and the list to the article.
        if (!first)
            for (int i = 0; i < 4; ++i) event::PostAppEvent(event::K_TAB);
        first = false;
        get::GetList list;
        ui::labelTo(1, 12, "Fornitore");
        get::addGetAtCursor(list, get::varByName("tipo"), "m->tipo");
        ui::GetSet("false", list, {}, false);
        get::addGet(list, 1, ui::endOfLast(list) + 1, get::varByName("codice"), "m->codice", "@K!");
        ui::GetSet("...", list, calc);
        ui::labelTo(1, 44, "Doc. Fornitore");
        get::addGetAtCursor(list, get::varByName("numdocf"), "m->numdocf", "@K");
        ui::labelTo(3, 50, "Causale Mov. Magazzino (vuoto = NO movimenti)");
        get::addGetAtCursor(list, get::varByName("cod_ven"), "m->cod_ven", "@K!");
        ui::GetSet("...", list, [](get::Get&) { return ord_f_car_v1(); });
        // The fields are built anew at each pass, so the shared pointer is set to the new memo for
        // Ord_f_car_calc to write to.
        screen.memo = ui::GetMemo(list, 5, 1, f.MaxRow() - 6, f.MaxCol() - 2, variableText("cMemo", 0), "N");
        window::Mle* memo = screen.memo;
        list.back()->preBlock = [memo](get::Get&) {
            // A causal typed to its full width leaves its field as Enter does:
            // on to the article, not held on the list.
            const int last = event::LastAppEvent().code;
            if (last >= 32 && last < 256) {
                event::PostAppEvent(event::K_TAB);
                return true;
            }
            return stock::Pr51_log(memo, true);
        };
        ui::labelTo(f.MaxRow() - 4, 8, "Articolo");
        get::addGetAtCursor(list, get::varByName("cod_art"), "m->cod_art", "@K!");
        ui::GetSet("...", list, calc);
        ui::labelTo(f.MaxRow() - 4, f.cursorCol() + 12, "Quantita'");
        get::addGetAtCursor(list, get::varByName("quantx"), "m->quantx", "@S 999,999.99");
        ui::GetSet("spin", list);
        ui::PBUTT("exit");
        ui::PBUTT("ok");
        int key = 0;
        {
            // F4 and F6 are bound for the length of the read and are free again before the
            // messages below.
            event::ScopedBinding f4(event::K_F4, runByName("FineArt2"));
            event::ScopedBinding f6(event::K_F6, runByName("comp_ext"));
            key = ui::GRead(list, 0);
        }
        if (isEsc(key)) break;
        const Value* q = macro::findVariable("quantx");
        const double quantity = q && q->isNumber() ? q->number() : 0;
        // Zero, negative or non-numeric input starts another pass without a message.
        if (quantity <= 0) continue;
        const std::string art = variableText("cod_art", 20);
        if (!area("Q_ARTICO", 1).seekIn(1, Value(art), false)) {
            ui::Msg("Errore!", "Articolo inesistente.", "K", "!");
            continue;
        }
        const Value* n = macro::findVariable("nOrdini");
        // Counts the season's rows of all suppliers. An article ordered only from others passes
        // here, finds no row in loadArrival and comes back as unloaded.
        if (!n || n->number() == 0) {
            ui::Msg("Calcoli", "Non c'e' nessun Ordine per questo articolo.", "K", "!");
            continue;
        }
        const Value* w = macro::findVariable("nQtaOrd");
        // The waiting total is the chosen supplier's. Under 1 the load is still allowed, but the
        // question warns that the orders are already served, and the goods would go on as a
        // surplus.
        const bool served = w && w->number() < 1;
        if (ui::Msg("Carico", std::string("Carico l'articolo?") + (served ? "; NOTA: ORDINI GIA' EVASI PER L'ARTICOLO!" : ""),
                    "SN", served ? "!" : "?") != "S")
            continue;
        // Filled by position, so the values must follow the order of Arrival's fields. The
        // variables are read after the confirmation.
        const Arrival a{variableText("codice", 8), variableText("numdocf", 10), variableText("cod_ven", 2), art,
                        quantity};
        const ArrivalOutcome out = loadArrival(a);
        // What is left here found no matching row or could not be written as a movement.
        if (out.unloaded > 0)
            ui::Msg("Carico",
                    "Quantita' " + base::Alltrim(base::Transform(Value(out.unloaded), "999,999.99")) +
                        " non caricata:;nessuna riga d'ordine della stagione" +
                        (base::Trim(a.codice).empty() ? std::string() : " del fornitore " + base::Trim(a.codice)) +
                        " per l'articolo.",
                    "K", "!");
        // With a blank causal the rows were lowered without stock being loaded, so the clerk is
        // shown which ones.
        if (!out.noMovement.empty()) {
            std::string rows;
            for (const std::string& r : out.noMovement) rows += ";" + r;
            ui::Msg("Carico", "Causale vuota: nessun movimento di magazzino.;Righe evase senza carico:" + rows, "K",
                    "!");
        }
    }
    ui::GForm();
    running = before;
    return Value(true);
}

} // namespace kesmo::haberdashery
