#pragma once
// prr103_art: the articles of the current season replace the article table
// of one company of the accounting ERP; PRR103: the season's customer orders
// replace its quote table, with the article rows of their articles.
//
// Each export is one transaction: the old rows of its tables go and the new
// ones come together, or (the connection, a statement or the commit failing)
// the tables stay as they were and the user is told why. "Esportazione
// Effettuata." only follows a committed export.
#include <string>
#include <vector>

#include "customers/kesmo/transfer/adhoc_export.hpp"

namespace kesmo::transfer {

// The article row of the article export for an article of Q_ARTICO.
std::vector<RemoteValue> articleExportRow(const ArticleFacts& a, const std::string& stag);

// The rows of the article export: the articles of Q_ARTICO of season `stag`
// whose trimmed code is 13 characters, in code order. Q_ARTICO and KS_CTRV
// are selected here.
std::vector<std::vector<RemoteValue>> seasonArticleRows(const std::string& stag);

// The quote rows and the article rows of the order export of season `stag`
// (Q_ORDINI, Q_RIORD, Q_ARTICO, KS_CTRV, KS_LINEE, KS_TAG and KS_TAB_C
// selected here), each order and new article shown on the current form as
// it is read.
struct OrderExport {
    std::vector<std::vector<RemoteValue>> quotes, articles;
};
OrderExport seasonOrderRows(const std::string& stag);

bool prr103_art();
bool PRR103();

} // namespace kesmo::transfer
