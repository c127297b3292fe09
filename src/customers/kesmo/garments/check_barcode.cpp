/*
 * Gathers all that is known of one garment into a text by going from its row in the garment table
 * to article, order, customers, release, documents and stock movements, and runs the card around
 * that text. The barcode field's block in CheckBarCode calls barcodeHistory, keeps the result in
 * memo() and shows it through memoPart(); CheckBarCode_st later prints the same memo().
 * CheckBarCode_ed gets no barcode: it works on the row where the garment table stands, which is
 * why barcodeHistory must leave that table's position alone after its search.
 */
#include "customers/kesmo/garments/check_barcode.hpp"

#include <algorithm>
#include <vector>

#include "customers/kesmo/garments/garment.hpp"
#include "masters/master_table.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "print/print_job.hpp"
#include "stock/movement.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo {

using base::Value;

namespace {

const std::string kCrlf = "\r\n";

// Shared between CheckBarCode, which empties and fills it, and CheckBarCode_st, which takes no
// argument because the print step starts it by name.
std::string& memo() {
    static std::string m;
    return m;
}
// Set only while the card is open; null before the text part is created and again once the card
// closes, so users test it first.
window::Mle*& memoPart() {
    static window::Mle* m = nullptr;
    return m;
}

// Text comes back with its padding blanks, because several callers join it into search keys where
// each position counts. A type other than text, date or number gives an empty string.
std::string raw(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    if (v.isText()) return v.text();
    if (v.isDate()) return base::Dtoc(v.date());
    if (v.isNumber()) return base::Str(v.number());
    return {};
}
double num(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}
// Formats in 12 columns and drops the leading blanks: 1234.5 becomes "1234.50".
std::string money(double v) { return base::Ltrim(base::Str(v, 12, 2)); }

// Makes the table the current area and leaves the order set on it. Callers keep the returned
// pointer and read through it, since the next open() changes the current area; null means the
// table could not be selected.
table::WorkArea* open(const char* name, int order) {
    if (!ui::GSelect(name)) return nullptr;
    table::WorkArea* w = table::current();
    w->setOrder(order);
    return w;
}

// Looks the code up in the rows of sys_aStab, where element 1 is the code and element 4 the name.
// A missing or empty table, or a row with fewer than four elements, gives an empty name.
std::string plantName(const std::string& code) {
    const Value* v = macro::findVariable("sys_aStab");
    if (!v || !v->isArray() || v->array().empty()) return {};
    const base::Array& rows = v->array();
    const auto name = [](const Value& row) {
        return row.isArray() && row.array().size() >= 4 && row.array()[3].isText() ? row.array()[3].text()
                                                                                    : std::string();
    };
    for (const Value& row : rows)
        if (row.isArray() && !row.array().empty() && row.array()[0].isText() && row.array()[0].text() == code)
            return name(row);
    // A code with no row of its own takes the name of the first row.
    return name(rows[0]);
}

} // namespace

// Without the setting nobody may edit. Entries are compared as exact text, so a number in the list
// matches no user.
bool mayEditGarmentPrices(const std::string& utnr) {
    const Value* v = macro::findVariable("sys_ksUtPrezzi");
    if (!v || !v->isArray()) return false;
    for (const Value& u : v->array())
        if (u.isText() && u.text() == utnr) return true;
    return false;
}

