#pragma once
// The F4 lookup of party codes: a list of every party in type and code order,
// opened on the type (private variable tipo) and the code typed so far; the
// party chosen goes back into the code field and into tipo.
namespace parties {

// Runs from a key handler of a read in progress, on a field named M->CODICE
// (type from tipo) or CODICE (type from the read's field TIPO, when it has
// one). False only when no variable tipo exists; true otherwise (a field of
// another name, a second call from inside the list, Esc, a pick). Confirming
// the list of an empty file writes nothing.
bool finecli();

// The same list confined to the ledger accounts (type "P"): the chart of
// accounts' F4, which never offers a customer or supplier.
bool finecliAccounts();

} // namespace parties
