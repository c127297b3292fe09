/*
 * Runs the reading session of a movement document: a garment code read is shown, added to the
 * document's rows or taken out of them. For each code handle takes the document and filters into a
 * Card, finds and locks the garment, compares it with the rows and passes it to load or unload
 * along with what loadRule or unloadRule decided. Those two change the row and, where a movement
 * is due, call post for the garment's customer and status; if post fails they undo the row. After
 * each code the locks are released, and the garments table returns to release order with the
 * document headers selected.
 */
#include "customers/kesmo/readers/bar_mag_lettore.hpp"

#include <optional>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
#include "customers/kesmo/readers/reader_intents.hpp"
#include "customers/kesmo/readers/reader_link.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "shell/look_again.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

// The values follow the order of the texts in documentActions, counted from 1.
enum Action { kShow = 1, kLoad, kUnload };

// The session's view of the card: its document and filters.
struct Card {
    // Taken anew for each garment. `docCodice` is the customer of the document, while `filter` is
    // the code typed on the screen; the two are used for different checks and may differ.
    std::string stag, num, type, docCodice, filter;
    bool anySeason = false;
};

Card card() {
    Card c;
    c.stag = currentSeason();
    if (const table::WorkArea* h = table::area(kDocHeaders)) {
        c.num = raw(*h, "MOV_NUM");
        c.type = raw(*h, "MOV_TIPO");
        c.docCodice = raw(*h, "CODICE");
    }
    c.filter = namedText("codice", 8);
    // Only an inventory can accept garments of any season, and only when nostag is not blank.
    // handle then searches by barcode alone.
    c.anySeason = c.type == kInventory && !base::Trim(namedText("nostag", 1)).empty();
    return c;
}

std::string articleDescription(const std::string& art) {
    // load calls this halfway through filling a row, so the area selected there must be selected
    // again on return. An unknown article gives an empty description.
    table::KeepArea keep;
    if (!ui::GSelect("Q_ARTICO")) return {};
    table::WorkArea& a = *table::current();
    return a.seekIn(1, Value(art), false) ? raw(a, "DESCRIZ") : std::string();
}

// The row of `code` in the card's document: KS_R_MAG on it when found.
bool findRow(table::WorkArea& rows, const Card& c, const std::string& code) {
    // The key holds season, document number and barcode, so the same garment in another document
    // is not found. On success the table stands on the row, which unload relies on.
    rows.setOrder(kTagDocRow);
    return rows.seek(Value(c.stag + c.num + code), false);
}

// The garment's customer and status with its movement: the customer is
// written, then Bar_movmag posts the movement and writes the status; when
// the movement cannot be posted the customer goes back and false is told.
bool post(const Card& c, table::WorkArea& g, const std::string& owner, const std::string& keeps,
          const std::string& oldStatus, const std::string& newStatus, PostingList& aMovMag) {
    ui::GSelect(kGarments);
    // The customer is written only if it changes, and the restoring below has the same condition,
    // so an unchanged owner costs no write either way.
    if (keeps != owner) {
        g.fieldPut("CODICE", Value(keeps));
        g.commit();
    }
    // The movement is booked under the document's customer, not the garment's owner, and its text
    // names the document by season and number.
    if (Bar_movmag(aMovMag, c.docCodice, "MOV. " + c.stag + "-" + c.num, oldStatus, newStatus, c.stag)) return true;
    if (keeps != owner) {
        g.fieldPut("CODICE", Value(owner));
        g.commit();
    }
    return false;
}

