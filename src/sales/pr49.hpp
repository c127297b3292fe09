#pragma once
// The companion routines of the receipt screen that the document engine
// carries: the order fulfilment, the import wizard and the duplication; the
// twins of the invoice's (pr41.hpp).
#include "documents/context.hpp"
#include "platform/get/get.hpp"

namespace sales {

// pr49_ord_new: the order fulfilment of the receipt (every one applies,
// whatever its stock); as pr41_ord.
bool pr49_ord_new(const documents::DocumentContext& ctx, bool lAction);

// pr49_imp_when, pr49_importaz, pr49_clonaz: as pr41_imp_when,
// pr41_importaz, pr41_clonaz.
bool pr49_imp_when(documents::DocumentContext& ctx, get::Get& field);
bool pr49_importaz(documents::DocumentContext& ctx);
bool pr49_clonaz(const documents::DocumentContext& ctx);

} // namespace sales
