#pragma once
// The programs of the customers, suppliers and chart of accounts, and the
// registration of every one of them by name.
namespace parties {

// Customers and suppliers: the two-step key (type, code), the edit page, save
// and delete. Runs until Esc on the key.
bool pr21();
// Clears the customer form (top band and button bar).
void puli21();
// The duplicate check of "Partita IVA" and "Codice Fiscale": warns with
// "Codice Doppio" when another party holds the same value; always true.
bool CodFisc2();

// The routines of the edit page's fields (run as their checks): the exemption
// text, the notes sub-form (which ends the edit page's read unless left with
// Esc), the charges sub-form of the notes, and the bank and carrier fill-ins.
bool pr21_es();
bool pr21_not();
bool pr21_spe();
bool pr21_ccp();
bool pr21_vett();

// The party lists and address labels, from the customer form's key (F9).
bool stampa21();

// The chart of accounts and its list.
bool pr22();
bool pr22_st();

// The alternative delivery destinations of customers, and the insert call of
// their row browse.
bool pr197();
bool pr197_R_ins();

// Registers every program above by name, "finecli" included (replacing the
// stand-in of the master tables).
void registerPrograms();

} // namespace parties
