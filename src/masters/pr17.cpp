// The price-list screen pr17 and its category operation pr17categ.
#include "masters/pr17.hpp"

#include <optional>

#include "masters/company.hpp"
#include "masters/field_checks.hpp"
#include "masters/form_parts.hpp"
#include "masters/master_table.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/workspace.hpp"
#include "shell/menu_rights.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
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

// A value that is not text counts as blank, so the stage tests below treat a wrongly typed code
// like an empty one.
bool blank(const Value& v) { return !v.isText() || base::Trim(v.text()).empty(); }
std::string text(const Value& v) { return v.isText() ? v.text() : std::string(); }

// The frame is drawn before the modal read of the same list; the results land in the variables
// bound to the list, and callers then ask lastKey() how the read ended.
void readList(const get::GetList& list) {
    ui::Getframe(list);
    ui::READMODAL(list);
}

// Selects LISTINI in order 1 and returns it. NetFunz is given no work area, so callers go through
// here before locking, since lookups of customers, articles or VAT rates may have left another
// table selected.
table::WorkArea& priceList() {
    ui::GSelect("LISTINI");
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    return w;
}

// The three parts are joined untrimmed, so each must already have its full width: 1 for the type,
// 8 for the customer, 20 for the article, 29 characters in all. A shorter customer code would
// shift the article part and the seek would miss.
std::string rowKey(const PriceListVars& v) { return text(v.tipo) + text(v.codice) + text(v.cod_art); }

// The values of one row on the edit form.
struct RowValues {
    // The defaults are what a new row starts from: zero prices and discounts, and blanks of the
    // width each text is edited in.
    Value prezzo{0.0}, prezzoi{0.0}, sconto{0.0}, sconto1{0.0}, sconto2{0.0};
    Value note{std::string(40, ' ')}, note1{std::string(40, ' ')}, cod_iva{std::string(3, ' ')};
};

// The key, the prices and the discounts of a row, in the order they are written.
void writeKeyAndPrices(table::WorkArea& w, const PriceListVars& v, const Value& prezzo, const Value& prezzoi,
                       const RowValues& r) {
    // Prices come apart from the row values because the category operation takes them from each
    // article while sharing one set of discounts. Notes and VAT code are left out, so a category
    // update keeps those already in the row.
    w.fieldPut("TIPO", v.tipo);
    w.fieldPut("CODICE", v.codice);
    w.fieldPut("COD_ART", v.cod_art);
    w.fieldPut("PREZZO", prezzo);
    w.fieldPut("PREZZOI", prezzoi);
    w.fieldPut("SCONTO", r.sconto);
    w.fieldPut("SCONTO1", r.sconto1);
    w.fieldPut("SCONTO2", r.sconto2);
}

// A new row of customer and article, appended under the file lock of LISTINI
// only when no workstation has stored its key meanwhile (told then).
ui::UniqueRecord newRow(const PriceListVars& v) {
    // Leaves `fill` unset: each caller supplies its own writer before handing the record on, as
    // save() writes the whole row and pr17categ only key, prices and discounts.
    ui::UniqueRecord row;
    row.key = Value(rowKey(v));
    row.exists = "Listino " + text(v.tipo) + base::Trim(text(v.codice)) + " " + base::Trim(text(v.cod_art)) +
                 " gia' esistente;(creato da un'altra postazione).";
    row.keepLocked = false;
    return row;
}

// A discount field and the two further ones after "+" signs, on `row`.
void discounts(get::GetList& list, int row, RowValues& r) {
    // The fields edit `r` itself, so it must outlive the list. Each further field is placed from
    // the end of the one before, which is why the order of these calls fixes the layout.
    labelTo(row, 18, "Sconto");
    get::addGetAtCursor(list, get::varOf(r.sconto), "sconto", "@K 999.99", percentCheck());
    for (Value* d : {&r.sconto1, &r.sconto2}) {
        labelTo(row, pastLast(list) + 2, "+");
        get::addGetAtCursor(list, get::varOf(*d), d == &r.sconto1 ? "sconto1" : "sconto2", "@K 999.99",
                            percentCheck());
    }
}

