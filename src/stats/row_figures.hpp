#pragma once
// The amounts the statistics read of one document row: the row's own amount
// as the documents compute it (quantity, 0 counting as 1, times price, to the
// cent, less its discounts), then split into net and VAT as the kind's prices
// stand, signed for credit notes, with the part on the stamp code "E15" kept
// apart (it counts in the total, not in the taxable amount).
#include <span>
#include <string>

#include "documents/totals.hpp"

namespace stats {

enum class Prices {
    NetOfVat,     // the price is net: the VAT is net x rate / 100
    VatIncluded,  // the price holds the VAT: net is amount x 100 / (100 + rate)
};

struct RowFigures {
    double net = 0;     // the row's amount net of VAT
    double vat = 0;     // its VAT, not rounded
    double exempt = 0;  // the part of net on the code "E15" (net itself or 0)
};

// The figures of `row` (its ali_iva already the rate of its code, 0 when the
// code is missing). A credit note counts every figure negative. Pure.
RowFigures rowFigures(const documents::TotalsRow& row, Prices prices, bool creditNote = false);

// The figures of one document (or of one print) summed.
struct Sums {
    double tot = 0, toti = 0, tot99 = 0;
    void add(const RowFigures& f) {
        tot += f.net;
        toti += f.vat;
        tot99 += f.exempt;
    }
    double taxable() const { return tot - tot99; }
    double total() const { return tot + toti; }
};

// The grand totals of a print: the sums of the figures its lines print, each
// to the cent as its line shows it, so that a footer is the sum of the lines
// above it whatever the figures' further decimals (a receipt's VAT split row
// by row, an order's rows).
struct LineTotals {
    double taxable = 0, vat = 0, total = 0;
    // One line's taxable (tot - tot99), VAT and total.
    void add(const Sums& line, double lineTotal) {
        taxable += cents(line.taxable());
        vat += cents(line.toti);
        total += cents(lineTotal);
    }
    void add(const Sums& line) { add(line, line.total()); }
    // A figure as a line prints it.
    static double cents(double v);
};

// The figures of one document over `rows` (those a statistic takes) by the
// documents' own amounts (documentAmounts): every row's amount after each of
// its discounts, the charges and contribution when `header` has them, the VAT
// of each code to the cent, the stamps apart. *due, when given, receives what
// the customer pays: the total less the withholding after the discounts. A
// credit note counts every figure negative. Pure.
Sums documentSums(const documents::TotalsHeader& header, std::span<const documents::TotalsRow> rows,
                  bool creditNote = false, double* due = nullptr);

} // namespace stats
