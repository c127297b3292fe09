#pragma once
// The posting stage of the order transfer from the order ERP: the work
// tables become customer orders (Q_ORDINI, Q_RIORD) with their EAN-13 codes,
// then customers (Q_CLIENT) and articles (Q_ARTICO); the orders of the chosen
// seasons that the ERP no longer has are listed, and the order files packed.
//
// Orders are written through the order module's numbering and the article
// module's append; every record is locked while written and let go at once.
// Each order is written whole or not at all: its header, its old rows and the
// records of its new rows are all secured (locked or appended) before any of
// them changes, so a lock given up leaves the order as it was.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "customers/kesmo/transfer/selection.hpp"
#include "platform/base/value.hpp"

namespace kesmo::transfer {

// Descr_AdHoc: a 40-character description as two lines of 30: a text of at
// most 30 characters (trailing blanks aside) is line 1 whole; a longer one
// without "\" gives its first 30; one with "\" after position 31 its first 30
// and, in line 2, what follows the "\"; otherwise what precedes and what
// follows the "\".
std::array<std::string, 2> Descr_AdHoc(const std::string& cDescr40);

// What the stages report as they go: a text on the progress line, a stage
// line (row 3 to 6) with its text.
struct Progress {
    std::function<void(const std::string&)> line;
    std::function<void(int row, const std::string&)> stage;
};

// What the orders cycle met, for the stages after it.
struct OrdersPosted {
    ArticleList articles;
    CustomerList customers;
    // Order rows of the ERP that have no quantities per size ("order-row"
    // key of the ERP): reported, never given another row's sizes.
    std::vector<std::string> rowsWithoutSizes;
    int orders = 0, rows = 0;
};

// The orders cycle over the work tables, open here exclusively: every header
// of TmpTesD whose season this system knows becomes (or replaces) an order of
// that season. False when a lock or an append was given up (the orders before
// it stay posted, the one in hand is as it was).
bool postOrders(OrdersPosted& out, const Progress& progress);

// The customers cycle and the articles cycle (articles of the orders, then
// those with garment barcodes of the chosen seasons). False when a lock or an
// append was given up.
bool postCustomers(const CustomerList& customers, const Progress& progress);
bool postArticles(ArticleList& articles, const std::vector<std::string>& seasons, const base::Array& ctrv,
                  const Progress& progress);

// The orders of the chosen seasons that TmpTesD no longer holds, in the order
// of tag 3 of Q_ORDINI, each as ";" + SGL_ORD + " - (" + year + "/" + number
// + ")"; "" when none.
std::string missingOrders(const std::vector<std::string>& seasons);

// Packs Q_ORDINI and Q_RIORD when both can be opened exclusively; nothing
// (and nothing said) otherwise. True when packed.
bool packOrders(const Progress& progress);

} // namespace kesmo::transfer