// A load accepted by the rules: the row appended and the garment written,
// its status with its movement, as one step for the books (RowStep). A
// refusal leaves nothing written.
std::optional<Refusal> load(const Card& c, table::WorkArea& g, table::WorkArea& rows, const LoadRule& rule,
                            const std::string& code, PostingList& aMovMag) {
    // Read before anything is written: post needs the old status for the movement and the old
    // owner to put back if it fails.
    const std::string oldStatus = raw(g, "X_STATUS"), owner = raw(g, "CODICE");
    RowStep step;
    // The step is opened before the first write. The new row has no number yet, so 0 is passed
    // with the present record count, and step.appended supplies the number once it is known. An
    // inventory changes no garment and opens no step.
    if (c.type != kInventory && !step.begin(true, c.stag, c.num, g.recNo(), code, oldStatus, rule.newStatus, owner,
                                            rule.garmentCodice, 0, rows.recCount()))
        return Refusal{"Movimento NON", "registrato"};
    ui::GSelect(kDocRows);
    // Nothing has been written at this point, so the step is simply closed; the empty texts mean
    // the table could not be had.
    if (!ui::NetFunz("APPEND BLANK")) {
        step.end();
        return Refusal{"", ""};
    }
    const std::uint32_t row = rows.recNo();
    if (c.type != kInventory) step.appended(row);
    rows.fieldPut("STAG", Value(c.stag));
    rows.fieldPut("MOV_NUM", Value(c.num));
    rows.fieldPut("BARCODE", Value(code));
    rows.fieldPut("COD_ART", Value(raw(g, "COD_ART")));
    rows.fieldPut("COD_ACC", Value(raw(g, "COD_ACC")));
    rows.fieldPut("DROP", Value(raw(g, "DROP")));
    rows.fieldPut("TAGLIA", Value(raw(g, "TAGLIA")));
    rows.fieldPut("DESCRIZ", Value(articleDescription(raw(g, "COD_ART"))));
    rows.fieldPut("CODICE", Value(rule.rowCodice));
    // Only the order code is kept, the first 15 characters, without the row number at the end of
    // the garment's field.
    rows.fieldPut("SGL_ORD", Value(base::Left(raw(g, "SGL_ORDEXT"), 15)));
    rows.commit();
    // For an inventory the test stops at the type: post is not called, and the garment keeps its
    // status and customer.
    if (c.type == kInventory || post(c, g, owner, rule.garmentCodice, oldStatus, rule.newStatus, aMovMag)) {
        step.end();
        return std::nullopt;
    }
    // No movement, no load: the row goes too.
    rows.goTo(row);
    // The step is closed only after the row's removal is committed, so it stays open for as long
    // as the row exists without its movement.
    rows.deleteRecord();
    rows.commit();
    step.end();
    return Refusal{"Movimento NON", "registrato"};
}

std::optional<Refusal> unload(const Card& c, table::WorkArea& g, table::WorkArea& rows, const UnloadRule& rule,
                              PostingList& aMovMag) {
    const std::string oldStatus = raw(g, "X_STATUS"), owner = raw(g, "CODICE");
    ui::GSelect(kDocRows);
    // Takes the row that findRow left current. Its number is noted because the table may be moved
    // before the row is deleted, or recalled after a failed movement.
    const std::uint32_t row = rows.recNo();
    if (!ui::NetFunz("RLOCK")) return Refusal{"", ""};
    RowStep step;
    // When the rule posts nothing, only the row goes: no step is opened and the garment is left as
    // it is.
    if (rule.posts && !step.begin(false, c.stag, c.num, g.recNo(), raw(g, "BARCODE"), oldStatus, rule.newStatus,
                                  owner, rule.garmentCodice, row, rows.recCount()))
        return Refusal{"Movimento NON", "registrato"};
    ui::GSelect(kDocRows);
    rows.goTo(row);
    rows.deleteRecord();
    rows.commit();
    if (!rule.posts || post(c, g, owner, rule.garmentCodice, oldStatus, rule.newStatus, aMovMag)) {
        step.end();
        return std::nullopt;
    }
    rows.goTo(row);
    // Deleting only marks the record, so recall brings the same row back with its contents when
    // the movement could not be posted.
    rows.recall();
    rows.commit();
    step.end();
    return Refusal{"Movimento NON", "registrato"};
}

