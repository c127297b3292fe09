#include "accounting/vat_codes.hpp"

#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/value.hpp"
#include "platform/table/workspace.hpp"

namespace accounting {
namespace {

std::string text(const table::WorkArea& w, const char* field) {
    const base::Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

} // namespace

std::vector<VatCodeSums> vatCodeSums() {
    std::vector<VatCodeSums> sums;
    table::WorkArea* t = table::area("Q_TABE03");
    if (!t) return sums;
    const std::uint32_t rec = t->recCount();
    sums.reserve(rec);
    for (std::uint32_t x = 1; x <= rec; ++x) {
        t->goTo(x);
        VatCodeSums s;
        s.code = text(*t, "COD_IVA");
        s.des = text(*t, "DES_IVA");
        s.deleted = t->deleted();
        const base::Value indetra = t->fieldGet("INDETRA");
        s.deductible = text(*t, "ESENTE") != "S" && !(indetra.isNumber() && indetra.number() != 0);
        sums.push_back(std::move(s));
    }
    return sums;
}

VatCodeSums* sumsOf(std::vector<VatCodeSums>& sums, const std::string& code) {
    VatCodeSums* first = nullptr;
    for (VatCodeSums& s : sums) {
        if (s.code != code) continue;
        if (!s.deleted) return &s;
        if (!first) first = &s;
    }
    return first;
}

std::int64_t signedCents(const std::string& segno, double v) {
    const std::int64_t c = std::llround(v * 100);
    return segno == "A" ? c : -c;
}

std::string plainAmount(std::int64_t cents, bool sign, int width) {
    if (!sign && cents < 0) cents = -cents;
    return base::Str(static_cast<double>(cents) / 100, width, 2);
}

} // namespace accounting
