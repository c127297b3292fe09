/*
 * Binds the shared document routines to the sales invoice by passing them invoiceProfile() with
 * the caller's context. The rules themselves live in documents::, so a change for invoices alone
 * belongs in the profile or here, not in the shared routine. The row callbacks take no context and
 * go through onActive instead.
 */
#include "sales/pr41.hpp"

#include "documents/duplication.hpp"
#include "documents/fulfilment.hpp"
#include "documents/header_rules.hpp"
#include "documents/import_wizard.hpp"
#include "documents/row_rules.hpp"
#include "documents/stock_poster.hpp"
#include "documents/totals.hpp"
#include "sales/profiles.hpp"
#include "sales/row_callbacks.hpp"

namespace sales {

using documents::DocumentContext;

documents::NumberProposal pr41_num(DocumentContext& ctx) { return documents::proposeNumber(invoiceProfile(), ctx); }

bool pr41_T_valid(DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList) {
    return documents::headerValid(invoiceProfile(), ctx, cCosa, OldGetList);
}

double pr41_tot(const DocumentContext& ctx, bool lSilent) {
    return documents::screenTotals(invoiceProfile(), ctx, lSilent).due();
}

bool pr41_R_INS() { return onActive(invoiceProfile(), documents::rowInsert); }
bool pr41_R_Valid() { return onActive(invoiceProfile(), documents::rowValid); }
bool pr41_R_DEL() { return onActive(invoiceProfile(), documents::rowDelete); }

bool pr41_mag(const DocumentContext& ctx) {
    return documents::postDocumentStock(invoiceProfile(), ctx);
}

bool pr41_ord(const DocumentContext& ctx, bool lAction) {
    // lAction goes through unchanged, and fulfilled reduces the outcome to the bool that callers
    // test.
    return fulfilled(documents::fulfilOrders(invoiceProfile(), ctx, lAction));
}

bool pr41_imp_when(DocumentContext& ctx, get::Get& field) {
    return documents::importAllowed(invoiceProfile(), ctx, field);
}

// True whatever happens in the wizard, so the result does not tell whether anything was imported.
bool pr41_importaz(DocumentContext& ctx) {
    documents::importWizard(invoiceProfile(), ctx);
    return true;
}

bool pr41_clonaz(const DocumentContext& ctx) {
    documents::duplicateDocument(invoiceProfile(), ctx);
    return true;
}

} // namespace sales
