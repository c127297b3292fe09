/*
 * Interprets the codes held in the label tables: a group's type leads to its language set, and a
 * composition record to its components, whose materials are then looked up and written out in
 * those languages. The table readers take the current record of the work area they are given.
 * Looking up a material moves the materials table, so a caller that needs its old position must
 * save it.
 */
#include "customers/labels/label_codes.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/table/work_area.hpp"

namespace labels {

const std::vector<std::string>& labelTypes() {
    static const std::vector<std::string> types = {"1 - STANDARD", "2 - SPAGNA  ", "3 - ASIA    "};
    return types;
}

const std::vector<std::string>& languageSets() {
    // The position in this list is the type less one, so it must keep the order and length of
    // labelTypes: type 2 gives "189".
    static const std::vector<std::string> sets = {"1234567", "189", "1234567"};
    return sets;
}

namespace {

// VAL() of a code: the leading digits after blanks, 0 when none.
int leadingNumber(const std::string& s) {
    std::size_t i = s.find_first_not_of(' ');
    int n = 0;
    // Capping at 1000 keeps a long run of digits from overflowing; the callers tell apart small
    // values, so the cap changes no result.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = std::min(n * 10 + (s[i] - '0'), 1000);
    return n;
}

} // namespace

int labelType(const std::string& codLing) {
    return std::clamp(leadingNumber(codLing), 1, static_cast<int>(labelTypes().size()));
}

const std::string& languageSet(int type) {
    const std::vector<std::string>& sets = languageSets();
    return sets[static_cast<std::size_t>(std::clamp(type, 1, static_cast<int>(sets.size())) - 1)];
}

// With the two codes A and B, a "1" gives A and a "2" gives B, or A again when B is blank.
std::string supplierLabel(const std::string& fornEt, const std::string& first, const std::string& second) {
    switch (leadingNumber(fornEt)) {
    case 0: return std::string(4, ' ');
    case 1: return first;
    default: return base::Trim(second).empty() ? first : second;
    }
}

std::vector<Component> components(const table::WorkArea& w) {
    std::vector<Component> out;
    for (int k = 1;; ++k) {
        const int prc = w.fieldPos("PRC" + std::to_string(k)), mat = w.fieldPos("ETI_M" + std::to_string(k));
        if (prc <= 0 || mat <= 0) break;
        const base::Value m = w.fieldGet(mat);
        if (!m.isText() || base::Trim(m.text()).empty()) continue;
        const base::Value p = w.fieldGet(prc);
        out.push_back({p.isNumber() ? static_cast<int>(p.number()) : 0, m.text()});
    }
    return out;
}

bool shareWithoutMaterial(const table::WorkArea& w) {
    for (int k = 1;; ++k) {
        const int prc = w.fieldPos("PRC" + std::to_string(k)), mat = w.fieldPos("ETI_M" + std::to_string(k));
        if (prc <= 0 || mat <= 0) return false;
        const base::Value m = w.fieldGet(mat), p = w.fieldGet(prc);
        // A line counts here when its material is blank and its percentage is a number other than
        // 0; a wholly empty line does not.
        if ((!m.isText() || base::Trim(m.text()).empty()) && p.isNumber() && p.number() != 0) return true;
    }
}

std::string materialKey(const std::string& code) { return base::Padr(base::Upper(base::Alltrim(code)), 20); }

bool seekMaterial(table::WorkArea& materials, const std::string& code) {
    // Order 1 is used when the table has no order named COD.
    const int tag = materials.orderPos("COD") > 0 ? materials.orderPos("COD") : 1;
    if (materials.seekIn(tag, base::Value(materialKey(code)), false)) return true;
    // A code stored in small letters by an older hand is found as written.
    const std::string asGiven = base::Padr(base::Alltrim(code), 20);
    // The second seek is skipped when the code as written equals the key already tried.
    return asGiven != materialKey(code) && materials.seekIn(tag, base::Value(asGiven), false);
}

std::string materialText(table::WorkArea& materials, const std::string& code, const std::string& languages) {
    if (base::Alltrim(code).empty() || !seekMaterial(materials, code)) return {};
    const std::string name = base::Trim(materials.fieldGet("COD").text());
    // The start position is held to the length of the name, because substr throws when it begins
    // past the end of an empty one.
    std::string out = name.substr(0, 1) + base::Lower(name.substr(std::min<std::size_t>(1, name.size())));
    for (char d : languages) {
        if (d < '1' || d > '9') continue;
        // Language digits map to field positions by adding 2, so "189" reads fields 3, 10 and 11
        // in that order. Inserting a field before them in the materials table would shift the
        // languages.
        const base::Value v = materials.fieldGet(d - '0' + 2);
        const std::string t = v.isText() ? base::Trim(v.text()) : std::string();
        if (!t.empty()) out += "/" + t;
    }
    return out;
}

} // namespace labels
