#pragma once
// The menu programs of the master tables and their list prints. Each screen
// runs the master-table pattern (master_table.hpp) over its table's profile;
// each list print works on the current work area, which its screen leaves on
// the table in index order 1.
#include "masters/master_table.hpp"

namespace masters {

// The company form over the company record of Q_TABE01 (three tabs; at level
// 3 or more it only shows the record and writes nothing). False when the
// record could not be created or locked.
bool pr11();
// The one-page company form: a key screen for the company code, then the
// record's fields on one page in a working copy written back on PgDn (a code
// without a record makes one); PgUp deletes. At level 3 or more records are
// only shown. pr11_privacy is the check of its privacy input: "S" opens the
// popup of the three privacy lines; always true.
bool pr11_old();
bool pr11_privacy();
// The decimals of prices the company form accepts: 0, 2, 3 or 4.
bool validDecimals(const base::Value& v);
// The sub-series letters of the invoices: a blank, then "A" to "Z".
std::vector<std::string> subSeriesLetters();

// VAT codes Q_TABE03.
TableProfile vatProfile();
ListProfile vatListProfile();
bool pr12();
bool pr12_st();

// Payment terms Q_TABE02.
TableProfile paymentProfile();
bool pr13();
bool pr13_st();

// Agents Q_AGENTE with their commission rows PROVVI.
TableProfile agentProfile();
bool pr14();
bool pr14_st();
// The row grid's calls: a field of the row form may not be left empty; a new
// row takes the agent's code and the party type "C".
bool pr14_R_valid();
bool pr14_R_ins();
// Deletes the current agent with its rows, after locking every row; when a
// row cannot be locked nothing is deleted, nothing logged, and the user is
// told. True when deleted.
bool deleteAgent(const std::string& code);
// Deletes the agent's rows that miss the type, the customer, the article or
// the commission, after locking them all (none deleted when one is refused).
void sweepAgentRows(const std::string& code);

// Accounting causals Q_CAUCON; sales and warehouse causals Q_CAUVEN.
TableProfile accountingCausalProfile();
bool pr15();
bool pr15_st();
TableProfile salesCausalProfile();
bool pr16();
bool pr16_st();

// The firm's bank accounts CCPCO.
TableProfile bankProfile();
bool pr18();
bool pr18_st();

// Warehouses MAGAZZ, carriers VETTORI, currencies VALUTE.
TableProfile warehouseProfile();
bool pr191();
bool pr191_st();
TableProfile carrierProfile();
bool pr192();
bool stampa192();
TableProfile currencyProfile();
bool pr193();
bool pr193_st();

// Article statistical categories CATSTAT.
TableProfile categoryProfile();
bool pr194();
bool pr194_st();

} // namespace masters