// Runs the screen as a chain of stages: customer, article or category, then the row's edit form.
// customerStage() hands an article to openRow(), which locks an existing row and calls editForm(),
// and that ends through save(), remove() or Esc. The stages share v_, whose codes form the row
// key, and found_, which says whether saving updates or appends.
class PriceListScreen {
public:
    // Loops on customerStage() for as long as it returns true. The paths that return false have
    // already closed the form opened here, so nothing is closed after the loop.
    void run() {
        ui::GSelect("Q_TABE01");
        table::current()->goTop();
        const int ndecim = company().ndecim;
        picture_ = priceEditPicture(ndecim);
        viewOnly_ = ui::sysLiv() >= 3;
        ui::GForm("Tabella Listini", 24, 78, "L");
        while (customerStage()) {
        }
    }

private:
    // One pass from the customer stage on; false when the program ends.
    bool customerStage() {
        // Each pass begins with fresh variables, so no customer or article code carries over from
        // the previous row.
        priceList();
        ui::GInfo("pr17", "Tabella listini", "stampa17");
        v_ = PriceListVars();
        // F9 prints during the customer, choice and article or category
        // stages only: the print blanks the customer code, which the edit and
        // category forms go on to write.
        std::optional<ScopedBinding> f9;
        f9.emplace(event::hotKeys(), event::K_F9, [this](const Value&, const Value&, event::EventTarget*) {
            return Value(stampa17(v_));
        });
        ui::Puli("UP_DN");
        {
            get::GetList list;
            labelTo(1, 18, "Codice Cliente", true);
            get::addGetAtCursor(list, get::varOf(v_.codice), "codice", "@!");
            pastLast(list);
            ui::GetSet("...", list);
            for (const char* b : {"esci", "ok", "stampa", "match"}) ui::PBUTT(b);
            // F4 is bound only for the block in which this list is read; the binding ends with the
            // scope.
            ScopedBinding f4(event::hotKeys(), event::K_F4, f4CliArt);
            readList(list);
        }
        ui::Puli("UP_DN");
        ui::GInfo("pr17", "Tabella listini", "");
        if (lastKey() == event::K_ESC) {
            ui::GForm();
            return false;
        }
        if (blank(v_.codice)) return true;
        // Padded to the 8 characters the key needs: "123" becomes "123" and five blanks. The
        // customer seek and later rowKey() both rely on it.
        v_.codice = Value(base::Padr(text(v_.codice), 8));
        // Blanked first, so a customer that is not found leaves an empty VAT code instead of the
        // one from an earlier pass. An unknown code does not stop the stage; it only shows no
        // name.
        customerVat_ = Value(std::string(3, ' '));
        if (ui::GSelect("Q_CLIENT") && ui::GSeek(Value(text(v_.tipo) + text(v_.codice)), false, 1)) {
            ui::GSay(1, 30, table::current()->fieldGet("RAG_SOC"));
            customerVat_ = table::current()->fieldGet("COD_IVA");
        }
        priceList();

        Value lav("A");
        get::GetList choice;
        labelTo(1, 18, "Codice Cliente", true);
        get::addGetAtCursor(choice, get::varOf(v_.codice), "codice", "");
        ui::GetSet("false", choice, {}, false);
        labelTo(4, 18, "Articolo/Cat(A/C)");
        // Only A or C passes, so the later test for C can treat everything else as the article
        // path.
        get::addGetAtCursor(choice, get::varOf(lav), "lav", "!", [](get::Get& g) {
            const Value x = g.varGet();
            return x == Value("A") || x == Value("C");
        });
        if (viewOnly_) {
            for (const char* b : {"esci", "match"}) ui::PBUTT(b);
        } else {
            for (const char* b : {"esci", "ok", "canc", "match"}) ui::PBUTT(b);
        }
        readList(choice);

        const bool byCategory = lav == Value("C");
        get::GetList item;
        window::StaticText* description = nullptr;
        if (byCategory) {
            v_.categor = Value(std::string(3, ' '));
            labelTo(6, 18, "Categoria stat.");
            get::addGetAtCursor(item, get::varOf(v_.categor), "categor", "!!!");
            pastLast(item);
            ui::GetSet("...", item);
        } else {
            labelTo(6, 18, "Codice Articolo");
            get::addGetAtCursor(item, get::varOf(v_.cod_art), "cod_art", "@k!");
            pastLast(item);
            // The closure holds `description` by reference because the label is made only on the
            // next line. It must exist before readList(item) runs the check, and the variable must
            // live as long as the list.
            ui::GetSet("...", item, [&description](get::Get& g) { return ui::Descriz_art(g.varGet(), description); });
            description = ui::Descriz_art(v_.cod_art);
        }
        {
            ScopedBinding f4(event::hotKeys(), event::K_F4, f4CliArt);
            readList(item);
        }
        // Released by hand because pr17categ() and openRow() are called from inside this scope,
        // where the binding would otherwise still be active.
        f9.reset();
        const int key = lastKey();
        // A category pass ends the program afterwards, whereas an article pass returns to the
        // customer stage. The customer code is tested again because a print from F9 clears it; the
        // stage then starts over.
        if (byCategory) {
            if (blank(v_.codice)) return true;
            pr17categ(v_);
            ui::GForm();
            return false;
        }
        // A code blanked by the print fails this test and, without Esc, falls through to a new
        // customer stage.
        if (key != event::K_ESC && !blank(v_.tipo) && !blank(v_.codice)) return openRow();
        if (key == event::K_ESC) {
            ui::GForm();
            return false;
        }
        return true;
    }

