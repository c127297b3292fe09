/*
 * Turns chosen seasons into two-character codes that decide which order headers count, and keeps
 * lists of articles and customers free of repeats. siglaSeasonPrefixes supplies the codes that
 * headerTaken tests, and headerSeasonCode prepares the other side of that test. The season codes
 * depend on the public variable sys_aStag; the other functions work only from their arguments or
 * their own list.
 */
#include "customers/kesmo/transfer/selection.hpp"

#include <algorithm>

#include "customers/kesmo/base/conv_anno.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"

namespace kesmo::transfer {

namespace {

// Inserts `key` into the sorted `keys`; false when it was there.
bool insertOnce(std::vector<std::string>& keys, const std::string& key) {
    // The search result doubles as the insertion point, which keeps `keys` in the order the next
    // binary search relies on.
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at != keys.end() && *at == key) return false;
    keys.insert(at, key);
    return true;
}

} // namespace

bool plainEquals(const std::string& left, const std::string& right) {
    // The operands are not interchangeable: "AB12" against "AB" is true, "AB" against "AB12"
    // false.
    return left.size() >= right.size() && left.compare(0, right.size(), right) == 0;
}

std::vector<std::string> selectedSeasons(const std::vector<std::string>& all, const std::string& start) {
    const auto at = std::find(all.begin(), all.end(), start);
    if (at == all.end()) return all;
    return std::vector<std::string>(at, all.end());
}

std::vector<std::string> siglaSeasonPrefixes(const std::vector<std::string>& seasons) {
    std::vector<std::string> out;
    const base::Value* kinds = macro::findPublic("sys_aStag");
    for (const std::string& season : seasons) {
        const std::optional<std::string> year = ConvAnnoKesmo(season, std::nullopt);
        // A season without a year character adds no code, and without a sys_aStag array none does;
        // headerTaken then refuses every header.
        if (!year || !kinds || !kinds->isArray()) continue;
        for (const base::Value& kind : kinds->array()) {
            if (!kind.isArray() || kind.array().size() < 2 || !kind.array()[0].isText() || !kind.array()[1].isText())
                continue;
            if (kind.array()[0].text() != base::Left(season, 1)) continue;
            // One code per character: year "5" with the text "AB" gives "5A" and "5B".
            for (char c : kind.array()[1].text()) out.push_back(*year + c);
            break;
        }
    }
    return out;
}

// With "---" headerTaken looks for "--", so such a header is refused unless a code starts that
// way.
std::string headerSeasonCode(bool isText, const std::string& value) { return isText ? value : std::string("---"); }

bool headerTaken(const std::string& seasonCode, const std::vector<std::string>& prefixes) {
    const std::string head = base::Left(seasonCode, 2);
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& x) { return base::Left(x, 2) == head; });
}

bool seasonSelected(const std::string& stag, const std::vector<std::string>& seasons) {
    return std::find(seasons.begin(), seasons.end(), stag) != seasons.end();
}

bool ArticleList::add(const std::string& code, const std::string& season) {
    // sorted_ only answers whether a code is known, while entries_ keeps the order of arrival;
    // both must grow together.
    if (!insertOnce(sorted_, code)) return false;
    entries_.push_back({code, season});
    return true;
}

bool CustomerList::add(const CustomerEntry& entry) {
    // The code is compared whole, so the caller must already have cut it to its key length.
    if (!insertOnce(sorted_, entry.code)) return false;
    entries_.push_back(entry);
    return true;
}

std::string categoryFor(const std::string& controven, const base::Array& table) {
    const auto category = [](const base::Value& row) {
        return row.isArray() && row.array().size() > 1 && row.array()[1].isText() ? row.array()[1].text()
                                                                                   : std::string();
    };
    // Row order decides: for "0102", a row "01" standing before a row "0102" wins. A matching row
    // without a text category yields "", not the first row's category.
    for (const base::Value& row : table)
        if (row.isArray() && !row.array().empty() && row.array()[0].isText() &&
            plainEquals(controven, row.array()[0].text()))
            return category(row);
    return table.empty() ? std::string() : category(table.front());
}

std::vector<std::string> missingModels(const std::vector<std::string>& articleCodes,
                                       const std::function<bool(const std::string& model)>& pictureExists) {
    std::vector<std::string> out;
    for (const std::string& code : articleCodes) {
        const std::string model = base::Left(code, 7);
        // Models already listed skip the picture test; one whose picture exists is tested again
        // for each of its articles.
        if (std::find(out.begin(), out.end(), model) == out.end() && !pictureExists(model)) out.push_back(model);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string missingModelsQuestion(const std::vector<std::string>& models) {
    if (models.empty()) return std::string();
    std::string line;
    for (const std::string& m : models) line += m + " - ";
    // Drops the last " - ", so "A - B - " becomes "A - B"; the early return for an empty list
    // keeps the subtraction from wrapping.
    line.resize(line.size() - 3);
    return "Mancano le seguenti referenze d'ordine:;" + line + ";;Confermi comunque la stampa?";
}

} // namespace kesmo::transfer
