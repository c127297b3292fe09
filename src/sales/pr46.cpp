/*
 * Ties the shared document engine to the accompanying-invoice profile: each routine passes that
 * profile to the engine and turns the result into what its caller expects. Routines that receive a
 * context hand it on, while the row callbacks take no arguments and reach their document through
 * onActive. The hooks in pr46_screen.cpp call the numbering, header, total, fulfilment and import
 * routines.
 */
#include "sales/pr46.hpp"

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

documents::NumberProposal pr46_num(DocumentContext& ctx) { return documents::proposeNumber(accompanyingProfile(), ctx); }

bool pr46_T_valid(DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList) {
    return documents::headerValid(accompanyingProfile(), ctx, cCosa, OldGetList);
}

double PR46_tot(const DocumentContext& ctx) {
    // The last argument is the one PR49_tot_new exposes as lSilent; here it is fixed to false, so
    // callers cannot ask for a silent total.
    const documents::DocumentTotals t = documents::screenTotals(accompanyingProfile(), ctx, false);
    return t.grandTotal();
}

bool pr46_R_INS() { return onActive(accompanyingProfile(), documents::rowInsert); }
bool pr46_R_Valid() { return onActive(accompanyingProfile(), documents::rowValid); }
bool pr46_R_DEL() { return onActive(accompanyingProfile(), documents::rowDelete); }

bool pr46_mag(const DocumentContext& ctx) {
    return documents::postDocumentStock(accompanyingProfile(), ctx);
}

bool pr46_ord(const DocumentContext& ctx, bool lAction) {
    return fulfilled(documents::fulfilOrders(accompanyingProfile(), ctx, lAction));
}

bool pr46_imp_when(DocumentContext& ctx, get::Get& field) {
    return documents::importAllowed(accompanyingProfile(), ctx, field);
}

// True whatever the wizard did: its outcome is not passed on.
bool pr46_importaz(DocumentContext& ctx) {
    documents::importWizard(accompanyingProfile(), ctx);
    return true;
}

bool pr46_clonaz(const DocumentContext& ctx) {
    documents::duplicateDocument(accompanyingProfile(), ctx);
    return true;
}

} // namespace sales
