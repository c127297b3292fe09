/*
 * Shows the current season's releases in a filtered list and opens a card with the garments of the
 * chosen one. ril_lista declares the filter variables as macro privates, and ril_l_valid reads
 * them back by name to filter and scope the headers. ril_scheda narrows the garment table to one
 * release and widens it to the season on closing. Both loop round GRead: a bound key ends the
 * read, is acted on, and the read starts again until Esc. gListBrowse, set only while the list is
 * open, lets code that changes headers redraw it.
 */
#include "customers/kesmo/garments/ril_lista.hpp"

#include <functional>
#include <memory>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/bar_stampa.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "parties/finecli.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "print/dbf2xpr.hpp"
#include "print/print_job.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo {

using base::Value;

namespace {

constexpr int kAltF9 = 327800, kAltD = 327748, kF4 = 65651;

// Not owned here: ril_lista clears it before closing the form, so refresh() does nothing instead
// of reaching a browse that is gone.
ui::TableBrowse* gListBrowse = nullptr;

std::string raw(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}
// A missing variable gives an empty string, which differs from the single blank that means "off"
// for the switches, so the variables must be declared before a validator runs.
std::string var(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// A filter of a table evaluated here on its current record.
class Condition : public base::CodeBlock {
public:
    Condition(std::string text, std::function<bool()> test) : text_(std::move(text)), test_(std::move(test)) {}
    Value eval(std::span<const Value>) const override { return Value(test_()); }
    // Only a description of the filter: eval runs test_ and does not parse this text, so the two
    // have to be changed together.
    const std::string& text() const override { return text_; }

private:
    std::string text_;
    std::function<bool()> test_;
};

void refresh(ui::TableBrowse* b) {
    if (!b) return;
    b->forceStable();
    b->refreshAll();
    b->setHilite(false);
}

// Whether the field's value changed during this visit.
bool changedNow(const get::Get& g) { return g.changed() || !(g.varGet() == g.original()); }

// ril_l_valid: a changed filter field sets the filter and the line scope.
bool ril_l_valid(get::Get& g) {
    // An untouched field leaves the filter alone, so merely passing through it does not send the
    // list back to its first row.
    if (!changedNow(g)) return true;
    table::WorkArea* h = table::area(kReleaseHeaders);
    if (!h) return true;
    const bool stock = var("isStock") != " ", riass = var("isRiass") != " ", unprinted = var("isNoPrint") != " ";
    // The condition keeps the alias and looks the area up at each evaluation instead of holding a
    // pointer. The switches are copied into it, so a new choice takes effect only when this
    // validator installs a new filter.
    const std::string alias = h->alias();
    h->setFilter(std::make_shared<Condition>(
        "(isStock=' ' .OR. SUBSTR(COD_RIL,4,1)='S') .AND. (isRiass=' ' .OR. SUBSTR(COD_RIL,3,1)='R') .AND. "
        "(isNoPrint=' ' .OR. FLAG_ST=' ')",
        [alias, stock, riass, unprinted] {
            table::WorkArea* w = table::area(alias);
            return w && releaseShown(raw(*w, "COD_RIL"), raw(*w, "FLAG_ST"), stock, riass, unprinted);
        }));
    h->setOrder(kTagRelease);
    const std::string line = var("cod_linee");
    // A blank line code leaves the season alone as the bound; with line "AB" both bounds are the
    // season followed by "AB". The order is set first because a scope applies to the active order.
    const std::string bound = currentSeason() + (line == "  " ? std::string() : line);
    h->setScope(Value(bound), Value(bound));
    h->goTop();
    refresh(gListBrowse);
    return true;
}

// ril_s_valid: the customer's name and the customer filter of the card.
bool ril_s_valid(get::Get& g, window::StaticText* name, ui::TableBrowse* browse) {
    if (!changedNow(g)) return true;
    table::KeepArea keep;
    // Padded to the full 8 characters because the seek and the row filter both compare whole
    // codes; eight blanks mean no customer and remove the filter.
    const std::string code = base::Padr(var("CODICE"), 8);
    std::string caption;
    // A code that is not found leaves the caption empty, which wipes the name of the customer
    // shown before.
    if (ui::GSelect("Q_CLIENT")) {
        table::WorkArea& c = *table::current();
        c.setOrder(1);
        c.goTop();
        if (c.seek(Value("C" + code), true) && !c.eof()) caption = raw(c, "RAG_SOC");
    }
    if (name) {
        name->setCaption(base::Trim(caption));
        name->show();
    }
    table::WorkArea* rows = table::area(kGarments);
    if (!rows) return true;
    if (code == std::string(8, ' ')) {
        rows->setFilter(nullptr);
    } else {
        const std::string alias = rows->alias();
        // The test uses the code copied at this moment, not the live variable its text names, so
        // editing CODICE changes the rows only once this validator has run again.
        rows->setFilter(std::make_shared<Condition>("CODICE = M->CODICE", [alias, code] {
            table::WorkArea* w = table::area(alias);
            return w && base::Left(raw(*w, "CODICE"), 8) == code;
        }));
    }
    rows->goTop();
    refresh(browse);
    return true;
}

} // namespace

bool releaseShown(const std::string& codRil, const std::string& flagSt, bool onlyStock, bool onlyReassigned,
                  bool onlyUnprinted) {
    // A switch that is off lets everything through, and those that are on must all hold. With only
    // onlyUnprinted set, the flags " " and "" pass and "X" does not; the empty flag needs its own
    // test because its first character is not a blank.
    return (!onlyStock || stockRelease(codRil)) && (!onlyReassigned || reassignmentRelease(codRil)) &&
           (!onlyUnprinted || base::Left(flagSt, 1) == " " || flagSt.empty());
}

void refreshReleaseList() { refresh(gListBrowse); }

bool ril_ass_disp() {
    // Each usable row of sys_aStab becomes "code - text", built from its first and fourth
    // elements; rows that are too short or not text are skipped. The plant check further down
    // relies on the code standing first.
    std::vector<std::string> plants;
    if (const Value* v = macro::findVariable("sys_aStab"); v && v->isArray())
        for (const Value& row : v->array())
            if (row.isArray() && row.array().size() >= 4 && row.array()[0].isText() && row.array()[3].isText())
                plants.push_back(row.array()[0].text() + " - " + row.array()[3].text());
    // Keys typed ahead answer nothing of this form.
    event::ClearTypeahead();
    table::KeepArea keep;
    table::WorkArea* h = table::area(kReleaseHeaders);
    if (!h || h->eof()) return true;
    table::select(kReleaseHeaders);
    // A refused lock opens no form and still returns true, so a caller such as ril_scheda simply
    // carries on.
    if (!ui::NetFunz("RLOCK")) return true;
    const std::uint32_t rec = h->recNo();
    // The gets below edit the record's fields directly, so the old values are kept here to be
    // written back on Esc.
    const Value disp = h->fieldGet("DISP"), stab = h->fieldGet("COD_STAB");
    const std::string codRil = raw(*h, "COD_RIL");
    ui::GForm(std::string_view(currentSeason() + " - Info rilascio n. " + codRil), 10, 48, "C");
    ui::Puli("DN");
    get::GetList list;
    ui::labelTo(1, 46, "Informazioni aggiuntive al rilascio n. " + codRil);
    ui::labelTo(3, 39, "Disposizione N.");
    get::addGet(list, 3, 40, get::fieldVar(kReleaseHeaders, "DISP"), "DISP", "@K 9999");
    ui::labelTo(5, 39, "Prodotto in ");
    get::addGet(list, 5, 40, get::fieldVar(kReleaseHeaders, "COD_STAB"), "COD_STAB", "@K!");
    // A plant's code typed whole is taken as it is; anything else picks from
    // the list.
    ui::GetSet("list", list, [plants](get::Get& g) {
        const Value v = g.varGet();
        // Padding makes a short code match whole: "1" becomes "1 ", which fits "1 - ..." but not
        // "12 - ...".
        const std::string code = base::Padr(v.isText() ? v.text() : std::string(), 2).substr(0, 2);
        for (const std::string& p : plants)
            if (p.compare(0, 2, code) == 0) return true;
        return ui::CmdList(plants);
    });
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    const int key = ui::GRead(list, 0);
    // Back to the locked record in case the pointer moved during the read; otherwise the values
    // could land on another release.
    h->goTo(rec);
    const Value d = h->fieldGet("DISP"), s = h->fieldGet("COD_STAB");
    // Both values are stored right-aligned: disposition "12" becomes "  12" and plant "7" becomes
    // " 7". The plant is first cut to two characters.
    h->fieldPut("DISP", Value(base::Padl(base::Alltrim(d.isText() ? d.text() : std::string()), 4)));
    h->fieldPut("COD_STAB", Value(base::Padl(base::Alltrim(base::Left(s.isText() ? s.text() : std::string(), 2)), 2)));
    // Comes after the alignment so that the original values, exactly as they were read, are the
    // last ones written. Commit and unlock then serve both ways out.
    if (key == event::K_ESC) {
        h->fieldPut("DISP", disp);
        h->fieldPut("COD_STAB", stab);
    }
    h->commit();
    h->unlock(rec);
    ui::GForm();
    refresh(gListBrowse);
    return true;
}

bool ril_st_scheda() {
    // Prints from the selected table, so the card selects the garments before it starts this
    // routine by name. Scope and filter are left as the card set them, and the record pointer is
    // put back at the end for the card's browse.
    table::WorkArea* w = table::current();
    if (!w) return true;
    const std::uint32_t rec = w->recNo();
    if (!print::Stampa_ON(std::string("lista rilascio"))) return true;
    w->goTop();
    table::WorkArea* h = table::area(kReleaseHeaders);
    print::Dbf2XprArgs a;
    a.cTitolo = currentSeason() + " Rilascio n. " + (h ? raw(*h, "COD_RIL") : std::string());
    // Fields and headings pair up by position, seven of each, so a column is added or moved in
    // both lists.
    a.aCampi = {"BARCODE", "CODICE", "SGL_ORDEXT", "COD_ART", "DROP", "TAGLIA", "X_STATUS"};
    a.aTesta = {"BarCode", "Cliente", "Ordine", "Modello", "D", "Tg", "Status"};
    print::DBF2XPR(a);
    w->goTo(rec);
    print::Stampa_OFF();
    return true;
}

bool ril_scheda() {
    table::WorkArea* h = table::area(kReleaseHeaders);
    table::WorkArea* rows = table::area(kGarments);
    if (!h || !rows || h->eof()) return true;
    // A blank disposition has the value 0, so the additional data are asked for before the card
    // opens. Leaving that form with Esc keeps the disposition blank and the card opens all the
    // same.
    if (base::Val(raw(*h, "DISP")) < 1) ril_ass_disp();
    const std::string stag = currentSeason(), codRil = raw(*h, "COD_RIL");
    table::select(kGarments);
    rows->setOrder(kTagGarmentRelease);
    // Equal bounds of season plus release code leave the garments of this one release. A customer
    // chosen on the card narrows them further through a filter, which works on top of the scope.
    rows->setScope(Value(stag + codRil), Value(stag + codRil));
    rows->goTop();
    macro::PrivateScope scope;
    scope.declare("TIPO", Value(std::string("C")));
    // CODICE is also a field of the garment table, hence the "m->" in the get's name below. Eight
    // blanks start the card without a customer filter.
    scope.declare("CODICE", Value(std::string(8, ' ')));
    ui::GForm(std::string_view(stag + " - Rilascio n. " + codRil), 30, 82, "C");
    ui::Puli("UP_DN");
    window::Form* f = ui::currentForm();
    get::GetList list;
    ui::GSay(0, 2, Value(std::string("Cliente")));
    window::StaticText* name = nullptr;
    ui::TableBrowse* browse = nullptr;
    // Captured by reference because both pointers are still null here and are filled in further
    // down. They are locals of this function, as the get list is, so they stay valid for every
    // read.
    get::addGet(list, 1, 2, get::varByName("CODICE"), "m->CODICE", "@K!",
                [&name, &browse](get::Get& g) { return ril_s_valid(g, name, browse); });
    ui::GetSet("...", list);
    if (f) {
        const double cw = f->cellWidth(), ch = f->cellHeight();
        name = f->add<window::StaticText>(
            window::Rect{(f->cursorCol() + 1) * cw, (f->MaxRow() - 1) * ch, 30 * cw, ch});
        name->setColors(window::Color::index(9), window::Color::index(0));
        name->hide();
    }
    browse = ui::GetBrowse(list, 4, 1, f ? f->MaxRow() - 4 : 26, f ? f->MaxCol() - 4 : 78,
                           Value(std::string("ril_scheda")), Value(std::string("N")));
    if (browse) {
        browse->setColumnColors(1, [] {
            table::WorkArea* w = table::area(kGarments);
            // The end-of-file test comes before the field is read, since a release without rows,
            // or a customer without garments in it, has no current record.
            const bool accessory = w && !w->eof() && raw(*w, "MOD_ACC") == kAccessoryRow;
            return accessory ? std::pair{window::Color::index(3), window::Color::index(0)}
                             : std::pair{window::Color::black(), window::Color::index(0)};
        });
        refresh(browse);
    }
    ui::PBUTT("esci");
    ui::PBUTT("stampa");
    if (f) {
        std::array<double, 2> pos{f->MaxRow() - 0.5, 28};
        // The button only posts the key, so a click takes the same path as the keyboard: the
        // binding ends the read and the loop prints.
        ui::PushButton(pos, window::Size{148, 24}, ui::ButtonCaption{std::string("Stampa Lista (ALT+F9)")},
                       [] { event::PostAppEvent(kAltF9); });
    }
    for (;;) {
        int key;
        {
            // This handler does its work inside the read, while the three keys below end the read
            // and leave the work to the loop. The braces drop all four bindings before a print or
            // the data form starts.
            event::ScopedBinding f4(kF4, [](const Value&, const Value&, event::EventTarget*) {
                parties::finecli();
                return Value();
            });
            event::ScopedBinding f9(event::K_F9, ui::endReadAction);
            event::ScopedBinding af9(kAltF9, ui::endReadAction);
            event::ScopedBinding ad(kAltD, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC) break;
        if (key == event::K_F9) print::GStampa("st_barcode_s", 1, 1, 8, 1, 3);
        else if (key == kAltF9) {
            table::select(kGarments);
            print::GStampa("ril_st_scheda", 1, 1, 8, 1, 3);
        } else if (key == kAltD) ril_ass_disp();
    }
    ui::GForm();
    // Undoes what the card set: the customer filter goes and the scope widens from one release to
    // the season. The headers are selected last because the list goes on working on them.
    table::select(kGarments);
    rows->setOrder(kTagGarmentRelease);
    rows->setFilter(nullptr);
    rows->setScope(Value(stag), Value(stag));
    rows->goTop();
    table::select(kReleaseHeaders);
    return true;
}

Value ril_lista() {
    macro::RunningProgram program("ril_lista");
    macro::PrivateScope scope;
    // Blanks mean "no restriction" here and in ril_l_valid, which finds these variables by the
    // same names; a renamed one has to be changed in the gets as well.
    scope.declare("cod_linee", Value(std::string(2, ' ')));
    scope.declare("isStock", Value(std::string(" ")));
    scope.declare("isRiass", Value(std::string(" ")));
    scope.declare("isNoPrint", Value(std::string(" ")));
    if (!ui::GSelect(kGarments) || !ui::GSelect(kReleaseHeaders)) return Value(true);
    table::WorkArea& rows = *table::area(kGarments);
    rows.setOrder(kTagGarmentRelease);
    rows.goTop();
    table::WorkArea& h = *table::area(kReleaseHeaders);
    h.setOrder(kTagRelease);
    h.goTop();
    table::select(kReleaseHeaders);
    ui::GForm(std::string_view(currentSeason() + " - Lista Rilasci"), 38, 80, "L");
    ui::Puli("DN");
    ui::GInfo("ord\\ril_lista", "Lista rilasci");
    window::Form* f = ui::currentForm();
    get::GetList list;
    ui::GSay(1, 2, Value(std::string("Filtri")));
    const auto filterField = [&](int row, const char* name, const char* label, const char* picture, const char* kind) {
        get::addGet(list, row, 2, get::varByName(name), std::string("m->") + name, picture, ril_l_valid);
        ui::GetSet(kind, list, ril_l_valid, std::string_view(kind) != "check");
        ui::GSay(row, 5, Value(std::string(label)));
    };
    get::addGet(list, 3, 2, get::varByName("cod_linee"), "cod_linee", "@K!", ril_l_valid);
    ui::GSay(3, 5, Value(std::string("Linea - stagione")));
    filterField(5, "isStock", "Solo Stock", "!", "check");
    filterField(7, "isRiass", "Solo Riassegnazioni", "!", "check");
    filterField(9, "isNoPrint", "Solo Non Stampati", "!", "check");
    // Without a form the layout falls back to the last row and column of the 38 by 80 form
    // requested above, 37 and 79.
    const int maxRow = f ? f->MaxRow() : 37, maxCol = f ? f->MaxCol() : 79;
    ui::Ubarra(0, 27, maxRow - 3, 27);
    ui::GSay(1, 30, Value(std::string("Rilasci")));
    gListBrowse = ui::GetBrowse(list, 2, 29, maxRow - 4, maxCol - 4, Value(std::string("COD_RIL")), Value(std::string("N")));
    ui::PBUTT("esci");
    ui::PBUTT("ok");
    ui::PBUTT("stampa");
    for (;;) {
        int key;
        {
            event::ScopedBinding f9(event::K_F9, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC) break;
        if (key == event::K_PGDN) {
            // With no release under the current filters the header table stands at its end, and
            // the key just starts another read.
            if (!h.eof()) ril_scheda();
        } else if (key == event::K_F9) {
            table::select(kReleaseHeaders);
            print::GStampa("st_barcode_l", 1, 1, 8, 1, 3);
        }
    }
    gListBrowse = nullptr;
    ui::GForm();
    table::select(kReleaseHeaders);
    // A filter left on the table would go on hiding releases from whatever uses KS_T_BAR next.
    h.setFilter(nullptr);
    return Value(true);
}

} // namespace kesmo
