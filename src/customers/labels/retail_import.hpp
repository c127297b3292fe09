#pragma once
// nv_etich_import: the retail job list from a customer order of the outside
// ERP, read over ODBC (its data source and database are site settings, its
// user and password those of the data source's entry; none is built in, shown
// or logged). Every value from the user goes into the statements as a bound
// parameter. The order is read whole before the job list is touched: a query
// that fails leaves the old list as it was.
#include <array>
#include <string>
#include <vector>

namespace labels {

bool nv_etich_import();

// The ERP's season code of season `stag`: "A" + its year for a winter ("W")
// season, else "S" + its year.
std::string adhocSeasonCode(const std::string& stag);

// The labels of an imported quantity raised by `percent` %: as it is for 0,
// else the quantity + 1 + the whole part of quantity x percent / 100.
int raisedQuantity(double quantity, double percent);

// A number as the ERP's driver gives it, 0 for none (NULL, or a text that is
// not a number).
double erpNumber(const std::string* text);

// What the import reads of the ERP.
struct SizeRun {
    std::string code;                 // padded to 3
    std::array<std::string, 10> size; // position 1 to 10
};
struct ArticleLining {
    std::string article, lining; // lining padded to 15
};
struct OrderRow {
    double row = 0;      // CPROWNUM
    std::string article; // MVCODART as stored
};
struct SizeQuantities {
    double row = 0;                      // QTROWNUM
    std::string run;                     // QTCODNUM
    std::array<double, 10> quantity{};   // QTQTAT01 .. QTQTAT10, 0 where missing
};
// One job row to be: the key (model 7, composition 4, size run 3, size 4),
// the lining and the quantity summed over the order.
struct ImportEntry {
    std::string key, lining;
    double quantity = 0;
    bool operator==(const ImportEntry&) const = default;
};
struct OrderSummary {
    std::vector<ImportEntry> entries;         // sorted by key
    std::vector<std::string> unknownRuns;     // "Riga n. 3 (XYZ)": quantities of a size run not known
};
// The entries of an order: per order row its first quantities row, each
// quantity above 0 summed under its key (the lining of the first article
// whose code begins with the row's article), then sorted by key.
OrderSummary summarizeOrder(const std::vector<OrderRow>& rows, const std::vector<SizeQuantities>& quantities,
                            const std::vector<SizeRun>& runs, const std::vector<ArticleLining>& linings);

} // namespace labels
