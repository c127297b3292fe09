#pragma once
// The journal entries of a sales invoice: its own entry (causal "01", found
// by the invoice's year and number with ITEMSCAD 0 on Q_IVA's tag 3) and the
// payment entries of its bank-receipt due rows (causal "08", ITEMSCAD the due
// row's ITEM). Each posting rebuilds its entries in place: an entry keeps the
// year, number and protocol of its first posting, its header is rewritten
// and its rows replaced (documents/journal.hpp).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "platform/base/date.hpp"

namespace table {
class WorkArea;
}
namespace documents {
class DeleteLocks;
}

namespace accounting {

// Whether the journal entry on which `iva` (Q_IVA) stands was written by the
// sales invoice postings: its note is theirs ("DA FATTURA N. " or
// "PAGAMENTO DA FATT.N. " and the number). The journal header carries the
// document's year and number but not its kind, so this tells a sales
// invoice's entries from those of an accompanying invoice of the same number.
bool postedFromInvoice(const table::WorkArea& iva);

// Locks, for a delete, the journal entries of document `key` (year + number,
// ANNOFAT + NDOCUME on Q_IVA's tag 3) for which `own` is true, with every row
// of each (Q_MOVIVA). False when a lock was given up.
bool lockJournalEntries(documents::DeleteLocks& locks, const std::string& key,
                        const std::function<bool(const table::WorkArea&)>& own);

// The journal entry the invoice postings wrote for document `key` (year +
// number; its note "DA FATTURA N. ", not its payments'), with its rows,
// marked deleted, whole or nothing: the entry of a document saved again as
// a credit note, which posts none. False when a lock was given up (nothing
// deleted, the user told by the retries).
bool unpostInvoice(const std::string& key);

// pr41_c01: the next journal number of year `ann_iva` (documents::nextJournalNumber).
std::string pr41_c01(const std::string& ann_iva);

// pr41_pp2: posts the invoice ctx.annofat + ctx.num_fat to the journal. The
// invoice's header is sought on Q_FATTUR (the current record when it is the
// invoice); the entry's causal is COD_CAU of the current Q_RIFATT record when
// it is one of the invoice's rows, else of its first row ("01" when blank);
// the rows are read from Q_RIFATT's tag 3 (account, VAT code), the caller's
// order, scope and record left as they were.
//
// The entry: one debit row for the customer with the grand total; credit rows
// for the collection charges (kind "R" terms), the transport charges, each
// revenue account and VAT code (ALIQUOT the code, whatever its rate), and the
// VAT total on the causal's account (not for causal "40"); every amount times
// the rate of the invoice's currency. A row without a revenue account takes
// its article's CODICEP, else the CODICE of the invoice's sales causal
// (Q_CAUVEN). An invoice whose priced row or charge finds no account, or whose entry
// would not balance to the cent, is not posted: nothing is written and a
// message names the invoice and the row or the difference. A first posting appends the header with the next number of the
// invoice date's year and the causal's next protocol under the journal's
// numbering lock; the header carries the entry's causal, so the protocol
// series and the code agree. A header of the invoice without its year and
// number is an append a kill cut short, not its entry: it goes, and the entry
// is appended again (a recovery killed there leaves the invoice one entry). Nothing is written for an invoice that is not
// on file, nor, without an entry yet, for one without rows; an entry whose
// invoice lost every row keeps its header and loses its rows. A lock given up
// stops the posting (NetFunz told the user); what was written stays, and the
// next posting rebuilds the entry. *datac, when given, receives the invoice
// date (the registration date of the payment entries that may follow).
// Q_RIFATT is current on return. GivenUp when a lock or an append was given
// up (the entry is not the invoice's image yet: the next posting makes it);
// Unposted when the entry is refused, or when the invoice has no rows but an
// amount (its charges), which no entry made of rows can carry: nothing is
// written and a box "Fattura <year>/<number> non contabilizzata.;<why>" tells
// the clerk which invoice and what to mend; the check of the books finds such
// an invoice without its entry. Done otherwise.
//
// `how` serves the batch posting: a registration date of its own (DAT_IVA,
// and the journal year of a first posting) in place of the invoice date, and
// a credit note's entry, every side the other way round (the customer
// credited, revenues, charges and VAT debited).
struct InvoicePosting {
    std::optional<base::Date> registration;
    bool creditNote = false;
};
enum class Posting { Done, Unposted, GivenUp };
Posting pr41_pp2(const documents::DocumentContext& ctx, base::Date* datac = nullptr, const InvoicePosting& how = {});

// The invoice whose payment entries pr41_scc writes.
struct PaymentPosting {
    std::string annofat, num_fat;  // the invoice
    std::string codice;            // its customer
    base::Date dat_fat;            // its date
    base::Date datac;              // the registration date of the entries
    std::string cod_ccp;           // its bank (the header's COD_CCP)
};

// pr41_scc: one payment entry per due row of the invoice (TIPODOC "FT") with
// payment kind "R": header DAT_IVA datac, causal "08" "PAGAMENTO", SCADENZ
// the row's due date, NOTE "PAGAMENTO DA FATT.N. " + number, ITEMSCAD the
// row's ITEM; rows: the customer credited and the bank's ledger account (the
// row's COD_CCP in CCPCO, else the invoice's) debited with the row's amount;
// a row whose bank is blank, not on file or without an account is not
// posted, and is named among those returned. An existing entry of
// the row is rewritten under its number, and the entries made after it in the
// same call take its year and protocol; a new one takes the next number of
// the year of datac (a header of the row without its number goes, as for
// pr41_pp2). A lock or append given up ends the call (the entries
// written stay). The locks it took are released; Q_SCARIG is current on
// return. The rows left out, "rata <item> del <due date>: <why>".
std::vector<std::string> pr41_scc(const PaymentPosting& p);

} // namespace accounting