void handle(ReaderLink& link, const std::vector<std::string>& aScelta, const Cycle& cy, PostingList& aMovMag,
            ui::TableBrowse* oBrowse) {
    link.showCode(0, cy.code);
    link.clearPanel();
    const std::string scelta = namedText("cScelta", 21);
    const int action = actionOf(aScelta, scelta);
    const Card c = card();
    ui::GSelect(kDocRows);
    table::WorkArea& rows = *table::current();
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();
    std::optional<Refusal> refused;
    // As each refusal returns from the lambda, the feedback and the clean-up after it run for
    // every code.
    [&] {
        g.setOrder(c.anySeason ? kTagBarcodeAll : kTagBarcode);
        if (!(c.anySeason ? g.seek(Value(cy.code), false) : ui::GSeek(Value(cy.code), false))) {
            refused = Refusal{"Barcode MANCANTE", ""};
            return;
        }
        // A blank filter lets every customer through; otherwise the garment's owner must equal it.
        if (!base::Trim(c.filter).empty() && c.filter != raw(g, "CODICE")) {
            refused = Refusal{"CLIENTE non", "corrispondente."};
            return;
        }
        if (action == kLoad || action == kUnload) {
            // The garment is held before anything is judged: a step of it
            // another workstation left half-way is settled first, under that
            // lock, so its row in the document and its status are judged as
            // they stand.
            const std::uint32_t grec = g.recNo();
            if (!ui::NetFunz("RLOCK")) {
                refused = Refusal{"", ""};
                return;
            }
            // Only steps for this barcode are looked at, compared without padding. If any was
            // settled, the garments table is selected again and put back on the noted record,
            // since the settling may have moved it.
            if (shell::lookAgainAfterLocks("Bar_mag_riga", [&](const shell::IntentLines& l) {
                    return base::Trim(shell::lineOf(l, "BARCODE")) == base::Trim(cy.code);
                }) > 0) {
                ui::GSelect(kGarments);
                g.goTo(grec);
            }
        }
        const bool inDocument = findRow(rows, c, cy.code);
        if (action == kShow || action == kUnload) {
            if (!inDocument) {
                refused = Refusal{"Barcode NON", " in lista  "};
                return;
            }
            // Showing needs nothing beyond the row's presence, so it leaves here without having
            // locked anything.
            if (action == kShow) return;
        }
        // Keeps a garment to one row per document: a second reading of the same barcode is refused
        // instead of being loaded twice.
        if (action == kLoad && inDocument) {
            refused = Refusal{"Barcode GIA'", " in lista  "};
            return;
        }
        if (action != kLoad && action != kUnload) return;
        // The garment is locked before its status is judged, so what is
        // checked is what is written.
        ui::GSelect(kGarments);
        if (!ui::NetFunz("RLOCK")) {
            refused = Refusal{"", ""};
            return;
        }
        const std::string status = raw(g, "X_STATUS"), owner = raw(g, "CODICE");
        if (action == kLoad) {
            const LoadRule rule = loadRule(c.type, status, owner, c.docCodice);
            if (rule.refused) {
                refused = rule.refused;
                return;
            }
            // The check's answer is stored in `refused` by the condition itself: a refusal stops
            // here, and an empty answer leaves it clear for load.
            if (rule.returnCheck && (refused = returnCheck(c.stag, cy.code, c.docCodice))) return;
            refused = load(c, g, rows, rule, cy.code, aMovMag);
        } else {
            // Puts the rows table back on the garment's row just before unload, which acts on the
            // current record.
            findRow(rows, c, cy.code);
            refused = unload(c, g, rows, unloadRule(c.type, status, owner, c.docCodice), aMovMag);
        }
    }();
    ui::GSelect(kGarments);
    if (refused) {
        link.showRefusal(refused->l1, refused->l2);
        if (cy.fromReader) link.sendError(base::Left(scelta, 16), cy.code, refused->l1, refused->l2);
    } else {
        const bool twice = doubleSignal(g);
        ui::GSelect(kGarments);
        link.showOk();
        if (cy.fromReader) link.sendOk(base::Left(scelta, 16), cy.code, "      OK!", twice);
        // Comes before the goTop further down, because the panel shows whichever garment is
        // current.
        documentPanel(link.callerWindow(), link.sessionForm());
        if (oBrowse) {
            ui::GSelect(kDocRows);
            oBrowse->goBottom();
            oBrowse->refreshAll();
            oBrowse->forceStable();
            oBrowse->setHilite(false);
        }
        if (action == kShow) bar_mag_scheda2(cy.code);
    }
    // Reached on acceptance and refusal alike. Both tables are unlocked here because load, unload
    // and the checks return with their locks still held.
    ui::GSelect(kGarments);
    g.unlock();
    g.setOrder(kTagGarmentRelease);
    g.goTop();
    rows.unlock();
    ui::GSelect(kDocHeaders);
}

} // namespace

