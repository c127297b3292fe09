/*
 * Drives a browse of document headers in a loop: each pass redraws the list, waits for a key,
 * takes the filter off, runs the card, insertion, deletion or status change that was asked for,
 * and then puts the filter back. The filter values live in private macro variables, edited by the
 * fields and read back by name in the helpers. The operations share one header work area, so they
 * select it again after steps that may have selected another. Document numbers are drawn and freed
 * under the numbering lock, and status changes are judged again under the record lock before they
 * are stored.
 */
#include "customers/kesmo/readers/bar_mag_lista.hpp"

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "customers/kesmo/base/register_screen.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/readers/bar_mag_scheda.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
#include "customers/kesmo/readers/outlet_files.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "parties/finecli.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/color.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

// These codes are bound as read-ending keys in Bar_mag_lista and turned into letters by letterOf;
// a further status key has to be added in both places.
constexpr int kAltA = event::altLetter('A');
constexpr int kAltC = event::altLetter('C');
constexpr int kAltS = event::altLetter('S');

// Built at the first call and kept from then on, so the returned reference stays valid for the
// lists and lambdas that hold it.
const std::vector<std::string>& types() {
    static const std::vector<std::string> t{std::string(kShipment), std::string(kReturn), std::string(kInventory),
                                            std::string(kFinalReturn)};
    return t;
}
const std::vector<std::string>& statuses() {
    static const std::vector<std::string> s{std::string(kDocOpen), std::string(kDocClosed),
                                            std::string(kDocSuspended), std::string(kDocCancelled)};
    return s;
}
// The blank put in front is eight characters wide, like the filter variables; choosing it leaves
// that criterion open. With the four types the filter therefore offers five choices, the blank
// first.
std::vector<std::string> withBlank(const std::vector<std::string>& v) {
    std::vector<std::string> out{std::string(8, ' ')};
    out.insert(out.end(), v.begin(), v.end());
    return out;
}

// The list's filter: a document passes when each filter variable is blank or
// equal to its field.
class ListFilter : public base::CodeBlock {
public:
    // The values are copied in, so a later change of the macro variables has no effect on a filter
    // already set; applyFilter has to build another one.
    ListFilter(std::string type, std::string codice, std::string status)
        : type_(std::move(type)), codice_(std::move(codice)), status_(std::move(status)) {}
    // Judges the record the header area stands on. With the area not open every record passes.
    Value eval(std::span<const Value>) const override {
        const table::WorkArea* w = table::area(kDocHeaders);
        if (!w) return Value(true);
        // A blank variable passes everything, otherwise the field must equal it character for
        // character, padding included. With type and customer blank and the status set to
        // kDocClosed, closed documents of any type and customer pass.
        const auto passes = [w](const std::string& f, const char* field) {
            return base::Trim(f).empty() || raw(*w, field) == f;
        };
        return Value(passes(type_, "MOV_TIPO") && passes(codice_, "CODICE") && passes(status_, "MOV_STATUS"));
    }
    const std::string& text() const override { return text_; }

private:
    // The text states the same condition as eval, which does not read it; a change to one has to
    // be made in the other.
    std::string type_, codice_, status_;
    std::string text_ = "(Empty(m->MOV_TIPO) .OR. MOV_TIPO == m->MOV_TIPO) .AND. (Empty(m->CODICE) .OR. "
                        "CODICE == m->CODICE) .AND. (Empty(m->MOV_STATUS) .OR. MOV_STATUS == m->MOV_STATUS)";
};

// A null browse is accepted because the filter fields, whose validation ends here, are set up
// before the browse is created.
void refresh(ui::TableBrowse* b) {
    if (!b) return;
    b->refreshAll();
    b->forceStable();
    b->setHilite(false);
}

std::string statusTitle() { return currentSeason() + " Cambio status Spedizione"; }
std::string deleteTitle() { return currentSeason() + " Cancellazione Movimento Magazzino"; }

// Zero stands for any other key: the list loop then starts no status change, and Bar_mag_status
// returns without doing anything.
char letterOf(int nKey) {
    if (nKey == kAltA) return 'A';
    if (nKey == kAltC) return 'C';
    if (nKey == kAltS) return 'S';
    return 0;
}

// The outlet categories come from the macro variable sys_aCatst1. If it is missing or not an
// array, no customer counts as an outlet; the comparison takes the category as raw returns it,
// untrimmed.
bool isOutlet(const table::WorkArea& c) {
    const Value* v = macro::findVariable("sys_aCatst1");
    if (!v || !v->isArray()) return false;
    const std::string cat = raw(c, "CATST1");
    for (const Value& e : v->array())
        if (e.isText() && e.text() == cat) return true;
    return false;
}

