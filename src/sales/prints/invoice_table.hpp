#pragma once
// The pieces that the table-style graphic invoices (the sales invoice "G"
// and the accompanying invoice "G") draw alike: the frame of a page with
// its company heading or logo and the ruled row table, the eight cells of a
// row, the VAT summary lines and the payment lines.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sales/prints/page_engine.hpp"

namespace sales::prints {

// What a run draws on every page above the table.
struct TableRun {
    FieldValues company;
    std::vector<std::string> header;  // the company heading lines (blank with the logo)
    std::optional<Logo> logo;
    int ndecim = 2;
    std::string serie2;  // the sales invoice's second series, printed after its number
};

// The column boundaries of the row table on a page W columns wide.
std::array<double, 9> tableColumns(int W);

// A line of the row table: code, description, unit, quantity, price,
// discounts, amount, VAT code.
using TableEntry = std::array<std::string, 8>;
// The lines of the counted rows, each followed by its extra texts.
std::vector<TableEntry> tableEntries(const DocumentSheet& s, int ndecim);
void tableLine(const TableEntry& e, double riga, const std::array<double, 9>& col);

// The page frame, the heading band, the customer box, with `destination`
// the destination box beside it, the document box, the row table of `n`
// lines with its heading band and bottom band, the column rules, the
// legal note of VETRAI "A", the company heading or logo, the column titles.
void tableFrame(const TableRun& run, int W, int n, const std::array<double, 9>& col, bool destination);

// The VAT codes of the rows that the table of codes holds, in code order.
std::vector<VatLine> knownVat(const DocumentSheet& s);
// A line per code of `lines`, from row `first` + 1 down, in the summary
// columns from K.
void vatSummaryLines(const std::vector<VatLine>& lines, double K, double first);

// "Pagamento", IBAN, "Banca" and the bank codes on rows `riga` and
// `riga` + 1; then, when the payment term has a kind and the document's
// schedule begins with its first row, "Scadenza" and the due rows of kind
// `dueKind` on the next row. Returns the last row used.
double paymentLines(const DocumentSheet& s, double riga, const std::string& dueKind);

} // namespace sales::prints
