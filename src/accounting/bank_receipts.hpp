#pragma once
// The bank receipts: the unissued bank-receipt due rows of the customer
// schedule Q_SCARIG printed as a control list and, in a definitive run, made
// into disposals, written as the bank file and marked issued.
#include <string>
#include <vector>

#include "accounting/riba_file.hpp"
#include "platform/base/date.hpp"

namespace accounting {

// The run mode, the first letter of "Crea file definitivo".
enum class ReceiptMode { PrintOnly, Standard, Grouped };
ReceiptMode receiptModeOf(const std::string& cFDef);

// The selection of one run (the form's values).
struct ReceiptFilter {
    std::string codice1 = std::string(8, ' '), codice2 = std::string(8, 'Z');
    base::Date datada, dataa;
    std::string cod_ccp = std::string(5, ' ');   // blank: every account
    std::string modulo = "IB";
    ReceiptMode mode = ReceiptMode::PrintOnly;
};

// The per-user working file of the bank file in the data folder:
// "RIBA" + sys_utnr + ".TXT".
std::string ribaWorkingFile();

// One run, once the printer is chosen (sys_prn set): the control list of the
// selected rows on the printer output; in a definitive mode every listed row
// is locked (a row whose lock is given up, or issued meanwhile, is left out)
// and stays locked until the end of the run. With disposals, the file step
// follows: the disposals are checked (a missing customer, blank bank codes,
// a bad amount: told, nothing written), written to the working file, and the
// save dialog "Salva RIBA" asks where to copy it. Only when the copy stands
// whole under the chosen name are the rows marked issued (EMESSO "S"); a
// refused check, a failed write, a cancelled or failed copy leave every row
// unissued and say so. The locks are released at the end. Returns the number
// of rows marked issued.
int printBankReceipts(const ReceiptFilter& f);

// pr496xe: the menu program "Stampa Ricevute Bancarie".
void pr496xe();

} // namespace accounting
