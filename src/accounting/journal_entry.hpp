#pragma once
// The journal entry screen: entry headers in Q_IVA (ANN_IVA + NUM_IVA on tag
// 1) with their numbered rows in Q_MOVIVA, edited in the row grid
// "pr32_righe". The key form proposes the year's next number; confirming
// opens the entry (a new one is appended under the journal's numbering lock,
// documents/journal.hpp) in the header form, whose fields write into the
// locked header at once and whose grid writes the rows. Leaving by any key
// releases every lock and comes back to the key form.
//
// Causals "01" to "06" give the rows their kinds and signs, the VAT of each
// row and the automatic VAT row (pr32_R_valid). Under causal "05" a row at a
// VAT code with a non-deductible share (INDETRA not 0) gets no VAT from the
// screen, and the VAT the clerk gives it is none of the VAT row's: that row
// carries the deductible VAT alone (and is not made when there is none), the
// rest being the clerk's to post as a cost, as the settlement counts it. The balance (debits minus
// credits) is drawn under the grid. Whichever way the header form is left
// (confirm, Esc, the close box, a key the screen refuses) the rows are
// checked: a row with an amount and no sign "D"/"A" sends the user back to
// the form; an entry whose balance is not 0 is left only when the user says
// so to the question that tells the difference ("Primanota non quadrata").
// Deleting the entry, or leaving a new one unsaved (which deletes it), asks
// nothing.
//
// Access: at level 3 or more (sys_liv) no entry is created and an entry is
// only shown, header and rows; rows are edited only at level 1 (the grid
// entry's edit level).
#include <string>

#include "platform/get/get.hpp"

namespace accounting {

// pr32: the screen, until Esc on the key form. True; its tables stay open.
bool pr32();

// pr32_T_valid: the checks of the header fields "dat_iva" (a date outside the
// entry's year is replaced by the suggested one, told, and kept in the field:
// false) and "cod_cau" (the protocol and the causal description filled in,
// every field of `list` shown again); any other name is accepted.
bool pr32_T_valid(const std::string& cCosa, const get::GetList& list);

// The grid's callbacks by name (no arguments, true): the new row takes the
// entry's key; an edited cell runs the column step and the causal rules; a
// deleted row redraws the balance.
bool pr32_R_ins();
bool pr32_R_valid();
bool pr32_R_del();

// pr32_tot: the balance of the open entry's rows (debit "D" adds, credit "A"
// subtracts, any other sign counts nothing), drawn on the entry form when one
// is open. The caller's work area and the rows' position are kept.
double pr32_tot();

} // namespace accounting