    // Opens the row of the customer and article; false when the program ends.
    bool openRow() {
        v_.cod_art = Value(base::Padr(text(v_.cod_art), 20));
        // The article the description label found (end of file when none).
        table::WorkArea* art = table::area("Q_ARTICO");
        const bool haveArticle = art && !art->eof();
        table::WorkArea& w = priceList();
        RowValues r;
        // A deleted row with this key counts as missing, so the form opens as for a new one.
        found_ = w.seek(Value(rowKey(v_)), false) && !w.deleted();
        if (found_) {
            w.goTo(w.recNo());
            // When the lock is refused nothing is opened or changed and the user is back at the
            // customer stage. When it is granted, it is held while editForm() runs, and each way
            // out of that form releases it.
            if (!ui::NetFunz("RLOCK")) {
                priceList().unlock();
                return true;
            }
            // A new row a workstation left unsettled is taken back under
            // the lock: the row is new again.
            if (newCodeLookedAgain(w)) {
                priceList().unlock();
                found_ = false;
            }
        }
        if (found_) {
            ui::tipo(1);
            r.prezzo = w.fieldGet("PREZZO");
            r.prezzoi = w.fieldGet("PREZZOI");
            r.sconto = w.fieldGet("SCONTO");
            r.sconto1 = w.fieldGet("SCONTO1");
            r.sconto2 = w.fieldGet("SCONTO2");
            r.note = w.fieldGet("NOTE");
            r.note1 = w.fieldGet("NOTE1");
            r.cod_iva = w.fieldGet("COD_IVA");
        } else {
            ui::tipo(2);
            if (haveArticle) {
                // A new row inherits the article's two notes, cut or padded to the 40 characters
                // of the form, while its VAT code comes from the customer.
                r.note = Value(base::Padr(art->fieldGet("NOTE").text(), 40));
                r.note1 = Value(base::Padr(art->fieldGet("NOTE1").text(), 40));
            }
            r.cod_iva = customerVat_;
        }
        if (event::LastAppEvent().code == event::K_ESC) {
            ui::GForm();
            return false;
        }
        // A null article makes the form show a blank unit and zero list prices instead of reading
        // a table at end of file.
        editForm(r, haveArticle ? art : nullptr);
        return true;
    }

    void shown(int row, int col, const Value& v) {
        ui::GSay(row, col, v, {.clr = 1, .sfont = std::string("Lucida Console")});
    }

