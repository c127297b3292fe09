#pragma once
// The article record Q_ARTICO as the stock engine and the article readers see
// it: the stock figures and the rule that derives them from the movements.
// The figures are never added to: each recomputation sums all of the article's
// movements again and replaces every stock field.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace masters {

inline constexpr int kArticleCodeWidth = 20;  // COD_ART
inline constexpr int kWarehouseColumns = 20;  // QTA00 ... QTA19

// The order numbers of Q_ARTICO's tags.
inline constexpr int kArticleByCode = 1;         // Q_ARTIK1, COD_ART
inline constexpr int kArticleByDescription = 2;  // Q_ARTIK2, DESCRIZ

// The stock column of a warehouse code: 0 to 19 for exactly "00" to "19",
// nullopt for any other code ("20", "A1", " 1", blank).
std::optional<int> warehouseColumn(std::string_view nmag);
// The name of stock column i (0 to 19): "QTA00" ... "QTA19".
std::string warehouseField(int column);

// The stock figures of one article, summed in thousandths of the unit (the
// three decimals of every quantity field), so a sum is exact whatever order
// the movements come in.
struct StockFigures {
    std::int64_t giacenz = 0;  // movements of the warehouses that count in the stock
    std::int64_t carichi = 0;  // movements with a quantity above 0, every warehouse
    std::int64_t scarich = 0;  // the other movements (0 included), every warehouse
    std::array<std::int64_t, kWarehouseColumns> qta{};  // per warehouse "00" ... "19"

    // Adds one movement of `milli` thousandths in warehouse `nmag`; `counted`
    // is false when that warehouse is left out of the stock total.
    void add(std::int64_t milli, std::string_view nmag, bool counted) {
        if (counted) giacenz += milli;
        if (const auto c = warehouseColumn(nmag)) qta[static_cast<std::size_t>(*c)] += milli;
        if (milli > 0) carichi += milli;
        else scarich += milli;
    }
    friend bool operator==(const StockFigures&, const StockFigures&) = default;
};

// A quantity in thousandths as a number of the unit.
inline double units(std::int64_t milli) { return static_cast<double>(milli) / 1000.0; }
// A number of the unit in thousandths (rounded half away from zero).
std::int64_t thousandths(double quantity);

// The stored text of a numeric field with three decimals ("   -12.500") in
// thousandths, read without going through a binary number; nullopt when the
// text is not a plain number (asterisks of an overflow, stray characters).
std::optional<std::int64_t> parseThousandths(std::string_view stored);

// Only "S" in PRIMARI marks an article with a bill of materials.
inline bool hasBillOfMaterials(std::string_view primari) { return primari == "S"; }

} // namespace masters