// Each section opens its own table and still writes a line when its lookup fails, so the text
// stays complete in form. `value` must be padded to the field's width, because rows are compared
// with it exactly.
std::string barcodeHistory(const std::string& value) {
    std::string t;
    const auto line = [&](const std::string& s, bool gap = false) {
        if (gap) t += kCrlf;
        t += s + kCrlf;
    };
    table::WorkArea* g = open(kGarments, kTagBarcodeAll);
    if (!g) return t;
    // A soft search: on a miss the table rests where the search stopped, so the result is kept in
    // `found` before anything else is read.
    const bool found = g->seek(Value(value), true) && !g->eof();
    line("Ricerca Anagrafica e Storica Barcode N. [" + value + "][" + raw(*g, "STAG") + "]");
    if (!found) {
        line("BARCODE INESISTENTE", true);
        return t;
    }
    // Copied with their blanks: `art` serves again as the search key in Q_ARTICO and as the scope
    // in Q_MOVMAG, `stag` as the head of the order and release keys.
    const std::string art = raw(*g, "COD_ART"), stag = raw(*g, "STAG");
    line("== ANAGRAFICA ==", true);
    if (table::WorkArea* a = open("Q_ARTICO", 1); a && a->seek(Value(art), false)) {
        line("Articolo : " + base::Trim(art) + " - " + base::Trim(raw(*a, "DESCRIZ")) + base::Trim(raw(*a, "DESCRI2")));
        line("codice P.: " + raw(*a, "CODICEP") + " - Cat.: " + raw(*a, "CATEGOR") + " - Nomencl.: " + raw(*a, "NOMENCL"));
    } else {
        line("Articolo : NON IN ANAGRAFICA");
    }
    line("Drop/Tg. : " + raw(*g, "DROP") + " / " + raw(*g, "TAGLIA"));
    line("== ORDINE CLIENTE ==", true);
    std::string sglOrd, annoOrd, ordine, orderCustomer;
    // Padding to 20 before cutting ensures 15 characters even from a short field. In a value laid
    // out as orderRowKey builds it, such as "2024-A24-001234-0007", those are "2024-A24-001234":
    // the order without its row.
    if (table::WorkArea* o = open("Q_ORDINI", 3);
        o && o->seek(Value(stag + base::Left(base::Padr(raw(*g, "SGL_ORDEXT"), 20), 15)), false)) {
        sglOrd = raw(*o, "SGL_ORD");
        annoOrd = raw(*o, "ANNOORD");
        ordine = raw(*o, "ORDINE");
        orderCustomer = raw(*o, "CODICE");
    }
    line("Ordine CL: " + sglOrd + " - (Quivo: " + annoOrd + "/" + ordine + ")");
    // The key is "C" and the code padded to 8. An unknown customer gives an empty name, and the
    // line is still written with the code alone.
    const auto customer = [&](const std::string& code) {
        table::WorkArea* c = open("Q_CLIENT", 1);
        return c && c->seek(Value("C" + base::Padr(code, 8)), false) ? raw(*c, "RAG_SOC") : std::string();
    };
    const std::string orderName = customer(orderCustomer);
    line("Cli. ORD.: " + orderCustomer + " - " + orderName);
    line("Assegnato: " + raw(*g, "CODICE") + " - " + customer(raw(*g, "CODICE")));
    line("Prezzo   : " + money(num(*g, "PREZZO")) + " - " + "Costo : " + money(num(*g, "COSTO")));
    line("== RILASCI E ASSEGNAZIONI ==", true);
    table::WorkArea* h = open(kReleaseHeaders, kTagRelease);
    if (h && h->seek(Value(stag + raw(*g, "COD_RIL")), false)) {
        std::string lineName;
        // The line's key is the release's season followed by the last two characters of SGL_STAG;
        // without a match the name stays empty and the release is still shown.
        if (table::WorkArea* l = open("KS_LINEE", 1);
            l && l->seek(Value(raw(*h, "STAG") + base::Right(raw(*h, "SGL_STAG"), 2)), false))
            lineName = base::Trim(raw(*l, "DESCRIZ"));
        line("Stagione : " + raw(*h, "SGL_STAG") + " (" + raw(*h, "STAG") + " - " + lineName + ")");
        line("Rilascio : " + raw(*h, "COD_RIL") + " - del " + raw(*h, "DATA_1"));
        line("Disposiz.: " + base::Trim(raw(*h, "DISP")) + " - Stabilimento:  " + raw(*h, "COD_STAB") + " - " +
             plantName(raw(*h, "COD_STAB")));
    } else {
        line("Rilascio : MAI AVVENUTO?!?!");
    }
    // statusPosition returns 0 for a code outside the list, and the code itself is then shown so
    // that it can be traced.
    const std::string status = raw(*g, "X_STATUS");
    line("Stato    : " + (statusPosition(status) ? statusLabel(status) : "IGNOTO (" + status + ")"));
    line("== PACKING LIST ==", true);
    bool any = false;
    if (table::WorkArea* r = open("KS_R_MAG", 4)) {
        // The search result needs no test: after a miss the loop condition fails at once. Order 4
        // has to keep the rows of a barcode together, as the walk ends at the first different one.
        // Opening KS_T_MAG inside the loop changes the current area, but `r` goes on in its own.
        for (r->seek(Value(value), false); !r->eof() && raw(*r, "BARCODE") == value; r->skip(1)) {
            any = true;
            std::string head, who;
            // Sought softly: a document past the end of its table leaves the
            // header on the blank record, and the line keeps its texts.
            if (table::WorkArea* d = open("KS_T_MAG", 1)) {
                d->seek(Value(raw(*r, "STAG") + raw(*r, "MOV_NUM")), true);
                head = " del " + raw(*d, "DATA") + " - Tipo: " + raw(*d, "MOV_TIPO") + " " + "Status : " +
                       raw(*d, "MOV_STATUS");
                who = raw(*d, "CODICE") + " - " + raw(*d, "RAG_SOC");
            }
            line(raw(*r, "STAG") + "-" + raw(*r, "MOV_NUM") + head);
            line("          Cliente: " + who);
        }
    }
    if (!any) line("Movimenti: NESSUNO");
    line("== MAGAZZINO QUIVO ==", true);
    if (table::WorkArea* m = open("Q_MOVMAG", stock::kMovByArticle)) {
        // The scope limits the walk to this article's movements; the barcode is then tested row by
        // row.
        m->setScope(Value(art), Value(art));
        m->goTop();
        struct Mov {
            std::string key, text;
        };
        std::vector<Mov> movs;
        bool none = true;
        for (; !m->eof(); m->skip(1)) {
            none = false;
            if (raw(*m, "BARCODE") != value) continue;
            const Value d = m->fieldGet("DAT_MAG");
            // The key starts with the date as yyyymmdd, then year and number, so that comparing
            // text gives order in time. The shown text uses the display form of the date, which
            // would not sort that way.
            movs.push_back({(d.isDate() ? d.date().dtos() : std::string()) + raw(*m, "ANNOMAG") + raw(*m, "NUM_MAG"),
                            raw(*m, "ANNOMAG") + "/" + raw(*m, "NUM_MAG") + " del " + raw(*m, "DAT_MAG") + " - " +
                                raw(*m, "CAUSALE") + " (" + raw(*m, "COD_VEN") + ") " + raw(*m, "NMAG") + ": " +
                                base::Str(num(*m, "QUANTIT"), 5, 0)});
        }
        // The scope belongs to the work area, not to this function; left in place it would hide
        // the other articles from the next user of the table.
        m->setScope(std::nullopt, std::nullopt);
        m->goTop();
        if (none) line("Movimenti: NESSUNO");
        // Stable, so that movements with equal keys stay in the order the table gave them.
        std::stable_sort(movs.begin(), movs.end(), [](const Mov& a, const Mov& b) { return a.key < b.key; });
        for (const Mov& mv : movs) line(mv.text);
    }
    // The lookups above left another table current; the garment table is selected again, its row
    // untouched.
    table::select(kGarments);
    return t;
}

