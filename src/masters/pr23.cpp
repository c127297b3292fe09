// The article master form pr23.
#include "masters/pr23.hpp"

#include <map>

#include "masters/article.hpp"
#include "masters/article_picture.hpp"
#include "masters/bill_of_materials.hpp"
#include "masters/company.hpp"
#include "masters/field_checks.hpp"
#include "masters/fine_art.hpp"
#include "masters/form_parts.hpp"
#include "masters/master_table.hpp"
#include "masters/order_commitments.hpp"
#include "masters/stampa23.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/menu_rights.hpp"
#include "shell/my_error.hpp"
#include "ui/field_domains.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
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

// Only prezzoi is written. A net price of 100 at 22 percent with 2 decimals gives 122.00.
void pr23_pzz(ArticlePrices& p, double aliIva, int ndecim) {
    p.prezzoi = base::Round(p.prezzo + p.prezzo * aliIva / 100, ndecim);
}

// The inverse of pr23_pzz up to rounding: 10.00 at 22 percent gives 8.1967, kept as 8.20, and
// pr23_pzz turns 8.20 back into 10.00.
void pr23_pzz2(ArticlePrices& p, double aliIva, int ndecim) {
    p.prezzo = base::Round(p.prezzoi * 100 / (aliIva + 100), ndecim);
}

void pr23_cst(ArticlePrices& p) {
    // A cost that is already there is never overwritten, so a typed cost survives later changes of
    // the discounts; it has to be set to 0 to be worked out again.
    if (p.costo != 0 || (p.sconto3 == 0 && p.sconto4 == 0 && p.sconto5 == 0)) return;
    double c = p.prezzo;
    // Each discount applies to what the one before it left, so they do not add up: 100 with 10, 5
    // and 0 becomes 90, then 85.5, and not 85. A discount of 0 changes nothing.
    for (double d : {p.sconto3, p.sconto4, p.sconto5}) c -= c * d / 100;
    p.costo = c;
}

void pr23_ric(ArticlePrices& p, double aliIva, int ndecim) {
    // Without both figures the prices stay as typed; a mark-up of 0 therefore does not set the
    // price equal to the cost.
    if (p.costo == 0 || p.ricarico == 0) return;
    // A cost of 80 with a mark-up of 25 gives a net price of 100, from which the next call makes
    // 122 at 22 percent.
    p.prezzo = p.costo * ((100 + p.ricarico) / 100);
    pr23_pzz(p, aliIva, ndecim);
}

void puli23() { ui::Puli("UP_DN"); }

namespace {

using base::Value;

// The fields the form edits and saves, in the order they are written.
const std::vector<std::string>& savedFields() {
    // One list drives the loading, the blank values of a new article and the saving, so a field
    // added here takes part in all three. The names are the keys of v_; their upper-case form is
    // the table's field name. COD_ART is written apart, and ult_mov and giacenz are left out
    // because the form only shows them.
    static const std::vector<std::string> f{
        "descriz", "descri2", "unimis",  "cod_alt", "prezzo",  "prezzo2", "prezzoi", "cod_iva",
        "sconto",  "sconto1", "sconto2", "sconto3", "sconto4", "sconto5", "provvi",  "costo",
        "ricarico", "codice", "codicep", "categor", "note",    "note1",   "minfatt", "consumo",
        "primari", "scomin",  "peso",    "disegno", "mater",   "spess"};
    return f;
}

// Alternates between two screens: keyForm asks a code and locks or prepares its article, then
// editForm works on the copy in v_ until it is saved, deleted or left. The table is written only
// by save and remove, apart from the component rows that pr23_bas appends. trovato_ decides at
// every step whether a stored record or a new code is being handled.
class ArticleForm {
public:
    void run() {
        ui::GSelect("Q_TABE01");
        ndecim_ = company().ndecim;
        pricePicture_ = priceEditPicture(ndecim_);
        ui::GForm("Anagrafica Articoli", 41, 125, "L");
        ui::GInfo("pr23", "Anagrafica Articoli");
        // The body is empty because keyForm does a whole round, key and edit form, on each call
        // and returns false only to end the program.
        while (keyForm()) {
        }
    }

private:
    // Selects Q_ARTICO as well as returning it. Calls that act on the selected table, such as
    // NetFunz("RLOCK"), depend on this, so it is called again wherever another table may have been
    // selected.
    table::WorkArea& articles() {
        ui::GSelect("Q_ARTICO");
        return *table::current();
    }
    // A value that is absent or not numeric counts as 0, so the price formulas always get numbers.
    double num(const char* n) { return v_[n].isNumber() ? v_[n].number() : 0; }
    // The order follows the members of ArticlePrices, as the values are assigned by position.
    ArticlePrices prices() {
        return {num("prezzo"), num("prezzoi"), num("costo"), num("ricarico"),
                num("sconto3"), num("sconto4"), num("sconto5")};
    }
    // The prices worked out from the one just typed, drawn again at once: a
    // field without the focus shows its value anew, the one being left keeps
    // what the read draws.
    void setPrices(const ArticlePrices& p, get::GetList& list) {
        // Only the three derived figures go back; the mark-up and the discounts are inputs of the
        // formulas and stay as typed.
        v_["prezzo"] = p.prezzo;
        v_["prezzoi"] = p.prezzoi;
        v_["costo"] = p.costo;
        for (const auto& g : list) {
            if (g->hasFocus()) g->display();
            else g->updateBuffer();
        }
    }

