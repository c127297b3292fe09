#pragma once
// The sales layouts draw with the document-page engine of documents/ (the
// document sheet, text blocks and graphic page); this header brings its names
// into sales::prints and adds the sources of the sales document kinds.
#include "documents/document_sheet.hpp"
#include "documents/graphic_page.hpp"
#include "documents/text_blocks.hpp"

namespace sales::prints {

using namespace documents::page;

// The sales invoice: Q_FATTUR / Q_RIFATT, due rows "FT", links. The kinds
// whose amounts are stored (invoice, accompanying invoice, receipt) count
// every row, an order row without quantity as quantity 1.
SheetSource invoiceSource();
// The transport document: Q_BOLLE / Q_RIBOLL, no due rows, no links.
SheetSource transportSource();
// The accompanying invoice: Q_FATACC / Q_RIFFAC, due rows "FC".
SheetSource accompanyingSource();
// The receipt: Q_RICEVU / Q_RIRICE, no due rows.
SheetSource receiptSource();

} // namespace sales::prints
