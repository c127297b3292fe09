#pragma once
// The domain of every numeric field of the tables, declared beside their
// structures: the width and decimals the structure gives, and what the
// field's sense adds (a percentage 0 to 100, a count never below 0, a rate
// above 0, a short list of values). A field no rule names is a figure of any
// sign that fits its width.
#include <optional>
#include <string_view>
#include <vector>

#include "dictionary/z_stru.hpp"
#include "platform/get/field_domain.hpp"

namespace dict {

// One declaration: the fields of data file `file` ("*": of every file) named
// `field`, or beginning with it when it ends with "*", take the domain `make`
// builds from their width and decimals. The first rule that names a field
// decides.
struct DomainRule {
    const char* file;
    const char* field;
    get::FieldDomain (*make)(int len, int dec);
};
const std::vector<DomainRule>& domainRules();

// Whether `rule` names field `field` of file `file` (both upper case).
bool ruleNames(const DomainRule& rule, std::string_view file, std::string_view field);

// The domain of a numeric field of a structure entry.
get::FieldDomain fieldDomain(const StruEntry& entry, const FieldDef& field);
// The domain of field `field` of data file `file` (any letter case), looked
// up in the structures and those of the site's tables; none for a field that
// is not numeric or not there.
std::optional<get::FieldDomain> fieldDomain(std::string_view file, std::string_view field);

} // namespace dict
