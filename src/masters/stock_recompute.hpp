#pragma once
// The stock recomputation of one article as the article screens call it. The
// stock engine sits above the article files, so the start-up hands it in.
#include <functional>
#include <string_view>

namespace masters {

// Ricagia's shape: recomputes article cod_art when tiporeg is "A", warning on
// negative stock or stock under the minimum with lAlert; false when the
// article's lock (or its table) was given up and nothing was written.
using StockRecompute = std::function<bool(std::string_view tiporeg, std::string_view cod_art, bool lAlert)>;

// Sets (or with an empty function clears) the recomputation.
void setStockRecompute(StockRecompute f);
// Runs it; true and nothing done when none is set.
bool recomputeStock(std::string_view tiporeg, std::string_view cod_art, bool lAlert = true);

} // namespace masters
