#include "sales/pr42.hpp"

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
    documents::postDocumentStock(transportProfile(), ctx);
    return true;
}

} // namespace sales
