#pragma once
// The cart labels: for every cart of the run, one label per operation of the
// model's cycle (a composite operation gives one per sub-cycle row), each a
// pair of 24-character lines, placed three across in rows of three lines.
#include <string>
#include <vector>

namespace kesmo::production {

// One row of the carts list: `carts` carts of `garments` garments each.
struct CartRow {
    double carts = 0;      // ITEM
    double garments = 0;   // QTA_CAPI
};
// KS_CIC_R in record order (the carts are numbered from 1 across them).
std::vector<CartRow> cartRows();
// The carts of the list (the sum of ITEM).
double cartCount(const std::vector<CartRow>& rows);
// The garments of the list (the sum of ITEM x QTA_CAPI).
double garmentCount(const std::vector<CartRow>& rows);

struct Label {
    std::string line1, line2;
    std::string code;   // the operation code, 8 characters
    double cart = 0;    // 0 for an error label
};

// The labels of carts first..last of model `model` (8 characters), cart
// after cart in the order of the model's rows.
std::vector<Label> cartLabels(const std::string& model, const std::vector<CartRow>& rows, double first, double last);

// The labels placed three across: a new cart starts a new row, "SEPARA"
// closes the row being filled, "S1" leaves an empty row, "COLLAUDO" carries
// the disposition `dispo` and follows on in the row. Lines end with CRLF.
std::string arrangeLabels(std::vector<Label> labels, const std::string& dispo);

} // namespace kesmo::production
