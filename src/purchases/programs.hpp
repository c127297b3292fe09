#pragma once
// The purchase programs called by name: the row callbacks of the purchase
// invoice's row browse and its schedule view.
namespace purchases {

void registerPrograms();

} // namespace purchases
