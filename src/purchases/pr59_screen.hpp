#pragma once
// The purchase-invoice screen: the document screen of documents/ over the
// purchase-invoice profile, with its key proposal, header layout and the
// steps that follow leaving an invoice (stock loading, supplier-order
// fulfilment, supplier schedule).

namespace purchases {

// pr59: the menu entry "~Inserimento fatture di acquisto". Runs until Esc on
// the key form. True.
bool pr59();

} // namespace purchases