// Checks the right, locks the row, edits copies of the two amounts and writes them back only on
// saving.
bool CheckBarCode_ed() {
    if (!mayEditGarmentPrices(ui::sysUtnr())) {
        ui::Msg("CHECKBARCODE_ED", "Utente Non Abilitato.", "K", "X");
        return false;
    }
    table::KeepArea keep;
    table::WorkArea* g = table::area(kGarments);
    if (!g || g->eof()) return false;
    table::select(kGarments);
    // A lock that already exists is noted, so that no second one is taken here and the caller's is
    // not released at the end. The table is selected first because NetFunz is given no area.
    const bool held = g->fileLocked() ||
                      std::find(g->lockList().begin(), g->lockList().end(), g->recNo()) != g->lockList().end();
    if (!held && !ui::NetFunz("RLOCK")) return false;
    const std::uint32_t rec = g->recNo();
    // Read after the lock is held, so no other user can change the amounts between this reading
    // and the saving.
    Value price{num(*g, "PREZZO")}, cost{num(*g, "COSTO")};
    Value barcode{raw(*g, "BARCODE")};
    const Value oldPrice = price, oldCost = cost;
    ui::GForm("Edit Barcode", 12, 30, "C");
    ui::Puli("UP_DN");
    get::GetList list;
    ui::labelTo(1, 12, "BarCode");
    get::addGetAtCursor(list, get::varOf(barcode), "BARCODE", "");
    ui::GetSet("false", list);
    ui::labelTo(4, 12, "Prezzo");
    get::addGetAtCursor(list, get::varOf(price), "PREZZO", "@S 999999999.99");
    ui::labelTo(6, 12, "Costo");
    get::addGetAtCursor(list, get::varOf(cost), "COSTO", "@S 999999999.99");
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    // Any key but Esc saves. Esc asks only when an amount differs: price 10 changed to 12 brings
    // the question, untouched amounts close the form silently.
    bool save = key != event::K_ESC;
    if (!save && (price.number() != oldPrice.number() || cost.number() != oldCost.number()))
        save = ui::Msg("Edit Barcode", "Salvo i dati modificati?", "SN", "?") == "S";
    if (save) {
        // Returns to the locked row before writing, in case the table moved while the form was
        // open.
        g->goTo(rec);
        g->fieldPut("PREZZO", price);
        g->fieldPut("COSTO", cost);
        g->commit();
    }
    ui::GForm();
    if (!held) g->unlock(rec);
    return true;
}

