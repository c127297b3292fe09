#pragma once
// The order book's statistics: the selection of the orders (delivery state,
// article, category, party, dates) and the counting of their rows in the
// home currency, shared by the customer and the supplier orders; pr499 the
// supplier orders' text print.
#include <string>

#include "platform/base/date.hpp"

namespace stats {

struct OrderFilter {
    std::string lav = "T";  // "E": only what is still to deliver; "T": everything
    std::string codice1 = std::string(8, ' '), codice2 = std::string(8, 'Z');
    std::string categor = std::string(3, ' '), cod_art = std::string(20, ' ');
    base::Date datada, dataal;
    bool detail = false;
};

// The supplier orders' print on the chosen printer output.
void printSupplierOrders(const OrderFilter& f);

// The customer orders' graphic page on the printer of the print dialog;
// false, after "Non ci sono stampanti configurate", when it gave none.
bool printCustomerOrders(const OrderFilter& f);

void pr498();
void pr499();

} // namespace stats
