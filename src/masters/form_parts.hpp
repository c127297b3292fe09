#pragma once
// Small pieces the article, price-list and price-change forms share: labels
// that end at a column, the text cursor past the last field, the key that
// ended a read, keys bound for the life of an object, the VAT rate of a
// code and the main window's width in text columns.
#include <string>

#include "platform/base/value.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "ui/gsay.hpp"

namespace masters {

// A label right-aligned to end at (row, endCol), bold when asked; the next
// field goes right after it.
using ui::labelTo;
// Moves the current form's text cursor past the last field of `list` (where
// a picker button or the next label goes); returns that column.
int pastLast(const get::GetList& list);
// The current form's text cursor column.
int cursorCol();
// The key or event that ended the last read, the close box taken as Esc.
int lastKey();
// The rate ALI_IVA of VAT code `cod_iva` in Q_TABE03 (sought exactly on tag 1),
// 0 when no record has it. The caller's work area is selected again.
double vatRate(const base::Value& cod_iva);
// The columns of the main window in its own font.
int mainWindowColumns();
// Runs the shared F4 handler of code fields (articles and parties).
base::Value f4CliArt(const base::Value&, const base::Value&, event::EventTarget*);

// Keys bound for the life of an object.
using event::ScopedBinding;

} // namespace masters