    // One showing of the key form; false when the program ends.
    bool keyForm() {
        table::WorkArea& a = articles();
        a.setOrder(kArticleByCode);
        // Blank at full width, so that the field on screen has room for the longest code, and so
        // that no code is carried over from the article before.
        cod_art_ = Value(std::string(kArticleCodeWidth, ' '));
        bool listsRan = false;
        {
            // Both bindings end with this block: F4 and F9 act while the code is asked and are
            // gone before the edit form opens.
            ScopedBinding f4(event::hotKeys(), event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                return Value(FineArt2());
            });
            ScopedBinding f9(event::hotKeys(), event::K_F9, [&listsRan](const Value&, const Value&, event::EventTarget*) {
                listsRan = true;
                return Value(stampa23());
            });
            puli23();
            get::GetList list;
            labelTo(1, 18, "Codice Articolo", true);
            get::addGetAtCursor(list, get::varOf(cod_art_), "cod_art", "@!", [](get::Get& g) {
                return !base::Trim(g.varGet().text()).empty();
            });
            pastLast(list);
            ui::GetSet("...", list);
            for (const char* b : {"match", "exit", "ok", "stampa"}) ui::PBUTT(b);
            ui::Getframe(list);
            ui::READMODAL(list);
            puli23();
        }
        // After F9 the last key belongs to the lists, which may have been closed with Esc. Reading
        // it as Enter keeps that Esc from ending the article form too.
        const int key = listsRan ? event::K_ENTER : lastKey();
        if (key == event::K_ESC) {
            ui::GForm();
            return false;
        }
        // Padded to the full key width, because the seek and the later comparison in deleteRowsOf
        // need the code as the tables store it.
        const std::string code = base::Padr(cod_art_.text(), kArticleCodeWidth);
        if (base::Trim(code).empty()) return true;
        cod_art_ = Value(code);
        table::WorkArea& w = articles();
        // A record marked as deleted does not count as found, so its code is treated as a new one.
        trovato_ = w.seek(Value(code), false) && !w.deleted();
        if (trovato_) {
            w.goTo(w.recNo());
            // The lock is held for as long as the edit form is open; leave, save and remove give
            // it back. When another user has it, the key form is shown again.
            if (!ui::NetFunz("RLOCK")) {
                articles().unlock();
                return true;
            }
            // A new article a workstation left unsettled is taken back under
            // the lock: the code is new again.
            if (newCodeLookedAgain(w)) {
                articles().unlock();
                trovato_ = false;
            }
        }
        if (trovato_) {
            ui::tipo(1);
            // From here the form edits copies. Nothing typed reaches the record before save, so
            // leaving with Esc needs no undoing of fields.
            for (const std::string& f : savedFields()) v_[f] = w.fieldGet(base::Upper(f));
            v_["ult_mov"] = w.fieldGet("ULT_MOV");
            v_["giacenz"] = w.fieldGet("GIACENZ");
        } else {
            ui::tipo(2);
            newValues(w);
        }
        if (event::LastAppEvent().code == event::K_ESC) {
            ui::GForm();
            return false;
        }
        editForm();
        return true;
    }

