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
// (ScreenKind); the flow, the locks and the delete sequence are shared.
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

// A document kind's screen.
struct ScreenKind {
    const DocumentProfile* profile = nullptr;
    std::string title;        // the window's title ("Inserimento Fatture")
    std::string helpKey;      // GInfo's help key ("pr41")
    std::string info;         // GInfo's status text
    int keyLabelEnd = 22;     // column where the key form's label "Anno,Numero" ends
    int importColumn = 66;    // column of the "Importa da" label
    std::string logName;      // "FATT. : " — after "Nuovo " / "Edit  " in the on-screen log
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
    // blank one (no import) first.
    std::vector<std::string> sources;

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
    // The order fulfilment: false gives it back before editing (false: the
    // document is not opened), true applies it after leaving.
    std::function<bool(DocumentContext&, bool)> fulfil;
    // The header fields of the edit form.
    std::function<void(DocumentContext&, get::GetList&)> headerFields;
    // Right before the edit read (the customer and currency rules, the totals).
    std::function<void(DocumentContext&, get::GetList&)> beforeRead;
    // Key codes bound to programs by name while the edit form reads.
    std::vector<std::pair<int, std::string>> bindings;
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
