#include "stock/ricagia.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "stock/stock_settings.hpp"
#include "stock/warehouses.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace stock {

masters::StockFigures articleStock(std::string_view cod_art, const WarehouseFlags& flags) {
    masters::StockFigures f;
    if (!ui::GSelect("Q_MOVMAG")) return f;
    table::WorkArea& w = *table::current();
    w.setFilter(nullptr);
    const std::string code = base::Padr(cod_art, masters::kArticleCodeWidth);
    const auto& layout = w.layout();
    const int fQty = *layout.position("QUANTIT"), fMag = *layout.position("NMAG");
    // Walked within the article's own key, the read-ahead of the walk takes
    // only the article's movements, never those of the articles after it.
    table::eachOfKey(w, kMovByArticle, base::Value(code), [&](table::WorkArea& m) {
        const table::RecordView r = m.record();
        const std::string_view nmag = r.raw(fMag);
        const auto milli = masters::parseThousandths(r.raw(fQty));
        f.add(milli ? *milli : masters::thousandths(r.get(fQty).number()), nmag, flags.counts(nmag));
        return true;
    });
    return f;
}

masters::StockFigures articleStock(std::string_view cod_art) {
    return articleStock(cod_art, WarehouseFlags::load());
}

void writeArticleStock(const masters::StockFigures& f) {
    table::WorkArea& w = *table::current();
    w.fieldPut("GIACENZ", masters::units(f.giacenz));
    w.fieldPut("CARICHI", masters::units(f.carichi));
    w.fieldPut("SCARICH", masters::units(f.scarich));
    w.fieldPut("ULT_MOV", sysData());
    for (int c = 0; c < masters::kWarehouseColumns; ++c)
        w.fieldPut(masters::warehouseField(c), masters::units(f.qta[static_cast<std::size_t>(c)]));
}

namespace {

void warnLevel(const std::string& code, std::int64_t giacenz, double scomin) {
    if (giacenz < 0)
        ui::Msg("ATTENZIONE", "Art. " + code + ";Esistenza negativa!", "K", "!");
    else if (giacenz < masters::thousandths(scomin))
        ui::Msg("ATTENZIONE", "Art. " + code + ";Sotto scorta minima", "K", "!");
}

} // namespace

bool Ricagia(std::string_view tiporeg, std::string_view cod_art, bool lAlert) {
    if (tiporeg != "A") return true;
    return Ricagia(cod_art, WarehouseFlags::load(), lAlert);
}

bool Ricagia(std::string_view cod_art, const WarehouseFlags& flags, bool lAlert) {
    const std::string code = base::Padr(cod_art, masters::kArticleCodeWidth);
    if (!ui::GSelect("Q_ARTICO")) return false;
    table::WorkArea& w = *table::current();
    w.setOrder(masters::kArticleByCode);
    w.seek(base::Value(code), true);
    if (w.eof() || w.fieldGet("COD_ART").text() != code) return true;
    // The article is locked before its movements are read: two workstations
    // recomputing it at once then sum one after the other, and the figures
    // written last always hold every movement stored before them.
    const std::uint32_t rec = w.recNo();
    const auto& held = w.lockList();
    const bool heldBefore = w.fileLocked() || std::find(held.begin(), held.end(), rec) != held.end();
    // Given up: the figures stay those of before, and the caller is told so.
    if (!ui::NetFunz("RLOCK")) return false;
    const masters::StockFigures f = articleStock(code, flags);
    ui::GSelect("Q_ARTICO");
    writeArticleStock(f);
    const double scomin = w.fieldGet("SCOMIN").number();
    // A lock the caller held already (the article's own form) stays the caller's.
    if (heldBefore)
        w.goTo(rec);
    else
        w.unlock(rec);

    if (lAlert) warnLevel(code, f.giacenz, scomin);
    return true;
}

void tellStockLevel(std::string_view cod_art) {
    const std::string code = base::Padr(cod_art, masters::kArticleCodeWidth);
    if (!ui::GSelect("Q_ARTICO")) return;
    table::WorkArea& w = *table::current();
    w.setOrder(masters::kArticleByCode);
    if (!w.seek(base::Value(code), false)) return;
    warnLevel(code, masters::thousandths(w.fieldGet("GIACENZ").number()), w.fieldGet("SCOMIN").number());
}

} // namespace stock
