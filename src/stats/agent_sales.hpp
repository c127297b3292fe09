#pragma once
// pr493 / pr4931: the sales of one agent's documents, invoices or customer
// orders, with the commission the agent earns on each row (the agent and
// party and article exception of PROVVI, else the agent's own percent).
#include <string>

#include "platform/base/date.hpp"

namespace stats {

enum class AgentSource { Invoices, CustomerOrders };

struct AgentFilter {
    std::string cod_age = "   ", cod_artx = std::string(20, ' ');
    std::string codice1 = std::string(8, ' '), codice2 = std::string(8, 'Z');
    base::Date datada, dataal;
    bool detail = false;
};

// The print on the chosen printer output.
void printAgentSales(AgentSource source, const AgentFilter& f);

void pr493();
void pr4931();

} // namespace stats
