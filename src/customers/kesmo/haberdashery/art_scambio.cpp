/*
 * Moves a quantity from one article to another as two stock movements, an unload with a negative
 * quantity and a load with a positive one. art_scambio reads and checks the input in a loop,
 * exchange writes, and exchangeLine formats the row for the on-screen list. exchange locks the
 * movements, then the articles, and only then begins its LoadRecord and posts. The record is
 * dropped once both articles are summed again and kept when a sum fails, so that the recovery at
 * the next start can take the exchange back.
 */
#include "customers/kesmo/haberdashery/art_scambio.hpp"

#include "customers/kesmo/haberdashery/load_record.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "documents/save_intent.hpp"
#include "masters/article.hpp"
#include "shell/look_again.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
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
#include "print/heading.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "ui/form_fields.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

constexpr const char* kTitle = "Scambio Articoli";
constexpr const char* kWarehouse = "02";

// One movement of the exchange appended, numbered and written.
std::optional<std::uint32_t> post(const std::string& annomag, const std::string& art, double qty, std::string& num,
                                  LoadRecord& record) {
    // Works on whatever table is selected, so exchange must have the movements selected and locked
    // before each call.
    table::WorkArea& m = *table::current();
    if (!stock::appendNumberedMovement(annomag, &num)) return std::nullopt;
    const std::uint32_t rec = m.recNo();
    // Noted before the fields are filled, so a movement cut short between the append and the
    // commit is already known to the take-back.
    record.movement(rec);
    m.fieldPut("DAT_MAG", Value(ui::sysData()));
    m.fieldPut("COD_ART", Value(base::Padr(art, 20)));
    m.fieldPut("COD_VEN", Value(std::string("SM")));
    m.fieldPut("CAUSALE", Value(std::string("SCAMBIO MERCE")));
    m.fieldPut("QUANTIT", Value(qty));
    m.fieldPut("NMAG", Value(std::string(kWarehouse)));
    m.fieldPut("STAG", Value(season()));
    m.commit();
    return rec;
}

} // namespace

