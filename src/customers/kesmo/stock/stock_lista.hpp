#pragma once
// The free stock of the season (garments bound to no order: CODICE
// "C0000000", MOD_ACC "M") ready in the warehouse ("ASS") or still to cut
// ("   "), per drop, model, article and size: the screen with one tab page per
// drop, its filter on the status and the models, and its graphic print.
#include <array>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace table {
class PrivateTable;
class WorkArea;
}

namespace kesmo::stock {

// The two statuses the list counts, their list names and their columns of
// the work table, position by position.
inline constexpr std::array<const char*, 2> kStockStatuses{"ASS", "   "};
inline constexpr std::array<const char*, 2> kStockNames{"DISPONIBILI", "AL TAGLIO  "};
inline constexpr std::array<const char*, 2> kStockColumns{"Pronto", "Taglio"};

// One size table of nation "IT": its drop and its twelve labels.
struct SizeSet {
    std::string drop;
    std::array<std::string, 12> labels;
};
// The size tables of nation "IT" in the order of NAZ + DROP.
std::vector<SizeSet> sizeSets();
// The labels of `drop`'s size table (blanks when it has none).
std::array<std::string, 12> sizeLabels(const std::vector<SizeSet>& sets, const std::string& drop);

// One article counter: DROP + X_STATUS + COD_ART, the garments per size
// position and their total.
struct ArticleCount {
    std::string key;
    std::array<double, 12> sizes{};
    double total = 0;
};

// The list's work table, known as "TmpSt" + user number, made anew in `work`
// (one row per drop and model, tag K1 on DROP + MODELLO) in the workstation's
// private folder, never in the data folder: a user who may only look can list
// the stock, and writes nothing shared. False when it cannot be made.
std::string workTableName();
bool createWorkTable(table::PrivateTable& work);

// Counts the season's free stock of KS_R_BAR (its season scope in force) into
// article counters sorted by key, and the models into `work`.
std::vector<ArticleCount> countFreeStock(const std::vector<SizeSet>& sets, table::WorkArea& work);

// The list text of `drop` for status position `status` (1 or 2) over the
// marked models of `work`; `total` gets the garments listed.
std::string stockMemo(const std::vector<ArticleCount>& counts, table::WorkArea& work, const std::string& drop,
                      int status, double& total);

base::Value stock_lista();
base::Value stock_memo();
base::Value stock_filtro();
base::Value stock_stampa();

} // namespace kesmo::stock