// Each text is 21 characters long, the width with which handle reads cScelta.
const std::vector<std::string>& documentActions() {
    static const std::vector<std::string> actions{"1) VISUALIZZA SCHEDA ", "2) CARICA  IN LISTA  ",
                                                  "3) SCARICA DA LISTA  "};
    return actions;
}

bool bar_mag_scheda2(const std::string&) { return true; }

// Counts by walking the rows that the table's active order and scope let through, and also leaves
// the total in the variable nItemCount. If the table cannot be selected the answer is 0 and the
// variable keeps its old value.
int countRows() {
    table::KeepArea keep;
    if (!ui::GSelect(kDocRows)) return 0;
    table::WorkArea& rows = *table::current();
    int n = 0;
    for (rows.goTop(); !rows.eof(); rows.skip(1)) ++n;
    rows.goTop();
    macro::assignVariable("nItemCount", Value(static_cast<double>(n)));
    return n;
}

// Placed from the bottom and right edges of the window, so it follows the window's size.
void showCount(int n) {
    const double last = window::MaxRow(), lastCol = window::MaxCol();
    ui::Ubarra(last - 4.5, 31, last - 3, lastCol - 2, true);
    ui::labelTo(last - 4, lastCol - 8, "N. Capi:");
    ui::GSay(last - 4, lastCol - 7, Value(base::Transform(Value(static_cast<double>(n)), "9999")),
             {.sfont = std::string("Lucida Console")});
}

void documentPanel(window::Window* on, window::Window* back) {
    const DrawOn draw(on, back);
    table::WorkArea* gp = table::area(kGarments);
    if (!gp) return;
    const table::WorkArea& g = *gp;
    ui::Ubarra(3, 31, 10, window::MaxCol() - 2, true);
    labelled(4, 44, "BARCODE:", raw(g, "BARCODE"));
    labelled(4, 66, "STATUS:", statusName(raw(g, "X_STATUS")));
    labelled(5, 44, "RILASCIO:", raw(g, "STAG") + "-" + raw(g, "COD_RIL"));
    // The picture inserts separators into the stored code: seven characters, four and two, so
    // ABCDEFG1234XY is shown as ABCDEFG-1234-XY.
    labelled(6, 44, "PRODOTTO:", base::Transform(Value(raw(g, "COD_ART")), "@R XXXXXXX-XXXX-XX "));
    labelled(6, 66, "tg.", raw(g, "TAGLIA"));
    const std::string ordext = base::Padr(raw(g, "SGL_ORDEXT"), 20);
    labelled(8, 44, "ORDINE:", base::Left(ordext, 15));
    labelled(8, 66, "Riga ", base::Right(ordext, 4));
    // The rows are counted again for each garment, so the total already includes the load or
    // unload just made.
    showCount(countRows());
}

bool Bar_mag_lettore(const std::vector<std::string>& aScelta, get::Get* oGet, PostingList& aMovMag,
                     ui::TableBrowse* oBrowse) {
    // Declared before the link, which holds its address, so that it outlives it.
    const ActionList actions{aScelta, "cScelta", oGet};
    LinkShape shape = standardShape();
    shape.flushOnOpen = false;
    shape.errorSignals = 3;
    ReaderLink link(shape, &actions);
    link.open();
    for (;;) {
        const Cycle c = link.cycle();
        if (c.leave) break;
        // Anything but a whole twelve-character code is ignored without a signal.
        if (c.code.size() != 12) continue;
        handle(link, aScelta, c, aMovMag, oBrowse);
    }
    link.close();
    if (oBrowse) oBrowse->setHilite(false);
    return true;
}

} // namespace kesmo::readers