    void newValues(table::WorkArea& w) {
        for (const std::string& f : savedFields()) {
            const int pos = w.fieldPos(base::Upper(f));
            const table::FieldDef& fd = w.field(pos);
            // Text fields get blanks of their full length, which gives the entry field its width;
            // all other types start as 0.
            v_[f] = fd.type == 'C' ? Value(std::string(fd.length, ' ')) : Value(0.0);
        }
        // Set after the loop, which left it blank: the check of this field accepts only "N" or
        // "S".
        v_["primari"] = Value("N");
        v_["giacenz"] = Value(0.0);
        // The program's own date is preferred; today's date serves when the variable is missing or
        // is not a date.
        const Value* d = macro::findVariable("sys_data");
        v_["ult_mov"] = d && d->isDate() ? *d : Value(base::Date::today());
    }

    // The edit form until the article is saved, deleted or left.
    void editForm() {
        // The row numbers are kept for one article only; numbers left from an earlier one would
        // make leave delete rows that are not its own.
        added_.clear();
        // Each pass draws the form again from v_, so typed values outlive a failed save or a visit
        // to the component editor. Enter and other keys without a branch below simply lead to the
        // next pass.
        for (;;) {
            ui::ElincON();
            // Worked out on every pass and not part of savedFields, so whatever is typed over
            // these two quantities is never stored.
            const OrderQuantities q = art_ord_imp(cod_art_.text());
            v_["impegna"] = q.impegna;
            v_["ordinat"] = q.ordinat;
            ui::Elincoff();
            get::GetList list;
            const bool viewOnly = ui::sysLiv() >= 3;
            draw(list, viewOnly);
            // Cleared before the read, or a PgDn noted by orderList in an earlier pass would be
            // acted on again.
            endKey_ = 0;
            ui::Getframe(list);
            // At view level the read gets a single placeholder field, so the article's fields are
            // drawn but cannot be entered.
            ui::READMODAL(viewOnly ? get::GetList{get::placeholderGet(0, 0, "cNil")} : list);
            const int key = endKey_ ? endKey_ : lastKey();
            if (key == event::K_ESC) {
                leave();
                return;
            }
            // Stands before the save and delete branches, so at view level only Esc does anything.
            if (viewOnly) continue;
            if (key == event::K_PGDN) {
                // When the save does not succeed the loop goes on, and the user finds the form
                // with the values as typed.
                if (shell::savedOnDisk([this] { return save(); })) return;
            } else if (key == event::K_PGUP && trovato_) {
                // Only a stored article can be deleted; for a new code PgUp just shows the form
                // again. After remove the key form follows, even when the user answered no.
                remove();
                return;
            }
        }
    }

    // The article left without saving: its lock released; the components
    // added to a new article that is not saved go again.
    void leave() {
        if (!trovato_ && !added_.empty()) {
            ui::GSelect("Q_DIBASE");
            table::WorkArea& d = *table::current();
            for (std::uint32_t rec : added_) {
                d.goTo(rec);
                // A row that is already gone or is locked by somebody else is passed over, and the
                // remaining ones are still removed.
                if (d.eof() || d.deleted() || !d.rlock()) continue;
                d.deleteRecord();
                d.unlock(rec);
            }
            added_.clear();
        }
        articles().unlock();
        puli23();
    }

    // True only when the article has been written. On false v_ is untouched, so the same values
    // can be saved again.
    bool save() {
        table::WorkArea& w = articles();
        if (!trovato_) {
            // The key screens' open step, creating half: the code sought again
            // under the table's file lock.
            const std::string code = base::Padr(cod_art_.text(), kArticleCodeWidth);
            OpenRecord r = openCode(code, "COD_ART");
            // The code is sought in the article-code order, and the text in exists is what the
            // user reads when another workstation created the same code meanwhile.
            r.record.tag = kArticleByCode;
            r.record.exists = "L'articolo " + base::Trim(code) +
                              " e' stato creato nel frattempo da un altro utente.;I dati non sono stati salvati.";
            switch (createRecord(r)) {
            case ui::Appended::New:
                // Stored from here on: a save that the disk stops below is
                // taken up again on this record.
                trovato_ = true;
                break;
            case ui::Appended::Exists: articles().unlock(); return false;
            case ui::Appended::Refused: return false;
            }
        } else if (!w.seek(cod_art_, false) || !ui::NetFunz("RLOCK")) {
            return false;
        }
        // Selected afresh, as the steps above may have left another table current. All fields are
        // written before the unlock, so other users never get the lock on a half-written article.
        table::WorkArea& r = articles();
        r.fieldPut("COD_ART", cod_art_);
        for (const std::string& f : savedFields()) r.fieldPut(base::Upper(f), v_[f]);
        r.unlock();
        settleNewCodes();
        // The components now belong to a stored article and are no longer leave's to take back.
        added_.clear();
        puli23();
        return true;
    }

