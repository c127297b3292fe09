#pragma once
// The firm's bank current accounts: the movements of RICCP per account in a
// browse with their running balance (pr81), the row form, the description
// filter, the statement print (pr81_st, pr82) and the detail print.
//
// The chosen account is the private variable cod_ccp of the running program
// (pr81 or pr82): the account fields and the lookup write it by name, and the
// statement and the detail print read it.
#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class TableBrowse;
}

namespace accounting {

// pr81_calc: the running balance of the movements in view (the account's
// scope, in index order), the general total shown under the browse, the
// browse repositioned and redrawn. With no description filter every
// movement's SALDO is rewritten under the file lock of RICCP (refused:
// "NON DISPONIBILE", nothing written). With a filter the running sums of the
// movements shown are only shown, in the browse's balance column and the
// total: the stored balances are never the sums of a filtered view.
bool pr81_calc(ui::TableBrowse* browse);

// The running sum the balance column shows for movement `rec` while a
// description filter is set (nullopt without one, or for a movement not in
// view).
std::optional<double> filteredBalance(std::uint32_t rec);

// pr81_ed: "ins", "edit" or "del" of a movement through its row form.
bool pr81_ed(ui::TableBrowse& browse, const std::string& azione);
// pr81_UBrowse: Insert, Delete and the edit key of the browse.
bool pr81_UBrowse(int nKey, ui::TableBrowse& browse);
// pr81_filtro: the description filter dialog; false outside the movement
// screen of pr81.
bool pr81_filtro();

// pr81_st: the statement dialog and print for cod_ccp; returns at once when
// cod_ccp is blank or a statement dialog is already open.
bool pr81_st();
// pr81_st_righe: the movements in view as a grid on the graphic print job.
bool pr81_st_righe();

bool pr81();
void pr82();

} // namespace accounting