// Exchanging 5 pieces writes -5 on the first article and +5 on the second. Neither the codes nor
// the sign of the quantity are checked here; art_scambio does that beforehand. An empty result
// means the exchange does not count as done.
std::optional<Exchanged> exchange(const std::string& from, const std::string& to, double quantity) {
    table::KeepArea keep;
    if (!ui::GSelect("Q_MOVMAG")) return std::nullopt;
    table::WorkArea& m = *table::current();
    m.setOrder(stock::kMovByNumber);
    if (!ui::NetFunz("FLOCK")) return std::nullopt;
    // An exchange another workstation left half-way is taken back under this
    // one's lock, before anything is written.
    shell::lookAgainAfterLocks("art_scambio");
    // Both articles are summed again after the movements: each is locked
    // first, so one held at another workstation refuses the exchange with
    // nothing written.
    std::vector<std::uint32_t> locked;
    // Gives back only the article locks this call took itself, then reselects the movements and
    // unlocks them. Each exit after the file lock has to pass through here, or other workstations
    // stay shut out.
    const auto release = [&] {
        if (table::WorkArea* a = table::area("Q_ARTICO"))
            for (const std::uint32_t r : locked) a->unlock(r);
        ui::GSelect("Q_MOVMAG");
        m.unlock();
    };
    for (const std::string& code : {from, to}) {
        if (!ui::GSelect("Q_ARTICO")) {
            release();
            return std::nullopt;
        }
        table::WorkArea& a = *table::current();
        a.setOrder(masters::kArticleByCode);
        // A code that is not found has no record to lock, so the loop goes on without refusing.
        if (!a.seek(Value(base::Padr(code, masters::kArticleCodeWidth)), false)) continue;
        // A lock this workstation already held is not added to the list, so release leaves it to
        // its holder. The same test keeps an article from being listed twice if both codes are
        // equal.
        const bool heldBefore = a.fileLocked() || std::find(a.lockList().begin(), a.lockList().end(), a.recNo()) != a.lockList().end();
        if (!ui::NetFunz("RLOCK")) {
            release();
            ui::Msg(kTitle, "Scambio non registrato:;l'articolo " + base::Trim(code) + " e' in uso su un'altra postazione.", "K", "X");
            return std::nullopt;
        }
        if (!heldBefore) locked.push_back(a.recNo());
    }
    ui::GSelect("Q_MOVMAG");
    m.setOrder(stock::kMovByNumber);
    const std::string annomag = base::StrZero(ui::sysData().year(), 4);
    Exchanged out;
    // Recorded before its first write: an exchange cut short is taken back
    // whole at the next start.
    LoadRecord record("art_scambio", {base::Padr(from, 20), base::Padr(to, 20)});
    // Without a written record an interrupted exchange could not be taken back, so nothing is
    // posted.
    if (!record.begun()) {
        release();
        ui::Msg(kTitle, "Scambio non registrato:;impossibile scrivere nella cartella dei dati.", "K", "X");
        return std::nullopt;
    }
    const std::optional<std::uint32_t> unloading = post(annomag, from, -quantity, out.unloading, record);
    if (!unloading) {
        // post comes back empty only when the append failed, so there is no movement to take back
        // and the record can go.
        record.done();
        release();
        return std::nullopt;
    }
    const bool fromSummed = stock::Ricagia(from, true);
    // The movements are selected again with their number order because post works on the current
    // table and the summing may have changed it.
    ui::GSelect("Q_MOVMAG");
    m.setOrder(stock::kMovByNumber);
    if (!post(annomag, to, quantity, out.loading, record)) {
        // The exchange stands whole or not at all.
        m.goTo(*unloading);
        // The first article was already summed with this unload included, so after the deletion it
        // has to be summed once more.
        m.deleteRecord();
        m.commit();
        // An article not summed again keeps the record: the next start does it.
        if (stock::Ricagia(from, false))
            record.done();
        else
            record.keep();
        release();
        return std::nullopt;
    }
    // The call stands first in the condition so that the second article is summed even when the
    // first one failed.
    const bool summed = stock::Ricagia(to, true) && fromSummed;
    // An article not summed again: the exchange is not done, and the next
    // start takes it back whole from the record.
    if (summed)
        record.done();
    else
        record.keep();
    release();
    if (!summed) return std::nullopt;
    return out;
}

std::string exchangeLine(const std::string& from, const std::string& to, double quantity) {
    const std::string mag(kWarehouse);
    // The five bracketed slots take the five values in order, and the pictures match them by
    // position; only the quantity has one. From A to B with 12.5 the slots hold A, 02, B, 02 and
    // 12.50. The warehouse is the constant that post also writes.
    return print::GText(
        Value(std::string("[                  ]    []    |   [                   ]   []    |   [        ]")),
        Value(base::Array{Value(from), Value(mag), Value(to), Value(mag), Value(quantity)}),
        Value(base::Array{Value(std::string()), Value(std::string()), Value(std::string()), Value(std::string()),
                          Value(std::string("@S 999999.99"))}));
}