    // Takes the file lock of `table` for the cascade; the area's own locks
    // are remembered so that only what was taken here is given back.
    struct Held {
        // Null means there is nothing to give back, which makes release harmless on a table that
        // was never reached.
        table::WorkArea* area = nullptr;
        std::vector<std::uint32_t> records;
        bool file = false;
    };
    static bool lockFile(const char* name, Held& h) {
        if (!ui::GSelect(name)) return false;
        h.area = table::current();
        // Noted before the file lock is asked for, because afterwards the earlier locks could not
        // be told from the new one.
        h.records = h.area->lockList();
        h.file = h.area->fileLocked();
        return ui::NetFunz("FLOCK");
    }
    static void release(Held& h) {
        if (!h.area) return;
        // All locks go first and the remembered ones are taken again: a table that came in with
        // records 5 and 9 locked ends with just those two.
        h.area->unlock();
        if (h.file) h.area->flock();
        for (std::uint32_t r : h.records) h.area->rlock(r);
        // Forgetting the area keeps a second release from touching the locks just restored.
        h.area = nullptr;
    }
    // Walks the table from top to end, so it needs no particular index. The comparison is exact,
    // trailing blanks included, hence the padded code. The caller must hold the file lock, as the
    // rows are not locked one by one.
    static void deleteRowsOf(table::WorkArea& t, const std::string& code) {
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.fieldGet("COD_ART").text() == code) t.deleteRecord();
    }

    // The article, its own bill rows and its price-list rows, all or nothing.
    void remove() {
        // Any answer other than "S" leaves the article as it is and gives its lock back.
        if (ui::Msg("Cancello", "Confermi cancellazione", "SN", "!", 2) != "S") {
            articles().unlock();
            puli23();
            return;
        }
        table::WorkArea& w = articles();
        if (!w.seek(cod_art_, false) || !ui::NetFunz("RLOCK")) {
            articles().unlock();
            puli23();
            return;
        }
        // Kept because the locking below works on other tables; the deletion returns to exactly
        // this record.
        const std::uint32_t rec = w.recNo();
        Held bill, prices;
        // Both file locks are taken before the first deletion, so a refusal leaves all three
        // tables unchanged. If the bill table is refused, the price lists are not tried and prices
        // stays empty, which release accepts.
        if (!lockFile("Q_DIBASE", bill) || !lockFile("LISTINI", prices)) {
            release(prices);
            release(bill);
            ui::Msg("Cancello",
                    "Distinta base o listini in uso da altro utente.;L'articolo " + base::Trim(cod_art_.text()) +
                        " non e' stato cancellato.",
                    "K", "!");
            articles().unlock();
            puli23();
            return;
        }
        ui::ElincON();
        w.goTo(rec);
        w.deleteRecord();
        // Matches COD_ART, the article that owns the bill; rows in other bills that use this
        // article as a component are not looked for.
        deleteRowsOf(*bill.area, cod_art_.text());
        deleteRowsOf(*prices.area, cod_art_.text());
        release(prices);
        release(bill);
        puli23();
        articles().unlock();
        ui::Elincoff();
    }

    // --- the edit form
    get::Get& field(get::GetList& list, const char* name, const char* picture, get::GetBlock valid = {}) {
        // The field is tied to the element inside v_. A std::map keeps its elements in place when
        // others are added, so this holds while draw goes on adding names.
        get::Get& g = get::addGetAtCursor(list, get::varOf(v_[name]), name, picture, std::move(valid));
        pastLast(list);
        return g;
    }
    get::Get& at(get::GetList& list, int row, int col, const char* name, const char* picture) {
        get::Get& g = get::addGet(list, row, col, get::varOf(v_[name]), name, picture);
        pastLast(list);
        return g;
    }
    // The check it returns never refuses; it only recomputes. It refers to the list of the current
    // pass, so it must not outlive that pass of editForm.
    get::GetBlock derive(void (*op)(ArticlePrices&, double, int), get::GetList& list) {
        return [this, op, &list](get::Get&) {
            ArticlePrices p = prices();
            op(p, vatRate(v_["cod_iva"]), ndecim_);
            // vatRate looks up the VAT code, so the article table is selected again before the
            // read continues.
            ui::GSelect("Q_ARTICO");
            setPrices(p, list);
            return true;
        };
    }
    get::GetBlock derive(void (*op)(ArticlePrices&), get::GetList& list) {
        return [this, op, &list](get::Get&) {
            ArticlePrices p = prices();
            op(p);
            setPrices(p, list);
            return true;
        };
    }

    void paintBoxes(table::WorkArea& w) {
        window::Form* f = ui::currentForm();
        // Columns are counted from the right edge. With a last column of 124 the picture covers 92
        // to 121 and its frame 91 to 122.
        const int L = f ? f->MaxCol() : 124;
        ui::Ubarra(24, 0, 24, L);
        ui::Ubarra(4.5, L - 33, 24, L - 2);
        // Written before the picture, so that a picture drawn afterwards covers the text.
        ui::GSay(14, L - 17, std::string("IMMAGINE NON TROVATA"), {.justy = 0});
        GDraw(GLoadArt(cod_art_.text()), 5, L - 32, 23, L - 3);
        ui::GSay(25, 3, std::string("Dati su Movimenti"), {.gr = 24, .cType = "B"});
        const Value& d = v_["ult_mov"];
        ui::GSay(27, 3, "Ultimo movimento " + (d.isDate() ? base::Dtoc(d.date()) : std::string()));
        // Read from the current record, which draw has just put on the article; a new code has no
        // record and shows 0.
        const double carichi = trovato_ ? w.fieldGet("CARICHI").number() : 0;
        const double scarich = trovato_ ? w.fieldGet("SCARICH").number() : 0;
        const std::pair<const char*, double> figures[] = {
            {"Giacenza", num("giacenz")}, {"Carichi", carichi}, {"Scarichi", scarich}};
        int row = 27;
        for (const auto& [text, value] : figures) {
            ui::GSay(row, 40, std::string(text));
            ui::GSay(row, 60, base::Str(value, 13, 3), {.clr = 10, .justy = 1});
            ++row;
        }
    }

    void draw(get::GetList& list, bool viewOnly) {
        puli23();
        ui::tipo(trovato_ ? 1 : 2);
        table::WorkArea& w = articles();
        // Must come before paintBoxes, which reads the stock movements from whichever record is
        // current.
        if (trovato_) w.seek(cod_art_, false);
        paintBoxes(w);
        window::Form* f = ui::currentForm();
        const int L = f ? f->MaxCol() : 124;
        const char* price = pricePicture_.c_str();

        labelTo(1, 18, "Codice Articolo", true);
        get::addGetAtCursor(list, get::varOf(cod_art_), "cod_art", "");
        pastLast(list);
        ui::GetSet("false", list, {}, false);
        labelTo(1, 62, "Lista di Carico");
        field(list, "cod_alt", "@!");
        labelTo(4, 18, "Descrizione");
        field(list, "descriz", "@!");
        at(list, 5, 19, "descri2", "@!");
        labelTo(4, L - 40, "Dati Tecnici", true);
        labelTo(5, L - 50, "Disegno");
        field(list, "disegno", "@K!");
        labelTo(6, L - 50, "Materiale");
        field(list, "mater", "@K!");
        labelTo(7, L - 50, "Spessore");
        field(list, "spess", "@K!");
        labelTo(8, L - 53, "Peso");
        field(list, "peso", "@K 999999999.999");
        labelTo(7, 18, "Unita' di misura");
        // The next label is placed from the real end of this field: starting at column 19 with a
        // width of 2 it ends at 21, and the label goes to 35.
        const int endUnit = field(list, "unimis", "@!").col() + list.back()->width();
        labelTo(7, endUnit + 14, "Scorta minima");
        field(list, "scomin", "@K 99999999.999");
        labelTo(9, 18, "Iva");
        field(list, "cod_iva", "@!");
        ui::GetSet("...", list);
        ui::Descriz(list, "DES_IVA", 35, false, true);
        labelTo(11, 18, "Prezzo imponibile");
        // Each of the two prices recomputes the other when it is left, so whichever was typed last
        // decides.
        field(list, "prezzo", price, derive(pr23_pzz, list));
        labelTo(11, cursorCol() + 14, "Prezzo con iva");
        field(list, "prezzoi", price, derive(pr23_pzz2, list));
        party(list, 13, "Fornitore (F)", "codice", "F");
        party(list, 14, "Conto Contabile", "codicep", "P");
        labelTo(16, 18, "Sconti Vendita");
        field(list, "sconto", "@K 999.99", percentCheck());
        labelTo(16, cursorCol() + 3, "+");
        field(list, "sconto1", "@K 999.99", percentCheck());
        labelTo(16, cursorCol() + 3, "+");
        field(list, "sconto2", "@K 999.99", percentCheck());
        labelTo(16, cursorCol() + 15, "Provvigione");
        field(list, "provvi", "@K 99.99");
        labelTo(17, 18, "Sconti Acquisto");
        field(list, "sconto3", "@K 999.99", percentCheck());
        labelTo(17, cursorCol() + 3, "+");
        field(list, "sconto4", "@K 999.99", percentCheck());
        labelTo(17, cursorCol() + 3, "+");
        // The cost derivation hangs on the last purchase discount alone, when all three have been
        // passed.
        field(list, "sconto5", "@K 999.99", percentCheck(derive(pr23_cst, list)));
        labelTo(17, 60, "Cat.Statistica");
        at(list, 17, 62, "categor", "@!");
        ui::GetSet("...", list);
        ui::Descriz(list, "DESCRIZ", 20, false, true);
        labelTo(19, 18, "Costo");
        field(list, "costo", price);
        labelTo(19, 41, "Ricarico");
        // Leaving the mark-up replaces both prices, even typed ones, as long as cost and mark-up
        // are not 0.
        field(list, "ricarico", "@K 999.99", derive(pr23_ric, list));
        labelTo(19, 62, "Min.Fatturabile");
        field(list, "minfatt", price);
        labelTo(21, 18, "Note");
        field(list, "note", "@!");
        at(list, 22, 19, "note1", "@!");
        labelTo(30, 18, "Impegnato");
        field(list, "impegna", "@K 999999999.999", orderList(pr23_imp));
        labelTo(31, 18, "Ordinato");
        field(list, "ordinat", "@K 999999999.999", orderList(pr23_ord));
        labelTo(33, 18, "Cod.Base (S/N)");
        // "N" passes at once, "S" opens the component editor, and anything else keeps the user in
        // the field. For a new code the appended rows are noted in added_, so that leave can
        // remove them if the article is never saved.
        field(list, "primari", "!", [this](get::Get& g) {
            const Value x = g.varGet();
            if (x == Value("N")) return true;
            if (x != Value("S")) return false;
            return pr23_bas(cod_art_.text(), trovato_ ? nullptr : &added_);
        });
        ui::checkDomains(list, "Q_ARTICO");
        // At view level the buttons that save and delete are left out, in line with the keys
        // editForm ignores there.
        if (viewOnly) {
            for (const char* b : {"exit", "match"}) ui::PBUTT(b);
        } else {
            for (const char* b : {"ok", "exit", "canc", "match"}) ui::PBUTT(b);
        }
    }

    // The check of "Impegnato" and "Ordinato": the list of open rows. Left
    // with PgDn or PgUp, the form acts on that key, not on the list's last event.
    get::GetBlock orderList(bool (*list)(const std::string&)) {
        return [this, list](get::Get&) {
            // Read before the list opens. With PgDn on "Impegnato" the list is shown, and even if
            // it is closed with Esc, editForm finds PgDn in endKey_ and saves.
            const int key = event::LastAppEvent().code;
            const bool r = list(cod_art_.text());
            if (key == event::K_PGDN || key == event::K_PGUP) endKey_ = key;
            return r;
        };
    }

    // A party code with its picker and the party's name beside it.
    void party(get::GetList& list, int row, const char* text, const char* name, const char* type) {
        // The table of parties is addressed by type and code together, so "F" or "P" is put before
        // the typed code for both the check and the name.
        labelTo(row, 18, text);
        field(list, name, "@!");
        const std::string t = type;
        // The label is created only after the check has been set up, so the check gets the address
        // of its slot in the map and finds the label there when it runs.
        window::StaticText** shown = &labels_[name];
        ui::GetSet("...", list, [t, shown](get::Get& g) { return ui::partyValid(Value(t + g.varGet().text()), *shown); });
        *shown = ui::Descriz_cli(Value(t + v_[name].text()));
    }

    std::map<std::string, Value> v_;
    std::map<std::string, window::StaticText*> labels_;
    Value cod_art_;
    // True once a record exists for the code, which includes the moment save has appended it: a
    // repeated save then rewrites that record and does not create a second one.
    bool trovato_ = false;
    int ndecim_ = 0;
    // The key to act on in place of the last event; 0 means that orderList noted none.
    int endKey_ = 0;
    std::string pricePicture_;
    AddedComponents added_;
};

} // namespace

// The form object lives for this one call, so no article or key carries over to the next run.
void pr23() {
    macro::RunningProgram running("pr23");
    ArticleForm().run();
}

} // namespace masters
