#pragma once
// Due dates of instalments: the payment terms (Q_TABE02) turn a document date
// into the due date of each instalment, by days from the document date or by
// month ends with postponed months. Every schedule (sales invoices,
// accompanying invoices, purchase invoices, the schedule maintenance) computes
// its dates here. Pure date arithmetic apart from readPaymentTerms.
#include <array>
#include <string>

#include "platform/base/date.hpp"

namespace documents {

// The fields of a payment-terms record that the schedules use. A code that is
// not on file reads as blank texts and zero numbers (found false).
struct PaymentTerms {
    bool found = false;
    std::string cod_pag;
    std::string tipop;   // payment kind: "R" bank receipt, "B" transfer, "D" direct, "C" cash on delivery
    std::string part;    // "D": days from the document date; anything else: month ends
    int nrim = 0;        // instalments as stored (0 when missing)
    std::array<int, 5> gg{};      // "Scadenze": days of instalments 1 to 5
    std::array<int, 5> gv{};      // "Aggiunta Giorni": added days, or the day of the following month
    std::array<int, 3> mesees{};  // months (1-12) whose month-end due dates are postponed; 0 = none
    std::string postsn;  // "N" or blank: every month end with added days is postponed; else only in mesees

    // The instalments a schedule has: nrim, at least 1.
    int instalments() const { return nrim > 0 ? nrim : 1; }
};

// The terms `cod_pag`, sought exactly on tag 1 of Q_TABE02 (opened shared
// when it is not open). The caller's work area is current again on return.
PaymentTerms readPaymentTerms(const std::string& cod_pag);

// The due dates of one document's instalments, asked in order: the advance
// row (k = 0) when there is one, then k = 1, 2, ... Each month-end date counts
// from the one before and carries whether it was postponed into the
// following month, so the next one counts from the month end before the move.
//
// Where the terms name no calendar date the rule gives the nearest real one:
// taking a month off January gives December of the year before; an added day
// the month does not have (31 in April, 30 in February) gives that month's
// last day. Instalments beyond the fifth, which the terms screen does not
// offer, take the fifth's days, so they fall due with it.
class DueDateRule {
public:
    DueDateRule(const PaymentTerms& terms, base::Date documentDate);

    // The due date of instalment k (0: the document date, nothing carried).
    base::Date next(int k);

private:
    const PaymentTerms terms_;
    base::Date documentDate_;
    base::Date previous_;
    bool flgm_ = false;  // the previous due date was moved into the following month
};

} // namespace documents
