/*
 * Moves a party between its Q_CLIENT record and the form's private variables, and searches the
 * other tables for records that still name it. Declaring, loading and writing all walk the same
 * field list, taken from the dictionary, so a variable's name is its field's name in lower case.
 * The delete check goes from mayDelete through whereUsed to names, which reads the table of one
 * kReferences entry through a ScanArea. Loading and writing work on the current record of the open
 * party table and do nothing when it is not open.
 */
#include "parties/party.hpp"

#include <filesystem>
#include <optional>

#include "dictionary/z_stru.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"

namespace parties {
namespace {

using base::Value;

// These fields have no form variable. writeParty sets the first three itself, so a field added
// here is neither loaded nor saved unless it is handled there too.
bool notEdited(const std::string& f) { return f == "TIPO" || f == "CODICE" || f == "CATEGOR" || f == "ESE4"; }

// Looked up once and kept; relies on the dictionary having an entry for kTable.
const dict::StruEntry& structure() {
    static const dict::StruEntry* e = dict::z_stru(kTable);
    return *e;
}

// A field that is not text reads as "", so it compares like a blank one.
std::string text(const table::WorkArea& w, int pos) {
    const Value v = w.fieldGet(pos);
    return v.isText() ? v.text() : std::string();
}

// One way a file names a party: a type field and a code field compared with
// the party's, or (typeField empty) a code field that names parties of type
// `onlyFor` alone.
struct Reference {
    const char* table;
    // Shown to the user and also the key by which whereUsed merges entries: entries with the same
    // text are reported once, even when their tables differ, as with Q_FATTUR and Q_RIFATT.
    const char* what;
    const char* typeField;
    const char* codeField;
    // Read only when typeField is empty; entries with a type field hold 0.
    char onlyFor;
};

// The order here is the order of the lines in the refusal message.
const Reference kReferences[] = {
    {"Q_FATTUR", "fatture", "TIPO", "CODICE", 0},
    {"Q_FATACC", "fatture accompagnatorie", "TIPO", "CODICE", 0},
    {"Q_BOLLE", "bolle", "TIPO", "CODICE", 0},
    {"Q_RICEVU", "ricevute", "TIPO", "CODICE", 0},
    {"SCONTRI", "scontrini", "", "CODICE", 'C'},
    {"Q_PREV", "preventivi", "TIPO", "CODICE", 0},
    {"Q_ORDINI", "ordini clienti", "TIPO", "CODICE", 0},
    {"ORDFOR", "ordini fornitori", "TIPO", "CODICE", 0},
    {"PIAORD", "ordini programmati", "TIPO", "CODICE", 0},
    {"Q_FTACQ", "fatture di acquisto", "TIPO", "CODICE", 0},
    {"Q_MOVMAG", "movimenti di magazzino", "TIPO", "CODICE", 0},
    {"LISTINI", "listini", "TIPO", "CODICE", 0},
    {"Q_DESTIN", "destinazioni", "TIPO", "CODICE", 0},
    {"PROVVI", "provvigioni agenti", "TIPO", "CODICE", 0},
    {"Q_MOVIVA", "movimenti contabili", "TIPO", "CODICE", 0},
    {"Q_SCARIG", "scadenze clienti", "", "CODICE", 'C'},
    {"Q_SCAFOR", "scadenze fornitori", "", "CODICE", 'F'},
    {"RAPPO", "rapportini", "TIPO", "CODICE", 0},
    {"APPARECC", "apparecchiature", "TIPO", "CODICE", 0},
    // Counter-accounts: fields that name a ledger account by its code.
    {"Q_CLIENT", "contropartite di clienti/fornitori", "", "CODICEP", 'P'},
    {"Q_CLIENT", "contropartite di clienti/fornitori", "", "CODICESB", 'P'},
    {"Q_CLIENT", "contropartite di clienti/fornitori", "", "CODICEST", 'P'},
    {"Q_FATTUR", "contropartite di fatture", "", "CODICESB", 'P'},
    {"Q_FATTUR", "contropartite di fatture", "", "CODICEST", 'P'},
    {"Q_RIFATT", "contropartite di fatture", "", "CODICEC", 'P'},
    {"Q_FATACC", "contropartite di fatture accompagnatorie", "", "CODICESB", 'P'},
    {"Q_FATACC", "contropartite di fatture accompagnatorie", "", "CODICEST", 'P'},
    {"Q_BOLLE", "contropartite di bolle", "", "CODICEST", 'P'},
    {"Q_FTACQ", "contropartite di fatture di acquisto", "", "CODICESB", 'P'},
    {"Q_FTACQ", "contropartite di fatture di acquisto", "", "CODICEST", 'P'},
    {"Q_RIACQ", "contropartite di fatture di acquisto", "", "CODICEC", 'P'},
    {"Q_ARTICO", "contropartite di articoli", "", "CODICEP", 'P'},
    {"Q_CAUCON", "causali contabili", "TIPO", "CODICE", 0},
    {"Q_CAUCON", "causali contabili", "TIPO1", "CODICE1", 0},
    {"Q_CAUVEN", "causali di vendita", "", "CODICE", 'P'},
    {"Q_CAUVEN", "causali di vendita", "", "CODICES", 'P'},
    {"CCPCO", "banche", "", "CODICE", 'P'},
};

// A table of the data folder for a scan: its open area as it stands (order,
// record, scope and filter put back afterwards), or opened shared for the scan
// and closed again. No area when the file is not there.
class ScanArea {
public:
    explicit ScanArea(const std::string& name) {
        if (table::WorkArea* open = table::area(name)) {
            w_ = open;
            keep_.position(*w_);
            // The filter is saved by hand and put back by the destructor; left active, it would
            // hide records from the scan and a reference could be missed.
            filter_ = w_->filter();
            w_->setFilter(nullptr);
            if (w_->scopeTop() || w_->scopeBottom()) w_->setScope(std::nullopt, std::nullopt);
            // Order 0 is record order, so the scan does not depend on what an index holds.
            w_->setOrder(0);
            return;
        }
        const auto path = base::resolveDataPath(name + ".DBF");
        // A missing file leaves no area and unreadable_ false, which names() takes as "not named".
        if (!path || !base::fileExists(*path)) return;
        // Moves to an unused area first, so that opening the table does not replace the one the
        // caller has in its area.
        table::select(0);
        if (table::use(name, table::OpenMode::Shared) != table::OpenResult::Ok) {
            table::select(keep_.area());
            unreadable_ = true;
            return;
        }
        w_ = table::current();
        opened_ = true;
    }
    // closeArea works on the current area, hence the select before it. This body runs before keep_
    // is destroyed, so the caller's area is put back last.
    ~ScanArea() {
        if (opened_) {
            table::select(w_->number());
            table::closeArea();
        } else if (w_) {
            w_->setFilter(filter_);
        }
    }
    // A copy would close the table or put the filter back a second time.
    ScanArea(const ScanArea&) = delete;
    ScanArea& operator=(const ScanArea&) = delete;
    table::WorkArea* area() const { return w_; }
    // The file is there but could not be opened (held exclusively elsewhere).
    bool unreadable() const { return unreadable_; }

private:
    // Declared first so that it is built before the constructor selects another area, and
    // destroyed after all the other members.
    table::KeepArea keep_;   // the caller's area, and the order, scope and record of a table open already
    bool unreadable_ = false;
    table::WorkArea* w_ = nullptr;
    bool opened_ = false;
    base::BlockPtr filter_;
};

enum class Named { No, Yes, Unreadable };

// Scans one table for the party and stops at the first hit. An entry without a type field is
// settled before any file is opened when the type differs: for type "F" the SCONTRI entry, kept
// for 'C', gives No at once.
Named names(const Reference& r, const std::string& tipo, const std::string& codice, std::uint32_t self) {
    const bool typed = r.typeField[0] != '\0';
    if (!typed && (tipo.size() != 1 || tipo[0] != r.onlyFor)) return Named::No;
    ScanArea scan(r.table);
    table::WorkArea* w = scan.area();
    // A file that cannot be read now may name the party: it counts as naming it.
    if (!w) return scan.unreadable() ? Named::Unreadable : Named::No;
    // Position 0 means the table has no such field; such a table cannot name the party.
    const int code = w->fieldPos(r.codeField), type = typed ? w->fieldPos(r.typeField) : 0;
    if (code == 0 || (typed && type == 0)) return Named::No;
    // Record numbers are comparable only within Q_CLIENT, so self is skipped there alone. An
    // account whose own CODICEP names itself is therefore not held back by that.
    const bool isSelf = std::string(r.table) == kTable;
    // Both sides are trimmed, so "0102" matches "0102    " whatever the width of the code field.
    const std::string want = base::Trim(codice);
    for (w->goTop(); !w->eof(); w->skip(1)) {
        if (isSelf && w->recNo() == self) continue;
        if (typed && text(*w, type) != tipo) continue;
        if (base::Trim(text(*w, code)) == want) return Named::Yes;
    }
    return Named::No;
}

} // namespace

const std::vector<std::string>& formFields() {
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> out;
        for (const dict::FieldDef& f : structure().fields)
            if (!notEdited(f.name)) out.push_back(base::Lower(f.name));
        return out;
    }();
    return fields;
}

