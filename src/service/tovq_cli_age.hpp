#pragma once
// tovq_cli_age, the statistics of the service reports per technician, and
// tovq_cli_st_age, its print run by name.
#include <string>

#include "platform/base/date.hpp"

namespace service {

// The heading over the statistic's lines.
extern const char* const kColonne;

// The filter of one statistic: blank agent, type or code take all; the
// dates are compared as given (an empty "from" has no lower bound).
struct AgentFilter {
    std::string cod_age = "   ";
    base::Date data_da, data_a;
    std::string tipo = "C", codice = "        ";
};

struct AgentStatistic {
    AgentFilter filter;
    std::string memo;
};

// The statistic's text: per agent (by code) its reports in day order with
// hours and travel hours, the agent's total, and the grand total after the
// last agent; cancelled reports never count. Lines end with CR LF.
std::string agentStatisticText(const AgentFilter& f);

bool tovq_cli_age();
bool tovq_cli_st_age();

} // namespace service
