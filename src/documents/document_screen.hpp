#pragma once
// The document screen every document kind runs: one window holding, in turn,
// the key form (year, number, where a new document is imported from) and the
// edit form (the header fields bound to the locked header record, the row
// browse below them). Confirming the key opens the document: a new number
// appends its header (documents/numbering.hpp), an existing one is locked.
// Leaving the edit form keeps, deletes or abandons the document, runs the
// kind's postings, releases the locks and shows the key form again; Esc on the
// key form leaves the screen.
//
// A kind gives its profile, texts and layout and the few steps only it has
// (ScreenKind); the flow, the locks, the delete sequence and the closing of
// the screen on an error are shared by every kind: the sales and purchase
// documents, the quotes, the customer and supplier orders, and the till
// receipt, whose rows carry the document (no header record: nothing is
// appended or locked as it opens) and whose key and edit forms are its own.
#include <functional>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "platform/get/get.hpp"

namespace table {
class WorkArea;
}

namespace documents {

struct DocumentProfile;

// How the edit form was left, as the postings see it.
struct Leaving {
    int key = 0;                   // the key that ended the edit read
    bool deleteRequested = false;  // PgUp or "canc", or Esc on a new document
    bool deleted = false;          // the document is gone
    bool wasNew = false;           // the document was created in this cycle
};

// The records a delete takes the locks of before it removes anything, table
// by table. Only the locks this delete took are released by it.
class DeleteLocks {
public:
    // Locks every record of `alias` from `key` on order `tag` while `belongs`
    // says the record is the document's (NetFunz "RLOCK", with its retries);
    // `each` (may be empty) runs on every record once it is locked, with the
    // table current; `take` (may be empty) leaves out, unlocked, the records
    // of the range it refuses. False when a lock was given up.
    bool lockRange(const std::string& alias, int tag, const std::string& key,
                   const std::function<bool(const table::WorkArea&)>& belongs,
                   const std::function<bool(table::WorkArea&)>& each = {},
                   const std::function<bool(const table::WorkArea&)>& take = {});
    // Marks every locked record deleted, table by table in `order` (tables not
    // named go last, in the order they were locked); the articles held by
    // lockDocument are recomputed after. False when one of them was not (its
    // figures no longer follow its movements): the caller keeps its save's
    // record, whose recovery sums them again.
    bool deleteAll(const std::vector<std::string>& order);
    // Locks the records a delete of document ctx.key() of kind `p` removes
    // besides its header and the kind's own related records: its movements
    // when the company posts stock (with their articles, held so that their
    // figures can be recomputed), its due rows of `tipodoc` in
    // `scheduleTable` (none when empty), its rows. False when a lock was
    // given up.
    bool lockDocument(const DocumentProfile& p, const DocumentContext& ctx, const std::string& scheduleTable,
                      const std::string& tipodoc);
    // The records of `alias` this object holds locked, in the order locked.
    std::vector<std::uint32_t> records(const std::string& alias) const;
    // A mark of each record held for removal (the articles only held are
    // not): its table, its number and a sum of its bytes as they stand, so
    // that a mark taken later differs for a record changed in between. A
    // mark's text holds no tab and no line break.
    std::vector<std::string> marks() const;
    // The record a mark names, as a box names it ("Q_RIFATT record 3").
    static std::string markedRecord(const std::string& mark);
    // Releases the locks this object took (not those held before).
    void release();

private:
    struct Table {
        std::string alias;
        std::vector<std::uint32_t> records;
        std::vector<bool> heldBefore;
        bool holdOnly = false;
    };
    static const char* const kArticles;
    Table& table(const std::string& alias);
    std::vector<Table> tables_;
};

// What a key that ended a kind's own edit form comes to (ScreenKind::Own).
enum class Pass {
    Again,     // the edit form is read again at once
    Continue,  // the pass ends as a document left does (postings, locks released), then the edit form again
    Leave,     // the pass ends, then the key form
};

// A document kind's screen.
struct ScreenKind {
    // A key code bound to one of the kind's steps while a form reads.
    using Action = std::pair<int, std::function<void(DocumentContext&)>>;

