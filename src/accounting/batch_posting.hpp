#pragma once
// The batch posting of sales invoices (pr394, "Contabilizzazione Fatture"):
// the saved invoices of one year in a range of numbers are posted into the
// journal after the fact. Each invoice whose sales causal leads to a sales
// journal causal gets its priced rows stamped with the posting fields (TIPOC
// "P", CODICEC the causal's revenue account, GIACON "S", COD_CAU) and is then
// posted once (invoice_journal.hpp), dated by the registration date entered;
// when the company posts bank-receipt collections (CONTAS "S") the
// collection entries of its due rows follow, dated the same. A credit note
// (sales causal "NC", or a causal leading to the journal causal "02") is
// posted as a credit note: causal "02", every side the other way round, and
// no collections. Nothing else of the invoices is written. An invoice is
// posted only on a registration date of its own month, not before its date
// (the month's settlement counts what is registered in it). A run that left
// invoices out (a registration date refused, no sales causal, one not on
// file or leading to no journal causal, no priced row) ends with a box that
// says how many were posted and which were left out, and why; so does one
// that left a collection out (a due row on no bank: its own, else the
// invoice's, with an account).

namespace accounting {

bool pr394();

} // namespace accounting
