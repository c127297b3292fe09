#pragma once
// The selection rules of the order transfer from the order ERP and of the
// order confirmation print: which ERP order headers a run takes, the lists of
// articles and customers it updates (first occurrence wins), the translation
// of an ERP sales category into this system's article category, the check of
// this system's orders against the ERP, and the list of models without a
// picture before a reference print.
//
// Comparisons: `==` below is exact (same length, same characters, blanks
// included); plainEquals is the comparison with exactness off.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::transfer {

// Equality with exact comparison off: true when `left` begins with `right`
// over the whole of `right` (blanks included), so an empty `right` always
// matches and a shorter `left` never does.
bool plainEquals(const std::string& left, const std::string& right);

// The selected seasons: `all` (KS_STAG's codes in the order of its tag 1,
// year then letter) from `start` on. A start that is not in the list keeps
// them all.
std::vector<std::string> selectedSeasons(const std::vector<std::string>& all, const std::string& start);

// The ERP season codes of the selected seasons, two characters each: the
// ERP year character of the season (ConvAnnoKesmo) followed, in turn, by each
// season character of its kind (element 2 of the sys_aStag entry whose letter
// is the season's first character): two codes a season.
std::vector<std::string> siglaSeasonPrefixes(const std::vector<std::string>& seasons);

// Rule 1: the season code of an ERP order header, its column when that holds
// text (isText), else "---"; the header is taken when its first two
// characters equal the first two of some ERP season code, compared exactly.
std::string headerSeasonCode(bool isText, const std::string& value);
bool headerTaken(const std::string& seasonCode, const std::vector<std::string>& prefixes);

// Rules 4 and 9: `stag` is one of the selected seasons (exact).
bool seasonSelected(const std::string& stag, const std::vector<std::string>& seasons);

// Rules 5 and 6: the articles to create or update, {code, season}; an
// article named again keeps the season it first came with.
struct ArticleEntry {
    std::string code, season;
};
class ArticleList {
public:
    // Appends {code, season} unless the code is in the list; true when added.
    bool add(const std::string& code, const std::string& season);
    const std::vector<ArticleEntry>& entries() const { return entries_; }

private:
    std::vector<ArticleEntry> entries_;
    std::vector<std::string> sorted_;
};

// Rule 7: the customers to create or update, keyed by the first seven
// characters of the ERP customer code; the first order's data wins.
struct CustomerEntry {
    std::string code, name, address, locality, province;
};
class CustomerList {
public:
    bool add(const CustomerEntry& entry);
    const std::vector<CustomerEntry>& entries() const { return entries_; }

private:
    std::vector<CustomerEntry> entries_;
    std::vector<std::string> sorted_;
};

// Rule 8: the article category of an ERP sales category: CATEGOR (element 2)
// of the first row of `table` (KS_CTRV's rows in CONTROVEN order, each an
// array of its fields) whose CONTROVEN begins `controven` (plainEquals), else
// of the first row; "" for an empty table.
std::string categoryFor(const std::string& controven, const base::Array& table);

// Rule 10: the models (first seven characters of each article code) whose
// picture is missing, once each, in ascending order; and the question the
// print asks about them ("" when none is missing).
std::vector<std::string> missingModels(const std::vector<std::string>& articleCodes,
                                       const std::function<bool(const std::string& model)>& pictureExists);
std::string missingModelsQuestion(const std::vector<std::string>& models);

} // namespace kesmo::transfer
