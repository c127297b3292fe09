/*
 * Gives the VAT prints one shared reading of the journal: which side a causal falls on, how an
 * entry's rows are walked, and where each row's amounts accumulate. A run calls vatCodeSums once,
 * then sumsOf for its rows, adding signedCents results to the element returned; plainAmount turns
 * cents back into text only for printing.
 */
#include "accounting/vat_codes.hpp"

#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/table/workspace.hpp"

namespace accounting {

// The result indexes the two-element sums, so callers must test for -1 first.
int settlementSide(const std::string& cau) {
    if (cau == "01" || cau == "02" || cau == "05" || cau == "06") return 0;
    if (cau == "03" || cau == "04") return 1;
    return -1;
}

bool protocolled(const table::WorkArea& entry) { return base::Val(table::fieldText(entry, "PROTIVA")) != 0; }

std::string entryKey(const table::WorkArea& entry) {
    return table::fieldText(entry, "ANN_IVA") + table::fieldText(entry, "NUM_IVA");
}

// The row number is padded to three characters as in the tag's key; an unpadded "1" would not
// match.
bool firstRowOf(table::WorkArea& rows, const std::string& key) { return rows.seek(base::Value(key + "  1"), false); }

bool rowOf(const table::WorkArea& rows, const std::string& key) {
    return !rows.eof() && table::fieldText(rows, "ANN_IVA") + table::fieldText(rows, "NUM_IVA") == key;
}

std::vector<VatCodeSums> vatCodeSums() {
    std::vector<VatCodeSums> sums;
    table::WorkArea* t = table::area("Q_TABE03");
    if (!t) return sums;
    const std::uint32_t rec = t->recCount();
    sums.reserve(rec);
    for (std::uint32_t x = 1; x <= rec; ++x) {
        t->goTo(x);
        VatCodeSums s;
        s.code = table::fieldText(*t, "COD_IVA");
        s.des = table::fieldText(*t, "DES_IVA");
        s.deleted = t->deleted();
        const base::Value rate = t->fieldGet("ALI_IVA");
        s.rate = rate.isNumber() ? rate.number() : 0;
        const base::Value indetra = t->fieldGet("INDETRA");
        // Any non-zero INDETRA, even a partial share, keeps the code's whole VAT out of the
        // settlement balance.
        s.deductible = table::fieldText(*t, "ESENTE") != "S" && !(indetra.isNumber() && indetra.number() != 0);
        sums.push_back(std::move(s));
    }
    return sums;
}

VatCodeSums* sumsOf(std::vector<VatCodeSums>& sums, const std::string& code) {
    const auto mark = [](VatCodeSums* s) {
        s->counted = true;
        return s;
    };
    const std::string digits = base::Trim(code);
    if (digits.empty()) return nullptr;
    VatCodeSums* first = nullptr;
    for (VatCodeSums& s : sums) {
        // Compared untrimmed, so "22" does not match a record holding "22 ".
        if (s.code != code) continue;
        if (!s.deleted) return mark(&s);
        if (!first) first = &s;
    }
    if (first) return mark(first);
    if (digits.find_first_not_of("0123456789") == std::string::npos) {
        const double rate = base::Val(digits);
        for (VatCodeSums& s : sums)
            if (!s.deleted && s.rate == rate) return mark(&s);
    }
    // Left undeleted, so later rows of the same code find this element in the first loop instead
    // of adding another.
    VatCodeSums unknown;
    unknown.code = code;
    unknown.des = "* INESISTENTE *";
    sums.push_back(std::move(unknown));
    return mark(&sums.back());
}

// Rounding each row to cents before summing keeps totals exact.
std::int64_t signedCents(const std::string& segno, double v) {
    const std::int64_t c = documents::cents(v);
    return segno == "A" ? c : -c;
}

std::string plainAmount(std::int64_t cents, bool sign, int width) {
    if (!sign && cents < 0) cents = -cents;
    return base::Str(static_cast<double>(cents) / 100, width, 2);
}

} // namespace accounting
