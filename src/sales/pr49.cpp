#include "sales/pr49.hpp"

#include "documents/duplication.hpp"
#include "documents/fulfilment.hpp"
#include "documents/import_wizard.hpp"
#include "sales/profiles.hpp"
#include "sales/row_callbacks.hpp"

namespace sales {

using documents::DocumentContext;

bool pr49_ord_new(const DocumentContext& ctx, bool lAction) {
    return fulfilled(documents::fulfilOrders(receiptProfile(), ctx, lAction));
}

bool pr49_imp_when(DocumentContext& ctx, get::Get& field) {
    return documents::importAllowed(receiptProfile(), ctx, field);
}

bool pr49_importaz(DocumentContext& ctx) {
    documents::importWizard(receiptProfile(), ctx);
    return true;
}

bool pr49_clonaz(const DocumentContext& ctx) {
    documents::duplicateDocument(receiptProfile(), ctx);
    return true;
}

} // namespace sales
