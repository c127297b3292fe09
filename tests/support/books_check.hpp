#pragma once
// The check of the books: whether the documents, movements, schedules and
// journal of the data folder (the current directory) agree with one another,
// as they must after every save, delete, import and payment, whoever ran it
// and however it ended. Every test that writes documents can call it; a
// finding names the record and what is wrong with it, one line each.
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
//   that names a document belongs to one that exists;
// - with accounting on, every invoice with rows (causal other than "NC") has
//   its journal entry;
// - every journal entry has a key and rows, its rows balance (debit "D" less
//   credit "A" is 0) and every journal row has its entry;
// - each article's stock figure is the sum of its movements;
// - no save was left half-way (no workstation's intent file is left over).
#include <string>
#include <vector>

namespace testsupport {

// Every finding, in a fixed order; empty when the books agree. Closes every
// table of the process before and after (call it with no lock to keep).
std::vector<std::string> booksFindings();

// The findings as one text, one a line, for a test's failure message.
std::string booksReport(const std::vector<std::string>& findings);

} // namespace testsupport
