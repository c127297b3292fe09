#pragma once
// pr48: the sales statistics of invoices, accompanying invoices, fiscal
// receipts and till receipts: one line per document with counted rows, the
// commission of invoices, the grand totals; the standard list, the list with
// its spreadsheet export, or the list with every counted row.
#include <string>

#include "platform/base/date.hpp"

namespace stats {

struct SalesFilter {
    std::string codice1 = std::string(8, ' '), codice2 = std::string(8, 'Z');
    std::string categor = std::string(3, ' '), cod_art = std::string(20, ' ');
    base::Date datada, dataal;
    bool invoices = true, accompanying = true, receipts = true, till = true;
    enum class Output { Standard, Export, Detail } output = Output::Standard;
};

// The print on the chosen printer output, then the export when asked for
// and some document was counted.
void printSales(const SalesFilter& f);

void pr48();

} // namespace stats
