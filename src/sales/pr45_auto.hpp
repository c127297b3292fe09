#pragma once
// The automatic invoicing of transport documents: every invoiceable document
// of a date range put on sales invoices, one invoice per customer (and a
// further one each time its rows would pass 990), without the invoice
// screen. The invoices are numbered, totalled and scheduled here; they post
// no stock (MAGASN "N") and no journal entry.
#include <functional>
#include <string>

#include "platform/base/date.hpp"

namespace sales {

struct AutoInvoicing {
    base::Date data_da, data_a;  // the documents' dates, both ends included
    base::Date dat_fat;          // the date of every invoice
    std::string cod_ven;         // the sales causal of every invoice
};

enum class AutoOutcome {
    Done,        // every customer invoiced
    NoDocument,  // nothing to invoice, or every document left out (logged): nothing written
    Failed,      // an append was given up: what was written until then stays
};

// The run itself (the form's checks are the caller's): the documents of
// customers ("C") dated in the range, in the years of the range, whose own
// causal has FATTUR "S" and that no invoice holds yet (a link of Q_FATBOL
// with the document's number and date), by customer name; each document's
// rows after a comment row "D.D.T. year/number Del date"; a link per
// document. `log` receives each line of the operation log as it is made
// ("Cliente: ...", "Bolla: ...", "Fattura n. ...", each ending in CRLF).
// A continuation invoice is numbered like any other, in the company's
// series. A document with more rows than an invoice holds (its last row
// above 998) is left out and logged. Tables stay open.
AutoOutcome runAutoInvoicing(const AutoInvoicing& run, const std::function<void(const std::string&)>& log);

// pr45_auto: the form "Fatture Automatiche da Bolle" (range, invoice date,
// causal, the operation log), its checks and confirmation, the run, its
// closing message; until the form is left. True.
bool pr45_auto();

} // namespace sales
