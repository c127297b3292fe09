/*
 * Splits a row's amount into net, VAT and exempt part, and turns a whole document's totals into
 * the same signed sums. Both start from the documents' own amount functions and apply the credit
 * note's sign last, to every figure alike.
 */
#include "stats/row_figures.hpp"

#include "platform/base/numbers.hpp"

namespace stats {

RowFigures rowFigures(const documents::TotalsRow& row, Prices prices, bool creditNote) {
    // The row's amount is the documents' own, so a statistic adds up to what
    // the documents stored and printed.
    const double amount = documents::rowAmount(documents::kDocumentAmounts, row);
    RowFigures f;
    if (prices == Prices::VatIncluded) {
        // At a rate of 22 an amount of 122 gives net 122 x 100 / 122 = 100 and VAT 22; taking the
        // VAT as the difference keeps the two adding up to the amount.
        f.net = amount * 100 / (100 + row.ali_iva);
        f.vat = amount - f.net;
    } else {
        f.net = amount;
        f.vat = amount * row.ali_iva / 100;
    }
    if (row.cod_iva == "E15") f.exempt = f.net;
    if (creditNote) {
        f.net = -f.net;
        f.vat = -f.vat;
        f.exempt = -f.exempt;
    }
    return f;
}

double LineTotals::cents(double v) { return base::Round(v, 2); }

Sums documentSums(const documents::TotalsHeader& header, std::span<const documents::TotalsRow> rows, bool creditNote,
                  double* due) {
    const documents::DocumentTotals t = documents::documentAmounts(header, rows);
    const double sign = creditNote ? -1 : 1;
    Sums s;
    s.tot = sign * t.importo();
    s.toti = sign * t.ivaf;
    s.tot99 = sign * t.tot99;
    if (due) *due = sign * t.due();
    return s;
}

} // namespace stats
