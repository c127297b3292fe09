#pragma once
// What the three ways of invoicing transport documents share: the rows they
// copy, the comment rows, the links of Q_FATBOL from an invoice to the
// documents on it, which documents an invoice holds already, and the account
// its transport charges are posted to.
#include <set>
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"

namespace table {
class WorkArea;
}
namespace documents {
struct DocumentContext;
}

namespace sales {

// A transport document as a link names it.
struct DdtRef {
    std::string annobol, num_bol;
    base::Date dat_bol;
};

// The fields of a transport-document row that go onto an invoice row, its
// exchange rate among them: a row's price is in its document's currency at
// the row's rate, and the invoice, in the same currency, counts it so.
struct DdtRow {
    std::vector<std::pair<std::string, base::Value>> fields;  // by name, in the order copied
    std::string tiporeg, cod_art;
    double quantit = 0;
    double cambio = 1;  // the row's rate, 0 taken as 1

    // The current record of Q_RIBOLL.
    static DdtRow read(const table::WorkArea& rows);
    // Whether this article row may be added to invoice row `invoiceRow` (the
    // current record of Q_RIFATT) by quantity: an article row of the same
    // article whose every figure that makes its amount (unit, price, each
    // discount, VAT code, exchange rate) is equal; another figure keeps the
    // rows apart, so the sum bills what the document did.
    bool mergesInto(const table::WorkArea& invoiceRow) const;
};

// The documents that invoices hold: a link with the document's number and
// date (a link keeps no year, and a date belongs to one year).
class InvoicedDocuments {
public:
    // Reads every link of Q_FATBOL.
    InvoicedDocuments();
    bool holds(const std::string& num_bol, base::Date dat_bol) const;

private:
    std::set<std::string> links_;
};

// Appends to Q_RIFATT, through NetFunz's retries, row `item` of the invoice
// ctx.annofat + ctx.num_fat: a comment row (TIPOREG "C") with this code and
// description, or a copy of a document row; unlocked once written. False
// when the append was given up.
bool appendCommentRow(const documents::DocumentContext& ctx, double item, const std::string& cod_art,
                      const std::string& descriz);
bool appendCopiedRow(const documents::DocumentContext& ctx, double item, const DdtRow& row);

// The account of an invoice's transport charges (CODICEST): the customer's,
// copied with his block, until a document of the invoice has one of its own;
// the first document that has one gives it, whatever the customer's. The
// charges of every document are summed on the invoice, so the one account
// must hold them all: a later document's account does not replace it.
class TransportAccount {
public:
    // Takes `ddt`'s CODICEST (the current record of Q_BOLLE) when no
    // document gave one yet; true when it was taken now.
    bool take(const table::WorkArea& ddt);
    // The account a document gave, empty while none did.
    const std::string& code() const { return code_; }

private:
    std::string code_;
};

// The currency of a document's header (COD_VAL trimmed, in capitals), the
// home currency (blank or "EUR") as "".
std::string documentCurrency(const table::WorkArea& header);
// The currency as a clerk reads it: the home currency as "EUR".
std::string currencyName(const std::string& currency);
// What a document in `ddtCurrency` put on an invoice in `invoiceCurrency` is
// told: it is left out, not mixed.
std::string currencyRefusal(const DdtRef& ddt, const std::string& ddtCurrency, const std::string& invoiceCurrency);

enum class LinkOutcome { Added, Present, GivenUp };

// The link of the invoice to the document, appended when Q_FATBOL has none
// with the invoice's key and the document's number and date: the one rule
// of InvoicedDocuments, so a document of the same number from another year
// is linked too, and found invoiced on the next run.
LinkOutcome linkDocument(const documents::DocumentContext& ctx, const DdtRef& ddt);

} // namespace sales
