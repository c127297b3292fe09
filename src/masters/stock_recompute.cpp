#include "masters/stock_recompute.hpp"

namespace masters {
namespace {

StockRecompute& recompute() {
    static StockRecompute f;
    return f;
}

} // namespace

void setStockRecompute(StockRecompute f) { recompute() = std::move(f); }

bool recomputeStock(std::string_view tiporeg, std::string_view cod_art, bool lAlert) {
    if (!recompute()) return true;
    return recompute()(tiporeg, cod_art, lAlert);
}

} // namespace masters