// The three filter variables as the list holds them.
std::string filterVar(const char* name) { return namedText(name, 8); }

// Takes the variables as they are now and does not move the record pointer, so the callers
// position the area themselves afterwards.
void applyFilter(table::WorkArea& h) {
    h.setFilter(std::make_shared<ListFilter>(filterVar("MOV_TIPO"), filterVar("CODICE"), filterVar("MOV_STATUS")));
}

bool anyFilter() {
    return !base::Trim(filterVar("MOV_TIPO")).empty() || !base::Trim(filterVar("CODICE")).empty() ||
           !base::Trim(filterVar("MOV_STATUS")).empty();
}

} // namespace

// Compares the active field with the value it had when editing began, so merely passing through a
// field neither filters again nor moves the list to the top. Every path returns true: a filter
// value is never refused, even when no document matches it.
bool bar_mag_l_valid(ui::TableBrowse* oBrowse) {
    const get::GetPtr g = get::GETACTIVE();
    if (!g || g->varGet() == g->original()) return true;
    table::WorkArea* h = table::area(kDocHeaders);
    if (!h) return true;
    applyFilter(*h);
    h->goTop();
    refresh(oBrowse);
    return true;
}

// Customers are sought in order 1 under "C" followed by the code, so 00001234 is looked up as
// "C00001234". KeepArea gives the caller its work area back, and the code is refused if Q_CLIENT
// cannot be selected.
bool bar_mag_i_valid() {
    const get::GetPtr g = get::GETACTIVE();
    const Value v = g ? g->varGet() : Value();
    const std::string code = v.isText() ? v.text() : std::string();
    table::KeepArea keep;
    if (!ui::GSelect("Q_CLIENT")) return false;
    return table::current()->seekIn(1, Value("C" + code), false);
}

// Appends a record first, then numbers it, then asks for type and customer. From the append on,
// both ways of failing (no number obtained, form abandoned) must delete that record again, or an
// empty document would stay in the list.
bool bar_mag_ins() {
    ui::GSelect(kDocHeaders);
    table::WorkArea& h = *table::current();
    const std::string stag = currentSeason();
    if (!ui::NetFunz("APPEND BLANK")) return false;
    // Remembered because the search for the last number may leave the area on another record; the
    // writes and deletions below return to this one first.
    const std::uint32_t rec = h.recNo();
    // Stays empty when the numbering lock is not obtained, which is the sign the check after the
    // block goes by.
    std::string num;
    {
        // Held from the look at the last number until the new one is stored.
        const table::NumberingLock numbering(h.path());
        if (numbering.held()) {
            num = nextDocumentNumber(h, stag);
            h.goTo(rec);
            h.fieldPut("STAG", Value(stag));
            h.fieldPut("MOV_NUM", Value(num));
            h.fieldPut("DATA", Value(ui::sysData()));
            h.fieldPut("MOV_TIPO", Value(std::string(kShipment)));
            h.fieldPut("MOV_STATUS", Value(std::string(kDocOpen)));
            // Must be written before the numbering lock is released at the end of this block;
            // otherwise another workstation could still find the old last number and draw the same
            // one.
            h.commit();
        }
    }
    if (num.empty()) {
        h.goTo(rec);
        h.deleteRecord();
        h.commit();
        h.unlock(rec);
        ui::Msg(currentSeason() + " - Nuovo Movimento Magazzino Barcode",
                "Impossibile riservare il numero del movimento:;l'archivio non e' accessibile.", "K", "X");
        return false;
    }
    // CODICE is the list's own customer filter variable, borrowed here as the customer field of
    // the new document; the list loop sets it back after the action.
    macro::assignVariable("tipo", Value(std::string("C")));
    macro::assignVariable("CODICE", Value(std::string(8, ' ')));
    ui::GForm(std::string_view(stag + " - Nuovo Movimento Magazzino Barcode"), 34, 117, std::string_view("C"));
    ui::Puli("UP_DN");
    window::Form& f = *ui::currentForm();
    ui::Ubarra(3, 0, f.MaxRow() - 3, 29);
    get::GetList list;
    Value number(num);
    ui::GSay(0, 2, Value(std::string("Numero")));
    get::addGet(list, 1, 2, get::varOf(number), "MOV_NUM");
    ui::GetSet("false", list, {}, false);
    ui::GSay(0, 12, Value(std::string("Tipo")));
    // The type is edited directly in the appended record, which already holds kShipment as its
    // default, while the customer is edited in a variable and copied to the record only after
    // confirmation.
    get::addGet(list, 1, 12, get::fieldVar(kDocHeaders, "MOV_TIPO"), "MOV_TIPO", "@K!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(types()); });
    ui::GSay(0, 32, Value(std::string("Cliente")));
    get::addGet(list, 1, 32, get::varByName("CODICE"), "M->CODICE", "@K!");
    ui::GetSet("...", list, [](get::Get&) { return bar_mag_i_valid(); });
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    int key;
    {
        event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
            parties::finecli();
            return Value();
        });
        key = ui::GRead(list, 0);
    }
    ui::GForm();
    ui::GSelect(kDocHeaders);
    h.goTo(rec);
    // The deletion is committed before the record is unlocked, so no other workstation can get
    // hold of the abandoned record in between.
    if (key == event::K_ESC || key == event::E_CLOSE) {
        h.deleteRecord();
        h.commit();
        h.goTop();
        h.unlock(rec);
        return false;
    }
    const std::string codice = filterVar("CODICE");
    std::string ragSoc;
    {
        // The name is copied into the header next to the code. If the customer is not found,
        // ragSoc stays empty and the document is stored without a name.
        table::KeepArea keep;
        if (ui::GSelect("Q_CLIENT") && table::current()->seekIn(1, Value("C" + codice), false))
            ragSoc = raw(*table::current(), "RAG_SOC");
    }
    h.fieldPut("CODICE", Value(codice));
    h.fieldPut("RAG_SOC", Value(ragSoc));
    h.commit();
    return true;
}