// pr21 calls this again before each new party, so the page starts from these values and not from
// those of the party edited before.
void declareNewParty(macro::PrivateScope& scope) {
    for (const dict::FieldDef& f : structure().fields) {
        if (notEdited(f.name)) continue;
        const std::string var = base::Lower(f.name);
        // Any type other than N becomes text, a field of length 30 as 30 blanks, which gives the
        // entry field its width.
        if (f.type == 'N') scope.declare(var, 0.0);
        else if (var == "ese" || var == "note" || var == "spese") scope.declare(var, std::string("N"));
        else scope.declare(var, std::string(static_cast<std::size_t>(f.len), ' '));
    }
}

void loadParty() {
    const table::WorkArea* w = table::area(kTable);
    if (!w) return;
    for (const std::string& var : formFields()) macro::assignVariable(var, w->fieldGet(base::Upper(var)));
}

// The key comes as arguments because formFields leaves TIPO and CODICE out. A variable that is not
// found leaves its field as stored. The commit comes before the return, while the caller still
// holds the lock.
void writeParty(const std::string& tipo, const std::string& codice) {
    table::WorkArea* w = table::area(kTable);
    if (!w) return;
    w->fieldPut("TIPO", Value(tipo));
    w->fieldPut("CODICE", Value(codice));
    for (const std::string& var : formFields())
        if (const Value* v = macro::findVariable(var)) w->fieldPut(base::Upper(var), *v);
    w->fieldPut("CATEGOR", Value(std::string("P")));
    w->commit();
}

