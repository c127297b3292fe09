#pragma once
// The till receipts: counter sales rung up one article row at a time in the
// shared table SCONTRI (one record per row, the receipt's date and customer
// repeated on every row, no header record), totalled by statistical category,
// rounded down on request, printed or sent to the fiscal printer's driver,
// posted to stock and, on request, turned into a sales invoice.
//
// The screen (pr49s) is the document screen (documents/document_screen.hpp)
// with forms of its own; it keeps the receipt in hand in one TillReceipt, its
// document context, and hands it to its companions. While the receipt form
// runs, SCONTRI is the selected table, on order 1, restricted to the
// receipt's rows; every companion leaves it so.
//
// Numbering: a receipt number is taken by the receipt's first row. That row is
// appended under SCONTRI's numbering lock (documents/numbering.hpp), where the
// key is sought again: when another till stored rows under the number
// meanwhile, the receipt moves on to the next free number of the year, so two
// tills never ring up into one receipt. Likewise a number the key form shows
// as the next free one, taken by another till before the receipt is opened,
// gives way to the next free one: only a number typed for a receipt on file
// opens that receipt.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/context.hpp"
#include "documents/save_intent.hpp"
#include "shell/intent_record.hpp"
#include "platform/base/value.hpp"

namespace ui {
class TableBrowse;
}
namespace table {
class WorkArea;
}

namespace sales {

// The screen's own event: the conversion button posts it and the read of the
// receipt form ends with it.
inline constexpr int kConvertEvent = 327750;

// The receipt in hand: for the document engine, the till-receipt kind, the
// company switches (warehouse and its mode) and the key (annofat / num_fat =
// annosco / num_sco); the screen's own fields besides.
struct TillReceipt : documents::DocumentContext {
    // The key form's fields.
    base::Value annosco{std::string(4, ' ')};
    base::Value num_sco{std::string(6, ' ')};
    base::Value dat_sco;
    base::Value codice{std::string(8, ' ')};
    // The receipt form's row fields.
    base::Value quantit{1.0};
    base::Value cod_art{std::string(20, ' ')};
    base::Value sconto{0.0};
    base::Value xReso{std::string(" ")};
    double sconto1 = 0;

    std::string cl_cod_iva;  // the customer's VAT code, "" without a customer
    double cl_ali_iva = 0;   // that code's rate

    // The key the key form shows as the next free one (blank when it shows an
    // existing receipt): a receipt opened under it is a new one.
    std::string proposal;
    bool isNew = false;   // opened as a new receipt
    bool owned = false;   // rows under its number on file are its own (opened existing, or stored here)
    bool fiscal = false;  // setting "scfisc" is "X": a confirmed receipt goes to the fiscal printer