    // The fields are split into two lists so that the price with VAT can be worked out between the
    // reads: the first ends with the net price and the second begins with the gross one. The loop
    // repeats until Esc, or until a save or delete succeeds.
    void editForm(RowValues& r, table::WorkArea* art) {
        get::GetList first, second;
        labelTo(8, 18, "Unita di misura");
        shown(8, 19, art ? art->fieldGet("UNIMIS") : Value(std::string(2, ' ')));
        labelTo(10, 18, "Codice Iva");
        get::addGetAtCursor(first, get::varOf(r.cod_iva), "cod_iva", "");
        pastLast(first);
        ui::GetSet("...", first);
        ui::Descriz(first, "DES_IVA", 35, false, true);
        discounts(first, 12, r);
        labelTo(14, 18, "Prezzo Anagrafica");
        shown(14, 19, Value(base::Transform(art ? art->fieldGet("PREZZO") : Value(0.0), picture_)));
        labelTo(14, 48, "Prezzo con Iva");
        shown(14, 49, Value(base::Transform(art ? art->fieldGet("PREZZOI") : Value(0.0), picture_)));
        labelTo(15, 18, "Prezzo Listino");
        get::addGetAtCursor(first, get::varOf(r.prezzo), "prezzo", picture_);
        labelTo(15, 48, "Prezzo con Iva");
        get::addGetAtCursor(second, get::varOf(r.prezzoi), "prezzoi", picture_);
        labelTo(17, 18, "Note");
        get::addGetAtCursor(second, get::varOf(r.note), "note", "@!");
        get::addGet(second, 18, 19, get::varOf(r.note1), "note1", "@!");

        for (;;) {
            if (viewOnly_) {
                ui::Getframe(first);
                ui::Getframe(second);
                // Both frames are shown, but only a placeholder is read, so a view-only user can
                // look and leave without a field to edit.
                ui::READMODAL({get::placeholderGet(0, 0, "cNil")});
            } else {
                readList(first);
                // Looked up after the first read because the VAT code is edited there.
                const double rate = vatRate(r.cod_iva);
                priceList();
                // Fills the gross price only when it is zero: net 100 at rate 22 gives 122. A
                // gross price typed in or read from the row is kept, even if the net price or the
                // code has changed.
                if (r.prezzoi.number() == 0)
                    r.prezzoi = r.prezzo.number() + r.prezzo.number() * rate / 100;
                readList(second);
            }
            const int key = lastKey();
            if (key == event::K_ESC) {
                priceList().unlock();
                ui::Puli("UP_DN");
                return;
            }
            if (viewOnly_) continue;
            // A save that returns false keeps the form open with the typed values. Deleting needs
            // found_, since a new row has no record to remove.
            if (key == event::K_PGDN && save(r)) return;
            if (key == event::K_PGUP && found_ && remove()) return;
        }
    }

    void write(table::WorkArea& w, const RowValues& r) {
        writeKeyAndPrices(w, v_, r.prezzo, r.prezzoi, r);
        w.fieldPut("NOTE", r.note);
        w.fieldPut("NOTE1", r.note1);
        w.fieldPut("COD_IVA", r.cod_iva);
    }

    bool save(const RowValues& r) {
        table::WorkArea& w = priceList();
        if (!found_) {
            // Stored whole under the file lock, unless another workstation
            // has stored the row meanwhile: then the form stays, now on the
            // existing row, and a second save writes into it.
            OpenRecord row;
            row.code = rowKey(v_);
            row.record = newRow(v_);
            // The writer captures `r` by reference; that holds because the record is local to this
            // call.
            row.record.fill = [&](table::WorkArea& a) { write(a, r); };
            const ui::Appended done = createRecord(row);
            if (done == ui::Appended::Exists) {
                found_ = true;
                ui::tipo(1);
            }
            if (done != ui::Appended::New) return false;
            w.unlock();
            // Runs only once the row is stored and unlocked. Until a new row is settled, openRow()
            // may take it back on the next visit.
            settleNewCodes();
        } else if (!w.seek(Value(rowKey(v_)), false) || !ui::NetFunz("RLOCK")) {
            return false;
        } else {
            write(w, r);
            w.unlock();
        }
        ui::Puli("UP_DN");
        return true;
    }

    // Deletes the record on which LISTINI stands, without seeking, so it must still be the row
    // openRow() found. Any answer but S, or a refused lock, returns false and leaves the form
    // open.
    bool remove() {
        if (ui::Msg("Cancello", "Confermi cancellazione?", "SN", "!", 2) != "S") return false;
        table::WorkArea& w = priceList();
        if (!ui::NetFunz("RLOCK")) return false;
        w.deleteRecord();
        w.unlock();
        ui::Puli("UP_DN");
        return true;
    }