// Cuts the shared text into lines of at most 90 characters and refuses to start a print job when
// there are none.
bool CheckBarCode_st() {
    const std::vector<std::string> lines = ui::Memo2array(memo(), 90);
    if (lines.empty()) {
        ui::Msg("Stampa Dettagli", "Non c'e' nulla da stampare!", "K", "X");
        return false;
    }
    if (!print::Stampa_ON()) return false;
    const int maxCol = ui::prnMaxCol();
    const double alt = ui::sysAlt();
    const Value* pf = macro::findVariable("prn_pFont");
    const Value* cf = macro::findVariable("prn_cFont");
    const std::string pFont = pf && pf->isText() ? pf->text() : std::string();
    const std::string cFont = cf && cf->isText() ? cf->text() : std::string();
    const double n = static_cast<double>(lines.size());
    ui::XBox(1, 0, n + 2, maxCol, 5, false);
    ui::XBox(1, 0, 3, maxCol, 5, true);
    ui::GSay(2, maxCol / 2.0, Value(base::Trim(lines[0])), {.justy = 0, .sfont = pFont, .gr = alt, .cType = "B"});
    // Line k goes to row k + 2, below the title on row 2. With 10 lines the last (k = 9) lands on
    // row 11, the frame closes at row 12 and the print date stands on row 13.
    for (std::size_t k = 1; k < lines.size(); ++k)
        ui::GSay(static_cast<double>(k) + 2, 1, Value(lines[k]), {.sfont = cFont, .gr = alt});
    ui::GSay(n + 3, 1, Value("Stampato il " + base::Dtoc(masters::workingDate())), {.sfont = pFont, .gr = alt / 2});
    print::Stampa_OFF();
    return true;
}

// Keeps the card open over any number of barcodes: the field's block does the lookups, the loop
// below handles the keys that end a read.
Value CheckBarCode() {
    macro::RunningProgram program("CheckBarCode");
    // The call returns the former setting, which is put back before the program ends.
    const bool confirm = get::setReadSetting(get::ReadSet::Confirm, false);
    table::KeepArea keep;
    if (table::WorkArea* g = open(kGarments, kTagBarcodeAll)) g->goTop();
    macro::PrivateScope scope;
    scope.declare("cBarCode", Value(std::string(12, ' ')));
    memo().clear();
    ui::GForm("Scheda Barcode", 32, 90, "C");
    ui::Puli("RT");
    ui::GInfo("mag\\checkbarcode", "Schera riepilogativa Barcode");
    window::Form* f = ui::currentForm();
    get::GetList list;
    ui::labelTo(1, 12, "Barcode");
    // Returning false keeps the user in the field, ready for the next barcode; only Tab or Esc on
    // a filled field lets it go, and without repeating the lookup.
    get::addGetAtCursor(list, get::varByName("cBarCode"), "cBarCode", "@K!", [](get::Get& g) {
        const Value v = g.varGet();
        const std::string value = v.isText() ? v.text() : std::string();
        const int last = event::LastAppEvent().code;
        if (!base::Trim(value).empty() && (last == event::K_TAB || last == event::K_ESC)) return true;
        ui::ElincON();
        // Padding to 12 lets a shorter code equal the blank-padded BARCODE fields it is compared
        // with.
        memo() = barcodeHistory(base::Padr(value, 12));
        ui::Elincoff();
        if (memoPart()) memoPart()->setText(memo());
        return false;
    });
    memoPart() = ui::GetMemo(list, 4, 1, f ? f->MaxRow() - 1 : 30, f ? f->MaxCol() - 17 : 72, memo(), "N");
    ui::PBUTT("EXIT");
    ui::PBUTT("OK");
    ui::PBUTT("STAMPA");
    for (;;) {
        int key;
        {
            // F9 is bound only during the read. The inner block ends the binding before the print
            // step starts, so F9 does not end a read there.
            event::ScopedBinding f9(event::K_F9, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC) break;
        if (key == event::K_F9) print::GStampa("checkbarcode_st", 1, 1, 1, 1, 1);
        else if (key == event::K_PGDN) CheckBarCode_ed();
    }
    // Cleared before the form closes, so that no pointer to its text part outlives it.
    memoPart() = nullptr;
    ui::GForm();
    get::setReadSetting(get::ReadSet::Confirm, confirm);
    return Value(true);
}

} // namespace kesmo