    std::string year() const;    // annosco, 4 characters
    std::string number() const;  // num_sco, 6 characters
    std::string typedKey() const { return year() + number(); }
    // Copies annosco and num_sco into annofat and num_fat.
    void syncKey();
};

// pr49s: the menu program; true when the user leaves it.
bool pr49s();

// pr49s_numvalid: the validation of the key form's year and number fields:
// the active field zero-filled, refused when 0; an existing receipt shows its
// date and customer, which can no longer be entered; a number not on file is
// replaced by the next number of the year, with the working date and no
// customer, both enterable.
bool pr49s_numvalid(TillReceipt& r);

// Pr49S_art: the validation of the article field. On Enter with a code: the
// row of that article appended to the receipt (the first row under the
// numbering lock), the row fields reset and the receipt redrawn; false keeps
// the cursor in the field. Any other ending or an empty code: true, nothing
// done.
bool Pr49S_art(TillReceipt& r, ui::TableBrowse* oScBrowse);

// pr49s_r: the row editor of the browse's current row (description, takings,
// delete). False when it did not open (no row, or the row locked elsewhere).
bool pr49s_r(TillReceipt& r, ui::TableBrowse* oScBrowse);

// The figures beside a receipt: its takings by statistical category (in the
// order the categories are first met), its total and the day's takings.
struct ReceiptTotals {
    struct Category {
        std::string categor;  // 3 characters
        std::string descriz;  // 20 characters, blank when the category is not in CATSTAT
        double sum = 0;
    };
    std::vector<Category> categories;
    double receipt = 0;
    double day = 0;
};
// The figures of receipt number `num_sco` among the rows dated `dat_sco` (tag
// DATA of SCONTRI). Reads only; the selected table, its order and its record
// come back.
ReceiptTotals receiptTotals(const base::Date& dat_sco, const std::string& num_sco);

// pr49s_calc: computes the receipt's figures, draws them on the current form
// (the category box beside the rows, the day's and the receipt's totals under
// them) and returns the receipt total.
double pr49s_calc(const TillReceipt& r);

// The rounding of the receipt total T0 to the lower amount T1, on the rows in
// SCONTRI's scope: every row's takings scaled by T1 / T0, a row's second
// discount set to what is then missing to its full amount (a row whose
// takings fall outside 0 to that amount keeps it), the difference of the sum
// to T1 put on the last row. All rows are locked first: when one cannot be,
// or when T0 is 0, nothing changes, the user is told and the result is false.
// The new figures are recorded before the first row changes (an intent file
// of "pr49s_arrotonda"): the next start writes a rounding cut short whole.
// A rounding of the same receipt another workstation left half-way is
// written whole first, under the rows' locks; T0 is then what the rows hold:
// already T1, nothing more is written (true); below it, refused as a higher
// total is.
bool roundReceipt(double t0, double t1);
// New takings of rows of SCONTRI (the rounding here, the outlet's spread of a
// total) as an intent record holds them: "SCONTRINO" the key (year and
// number), then a "RIGA" a row, "<record> <INCASSO> <SCONTO1> <INCASSO
// before> <SCONTO1 before>" (the row's figures as `rows` holds them now).
documents::IntentLines takingsRecord(table::WorkArea& rows, const std::string& key,
                                     const std::vector<std::uint32_t>& recs,
                                     const std::vector<std::pair<double, double>>& figures);
// The lines of such a record, as its recovery declares them.
shell::IntentLineRules takingsLines();
// The key of such a record.
std::string recordedKey(const documents::IntentLines& lines);
// Writes the record's figures into `s` (SCONTRI, the caller holding the rows'
// locks), each row that is still the key's and holds its figures of before
// or the new ones (a record of the release before, without its figures of
// before, writes every row of the key); then stores them. A row that holds
// other figures was changed after the record was written: it stays as it
// is, named in `later` when given.
void writeTakings(table::WorkArea& s, const documents::IntentLines& lines, shell::LaterChanges* later = nullptr);

// pr49s_mag: rebuilds the receipt's stock movements (kind "5") from its rows:
// its old movements go, and while it has rows they are posted again at the
// articles' list prices; in warehouse mode "P" as the engine posts that mode.
// A posting that cannot be carried through leaves the old movements. The
// posting is recorded while under way (an intent file of "pr49s_mag"): the
// next start posts a receipt again whose posting was cut short or given up.
// It runs under the locks of the receipt's rows (in the scope of SCONTRI):
// a till leaving the same receipt at once waits, then reads the rows and the
// movements as this one leaves them, so the goods are posted once. False
// when the posting was given up (a row held elsewhere among the reasons), or
// nothing was posted because the data folder takes no record (the user is
// told).
bool pr49s_mag(TillReceipt& r);
// The stock of receipt `key` (year and number) posted from its rows in
// SCONTRI, whatever scope the caller has there (it comes back), under the
// rows' locks; false when the posting was given up (the user was told) or a
// row is held elsewhere (one try each: a till posting it there).
bool postReceiptStock(const std::string& key, const documents::CompanySwitches& company);

// pr49s_scfisc: writes the fiscal printer's command file of the receipt (the
// user's text print file in the data folder) and runs the driver program that
// setting "scexe" chooses with the file's path, waiting for it. The setting is
// a choice, never a command: the name of a driver of the workstation's own
// section [scontrini] (devices/registry.hpp: name = command), or the program
// of one of them as the configuration form's file choice stores it; that
// entry's command runs, with the file's path as its last argument. A setting
// that names no listed driver is told and nothing runs. True when the driver
// ended with exit code 0; false after any failure, once it has been shown.
inline constexpr std::string_view kDriversSection = "scontrini";
bool pr49s_scfisc();
// The command file's text of the receipt rows in SCONTRI's scope (in code page
// 858; descriptions still to be converted); nullopt with the amount that does
// not fit the printer's 8 characters.
struct FiscalText {
    std::string text;
    std::optional<std::string> tooLong;
};
FiscalText fiscalCommandText();

// pr49s_st: the receipt print on the graphic printer (run by GStampa). False
// for a receipt without rows, after "Lista vuota!".
bool pr49s_st();

// The conversion of the open receipt into a sales invoice (the conversion
// button). Writes the invoice header and rows under the invoice numbering in
// the receipt's own year, deletes the receipt, posts the invoice's stock and
// runs the invoice entry. All or nothing: when a step fails, no invoice is
// left and the receipt stays as it was. Result: the receipt was converted
// (true), or not (asked and refused, or failed: false); `failed` tells the
// second.
// The conversion is recorded from before the invoice's number to after both
// stock postings; registerConversionRecovery (at the sales start-up) lets the
// next start take back or finish one a kill cut short (finished, the
// receipt's rows the invoice was made of go; a row rung up since stays,
// named). A conversion another workstation left half-way is taken back or
// finished first, under the receipt rows' locks, before the rows are read
// and the invoice numbered (an invoice taken back leaves its number free
// for this one): one of the same receipt finished, the receipt is gone
// ("Scontrino vuoto!"); one of the same receipt that cannot be dealt with
// now (a table it needs held elsewhere) stops this one, the user told.
bool convertReceipt(TillReceipt& r, bool* failed = nullptr);
void registerConversionRecovery();
// The conversions another workstation left half-way whose invoice is
// `invoiceKey` (year and number), finished or taken back under the caller's
// locks (the invoice screen's, as it opens that invoice). How many were.
int lookAtConversionOf(const std::string& invoiceKey);
// The start's recoveries of the till receipts' postings and conversions
// (registered by the sales start-up).
void registerTillReceiptRecoveries();

} // namespace sales
