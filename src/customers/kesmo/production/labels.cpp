/*
 * Builds the cart labels as a flat list and then lays them out as text, three across. cartLabels
 * works through carts, operations and sub-cycles in that order, and arrangeLabels depends on it,
 * since it starts a new row when the cart number changes. Codes such as "SEPARA" and "S1" travel
 * through the list as ordinary labels and take effect only in the layout.
 */
#include "customers/kesmo/production/labels.hpp"

#include <array>
#include <optional>

#include "customers/kesmo/production/cycles.hpp"
#include "customers/kesmo/production/text_out.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace kesmo::production {

using base::Value;

namespace {

// The first line: model, garments per cart and cart number. The cart number
// takes the blanks before it when it has more than two digits, so that every
// number up to 99999 prints whole in the same 24 columns.
const char* kLine1 = "    [      ]/  []/[   ] ";
// Operation code, time per garment and time for all the garments of the cart: 12 garments at 3
// give 36.
const char* kLine2 = "    [      ]/[  ]/[   ] ";

Label operationLabel(const std::string& model, double garments, double cart, const std::string& code, double time) {
    return {fill(kLine1, {Value(model), Value(garments), Value(cart)}, {"@K", "@K 99", "@K 99999"}),
            fill(kLine2, {Value(code), Value(time), Value(time * garments)}, {"@K", "@K 9999", "@K 99999"}),
            code8(code), cart};
}

// Cart 0 differs from the real cart numbers, so in the layout an error label starts a new row, and
// so does the next label of a real cart.
Label errorLabel(const std::string& code) {
    Label l = operationLabel("ERRORE", 0, 0, code, 0);
    l.cart = 0;
    return l;
}

} // namespace

std::vector<CartRow> cartRows() {
    std::vector<CartRow> out;
    table::KeepArea keep;
    if (!ui::GSelect("KS_CIC_R")) return out;
    table::WorkArea& w = *table::current();
    keep.position(w);
    for (w.goTop(); !w.eof(); w.skip(1)) out.push_back({fieldNumber(w, "ITEM"), fieldNumber(w, "QTA_CAPI")});
    return out;
}

double cartCount(const std::vector<CartRow>& rows) {
    double n = 0;
    for (const CartRow& r : rows) n += r.carts;
    return n;
}

double garmentCount(const std::vector<CartRow>& rows) {
    double n = 0;
    for (const CartRow& r : rows) n += r.carts * r.garments;
    return n;
}

std::vector<Label> cartLabels(const std::string& model, const std::vector<CartRow>& rows, double first, double last) {
    std::vector<Label> out;
    const std::vector<ModelRow> ops = modelRows(model);
    for (double c = first; c <= last; ++c) {
        // The row of cart c: carts t+1 to t+ITEM.
        double t = 0, garments = 0;
        // With rows of 2 carts of 10 and 1 cart of 4, cart 3 passes the first row (3 > 2) and
        // stops at the second with 4 garments. `garments` is set before the test, so a cart beyond
        // the list keeps the quantity of the last row.
        for (const CartRow& r : rows) {
            garments = r.garments;
            if (c <= t + r.carts) break;
            t += r.carts;
        }
        for (const ModelRow& row : ops) {
            const Operation op = operation(row.code);
            if (!op.found) {
                out.push_back(errorLabel(row.code));
            } else if (op.composite) {
                const std::vector<SubCycle> subs = subCycles(row.code);
                if (subs.empty()) out.push_back(errorLabel(row.code));
                // The labels carry the codes and times of the sub-cycles, not those of the
                // composite row.
                for (const SubCycle& s : subs) out.push_back(operationLabel(model, garments, c, s.code, s.time));
            } else {
                out.push_back(operationLabel(model, garments, c, row.code, row.time));
            }
        }
    }
    return out;
}

// `column` is the next free place, 1 to 3, and 1 means that the next label opens a row.
std::string arrangeLabels(std::vector<Label> labels, const std::string& dispo) {
    using Row = std::array<std::optional<Label>, 3>;
    std::vector<Row> rows;
    int column = 1;
    double previous = 0;
    for (Label& l : labels) {
        if (l.code == code8("SEPARA")) {
            // In a partly filled row "SEPARA" only closes it; when no row is open it adds an empty
            // one.
            if (column == 1) rows.emplace_back();
            column = 1;
            continue;
        }
        if (l.code == code8("S1")) {
            rows.emplace_back();
            column = 1;
            continue;
        }
        // `previous` is left alone here, so this label stays in the current row even when its cart
        // is new; the next ordinary label of that cart starts the row.
        if (l.code == code8("COLLAUDO")) {
            l.line2 = fill(kLine2, {Value(std::string("COLLAUDO")), Value(std::string()), Value(dispo)},
                           {"@K", "@K 9999", "@K 99999"});
        } else if (l.cart != previous) {
            previous = l.cart;
            column = 1;
        }
        if (column == 1) rows.emplace_back();
        rows.back()[static_cast<std::size_t>(column - 1)] = l;
        column = column % 3 + 1;
    }
    std::string out;
    for (const Row& r : rows) {
        std::string a, b;
        for (const std::optional<Label>& cell : r)
            if (cell) a += cell->line1, b += cell->line2;
        // An empty row still gives its three line ends, which keeps the height of a label row on
        // the sheet.
        out += a + kCrlf + b + kCrlf + kCrlf;
    }
    return out;
}

} // namespace kesmo::production
