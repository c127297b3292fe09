#pragma once
// The check of the books: whether the documents, movements, schedules, links,
// orders and journal of the data folder (the current directory unless one is
// set) agree with one another,
// as they must after every save, delete, import and payment, whoever ran it
// and however it ended. Every folder a test leaves is checked (temp_dir.hpp:
// the programs that link this check register it there); a test or a
// campaign calls it after each step it means to be whole. A finding names
// the record and what is wrong with it, one line each.
//
// What is checked, on the tables that are in the folder:
// - every row of a document (invoices, transport documents, accompanying
//   invoices, receipts) has its header;
// - an invoice's and an accompanying invoice's stored IMPORTO and IVA are the
//   totals of its rows, and its due rows (unless its causal is "NC") add up
//   to what it is due;
// - a document that posts stock has one or more movements for each article
//   row whose article is on file, and no movement for a row that is not an
//   article row;
// - every movement of a document kind, every due row and every journal entry
//   of a sales document belongs to one that exists (an entry is a sales
//   document's by its causal: one the invoices' posting writes, or "08" of a
//   due row's payment, with the invoice's year; an entry keyed by hand, a
//   purchase's included, carries the other party's number);
// - with accounting on, every invoice with rows (causal other than "NC") has
//   its journal entry; the invoice postings' own entry of an invoice (noted
//   "DA FATTURA N. ") is dated in the invoice's month, not before it, and its
//   customer rows name the invoice's customer and carry its stored IMPORTO +
//   IVA, debited (credited for a credit note: causal "NC", or the journal
//   causal "02");
// - every journal entry has a key and rows, its rows balance (debit "D" less
//   credit "A" is 0) and every journal row has its entry;
// - each article's stock figures (GIACENZ, CARICHI, SCARICH, each warehouse's
//   QTAnn) are the sums of its movements;
// - each DDT is invoiced at most once, told by its year, number and date: by
//   the invoices linked to it in Q_FATBOL and those whose comment rows
//   announce it ("DDT N.", "D.D.T. "), each DDT an invoice announces is
//   linked to it, and each link names an invoice on file;
// - each sales and purchase invoice's due rows (Q_SCARIG "FT"/"FC",
//   Q_SCAFOR "FA") add up to what it is due, and a credit note (causal "NC")
//   has none; a due row that names its party names the document's;
// - each order row (customer orders Q_RIORD, supplier orders ORDRIG) has the
//   state its quantity left to deliver says, and has served what the
//   documents that applied it delivered (the first article row of the order
//   with the article); a supplier order row at least what the goods
//   arrivals' movements loaded on it; each order the state its rows give;
// - each stamp row (VAT code "E15") counts 2.00 euro at the row's rate;
// - each electronic invoice of the folder (XML) has payment amounts of the
//   side of what it is due (above 0 but for a credit note keyed with negative
//   quantities), none beyond it, adding up to its total less its withholdings
//   (less its VAT under split payment);
// - no numbered document is left without rows, whatever its header holds;
// - the outlet's rows are keyed, a movement's row numbers are each once, and
//   no garment stands at the outlet more than once;
// - no action was left half-way (no workstation's record of an action is
//   left over, whole or being made, nor a record of the release before of a
//   production posting or a bill duplication, nor what a table editor's
//   change or a year change writes beside its table);
// - each production has one load of its finished article beside its
//   unloads, and no production movement of another causal;
// - no service report is blank, each row of the reports' source is imported
//   once, and an imported report's hours (ORE) are those of its times and
//   break;
// - no number of a service report or a movement is stored wider than its
//   field (stars, read back as 0).
// - a sales invoice with a paid due row is marked paid ("S") or part paid
//   ("P") in its header (PAGATO), and one marked paid has no open due row;
// - each invoice's own journal entry carries on its VAT code rows (ALIQUOT)
//   the VAT the invoice's rows give each code, and on its causal's VAT
//   account (Q_CAUCON) the invoice's VAT (not the margin scheme's "40");
//   no journal row stands on a blank account;
// - a movement of a document's article row, of the row's article, carries
//   the row's quantity (of the kind's sign) and its price in euro (the one
//   conversion at the row's rate) net of the row's three discounts;
// - each entry the VAT registers list (a protocol) carries on its causal's
//   VAT account the VAT its rows give by code; under causal "05" the
//   deductible VAT alone (a code with a non-deductible share, INDETRA not 0,
//   posts its VAT elsewhere, as the entry screen leaves it);
// - each electronic invoice kept states its invoice's total (an invoice
//   changed after its export found as such, unless a test's clerk chose to:
//   allowChangesAfterExport);
// - an exempt VAT code (rate 0, or marked ESENTE) carries no VAT: in a
//   document's totals, in the journal's rows, in an electronic invoice's
//   summary of a nature.
#include <string>
#include <vector>