Value art_scambio() {
    macro::RunningProgram program("art_scambio");
    // Runs before the form opens, so what an interrupted exchange left behind is dealt with before
    // new input is taken.
    documents::recoverInterruptedSaves("art_scambio");
    macro::PrivateScope scope;
    // The gets below find these variables by name. They are declared outside the loop, so what the
    // clerk typed is still there after a refusal and in the next round.
    scope.declare("annomag", Value(base::StrZero(ui::sysData().year(), 4)));
    scope.declare("tiporeg", Value(std::string("A")));
    scope.declare("dat_mag", Value(ui::sysData()));
    scope.declare("nmag_da", Value(std::string(kWarehouse)));
    scope.declare("nmag_a", Value(std::string(kWarehouse)));
    scope.declare("cod_art_da", Value(std::string(20, ' ')));
    scope.declare("cod_art_a", Value(std::string(20, ' ')));
    scope.declare("quantit", Value(0.0));
    scope.declare("num_mag", Value(std::string(6, ' ')));
    scope.declare("cod_art", Value(std::string(20, ' ')));
    if (ui::GSelect("Q_TABE01")) table::current()->goTop();
    ui::GSelect("Q_ARTICO");
    table::current()->setOrder(1);
    table::current()->goTop();
    // The list lives in this string only: it grows by one line for each completed exchange and
    // ends with the program.
    std::string memo = "\r\n" + base::Padc("--- Lista Scambi Effettuati ---", 78) + "\r\n";

    ui::GForm(std::string_view(season() + " - Scambio Articoli"), 20, 84, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view("merc\\art_scambio"), std::string_view("Scambio di quantita' tra codici articoli"));
    window::Form& f = *ui::currentForm();
    for (;;) {
        get::GetList list;
        struct Input {
            int col;
            const char* label;
            const char* name;
            const char* picture;
            const char* kind;
        };
        // Each row supplies the label, variable, picture and control kind of one field; the name
        // must be one of the variables declared above.
        for (const Input& in : {Input{2, "Provenienza", "cod_art_da", "@K!", "..."},
                                Input{26, "Mag.", "nmag_da", "@K 99", "false"},
                                Input{36, "Destinazione", "cod_art_a", "@K!", "..."},
                                Input{60, "Mag.", "nmag_a", "@K 99", "false"},
                                Input{70, "Quantita'", "quantit", "@S 999999.99", "spin"}}) {
            ui::GSay(1, in.col, Value(std::string(in.label)));
            get::addGet(list, 2, in.col, get::varByName(in.name), std::string("m->") + in.name, in.picture);
            ui::GetSet(in.kind, list, {}, std::string_view(in.kind) != "false");
        }
        // Past the quantity: Tab and Shift+Tab go on in their direction, any
        // other way onto it confirms.
        ui::addConfirmingStop(list, 2, 2);
        ui::GetMemo(list, 4, 2, f.MaxRow() - 4, f.MaxCol() - 2, memo, "N");
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        int key = 0;
        {
            // Both keys are bound for the read alone, so they do nothing while the messages below
            // are open.
            event::ScopedBinding f4(event::K_F4, runByName("FineArt2"));
            event::ScopedBinding f6(event::K_F6, runByName("comp_ext"));
            key = ui::GRead(list);
        }
        if (isEsc(key)) break;
        const std::string from = variableText("cod_art_da", 20), to = variableText("cod_art_a", 20);
        const Value* q = macro::findVariable("quantit");
        // A missing or non-numeric quantity counts as 0 and is refused by the checks below.
        const double quantity = q && q->isNumber() ? q->number() : 0;
        table::WorkArea& a = *table::area("Q_ARTICO");
        // The first failing test gives the message. Entering the same existing code twice passes
        // both lookups and stops at the third test, whatever the quantity. exchange relies on
        // these checks having passed.
        const char* error = !a.seekIn(1, Value(from), false) ? "Codice Provenienza errato."
                            : !a.seekIn(1, Value(to), false) ? "Codice Destinazione errato."
                            : from == to                     ? "Provenienza = Destinazione."
                            : quantity <= 0                  ? "Quantita' nulla o negativa."
                                                             : nullptr;
        if (error) {
            ui::Msg(kTitle, error, "K", "X");
            continue;
        }
        if (ui::Msg(kTitle, "Procedo con lo scambio?", "SN", "?", 2) != "S") continue;
        // A failed exchange adds no line, and the loop returns to the fields with their values
        // unchanged.
        if (exchange(from, to, quantity)) memo += exchangeLine(from, to, quantity) + "\r\n";
        ui::GSelect("Q_ARTICO");
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::haberdashery
