#include "sales/pr46.hpp"

#include "documents/duplication.hpp"
#include "documents/fulfilment.hpp"
#include "documents/import_wizard.hpp"
#include "sales/profiles.hpp"
#include "sales/row_callbacks.hpp"

namespace sales {

using documents::DocumentContext;

bool pr46_ord(const DocumentContext& ctx, bool lAction) {
    return fulfilled(documents::fulfilOrders(accompanyingProfile(), ctx, lAction));
}

bool pr46_imp_when(DocumentContext& ctx, get::Get& field) {
    return documents::importAllowed(accompanyingProfile(), ctx, field);
}

bool pr46_importaz(DocumentContext& ctx) {
    documents::importWizard(accompanyingProfile(), ctx);
    return true;
}

bool pr46_clonaz(const DocumentContext& ctx) {
    documents::duplicateDocument(accompanyingProfile(), ctx);
    return true;
}

} // namespace sales
