#pragma once
// An article's committed and on-order quantities: what open customer orders
// (Q_RIORD) still need of it and open supplier orders (ORDRIG) still bring of
// it, directly and through every product whose bill of materials consumes it.
// Computed from the order rows each time they are asked for; nothing is stored.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace masters {

struct OrderQuantities {
    double impegna = 0;  // committed: open customer-order quantities, times their factors
    double ordinat = 0;  // on order: open supplier-order quantities, times their factors
};

// The articles whose order rows count for `cCodArt`, each with its factor (units
// of cCodArt per unit of it): every product of Q_DIBASE that consumes it, in the
// order of its first bill row on tag 1 (a product with a blank code is never
// looked at), then the article itself with factor 1. The bills are read once.
std::vector<std::pair<std::string, double>> orderDependencies(std::string_view cCodArt);

// art_ord_imp: the two figures of article cCodArt (20 characters). Each order
// row of an article of the dependency list whose TIPOREG is "A" adds QTAORD x
// factor, whatever its STATUS. Takes no lock and writes nothing. The caller's
// work area comes back, Q_RIORD and ORDRIG on the order and record they had;
// Q_DIBASE is left on tag 1. A bill that leads back to an article of its own
// path is told once and that branch counts 0.
OrderQuantities art_ord_imp(std::string_view cCodArt);

} // namespace masters
