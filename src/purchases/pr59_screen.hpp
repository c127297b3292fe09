#pragma once
// The purchase-invoice screen: the document screen of documents/ over the
// purchase-invoice profile, with its key proposal, header layout and the
// steps that follow leaving an invoice (stock loading, supplier-order
// fulfilment, supplier schedule).
#include "documents/document_screen.hpp"

namespace purchases {

// The screen's kind, for the recovery of interrupted saves.
const documents::ScreenKind& purchaseScreenKind();

// pr59: the menu entry "~Inserimento fatture di acquisto". Runs until Esc on
// the key form. True.
bool pr59();

} // namespace purchases