    const DocumentProfile* profile = nullptr;
    std::string title;        // the window's title ("Inserimento Fatture"), and the kind's name in the recovery's messages
    // A window title of its own after the season (sys_stag, else the
    // company's name: " - Ordini Clienti"); empty: `title`.
    std::string seasonTitle;
    int width = 125;          // the window's width in cells
    std::string placement = "L";  // where the window stands (GForm's "L" left, "C" centred)
    // Tables opened on their tag 1 before the window: one that cannot be
    // opened ends the screen before it is shown.
    std::vector<std::string> tables;
    // Private names the kind's own routines share besides the key ("tipo").
    std::vector<std::string> privates;
    std::string helpKey;      // GInfo's help key ("pr41")
    std::string info;         // GInfo's status text
    int keyLabelEnd = 22;     // column where the key form's label "Anno,Numero" ends
    int importColumn = 66;    // column of the "Importa da" label
    std::string logName;      // "FATT. : " — after "Nuovo " / "Edit  " in the on-screen log (empty: no line)
    std::string deleteLog;    // "Cancellazione FATTURA n. " — followed by year and number
    std::string noun;         // "la fattura" — in the message of a delete that did not happen
    std::string rowsBrowse;   // the row browse's lookup entry ("pr41_righe")
    int browseTop = 13;       // first row of the row browse
    std::string printProgram; // the print dialog run by F9 on the key form, by name (none: F9 prints nothing)
    // Every record of its header and rows tables carries the key, so one an
    // append left without its number belongs to no document, and the start's
    // sweep takes it away. False where other records of those tables have no
    // year and number of their own (the clothing maker's orders, keyed by
    // season and code, share the orders' tables).
    bool keyedRecords = true;
    // The private names under which the key is shared with what is called by
    // name (besides "annofat" and "num_fat"): "annofac", "num_fac".
    std::string yearName = "annofat";
    std::string numberName = "num_fat";
    // The import sources of the "Importa da" list, ten characters each, the
    // blank one (no import) first; none: the key form has no import field.
    std::vector<std::string> sources;
    // The key form's push buttons.
    std::vector<std::string> keyButtons{"ok", "exit", "stampa"};
    // A new document always takes the year's next number, whatever was
    // proposed or typed.
    bool nextNumberOnly = false;
    // A user who may not change documents still locks the one shown (false:
    // only reads it).
    bool viewerLocks = true;
    // The edit form of such a user reads "VIEW" (else "EDIT").
    bool viewWatermark = false;

    // The key form's proposal for ctx (year and number); the date the new
    // document's date is checked against goes into ctx.old_dat_fat.
    std::function<void(DocumentContext&)> propose;
    // The year field's validation on the key form (true: accepted).
    std::function<bool(DocumentContext&)> yearValid;
    // The WHEN of the "Importa da" field.
    std::function<bool(DocumentContext&, get::Get&)> importWhen;
    // The number to append for a typed key: a kind may move it (the DDT's rule).
    std::function<void(DocumentContext&)> beforeAppend;
    // The fields of a new header, on the appended record.
    std::function<void(DocumentContext&, table::WorkArea&)> fillNew;
    // After the append, for a chosen import source: import or copy.
    std::function<void(DocumentContext&)> importInto;
    // The records of another action that may have half made a document of
    // this kind (the till receipt's conversion, for an invoice), dealt with
    // as the kind's own saves' records are: before a new one is numbered and
    // under the header's lock before one is edited. How many were dealt with.
    std::function<int(const DocumentContext&)> lookAtOtherMakers;
    // The document opened (`isNew`: appended in this cycle), before it is logged.
    std::function<void(DocumentContext&, bool isNew)> opened;
    // The order fulfilment: false gives it back before editing (false: the
    // document is not opened), true applies it after leaving.
    std::function<bool(DocumentContext&, bool)> fulfil;
    // The header fields of the edit form.
    std::function<void(DocumentContext&, get::GetList&)> headerFields;
    // Right before the edit read (the customer and currency rules, the totals).
    std::function<void(DocumentContext&, get::GetList&)> beforeRead;
    // Key codes bound to programs by name while the edit form reads.
    std::vector<std::pair<int, std::string>> bindings;
    // Key codes bound to the kind's own steps while the edit form reads.
    std::vector<Action> actions;
    // The edit read ended with `key`, before the document is kept or
    // deleted, whoever the user (the order's state from its rows).
    std::function<void(DocumentContext&, int key)> leaving;
    // Locks what besides the rows a delete removes (the invoice's journal
    // entries and transport links). False when a lock was given up.
    std::function<bool(DocumentContext&, DeleteLocks&)> lockRelated;
    // The tables a delete removes records of, in order (the rows included);
    // the document's movements and due rows go first, before the rows.
    std::vector<std::string> deleteOrder;
    // The schedule table and TIPODOC of the kind's due rows (none: empty).
    std::string scheduleTable;
    std::string scheduleTipodoc;
    // The postings after the edit form was left, at a level below 3. False
    // when one of them was given up (a lock refused: the user was told): the
    // save stays recorded, and the recovery finishes it later.
    std::function<bool(DocumentContext&, const Leaving&)> post;

