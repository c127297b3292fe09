#pragma once
// pr48_inca: the collections of the agents: the invoices of a period paid
// by direct remittance, each with its total and what was collected with it
// (the customer schedule rows that name it), grouped by agent.
#include <string>

#include "platform/base/date.hpp"

namespace stats {

struct CollectionFilter {
    std::string cod_age = "   ";  // blank: every agent
    base::Date data_da, data_a;
};

// The print on the chosen printer output.
void printCollections(const CollectionFilter& f);

void pr48_inca();

} // namespace stats
