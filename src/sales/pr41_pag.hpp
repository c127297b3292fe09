#pragma once
// The payment of open items: what a customer pays spread over the open rows
// of the customer's schedule (Q_SCARIG), oldest document first. Rows covered
// in full are marked paid, the row on which the amount runs out is split into
// a paid part and an open remainder, and every invoice touched is marked paid
// (all its instalments are) or part paid, with its time stamp. The list of
// open rows can be printed.
#include <string>
#include <vector>

#include "documents/save_intent.hpp"
#include "platform/base/date.hpp"

namespace sales {

// Who pays. Invoice mode (fbflg true): the customer of the invoice just saved,
// with the choice of closing that invoice first. Menu mode: the user types the
// customer; paid rows read "... in FT/cash/".
struct PaymentRequest {
    bool fbflg = false;
    std::string codice;   // the customer (invoice mode)
    std::string annofat;  // the current invoice (invoice mode)
    std::string num_fat;
};

// pr41_pag_menu: the payment from the menu ("~Pagamento sospesi"). True.
bool pr41_pag_menu();

// pr41_pagam: the form "Pagamenti Cliente "; one payment per opening. Every
// lock it takes (the schedule's file lock, the invoices' record locks) is
// released on every way out; the locks the caller held stay. At a level of 3
// or more the list is shown and printed, and no payment is recorded. The
// caller's work area is current again on return. True.
bool pr41_pagam(const PaymentRequest& request);

// One open row of a customer's schedule.
struct OpenItem {
    std::uint32_t rec = 0;
    std::string annofat, num_fat, tipodoc, descriz;
    int item = 0;
    base::Date dat_fat, scad;
    double impo = 0;
};

// The open rows (PAGATO not "S") of customer `codice`, by document date, then
// instalment number, then record: the order payments are allocated in.
std::vector<OpenItem> openItems(const std::string& codice);

// pr41_pagam_calc's list text: heading, one line per open row with the running
// subtotal, the total line; `total` receives the total.
std::string openItemsText(const std::vector<OpenItem>& items, double& total);

// A payment a workstation left half-way (its record of the rows and invoices
// it changes, and the fields they held before) is taken back at the next
// start: every field as it was, the remainder's record deleted, each
// invoice given the paid mark its rows then give (documents::paidMark; one
// changed since keeps the rest as it stands) with its time stamp renewed,
// and the user told the payment is to be made again.
// False (nothing changed) when the schedule or one of the invoices is held
// elsewhere. Registered as the recovery of the records of kPaymentProgram.
inline constexpr const char* kPaymentProgram = "pr41_pagam";
bool takeBackPayment(const documents::IntentLines& lines, const std::string& host, bool tell);
// The lines of such a record.
shell::IntentLineRules paymentLines();

// pr41_pag_st: prints the list `cMemo` under the heading of customer
// `rag_soc` on the terminal's printer. False when no printer was chosen or it
// is not ready.
bool pr41_pag_st(const std::string& cMemo, const std::string& rag_soc);

} // namespace sales
