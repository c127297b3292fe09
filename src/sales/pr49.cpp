/*
 * Ties the shared document engine to the receipt profile, in the same way as pr46.cpp does for the
 * accompanying invoice. Context and arguments pass straight through, and the row callbacks find
 * their document through onActive.
 */
#include "sales/pr49.hpp"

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

bool pr49_T_valid(DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList) {
    return documents::headerValid(receiptProfile(), ctx, cCosa, OldGetList);
}

double PR49_tot_new(const DocumentContext& ctx, bool lSilent) {
    // Returns the totf member, not grandTotal() as PR46_tot does, and leaves the silent choice to
    // the caller.
    return documents::screenTotals(receiptProfile(), ctx, lSilent).totf;
}

bool pr49_R_INS() { return onActive(receiptProfile(), documents::rowInsert); }
bool pr49_R_Valid() { return onActive(receiptProfile(), documents::rowValid); }
bool pr49_R_DEL() { return onActive(receiptProfile(), documents::rowDelete); }

bool pr49_mag_new(const DocumentContext& ctx) {
    return documents::postDocumentStock(receiptProfile(), ctx);
}

bool pr49_ord_new(const DocumentContext& ctx, bool lAction) {
    // fulfilled() reduces the engine's outcome to the bool returned here.
    return fulfilled(documents::fulfilOrders(receiptProfile(), ctx, lAction));
}

bool pr49_imp_when(DocumentContext& ctx, get::Get& field) {
    return documents::importAllowed(receiptProfile(), ctx, field);
}

// True even when nothing was imported, since the wizard's outcome is not examined.
bool pr49_importaz(DocumentContext& ctx) {
    documents::importWizard(receiptProfile(), ctx);
    return true;
}

// Likewise true in every case, so the result does not tell whether a copy was made.
bool pr49_clonaz(const DocumentContext& ctx) {
    documents::duplicateDocument(receiptProfile(), ctx);
    return true;
}

} // namespace sales
