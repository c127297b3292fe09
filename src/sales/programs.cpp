#include "sales/programs.hpp"

#include "platform/macro/functions.hpp"
#include "sales/pr41.hpp"
#include "sales/pr41_new.hpp"
#include "sales/pr41_pag.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/pr42.hpp"
#include "sales/pr46.hpp"
#include "sales/pr46_sca.hpp"
#include "sales/pr49.hpp"
#include "sales/pr45.hpp"
#include "sales/pr45_auto.hpp"
#include "sales/pr49s.hpp"
#include "documents/save_intent.hpp"
#include "sales/pr_excel.hpp"
#include "sales/sync.hpp"

namespace sales {

void registerPrograms() {
    // The kinds whose interrupted saves the start-up finishes.
    for (const documents::ScreenKind* k :
         {&invoiceScreenKind(), &transportScreenKind(), &accompanyingScreenKind(), &receiptScreenKind()})
        documents::registerSaveKind(*k);
    documents::registerIntentRecovery(kPaymentProgram, paymentLines(), takeBackPayment);  // a payment of open items cut short
    documents::registerBlankSweep("SCONTRI", "ANNOSCO", "NUM_SCO");    // a till row's append cut short
    documents::registerBlankSweep("Q_FATBOL", "ANNOFAT", "NUM_FAT");   // an import's link appended and cut short
    registerTillReceiptRecoveries();  // a receipt's posting or conversion into an invoice cut short
    registerSyncRecovery();           // the server's merge of the invoices put in place half-way
    using macro::noArgs;
    macro::registerFunctions({
        {"pr41_R_valid", noArgs(pr41_R_Valid)},
        {"pr41_R_ins", noArgs(pr41_R_INS)},
        {"pr41_R_del", noArgs(pr41_R_DEL)},
        {"pr42_R_valid", noArgs(pr42_R_valid)},
        {"pr42_R_ins", noArgs(pr42_R_INS)},
        {"pr42_R_del", noArgs(pr42_R_DEL)},
        {"pr46_R_valid", noArgs(pr46_R_Valid)},
        {"pr46_R_ins", noArgs(pr46_R_INS)},
        {"pr46_R_del", noArgs(pr46_R_DEL)},
        {"pr49_R_valid", noArgs(pr49_R_Valid)},
        {"pr49_R_ins", noArgs(pr49_R_INS)},
        {"pr49_R_del", noArgs(pr49_R_DEL)},
        {"pr45", noArgs(pr45)},
        {"xpr45b", noArgs(xpr45b)},
        {"xpr45c", noArgs(xpr45c)},
        {"pr45_auto", noArgs(pr45_auto)},
        {"pr49s", noArgs(pr49s)},
        {"pr49s_st", noArgs(pr49s_st)},
        {"pr41_viscad", noArgs(pr41_viscad)},
        {"pr46_viscad", noArgs(pr46_viscad)},
        {"pr_excel",
         [](std::span<const base::Value> args) -> base::Value {
             std::vector<std::vector<base::Value>> rows;
             if (args.size() > 1 && args[1].isArray())
                 for (const base::Value& r : args[1].array())
                     rows.push_back(r.isArray() ? r.array() : std::vector<base::Value>{r});
             return pr_excel(!args.empty() && args[0].isText() ? args[0].text() : std::string(), rows);
         }},
        {"sync_proc",
         [](std::span<const base::Value> args) -> base::Value {
             return sync_proc(!args.empty() && args[0].isText() ? args[0].text() : std::string());
         }},
        {"pr41_menu", noArgs(pr41_menu)},
        {"pr42", noArgs(pr42)},
        {"pr46_menu", noArgs(pr46_menu)},
        {"pr49", noArgs(pr49)},
        {"pr41_pag_menu", noArgs(pr41_pag_menu)},
    });
}

} // namespace sales
