#pragma once
// The rows of the documents a statistic meets, in the rows' key order (year,
// number, item): every row whose year and number are the document's, wherever
// it lies in the file and whatever its first item. The headers are read in
// the same key order, so one walk along the rows serves the whole scan; a
// document asked for out of that order is sought on its own.
#include <functional>
#include <string>
#include <vector>

#include "documents/totals.hpp"
#include "platform/base/date.hpp"

namespace table {
class WorkArea;
}

namespace stats {

// One row as the statistics read it.
struct StatRow {
    std::string cod_art, descriz, cod_iva;
    double quantit = 0, prezzo = 0;  // as stored
    std::string status;              // orders: " " open, "I" partly delivered, "E" delivered
    double qtaord = 0;               // orders: the quantity still to deliver
    base::Date sca_ord;              // orders: the row's due date
    documents::TotalsRow totals;     // for the arithmetic, read as the documents read a row (its
                                     // exchange rate too), its VAT rate from Q_TABE03
};

class DocumentRows {
public:
    // `rows` on its first order; `year` and `number` the names of its key
    // fields.
    DocumentRows(table::WorkArea& rows, const char* year, const char* number);

    // The rows of document year + number, in item order.
    const std::vector<StatRow>& of(const std::string& year, const std::string& number);

private:
    std::string keyHere() const;
    StatRow read();

    table::WorkArea& w_;
    int year_, number_, art_, des_, status_, qtaord_, sca_;
    documents::TotalsRowFields amounts_;
    documents::VatRates rates_;
    std::string last_;
    bool started_ = false;
    std::vector<StatRow> found_;
};

} // namespace stats
