#pragma once
// The header rules of a sales document: the checks and completions that the
// header form of a document runs by field key, in place on the header record
// the screen holds locked (the profile's header table, standing on the
// document). A key names the field: "data" the date, "cli" the customer,
// "cau" the sales causal, "val" the currency, "ccp" the company's bank
// account, and the three flag fields with their small forms: "ant" the
// advance, "spe" the charges, "ese" the VAT exemption. Fields that the
// profile's header does not have are left out. After changing fields that the
// form shows, the rules redisplay every field of the form's list; after
// changes to amounts they redraw the running totals.
//
// At a level of 3 or more (read-only) nothing is written: only the exchange
// rate of "val" is taken into the context.
#include <functional>
#include <string>
#include <string_view>

#include "masters/master_table.hpp"
#include "platform/get/get.hpp"

namespace table {
class WorkArea;
}

namespace documents {

struct DocumentContext;
struct DocumentProfile;

// pr41_T_valid: the rule of `cCosa` (compared in lower case; another key does
// nothing). True accepts the field, false keeps the focus in it:
// - "data": a date whose year is not the document's is replaced by the
//   working date (when it is of that year) or 31 December of the year, with the
//   message "Campo Data", and refused; a date before ctx.old_dat_fat is only
//   questioned ("Mantieni comunque la tua data (SI)"): No puts old_dat_fat in.
// - "cli": on a header without a name the customer's block (name, bank and
//   its text, terms, currency, agent, charges with their accounts, exemption
//   texts) is copied from Q_CLIENT. On a header with a name, a code changed in
//   this visit to another customer asks whether to take that customer's block:
//   Yes copies it, No puts the code back as it was and keeps the focus, so the
//   header never holds one customer's code with another's name and bank.
// - "cau": the lookup of the causal; a changed causal found in Q_CAUVEN sets
//   the profile's causal text field (its description) and ctx.cod_cau (its journal causal), then asks
//   the withholding and contribution percentages ("% ritenuta d'acconto")
//   when the causal bears withholding (RITESN "S") and the header has them,
//   else sets both to 0; the
//   totals are redrawn.
//   A profile with the shipping block takes the customer's destination,
//   carrier and delivery terms with it.
// - "vet": on a header without a carrier name, the carrier's name and address
//   lines from VETTORI.
// - "val": ctx.cambio from VALUTE, 1 when the currency is missing or its rate 0.
// - "ccp": BANAPPO from the account's description in CCPCO.
// - "ant", "spe", "ese": the pick list blank, "N", "S"; once the field is left
//   changed (or by a key), "S" opens the form of the advance, of the charges
//   with their ledger accounts, or of the three exemption lines (Esc there
//   restores the header and refuses the field), anything else clears those
//   fields; advance and charges redraw the totals.
// `oldList` (may be null) is the header form's field list.
bool headerValid(const DocumentProfile& profile, DocumentContext& ctx, std::string_view cCosa,
                 const get::GetList* oldList);

// The party code of a document header, checked as its field CODICE is left:
// a blank code, or TIPO + CODICE on file, passes; another opens the party
// list (lookup "codice") and passes only with a party on file picked there
// (put into the field). Outside that field's check (the call once the form
// is built) everything passes. Every header whose party the postings and
// prints read back calls it from its "cli" rule.
bool partyCodeValid(table::WorkArea& header);

// Copies the block of the customer `party` (TIPO + CODICE) of Q_CLIENT into the current
// record of `header` (the fields the header has). False when the customer is
// missing (nothing copied). The caller's work area is current again on return.
bool copyCustomerBlock(table::WorkArea& header, const std::string& party);

// The record of `key` in table `alias`, sought exactly on its tag 1; `read`
// runs on it when found. The caller's work area is current again on return.
// False when the record is missing or the table cannot be opened.
bool withRecord(const char* alias, const std::string& key, const std::function<void(table::WorkArea&)>& read);

// The input of a ledger account `field` of a header form, on `row` with its
// label "Conto Contabile" ending at `labelEnd`, the account's name beside it
// (refreshed when the field is left).
masters::RecordInput accountInput(int row, const char* field, int labelEnd = 26);

} // namespace documents