// Removes the record only when its number is the highest of the season; any other document keeps
// its record and number and just becomes kDocCancelled, so no gap appears in the numbering.
bool Bar_mag_del() {
    ui::GSelect(kDocHeaders);
    if (!ui::IsRecord()) return false;
    table::WorkArea& h = *table::current();
    const std::string stag = currentSeason(), num = raw(h, "MOV_NUM");
    if (documentHasRows(stag, num)) {
        ui::Msg(deleteTitle(),
                "Il Movimento n. " + num + " e' popolato da capi.;" +
                    "La cancellazione e' consentita solo se la lista dei capi e' VUOTA.",
                "K", "X");
        return false;
    }
    if (ui::Msg(deleteTitle(), "Confermi cancellazione movimento n. " + num + "?", "KA", "!", 2) != "K") return false;
    ui::GSelect(kDocHeaders);
    // Locked only after the confirmation, so the record is not held while the user makes up his
    // mind.
    if (!ui::NetFunz("RLOCK")) return false;
    const std::uint32_t rec = h.recNo();
    {
        // The last number is freed under the numbering lock, so no new
        // document takes it while the last one is still there.
        const table::NumberingLock numbering(h.path());
        // The document is the last when the next free number is its own plus one. For 00000057 a
        // next number of 00000058 means deletion; a next number of 00000061 means that later
        // documents exist and this one is cancelled.
        const bool last = nextDocumentNumber(h, stag) == base::StrZero(base::Val(num) + 1, 8);
        h.goTo(rec);
        if (last) {
            h.deleteRecord();
            h.commit();
            // Moves off the deleted record to the following one, or to the bottom when there is
            // none, so the list is left on a document.
            h.skip(1);
            if (h.eof()) h.goBottom();
        } else {
            h.fieldPut("MOV_STATUS", Value(std::string(kDocCancelled)));
            h.commit();
        }
    }
    // Unlocks by record number, because after a deletion the area already stands on another
    // record.
    h.unlock(rec);
    ui::GSelect(kDocHeaders);
    return true;
}