    // The forms of a kind that has its own (the till receipt: its key form
    // holds the date and the customer, its edit form rings rows up one at a
    // time and asks the total before the receipt is kept). The loop, the
    // delete, the postings and the release of the locks stay the screen's.
    struct Own {
        // In place of the key form's year, number and import source.
        std::function<void(DocumentContext&, get::GetList&)> keyFields;
        // The key form's read ended: the kind's key into ctx (annofat, num_fat).
        std::function<void(DocumentContext&)> keyRead;
        // Key codes bound while the key form reads.
        std::vector<Action> keyActions;
        // In place of the edit form: drawn and read, the key that ended it.
        std::function<int(DocumentContext&)> editForm;
        // What that key comes to; `remove` set: the document is deleted (the
        // user asked and confirmed), then the key form again.
        std::function<Pass(DocumentContext&, int key, bool& remove)> afterEdit;
    } own;
};

// Runs `loop`, the key form's loop of a screen whose window is the top form,
// and closes that window after it. An error leaving the loop (an index found
// damaged) closes the window and every form opened over it, as the screen's
// own exit does, and goes on to the program's handler.
void runInScreenWindow(const std::function<void()>& loop);

// Runs the screen of `kind` until Esc on its key form. ctx comes from the
// caller (flags, profile); the company switches are loaded here. True.
bool runDocumentScreen(const ScreenKind& kind, DocumentContext& ctx);

// The edit form's header layout: labels right-aligned to end at a column, each
// field after its label or a gap after the field before, bound to the field of
// the header record.
class HeaderLayout {
public:
    HeaderLayout(const DocumentProfile& profile, get::GetList& list) : profile_(profile), list_(list) {}
    // A label ending at `labelEnd` on `row` (bold with `bold`), its field after it.
    get::Get& at(int row, double labelEnd, const std::string& label, const std::string& field,
                 const std::string& picture = {}, bool bold = false);
    // The same for a variable that is not a field of the header, named `name`.
    get::Get& at(int row, double labelEnd, const std::string& label, get::VarBlock var, const std::string& name,
                 const std::string& picture = {});
    // A field `gap` columns after the end of the one before.
    get::Get& next(int gap, const std::string& field, const std::string& picture = {});
    // A field at a fixed column.
    get::Get& column(int row, int col, const std::string& field, const std::string& picture = {});
    // The kind of the last field ("...", "list", "date", "false") with its
    // validation, as ui::GetSet.
    HeaderLayout& kind(const char* k, get::GetBlock valid = {});
    // Column just past the last field.
    int end() const;
    // Column past the last field and the picker or spin button beside it.
    int past() const;
    // "@K " + `c` repeated to the width of `field`.
    std::string filled(const std::string& field, char c) const;

private:
    const DocumentProfile& profile_;
    get::GetList& list_;
};

} // namespace documents
