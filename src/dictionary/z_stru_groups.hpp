#pragma once
// The structure dictionary's entries, one function per group of tables. Each call
// builds the group's entries anew; z_stru.cpp puts them into dictionary order.
#include <vector>

#include "dictionary/z_stru.hpp"

namespace dict {

std::vector<StruEntry> coreStru();    // company, master tables, system, parties, articles, stock
std::vector<StruEntry> docsStru();    // documents, journal, due dates, orders, plans
std::vector<StruEntry> officeStru();  // employees' ledger, service, agenda
std::vector<StruEntry> kesmoStru();   // the clothing customer's modules

} // namespace dict
