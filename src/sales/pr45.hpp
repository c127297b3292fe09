#pragma once
// Invoicing transport documents from the dialog "Fatturazione da bolle":
// one document into an invoice (xpr45b), or every document of one party in a
// period into one invoice built anew (xpr45c); the invoice entry then opens
// on it. The imports post no stock, fulfil no order and write no schedule:
// the invoice gets MAGASN "N" and is completed when the user saves it.
//
// A document that an invoice holds already (a link of Q_FATBOL with its
// number and date) is not invoiced again.
#include <string>

#include "documents/save_intent.hpp"
#include "platform/base/date.hpp"

namespace sales {

// The invoice the dialog names and the options of the import.
struct DdtImport {
    std::string annofat, num_fat;  // the invoice
    base::Date dat_fat;            // its date, for a new one
    bool raggr = true;             // merge equal articles into the invoice's first row of the code
    bool fattc = true;             // copy the documents' comment rows too
};

enum class ImportOutcome {
    Done,             // written
    NotFound,         // no such document / no document of the party in the period: nothing written
    NoneInvoiceable,  // the party's documents all have a causal that may not be invoiced: nothing written
    Invoiced,         // the document is on an invoice already: nothing written (the user was told)
    RowLimit,         // the rows passed 997: the import stopped there, what was written stays (the user was told)
    Stopped,          // the header could not be written: nothing more was (the user was told)
    Currency,         // the document is in another currency than the invoice: nothing written (the user was told)
};

// xpr45b's import of document annobol + num_bol into the invoice: a missing
// invoice is created from the document and its party; an existing one keeps
// its header and gets the rows after its own. Each document row, in row
// order: with raggr, merged into the invoice's first article row of the same
// code and rate (its quantity added), else, before the first row, the comment
// row "DDT N.<number> Del <date>"; copied, with its exchange rate, unless
// merged or a comment row without fattc. The invoice's row numbers go on from
// its last. The document's transport charge (SPESETR, in its currency) is the
// new invoice's, or is added to that of the invoice on file. The link is
// written. A document in another currency than the
// invoice on file is refused (Currency), the user told.
//
// With `intent`, the import is recorded in it as a save of the invoice (an
// import into an invoice it creates: taken back when interrupted; into one on
// file: posted again); the record stays, as an edit, for the caller to end
// once the invoice is saved.
ImportOutcome importDocument(const DdtImport& inv, const std::string& annobol, const std::string& num_bol,
                             documents::SaveIntent* intent = nullptr);

// The party and the period of xpr45c.
struct PartyDocuments {
    std::string tipo = "C", codice;
    base::Date data1, data2;
};

// xpr45c's import: every document of the party dated in the period whose
// causal is not marked FATTUR "N", in key order, into the invoice built anew:
// an invoice of that key is replaced first, with its rows, its own due rows
// ("FT"), its links, its journal entries and its stock movements. The header
// from the first document and the party, with the documents' transport
// charges summed; article rows of quantity 0 are left out; a merged row
// takes no row number. The invoice is in the first document's currency: the
// documents in another are left out, the user told which. NotFound (no
// document of the party in the period)
// tells the user nothing: the caller does.
ImportOutcome importPartyDocuments(const DdtImport& inv, const PartyDocuments& party,
                                   documents::SaveIntent* intent = nullptr);

// pr45: the dialog "Fatturazione da bolle" until Esc. No result.
void pr45();
// The dialog's two choices, run on its open form (they close it).
void xpr45b();
void xpr45c();

} // namespace sales
