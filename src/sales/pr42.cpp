/*
 * Binds the transport-document profile to the document engine: every routine here hands on
 * transportProfile() and keeps no state of its own. Routines given a context work on that
 * document, while the row callbacks take none and go through onActive. Stock, fulfilment and
 * import checks return the engine's verdict; totals and the wizard report true regardless.
 */
#include "sales/pr42.hpp"

#include "documents/fulfilment.hpp"
#include "documents/import_wizard.hpp"
#include "documents/row_rules.hpp"
#include "documents/stock_poster.hpp"
#include "documents/totals.hpp"
#include "sales/profiles.hpp"
#include "sales/row_callbacks.hpp"

namespace sales {

using documents::DocumentContext;

bool pr42_tot(const DocumentContext& ctx) {
    documents::screenTotals(transportProfile(), ctx, false);
    return true;
}

bool pr42_R_INS() { return onActive(transportProfile(), documents::rowInsert); }
bool pr42_R_valid() { return onActive(transportProfile(), documents::rowValid); }
bool pr42_R_DEL() { return onActive(transportProfile(), documents::rowDelete); }

bool pr42_mag(const DocumentContext& ctx) {
    return documents::postDocumentStock(transportProfile(), ctx);
}

bool pr42_ord(const DocumentContext& ctx, bool lAction) {
    return fulfilled(documents::fulfilOrders(transportProfile(), ctx, lAction));
}

bool pr42_imp_when(DocumentContext& ctx, get::Get& field) {
    return documents::importAllowed(transportProfile(), ctx, field);
}

// The true says nothing about whether rows were imported.
bool pr42_importaz(DocumentContext& ctx) {
    documents::importWizard(transportProfile(), ctx);
    return true;
}

} // namespace sales
