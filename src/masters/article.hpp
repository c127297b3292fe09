#pragma once
// The article record Q_ARTICO as the stock engine and the article readers see
// it: the stock figures and the rule that derives them from the movements.
// The figures are never added to: each recomputation sums all of the article's
// movements again and replaces every stock field.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/date.hpp"

namespace table {
class WorkArea;
}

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

// The fields of an article record as its readers use them (document rows copy
// description, unit, prices, VAT code, discounts and commission from it). Text
// fields hold their stored width.
struct Article {
    std::string cod_art, descriz, descri2, unimis, cod_iva, codice, codicep, note, note1, categor, primari,
        cod_alt, stag;
    double prezzo = 0, prezzo2 = 0, prezzoi = 0, costo = 0, ricarico = 0, minfatt = 0;
    double sconto = 0, sconto1 = 0, sconto2 = 0, sconto3 = 0, sconto4 = 0, sconto5 = 0, provvi = 0;
    double giacenz = 0, carichi = 0, scarich = 0, impegna = 0, ordinat = 0, scomin = 0, consumo = 0, peso = 0;
    std::array<double, kWarehouseColumns> qta{};
    base::Date ult_mov;
    bool hasBill() const { return hasBillOfMaterials(primari); }
};

// The article of code `cod_art` (padded to 20), sought exactly on tag 1 of
// Q_ARTICO without a lock; nullopt when there is none (or the table cannot be
// opened). The caller's work area is current again on return; Q_ARTICO stands
// on the article (at the end of the table when it is missing).
std::optional<Article> readArticle(std::string_view cod_art);

// How an article record was made.
enum class NewArticle {
    Appended,  // appended with its code, current and locked
    Exists,    // an article with that code is there already (now current); nothing appended
    Refused    // a lock or the append was given up (the table access told the user); when
               // only the last lock of the new record was, it stands with its code alone
};
// Appends the article `cod_art` unless it exists: the code is sought again
// under the file lock of Q_ARTICO before the append, so two workstations
// creating one code at once make one record. `fill` writes the rest of the
// new record under that lock, in the write that stores it: the record is
// whole by itself, appended under the record of a new code (new_code.hpp),
// so that a kill leaves no blank or half-filled article the next start does
// not take back; one another workstation left being created is taken back
// and made again. On Appended the file lock is gone and the new record stays
// locked; Q_ARTICO is selected.
NewArticle appendArticle(std::string_view cod_art, const std::function<void(table::WorkArea&)>& fill = {});

} // namespace masters