    PriceListVars v_;
    // Set by the customer stage and used as the VAT code of new rows only.
    Value customerVat_;
    std::string picture_;
    bool viewOnly_ = false;
    // True while the row exists in LISTINI. It allows deletion and chooses between update and
    // append, and save() sets it when another workstation got there first.
    bool found_ = false;
};

// The articles of category v.categor, one at a time, with LISTINI selected
// and v.cod_art set; Q_ARTICO is read from its first record in code order.
template <class Fn>
void eachArticleOf(PriceListVars& v, Fn fn) {
    // A blank category matches nothing here, so an empty selection never touches the whole price
    // list.
    if (blank(v.categor) || !ui::GSelect("Q_ARTICO")) return;
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    for (a.goTop(); !a.eof(); a.skip(1)) {
        // Compared at full width, blanks included: "AB " matches "AB " but not "AB".
        if (a.fieldGet("CATEGOR").text() != text(v.categor)) continue;
        v.cod_art = a.fieldGet("COD_ART");
        // Both prices are taken before LISTINI is selected and passed by value of this article, so
        // the callback needs no access to Q_ARTICO.
        const Value prezzo = a.fieldGet("PREZZO"), prezzoi = a.fieldGet("PREZZOI");
        fn(priceList(), prezzo, prezzoi);
        ui::GSelect("Q_ARTICO");
    }
}

} // namespace

void pr17() {
    macro::RunningProgram running("pr17");
    PriceListScreen().run();
}

// Shows one line of discounts and applies it to the whole category. PgDn writes the rows and
// returns, PgUp deletes them and stays in the loop, and Esc leaves. Written rows take the
// article's own prices, replacing any special price the customer had.
void pr17categ(PriceListVars& v) {
    const bool viewOnly = ui::sysLiv() >= 3;
    RowValues r;
    get::GetList list;
    discounts(list, 9, r);
    const std::string who = " Cliente " + text(v.tipo) + text(v.codice);
    for (;;) {
        readList(list);
        const int key = lastKey();
        if (key == event::K_PGDN) {
            if (viewOnly) return;
            ui::ElincON();
            eachArticleOf(v, [&](table::WorkArea& w, const Value& prezzo, const Value& prezzoi) {
                if (!w.seek(Value(rowKey(v)), false)) {
                    // A new row, unless another workstation stored it meanwhile:
                    // then that row is the one to update.
                    ui::UniqueRecord row = newRow(v);
                    // Cleared so that a key stored meanwhile raises no message for each article;
                    // the code below updates that row instead.
                    row.exists.clear();
                    row.fill = [&](table::WorkArea& a) { writeKeyAndPrices(a, v, prezzo, prezzoi, r); };
                    // Whole by itself, appended under the record of a new code.
                    if (appendWholeCode(row, base::Trim(text(v.cod_art))) != ui::Appended::Exists) return;
                }
                // A refused lock passes over this article alone; the loop goes on with the next.
                if (!ui::NetFunz("RLOCK")) return;
                writeKeyAndPrices(w, v, prezzo, prezzoi, r);
                w.unlock();
            });
            ui::Msg("", "Aggiornato listino cat." + text(v.categor) + who, "K", "I");
            ui::Elincoff();
            return;
        }
        if (key == event::K_ESC) {
            ui::Puli("UP_DN");
            return;
        }
        // The level is tested before the question, so a view-only user is never asked to confirm.
        if (key == event::K_PGUP && !viewOnly && ui::Msg("Cancello", "Confermi cancellazione?", "SN", "!", 2) == "S") {
            ui::ElincON();
            eachArticleOf(v, [&](table::WorkArea& w, const Value&, const Value&) {
                if (!w.seek(Value(rowKey(v)), false)) return;
                // Kept before the deletion, so that the unlock names the very record that was
                // locked.
                const std::uint32_t rec = w.recNo();
                if (!ui::NetFunz("RLOCK")) return;
                w.deleteRecord();
                w.unlock(rec);
            });
            ui::Msg("", "Eliminato listino cat. " + text(v.categor) + who, "K", "I");
            ui::Elincoff();
        }
    }
}

} // namespace masters
