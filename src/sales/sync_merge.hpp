#pragma once
// The merge of invoice tables from several sites: the rule the server's
// synchronisation and a terminal's import share.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sales::sync {

// The data files of one site's invoice headers, rows and due rows.
struct InvoiceFiles {
    std::filesystem::path headers, rows, dues;
};

// One site taking part. Its copy of an invoice is the live header of that
// key, or, when the site holds none, its latest header marked deleted (the
// invoice was deleted there). `since` not empty: only live invoices stamped
// after it take part (deleted ones always do).
struct MergeSource {
    int digit = 0;
    InvoiceFiles files;
    std::string since;
};

// Merges the sources (in ascending order of digit) into `out`, created with
// the layouts of the first source's tables. Of every invoice key the copy
// with the greatest TIMESTAMP (compared as text) wins; on equal stamps a
// deleted copy wins over a live one, else the earlier source. A live winner
// goes to `out` with exactly its own site's rows and due rows (records in the
// order they stand there, deleted ones left out); a deleted winner drops the
// invoice. Due rows of accompanying invoices (TIPODOC "FC") are never taken
// from a source: those of `keepDues` follow the invoices' rows unchanged.
// Invoices come out in key order. `progress(n, total)` is told before each
// invoice is written. Raises base::RuntimeError when a file cannot be opened,
// read or written.
void mergeInvoices(const std::vector<MergeSource>& sources, const InvoiceFiles& out,
                   const std::filesystem::path& keepDues, const std::function<void(int, int)>& progress = {});

} // namespace sales::sync
