#pragma once
// The web stock of the season: the table KS_STOCK, one row per drop and
// article with the free-stock garments per size, recounted from the garment
// barcodes (also those of earlier seasons, through the code conversion
// table), kept by the user on one screen and published to the web-stock
// database over ODBC.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/value.hpp"

namespace devices {
class OdbcSession;
}

namespace kesmo::stock {

inline constexpr const char* kWebStock = "KS_STOCK";
inline constexpr const char* kWebConversion = "KS_STO_C";
inline constexpr const char* kWebDrop = "6";
inline constexpr const char* kWebDataSource = "kesmo_stock";
inline constexpr const char* kWebTable = "stock";
inline constexpr const char* kKindColour = "COLORE    ";
inline constexpr const char* kKindArticle = "ARTICOLO  ";
inline constexpr const char* kKindModel = "MODELLO   ";

// The web categories of a season: {8-character account code, text}, the
// coats for a season beginning with "W", the other three for any other.
std::vector<std::pair<std::string, std::string>> webCategories(const std::string& season);
bool isWebCategory(const std::vector<std::pair<std::string, std::string>>& cats, const std::string& codicep);

// The description of an article of Q_ARTICO (current record): DESL1_1
// trimmed, then "\" and DESL1_2 trimmed when it is not empty, cut to 40.
std::string webDescription(const std::string& desl11, const std::string& desl12);

// Recounts the season's rows of KS_STOCK (open, current order IDX1 scoped to
// the season) from KS_R_BAR (its season scope in force), Q_ARTICO and
// KS_STO_C; `progress` gets the texts of the progress display.
void importWebStock(const std::string& season, const std::array<std::string, 12>& labels);

// The two totals of the season's rows: every row's garments and the rows not
// held back; and the label that shows them.
struct WebTotals {
    double all = 0, available = 0;
};
WebTotals webTotals();
std::string totalsLabel(const WebTotals& t);

// The columns of the remote table and the rows of the season that go there:
// not held back and with garments.
const std::vector<std::string>& webColumns();
std::vector<std::vector<std::optional<std::string>>> webRows();

// Connects `session` to the web-stock data source with the user, password
// and database of its own entry of the ODBC configuration.
bool connectWebStock(devices::OdbcSession& session);
// Replaces the remote table's rows by webRows() in one transaction: "" when
// committed, else the driver's words (the old rows stay).
std::string exportWebStock(devices::OdbcSession& session);

base::Value Stock_web();
base::Value stock_tot();
base::Value Stock_web_v();
base::Value stock_web_ins();

} // namespace kesmo::stock
