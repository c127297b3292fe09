#pragma once
// The companion routines of the accompanying-invoice screen that the document
// engine carries: the order fulfilment, the import wizard and the duplication;
// the twins of the invoice's (pr41.hpp).
#include "documents/context.hpp"
#include "platform/get/get.hpp"

namespace sales {

// pr46_ord: the order fulfilment of the accompanying invoice (every one
// applies, whatever its stock); as pr41_ord.
bool pr46_ord(const documents::DocumentContext& ctx, bool lAction);

// pr46_imp_when, pr46_importaz, pr46_clonaz: as pr41_imp_when,
// pr41_importaz, pr41_clonaz.
bool pr46_imp_when(documents::DocumentContext& ctx, get::Get& field);
bool pr46_importaz(documents::DocumentContext& ctx);
bool pr46_clonaz(const documents::DocumentContext& ctx);

} // namespace sales
