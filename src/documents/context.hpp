#pragma once
// The document engine's shared state: what a document screen and the routines
// it calls (numbering, header and row rules, totals, stock posting) hand to one
// another. A document screen owns one DocumentContext for as long as it runs,
// sets it up from its caller's flags and the company record, and keeps the
// document's key in it. While its forms are read it makes the context the
// active document (ActiveDocument), so that what the dictionary and the key
// bindings call by name without arguments (the row callbacks, the totals, the
// row dialogs) finds it.
#include <string>

#include "platform/base/date.hpp"

namespace ui {
class TableBrowse;
}
namespace window {
class Window;
}

namespace documents {

struct DocumentProfile;

// The company switches a document screen copies from the company record
// (Q_TABE01) when it starts, once per run.
struct CompanySwitches {
    std::string contab;   // "S": invoices are posted to accounting
    std::string magazz;   // warehouse mode: " " or "N" none, "S" warehouse, "P" production
    std::string magfat;   // default MAGASN of a new document
    std::string nmag;     // default warehouse of a new document
    std::string serieft;  // invoice series, blank for none
    std::string cnfatt;   // "S": invoices and accompanying invoices share one counter
    std::string vetrai;   // "S": transport-document quantities may be computed as surfaces
    int ndecim = 0;       // price decimals

    bool postsStock() const { return magazz == "S" || magazz == "P"; }
    bool productionMode() const { return magazz == "P"; }
    bool postsToAccounting() const { return contab == "S"; }
    bool sharedCounter() const { return cnfatt == "S"; }
};

// The switches of the company record (blank ones, NDECIM 0, when there is
// none). The caller's work area is current again on return.
CompanySwitches loadCompanySwitches();

// The variables a document screen and its routines share. The members are
// named after the sales invoice's variables; every document kind keeps its own
// key in the same members (a transport document's annobol and num_bol in
// annofat and num_fat).
struct DocumentContext {
    const DocumentProfile* profile = nullptr;  // the document kind

    // Set by the caller of the screen.
    bool fbflg = true;  // a sales-invoice operation runs: the numbering proposes the next number
    bool sfflg = true;  // the print dialog keeps the caller's key and puts it back

    // Set by the screen.
    std::string annofat;                // the document's year, four characters
    std::string num_fat;                // its number, six characters
    std::string ord_op = "          ";  // the import source chosen on the key form
    bool IsOrdine = false;              // the document comes from customer orders
    base::Date old_dat_fat;             // the date the document's date must not precede
    double cambio = 1;                  // exchange rate of the document's currency
    std::string cod_cau = "  ";         // accounting causal, set by the causal's validation
    CompanySwitches company;            // copied when the screen starts
    // A transport document's "Destinaz. Alt." for the open document: "S" it
    // goes to one of the customer's alternative destinations, "N" not, blank
    // not said (a new document). Not stored: the screen reads it from the
    // header's destination when it opens the document.
    std::string alt_dest = " ";

    ui::TableBrowse* oFBrowse = nullptr;  // the row browse, redrawn by the row callbacks
    window::Window* CurWindow = nullptr;  // the document form, where the totals band is drawn

    // The key of the header and of its rows: year + number, padded to 4 + 6.
    std::string key() const;
};

// The active document: made current for the life of the object; the one
// active before comes back when it ends.
class ActiveDocument {
public:
    explicit ActiveDocument(DocumentContext& ctx);
    ~ActiveDocument();
    ActiveDocument(const ActiveDocument&) = delete;
    ActiveDocument& operator=(const ActiveDocument&) = delete;

private:
    DocumentContext* before_;
};

// The document whose screen is running, nullptr when none is.
DocumentContext* activeDocument();

// f(profile, ctx) on the active document (a row callback run by name); true,
// doing nothing, without one.
template <class F>
bool onActive(const DocumentProfile& profile, F&& f) {
    DocumentContext* ctx = activeDocument();
    return ctx ? f(profile, *ctx) : true;
}

// The user may create and change documents: the level of the running menu
// entry (sys_liv) is below 3. Levels of 3 or more only show documents.
bool mayChange();

// The time stamp of a change (TIMESTAMP, 16 characters): the computer's date
// as eight digits, year, month, day, followed by its time "hh:mm:ss".
std::string timeStamp();

} // namespace documents
