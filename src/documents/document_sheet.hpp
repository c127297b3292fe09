#pragma once
// What a document print reads of one saved document, gathered before a line
// of it is printed: the header, the customer, the firm's bank account, the
// payment term, the rows with their amounts, the transport documents an
// invoice covers, the due dates, and the valuation with one line per VAT
// code. Every invoice layout (text, HTML, graphic) prints from a
// DocumentSheet, so every layout shows the figures of the stored totals; the
// prints of the other kinds (transport documents, accompanying invoices,
// quotes, orders) read theirs through a SheetSource of their own.
//
// The valuation is documents::computeTotals over the rows that count, with
// the profile the layout names: kDocumentAmounts (the document's own amounts,
// as stored, scheduled, posted and exported), or kLireInvoicePrintTotals
// (amounts stored in lire, printed in euro).
// A row counts unless it is an article row without quantity that comes from
// an order (TIPOREG "A", QUANTIT 0, ANNOORD a year above 0) of a kind whose
// amounts are not stored (SheetSource::everyRowCounts false): such a row is
// neither printed nor counted. In an invoice, accompanying invoice or receipt
// it counts as quantity 1, as in its stored, posted and exported amounts.
// Every discount of a row counts, each on what the one before it left, as in
// the stored totals.
//
// Reading takes no lock and writes nothing: an invoice changed meanwhile by
// another workstation is read as it stands.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/totals.hpp"
#include "platform/base/date.hpp"
#include "platform/base/value.hpp"

namespace table {
class WorkArea;
}
namespace documents {
struct DocumentProfile;
}

namespace documents::page {

// A record copied field by field. A name the record lacks, or every field of
// the blank record a failed seek leaves, reads "" / 0 / the empty date; texts
// read at their stored width.
class FieldValues {
public:
    FieldValues() = default;
    // The current record of `w` (the blank record at end of file).
    explicit FieldValues(const table::WorkArea& w);
    std::string text(std::string_view name) const;
    double number(std::string_view name) const;
    base::Date date(std::string_view name) const;

private:
    const base::Value* find(std::string_view name) const;
    std::vector<std::pair<std::string, base::Value>> fields_;
};

// One row of Q_RIFATT as the prints read it (texts at their stored width).
struct SheetRow {
    int item = 0;
    std::string tiporeg, cod_art, descriz, unimis, cod_iva, annoord, descri2, des_agg, n_serie;
    std::vector<std::string> notes;  // NOTE01 to NOTE08
    double quantit = 0, misbase = 0, misalte = 0, misqta = 0, prezzo = 0, sconto = 0, sconto1 = 0, sconto2 = 0;
    double cambio = 0;    // the row's currency rate (0: none)
    base::Date sca_ord;   // the row's due date (order rows)
    bool counted = true;  // false: an order row without quantity of a kind whose amounts are not stored
    double imptot = 0;    // the amount after the discounts (0 when not counted)
    double ali_iva = 0;   // the rate of cod_iva, 0 when Q_TABE03 lacks the code
};

// The total of one VAT code used by the counted rows.
struct VatLine {
    std::string cod_iva;  // three characters
    bool known = false;   // Q_TABE03 has the code
    double ali_iva = 0;
    std::string des_iva;  // 35 characters, blank for an unknown code
    double base = 0;      // the taxable: the rows' amounts, with kDocumentAmounts also the charges
                          // and the contribution counted under the code
    double goods = 0;     // the rows' part of base
    double tax = 0;       // the VAT (with kDocumentAmounts to the cent, else unrounded)
    double vat() const { return tax; }
};

struct DueRow {
    std::string tipodoc;
    base::Date scad;
    double impo = 0;
    std::string tipop;  // "A" an advance
    int item = 0;
};

struct TransportLink {
    std::string num_bol;
    base::Date dat_bol;
};

struct DocumentSheet {
    FieldValues header;         // the header record (Q_FATTUR for an invoice)
    FieldValues customer;       // TIPO + CODICE in Q_CLIENT (blank when missing)
    std::string abi, cab, cin, iban, bic; // of COD_CCP in CCPCO (blank when missing)
    std::string des_pag, tipop; // of COD_PAG in Q_TABE02 (blank when missing)
    int nrim = 0;
    std::string codivac, codivat;  // the customer's codes for the bank and the transport charges
    double aliivac = 0, aliivat = 0;
    std::vector<SheetRow> rows;    // every row of the document from its first, in row order
    std::vector<TransportLink> transport;  // Q_FATBOL in key order
    // The due rows of the document in Q_SCARIG order from its first, of its
    // kind or of none (the due rows of an accompanying invoice that shares an
    // invoice's number are not the invoice's).
    std::vector<DueRow> dues;
    documents::DocumentTotals totals;
    // One line per code of the counted rows, in code order: every code
    // Q_TABE03 holds, and an unknown code when its rows amount to something.
    std::vector<VatLine> vat;

    // The goods at a VAT rate other than 0: the taxable total without charges
    // and contribution.
    double goodsTaxable() const;
    // The lines of codes with a rate other than 0 and an amount, highest rate
    // first (the layouts of rate boxes).
    std::vector<VatLine> rateLines() const;
};

// Which documents a print reads: the kind's header and row tables and key
// fields (its profile), the kind of its due rows in Q_SCARIG ("FT" the
// invoice, "FC" the accompanying invoice; a row of no kind counts as the
// document's; "" reads none), and whether it has transport-document links in
// Q_FATBOL (invoices only), and whether every row counts (the kinds whose
// amounts are stored: an order row without quantity counts as quantity 1).
struct SheetSource {
    const documents::DocumentProfile* kind;
    std::string dueKind;
    bool transportLinks;
    bool everyRowCounts = false;
};

// The tables a document print reads, opened once per run (shared, through
// GSelect: a missing table is told and ok() is false), with the VAT codes
// read once.
class SheetReader {
public:
    explicit SheetReader(const documents::RoundingProfile& profile, SheetSource source);
    bool ok() const { return ok_; }
    // Document year + number (exact key); nullopt when there is none.
    std::optional<DocumentSheet> read(const std::string& year, const std::string& number);
    // The first record of Q_TABE01.
    FieldValues company();
    const SheetSource& source() const { return source_; }
    // The header table (open when ok()).
    table::WorkArea& headers();

private:
    struct Code {
        std::string cod_iva, des_iva;
        double ali_iva;
    };
    const Code* code(const std::string& cod_iva) const;
    double rate(const std::string& cod_iva) const;
    void readRows(DocumentSheet& s, const std::string& key);
    const documents::RoundingProfile& profile_;
    SheetSource source_;
    std::vector<Code> codes_;  // in code order
    bool ok_ = false;
};

// The selection of an invoice print: the year and the first and last number
// of the range; a layout leaves num_fat on the last number of the range once
// it has walked it (the dialog shows it).
struct InvoiceRange {
    std::string annofat, num_fat, num_faz;
};

// Walks the documents of the reader's kind of year annofat whose numbers lie
// from num_fat to num_faz (texts compared), in number order, and calls
// `print` for each.
// A number of the range without an invoice is skipped. Nothing is sought
// when num_fat comes after num_faz; otherwise num_fat ends as num_faz.
// Returns how many invoices were printed; -1 when a table is missing.
int forEachDocument(InvoiceRange& range, SheetReader& reader, const std::function<void(const DocumentSheet&)>& print);

} // namespace documents::page