// Judges the change twice with statusStep: once on the record as displayed, to refuse early or
// word the question, and once under the lock. The result is true on every path, refusals included,
// so it does not tell whether the status changed.
bool Bar_mag_status(int Tasto, ui::TableBrowse* oBrowse) {
    const char key = letterOf(Tasto);
    ui::GSelect(kDocHeaders);
    table::WorkArea& h = *table::current();
    // Runs at every return below, including the refusals: it selects the headers again and
    // releases the lock, so the exits need no cleaning up of their own.
    struct Leave {
        table::WorkArea& h;
        ~Leave() {
            ui::GSelect(kDocHeaders);
            h.unlock();
        }
    } leave{h};
    if (!key || !ui::IsRecord()) return true;
    const std::string title = statusTitle();
    const std::string from = raw(h, "MOV_STATUS"), type = raw(h, "MOV_TIPO"), num = raw(h, "MOV_NUM");
    StatusStep step = statusStep(key, from, type);
    // A refusal marked afterConfirm is held back here; the user is asked first and gets it from
    // the second judgement under the lock.
    if (!step.refusal.empty() && !step.afterConfirm) {
        ui::Msg(title, step.refusal, "K", "X");
        return true;
    }
    if (ui::Msg(title,
                "Confermi il cambio di stato del movimento n. " + num + " da " + base::Trim(from) + " a " +
                    base::Trim(step.to) + "?",
                "KA", "?", 2) != "K")
        return true;
    ui::GSelect(kDocHeaders);
    if (!ui::NetFunz("RLOCK")) return true;
    // What another workstation changed meanwhile is judged again.
    step = statusStep(key, raw(h, "MOV_STATUS"), type);
    if (!step.refusal.empty()) {
        ui::Msg(step.afterConfirm ? "Errore!" : title, step.refusal, "K", "X");
        return true;
    }
    // Closing a shipment or a return of an outlet customer first requires the outlet's file;
    // inventories skip this, and so do customers who are not outlets or are not found.
    if (type != kInventory && step.to == kDocClosed) {
        table::KeepArea keep;
        if (ui::GSelect("Q_CLIENT")) {
            table::WorkArea& c = *table::current();
            // Order 2 is searched by the bare code, unlike order 1, where the code follows a "C".
            if (c.seekIn(2, Value(raw(h, "CODICE")), false) && isOutlet(c)) {
                // Without CATST2 the change stops before anything is written, and the document
                // keeps its former status.
                if (base::Trim(raw(c, "CATST2")).empty()) {
                    ui::Msg("Errore!",
                            "Lo spaccio " + raw(c, "CODICE") + "manca di indicazione del SUO magazzino.;" +
                                "Aprire la scheda in Anagrafica Clienti ed aggiungere questo dato. (CATST2).;;"
                                "Operazione Interrotta.",
                            "K", "X");
                    return true;
                }
                ui::GSelect(kDocHeaders);
                // The status is stored only once the outlet's file is there.
                if (!bar_mag_a_spc()) return true;
            }
        }
    }
    ui::GSelect(kDocHeaders);
    h.fieldPut("MOV_STATUS", Value(step.to));
    h.commit();
    refresh(oBrowse);
    ui::Msg(title, "Cambio status effettuato.", "K", "I");
    // Drops keys typed ahead meanwhile, so they are not taken as commands by the list's next read.
    event::ClearTypeahead();
    return true;
}

