#include "documents/due_dates.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

int lastDay(int year, int month) { return base::Date::fromYmd(year, month, 1).endOfMonth().day(); }

// The months a step of `days` adds: whole multiples of 30 up to 150, else none.
int monthsOf(int days) {
    for (int m = 1; m <= 5; ++m)
        if (days == 30 * m) return m;
    return 0;
}

} // namespace

PaymentTerms readPaymentTerms(const std::string& cod_pag) {
    PaymentTerms t;
    t.cod_pag = base::Padr(cod_pag, 3);
    table::KeepArea keep;
    if (ui::GSelect("Q_TABE02")) {
        table::WorkArea& w = *table::current();
        if (w.seekIn(1, base::Value(t.cod_pag), false)) {
            const auto number = [&](const std::string& f) {
                return w.fieldPos(f) > 0 ? static_cast<int>(w.fieldGet(f).number()) : 0;
            };
            const auto text = [&](const std::string& f) {
                return w.fieldPos(f) > 0 ? w.fieldGet(f).text() : std::string();
            };
            t.found = true;
            t.tipop = text("TIPOP");
            t.part = text("PART");
            t.postsn = text("POSTSN");
            t.nrim = number("NRIM");
            for (int k = 0; k < 5; ++k) {
                t.gg[static_cast<std::size_t>(k)] = number("GG" + std::to_string(k + 1));
                t.gv[static_cast<std::size_t>(k)] = number("GV" + std::to_string(k + 1));
            }
            for (int k = 0; k < 3; ++k) t.mesees[static_cast<std::size_t>(k)] = number("MESEES" + std::to_string(k + 1));
        }
    }
    return t;
}

DueDateRule::DueDateRule(const PaymentTerms& terms, base::Date documentDate)
    : terms_(terms), documentDate_(documentDate), previous_(documentDate) {}

base::Date DueDateRule::next(int k) {
    if (k <= 0 || documentDate_.empty()) return documentDate_;
    const auto at = [](const std::array<int, 5>& a, int n) { return n < 1 ? 0 : a[static_cast<std::size_t>(std::min(n, 5) - 1)]; };
    const int gg = at(terms_.gg, k), gv = at(terms_.gv, k);

    if (base::Trim(terms_.part) == "D") {
        previous_ = documentDate_ + gg + gv;
        return previous_;
    }

    int month = previous_.month(), year = previous_.year();
    if (flgm_) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        flgm_ = false;
    }
    month += monthsOf(gg - at(terms_.gg, k - 1));
    if (month > 12) {
        month -= 12;
        ++year;
    }
    int day = lastDay(year, month);

    const std::string postsn = base::Trim(terms_.postsn);
    const bool listed = std::find(terms_.mesees.begin(), terms_.mesees.end(), month) != terms_.mesees.end();
    if (gv != 0 && (listed || postsn == "N" || postsn.empty())) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
        day = std::min(gv, lastDay(year, month));
        flgm_ = true;
    }
    previous_ = base::Date::fromYmd(year, month, std::max(day, 1));
    return previous_;
}

} // namespace documents