// Counts the code without its padding: "0102    " has 4 characters and gives 2; a blank code gives
// 0.
int accountLevel(const std::string& code) {
    switch (base::Trim(code).size()) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 0;
    }
}

// "01020003" gives "0102    " here and "01      " from ledgerOf.
std::string groupOf(const std::string& code) { return base::Padr(base::Left(code, 4), kCodeWidth); }
std::string ledgerOf(const std::string& code) { return base::Padr(base::Left(code, 2), kCodeWidth); }

// An entry is skipped once its description is listed, either plain or marked as not accessible:
// after a hit on CODICEP of Q_CLIENT, CODICESB and CODICEST are not scanned. After a No the next
// entry with that description is still tried.
std::vector<std::string> whereUsed(const std::string& tipo, const std::string& codice, std::uint32_t self) {
    std::vector<std::string> out;
    for (const Reference& r : kReferences) {
        bool listed = false;
        const std::string unreadable = std::string(r.what) + " (archivio non accessibile)";
        for (const std::string& o : out) listed = listed || o == r.what || o == unreadable;
        if (listed) continue;
        const Named n = names(r, tipo, codice, self);
        if (n == Named::Yes) out.emplace_back(r.what);
        if (n == Named::Unreadable) out.push_back(unreadable);
    }
    return out;
}

// A table that could not be opened blocks the delete as well, since whereUsed lists it.
bool mayDelete(const std::string& tipo, const std::string& codice, std::uint32_t self) {
    const std::vector<std::string> used = whereUsed(tipo, codice, self);
    if (used.empty()) return true;
    std::string text = "Il codice " + tipo + "-" + base::Trim(codice) + " e' ancora usato in:";
    for (const std::string& u : used) text += ";- " + u;
    text += ";;La scheda non e' stata cancellata.";
    ui::Msg("Cancellazione non consentita", text, "K", "!");
    return false;
}

} // namespace parties