namespace testsupport {

// Every finding, in a fixed order; empty when the books agree. Closes every
// table of the process before and after (call it with no lock to keep).
std::vector<std::string> booksFindings();

// With accounting on (Q_TABE01 CONTAB "S"), every sales invoice (causal other
// than "NC") without rows whose stored amount (IMPORTO + IVA) is not 0, its
// charges alone, that has no journal entry of its own (Q_IVA by ANNOFAT +
// NDOCUME, ITEMSCAD 0, noted "DA FATTURA N. "), one finding each:
// "fattura <year>/<number> (<amount>) senza registrazione in prima nota". An
// invoice with rows is found by booksFindings, which runs this check too.
std::vector<std::string> unpostedInvoices();

// The checks the modules' own tests do not all pass yet, apart from
// booksFindings until they do (empty when they agree; tables closed as
// there):
// - no movement was appended and left blank (with no article, kind or
//   causal: the haberdashery loads' take-back removes one a kill cut after
//   its append, and their tests run this check);
// - each garment (KS_R_BAR) has the status its last status movement (by
//   number; of the garment's season where its barcode comes again in
//   another season) leads to: CA a status in stock (ASS, FAL, APP), SA "   ", VE SPE,
//   RE out of SPE, CR out of ANN, SR and AC ANN; a garment never moved is not
//   looked at (the repair tools' fixtures build garments at odds with their
//   movements on purpose, the states those tools refuse).
std::vector<std::string> moduleFindings();

// Both checks' findings, booksFindings then moduleFindings: what a test
// or a campaign's round expects empty.
std::vector<std::string> allFindings();

// Said by a test that leaves a document open on its screen (its header
// appended by the key form, rows keyed or imported into it) and never leaves
// it: what leaving writes (the stored IMPORTO and IVA, the due rows, the
// movements of its rows) is not there yet, nor perhaps a row. `kind` is the
// document's name as the findings give it ("fattura", "DDT", "fattura
// d'acquisto" ...), `key` its year and number.
void documentLeftOnScreen(const std::string& kind, const std::string& key);

// An invoice changed after its electronic invoice was exported (the file in
// FATT_PA adds up, but to a total the invoice no longer stores) is a change
// the program lets the clerk make: its finding ("fattura elettronica <file>:
// la fattura <key> e' stata cambiata dopo l'esportazione ...") names the rule
// broken, and is found in every test but the current one after this call (its
// clerk chose that change). A file whose total its own summaries do not give
// is found in every test.
void allowChangesAfterExport();

// A round of a kill or power-cut campaign, once the next start has run: each
// finding of allFindings fails the test, under the round's name.
void expectBooksAgreeAfter(const std::string& round);

// How many files of the data folder (the current directory) have names
// beginning with `prefix`: the intent records left ("QSAVE_", "QPROD_" ...).
int recordsLeft(const std::string& prefix);

// For a fixture that writes its documents by hand: each invoice's,
// accompanying invoice's and purchase invoice's amounts and due rows made
// from its rows as its save makes them (the schedule's rebuild; a credit
// note's dropped), the schedule's table made when the folder has none.
// Tables closed before and after; throws when a lock is refused.
void settleDocuments();
// For a fixture that writes movements by hand: the stock figures of each
// article they name summed from them as every posting sums them (the
// article's recomputation); an article no movement names keeps its figures.
void settleStock();

// The findings as one text, one a line, for a test's failure message.
std::string booksReport(const std::vector<std::string>& findings);

} // namespace testsupport