// The filter is in force only while the user is in the list; the actions run on the unfiltered
// table, and on leaving it is removed for good.
Value Bar_mag_lista() {
    macro::RunningProgram program("Bar_mag_lista");
    macro::PrivateScope scope;
    // These names are a contract: the fields below reach them through varByName, and the helpers
    // through filterVar. The eight blanks mean no filter.
    scope.declare("MOV_TIPO", Value(std::string(8, ' ')));
    scope.declare("CODICE", Value(std::string(8, ' ')));
    scope.declare("MOV_STATUS", Value(std::string(8, ' ')));
    scope.declare("tipo", Value(std::string("C")));
    scope.declare("cListFilter", Value(std::string()));
    ui::GSelect(kDocHeaders);
    table::WorkArea& h = *table::current();
    h.setOrder(1);
    h.goTop();
    const std::vector<std::string> typeChoices = withBlank(types()), statusChoices = withBlank(statuses());

    ui::GForm(std::string_view(currentSeason() + " - Movimenti Barcode Magazzino"), 30, 107, std::string_view("L"));
    window::Form& f = *ui::currentForm();
    ui::Puli("UP_RT");
    ui::GInfo(std::string_view("mag\\mov_mag"), std::string_view("Lista movimenti magazzino Barcode."));
    get::GetList list;
    ui::TableBrowse* browse = nullptr;
    ui::GSay(1, 3, Value(std::string("FILTRI")), {.cType = std::string("B")});
    ui::labelTo(1, 18, "Tipo");
    get::addGetAtCursor(list, get::varByName("MOV_TIPO"), "MOV_TIPO", "@K!");
    // browse is captured by reference because it is still null here; the validation sees the real
    // browse once it has been created further down.
    ui::GetSet("list", list, [&typeChoices, &browse](get::Get&) {
        const bool ok = ui::CmdList(typeChoices);
        bar_mag_l_valid(browse);
        return ok;
    });
    ui::labelTo(1, 38, "Cliente");
    get::addGetAtCursor(list, get::varByName("CODICE"), "M->CODICE", "@K!");
    ui::GetSet("...", list, [&browse](get::Get&) { return bar_mag_l_valid(browse); });
    ui::labelTo(1, 58, "Status");
    get::addGetAtCursor(list, get::varByName("MOV_STATUS"), "MOV_STATUS", "@K!");
    ui::GetSet("list", list, [&statusChoices, &browse](get::Get&) {
        const bool ok = ui::CmdList(statusChoices);
        bar_mag_l_valid(browse);
        return ok;
    });
    ui::GSelect(kDocHeaders);
    browse = ui::GetBrowse(list, 4, 2, f.MaxRow() - 1, f.MaxCol() - 20, Value(std::string("bar_mag_lista")),
                           Value(std::string("N")));
    if (browse) {
        ui::TableBrowse* b = browse;
        statusColours(b, 6, "MOV_STATUS", std::string(kDocClosed), std::string(kDocSuspended),
                      std::string(kDocCancelled));
        ui::GSelect(kDocHeaders);
        // The list opens on the last documents in order rather than on the first.
        b->goBottom();
        refresh(b);
    }
    for (const char* k : {"ESCI", "INS", "CANC", "OK"}) ui::PBUTT(k);
    statusButtons(f, 13);

    for (;;) {
        ui::GSelect(kDocHeaders);
        refresh(browse);
        int key;
        {
            // The bound keys end the read, so GRead returns their code to the loop. The bindings
            // go at the end of this block and so are not in force while the card or a message is
            // open.
            std::vector<std::unique_ptr<event::ScopedBinding>> keys;
            for (int k : {event::K_CTRL_INS, event::K_CTRL_DEL, kAltA, kAltC, kAltS})
                keys.push_back(std::make_unique<event::ScopedBinding>(k, ui::endReadAction));
            event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                parties::finecli();
                return Value();
            });
            key = ui::GRead(list, 0);
        }
        ui::GSelect(kDocHeaders);
        if (key == event::K_CTRL_INS || key == event::K_CTRL_DEL) {
            // Inserting or deleting drops the filters, so the list shows all documents again
            // afterwards; the fields are redisplayed to show the blanks.
            for (const char* v : {"MOV_TIPO", "CODICE", "MOV_STATUS"}) macro::assignVariable(v, Value(std::string(8, ' ')));
            for (const get::GetPtr& g : list) g->display();
        }
        const bool filtered = anyFilter();
        // The filter's text has to be read before the filter is removed two lines below.
        macro::assignVariable("cListFilter", Value(filtered ? h.filterText() : std::string()));
        // The number search and the moves after a deletion must see the whole table. The record
        // number is kept across the removal, so the action works on the document the user had
        // chosen.
        const std::uint32_t rec = h.recNo();
        h.setFilter(nullptr);
        h.goTo(rec);
        // Taken after the possible blanking above, so an insertion or deletion restores a blank
        // and the other keys restore the customer filter in use.
        const std::string noted = filterVar("CODICE");
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        if (key == event::K_PGDN) {
            // A closed document opens read-only; with any other status the card can be edited.
            if (ui::IsRecord()) bar_mag_scheda(raw(h, "MOV_STATUS") != kDocClosed);
        } else if (key == event::K_CTRL_DEL) {
            Bar_mag_del();
        } else if (key == event::K_CTRL_INS) {
            if (bar_mag_ins()) {
                ui::GSelect(kDocHeaders);
                bar_mag_scheda();
            }
            // The card may be left on another area, and a new document belongs at the end of the
            // list, so the headers are selected and the bottom shown, whether or not the insertion
            // was confirmed.
            ui::GSelect(kDocHeaders);
            if (browse) browse->goBottom();
            else h.goBottom();
            refresh(browse);
        } else if (letterOf(key)) {
            Bar_mag_status(key, browse);
        }
        macro::assignVariable("CODICE", Value(noted));
        ui::GSelect(kDocHeaders);
        // The position is read before the filter is set and restored by record number, so the list
        // comes back to the document just worked on.
        if (filtered) {
            const std::uint32_t at = h.recNo();
            applyFilter(h);
            h.goTo(at);
        }
    }
    ui::GForm();
    ui::GSelect(kDocHeaders);
    h.setFilter(nullptr);
    h.goTop();
    return Value(true);
}

} // namespace kesmo::readers
