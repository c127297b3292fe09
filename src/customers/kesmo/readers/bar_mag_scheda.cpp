/*
 * Shows one movement document as a card and runs a read loop whose keys start the reader session,
 * the print or the export. Card and reader share private macro variables and the header and row
 * work areas; the postings of all sessions gather in one PostingList until the card closes. The
 * header lock is taken before the rows are narrowed to the document, and at the end the stock is
 * recomputed before the rows are widened and the lock released. The export relies on the scope the
 * card has set.
 */
#include "customers/kesmo/readers/bar_mag_scheda.hpp"

#include <array>
#include <memory>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/bar_movmag.hpp"
#include "customers/kesmo/readers/bar_mag_lettore.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "parties/finecli.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "print/heading.hpp"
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

namespace kesmo::readers {

using base::Value;

namespace {

// A read-only header field under its label.
void headerField(get::GetList& list, double col, const std::string& label, const char* field) {
    ui::GSay(0, col, Value(label));
    get::addGet(list, 1, static_cast<int>(col), get::fieldVar(kDocHeaders, field), field);
    ui::GetSet("false", list, {}, false);
}

// Both ends of the scope are the same key, so it takes in the rows whose key begins with it:
// season plus number gives one document, the season alone all its documents. The goTop brings the
// area onto a row inside the new scope.
void scopeRows(table::WorkArea& rows, const std::string& key) {
    rows.setOrder(kTagDocRow);
    rows.setScope(Value(key), Value(key));
    rows.goTop();
}

} // namespace

// Walks the rows in their current order and scope and then returns to the row the area stood on,
// so the card's browse does not lose its place. The text is empty when there are no rows or the
// area cannot be selected.
std::string exportText() {
    std::string out;
    table::KeepArea keep;
    if (!ui::GSelect(kDocRows)) return out;
    table::WorkArea& rows = *table::current();
    keep.position(rows);
    for (rows.goTop(); !rows.eof(); rows.skip(1))
        out += raw(rows, "SGL_ORD") + ";" + raw(rows, "COD_ART") + ";" + raw(rows, "DESCRIZ") + ";" +
               raw(rows, "TAGLIA") + ";" + raw(rows, "BARCODE") + "\r\n";
    return out;
}

// The text is written before pr73 is called. A document without rows goes the same way, with an
// empty text.
bool bar_mag_export() {
    const std::string text = exportText();
    base::writeWholeFile(print::userPrintPath(), text);
    print::pr73();
    return true;
}

bool bar_mag_scheda(bool lEdit) {
    macro::RunningProgram program("bar_mag_scheda");
    const std::vector<std::string>& aScelta = documentActions();
    macro::PrivateScope scope;
    // The card starts on the second action, so documentActions must hold at least two entries.
    scope.declare("cScelta", Value(aScelta[1]));
    scope.declare("nItemCount", Value(0.0));
    PostingList aMovMag;
    if (!ui::IsRecord()) return false;
    table::WorkArea& h = *table::current();
    // The lock is required for the read-only card too, so a document locked by another workstation
    // cannot even be looked at here.
    if (!ui::NetFunz("RLOCK")) return false;
    const std::string stag = currentSeason(), num = raw(h, "MOV_NUM");
    const bool inventory = raw(h, "MOV_TIPO") == kInventory;
    ui::GSelect(kDocRows);
    table::WorkArea& rows = *table::current();
    scopeRows(rows, stag + num);
    // Counts what is in scope, so it has to follow scopeRows; the result lands in nItemCount,
    // declared above and shown by showCount.
    countRows();
    ui::GSelect(kDocHeaders);
    // The customer filter offers just a blank or the document's own customer, which is also its
    // starting value.
    const std::vector<std::string> customers{std::string(8, ' '), raw(h, "CODICE")};
    scope.declare("TIPO", Value(std::string("C")));
    scope.declare("codice", Value(raw(h, "CODICE")));
    scope.declare("mov_num", Value(num));
    // Declared for every type although its check box appears only for inventories; for the others
    // the reader finds it blank.
    scope.declare("nostag", Value(std::string(" ")));

    ui::GForm(std::string_view(stag + " - Scheda Movimento Magazzino Barcode " + (lEdit ? "" : "(Sola Lettura)")), 38,
              124, std::string_view("C"));
    ui::Puli("UP_DN");
    window::Form& f = *ui::currentForm();
    ui::Ubarra(3, 0, f.MaxRow() - 3, 29);
    get::GetList list;
    headerField(list, 2, "Numero", "MOV_NUM");
    headerField(list, 12, "Tipo", "MOV_TIPO");
    headerField(list, 22, "Status", "MOV_STATUS");
    headerField(list, 32, "Cliente", "CODICE");
    ui::GSay(1, 42, Value(raw(h, "RAG_SOC")), {.clr = 2.0});
    // Stays null on a read-only card. The reader is started only when lEdit is true, so it does
    // not receive the null.
    get::Get* action = nullptr;
    if (lEdit) {
        const ui::SayStyle console{.justy = 0, .sfont = std::string(window::kConsoleFont)};
        ui::GSay(4, 14, Value(std::string("= Azione =")), console);
        action = &get::addGet(list, 5, 3, get::varByName("cScelta"), "cScelta", "@K!");
        ui::GetSet("list", list, [&aScelta](get::Get&) { return ui::CmdList(aScelta); });
        ui::GSay(7, 14, Value(std::string("= FILTRI =")), console);
        ui::labelTo(9, 15, "Cliente");
        get::addGetAtCursor(list, get::varByName("codice"), "codice", "@K!");
        ui::GetSet("list", list, [customers](get::Get&) { return ui::CmdList(customers); });
        if (inventory) {
            ui::labelTo(11, 24, "NON filtrare per stagione");
            get::addGetAtCursor(list, get::varByName("nostag"), "nostag", "!");
            ui::GetSet("check", list);
        }
        std::array<double, 2> pos{static_cast<double>(f.MaxRow() - 5), 2};
        // The button posts the key the loop below takes as the start of the reader, so click and
        // keyboard follow one path.
        ui::PushButton(pos, window::Size{26 * ui::defFontWidth(), 24},
                       ui::ButtonCaption{std::string("Lettore Barcode (F10)")},
                       [] { event::PostAppEvent(event::K_PGDN); });
    }
    ui::GSelect(kDocRows);
    ui::TableBrowse* browse = ui::GetBrowse(list, 12, 32, f.MaxRow() - 6, f.MaxCol() - 4,
                                            Value(std::string("bar_mag_scheda")), Value(std::string("N")));
    showCount(static_cast<int>(macro::variable("nItemCount").isNumber() ? macro::variable("nItemCount").number() : 0));
    ui::PBUTT("exit");
    ui::PBUTT("stampa");
    if (browse) {
        ui::GSelect(kDocRows);
        browse->goBottom();
        browse->forceStable();
        browse->refreshAll();
        browse->setHilite(false);
    }
    for (;;) {
        int key;
        {
            // The bindings last only for the read, so F9 and Alt+F9 do not end a read inside the
            // reader session or the print.
            std::vector<std::unique_ptr<event::ScopedBinding>> keys;
            for (int k : {event::K_ALT_F9, event::K_F9})
                keys.push_back(std::make_unique<event::ScopedBinding>(k, ui::endReadAction));
            event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                parties::finecli();
                return Value();
            });
            ui::GSelect(kDocHeaders);
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        if (key == event::K_PGDN && lEdit) {
            ui::GSelect(kDocHeaders);
            Bar_mag_lettore(aScelta, action, aMovMag, browse);
        } else if (key == event::K_F9) {
            ui::GSelect(kDocRows);
            // The print is looked up by name among the macro functions; if st_bar_mag does not
            // exist, F9 does nothing.
            if (macro::functionExists("st_bar_mag")) print::GStampa("st_bar_mag", 1, 1, 1, 1, 1);
        } else if (key == event::K_ALT_F9) {
            ui::GSelect(kDocRows);
            bar_mag_export();
        }
    }
    // Done once for all the sessions of this card, while the header is still locked. It is reached
    // by Esc and by closing the window alike, as both only break the loop.
    Bar_ricagia(aMovMag);
    ui::GSelect(kDocRows);
    // Widens the rows to the whole season again; otherwise the shared row area would stay limited
    // to this document after the card is gone.
    scopeRows(rows, stag);
    ui::GSelect(kDocHeaders);
    h.unlock();
    h.goTo(h.recNo());
    ui::GForm();
    return true;
}

} // namespace kesmo::readers
