#pragma once
// The goods arrival from supplier orders: an arrived quantity of an article
// spread over the season's order rows that still wait for it, in the order
// the rows were stored, one loading movement of warehouse "02" per row
// served; the rows' and the orders' states follow.
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::haberdashery {

// The order list of an article in the season (every state; the supplier's
// rows only when `codice` is not blank) and its counters.
struct OrderList {
    std::string text;   // heading, one line per row, totals; each line ends in CR LF
    int rows = 0;       // season rows of the article, of every supplier
    double ordered = 0, waiting = 0;
};
OrderList orderList(const std::string& cod_art, const std::string& codice);

// One arrival as the form gives it.
struct Arrival {
    std::string codice;   // supplier; blank: every supplier's orders
    std::string numdocf;  // supplier's document number
    std::string cod_ven;  // warehouse causal; blank: no movements
    std::string cod_art;
    double quantity = 0;
};
// What the allocation did.
struct ArrivalOutcome {
    bool locked = false;             // the order rows' file lock was had and the load recorded
    int movements = 0;               // loading movements written
    double unloaded = 0;             // quantity that no row of the arrival could take
    std::vector<std::string> noMovement;  // rows lowered without a movement: "ANNO/ORDINE riga N"
};
// Spreads the arrival over the rows (the surplus on the last season row of
// the arrival's supplier met, or of any supplier when none is given), under
// the file lock of ORDRIG; then recomputes the article's stock.
ArrivalOutcome loadArrival(const Arrival& a);

// The screen, and the calls of its fields.
base::Value Ord_f_car();
bool Ord_f_car_calc();
bool ord_f_car_v1();

} // namespace kesmo::haberdashery
