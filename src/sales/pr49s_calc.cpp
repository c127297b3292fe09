// The figures beside a till receipt: its takings by the articles' statistical
// categories, its total and the day's takings of every row of its date.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "masters/article.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "sales/pr49s.hpp"
#include "sales/pr49s_rows.hpp"
#include "shell/session_settings.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales {
namespace {

using base::Value;

constexpr int kByDate = 4;  // tag DATA: DAT_SCO

std::string categoryName(const std::string& categor) {
    const table::KeepArea keep;
    std::string name(20, ' ');
    if (ui::GSelect("CATSTAT")) {
        table::WorkArea& c = *table::current();
        if (c.seekIn(1, Value(categor), false)) name = base::Padr(c.fieldGet("DESCRIZ").text(), 20);
    }
    return name;
}

std::string amount14(double v) { return base::Str(v, 14, 2); }

} // namespace

ReceiptTotals receiptTotals(const base::Date& dat_sco, const std::string& num_sco) {
    ReceiptTotals t;
    const table::KeepArea keep;
    table::WorkArea& s = receipts();
    const std::uint32_t rec = s.recNo();
    // Scopes belong to their order: the receipt's restriction on order 1
    // stays while the date tag is walked.
    const int order = s.order();
    s.setOrder(kByDate);
    for (s.seek(Value(dat_sco), false); !s.eof() && s.fieldGet("DAT_SCO").date() == dat_sco; s.skip(1)) {
        const double incasso = s.fieldGet("INCASSO").number();
        if (s.fieldGet("NUM_SCO").text() == num_sco) {
            t.receipt += incasso;
            const std::optional<masters::Article> a = masters::readArticle(s.fieldGet("COD_ART").text());
            const std::string categor = a ? base::Padr(a->categor, 3) : std::string(3, ' ');
            if (!base::Trim(categor).empty()) {
                auto it = std::find_if(t.categories.begin(), t.categories.end(),
                                       [&](const ReceiptTotals::Category& c) { return c.categor == categor; });
                if (it == t.categories.end()) t.categories.push_back({categor, categoryName(categor), incasso});
                else it->sum += incasso;
            }
            receipts();
        }
        t.day += incasso;
    }
    s.setOrder(order);
    s.goTo(rec);
    t.receipt = base::Round(t.receipt, 2);
    t.day = base::Round(t.day, 2);
    for (auto& c : t.categories) c.sum = base::Round(c.sum, 2);
    return t;
}

double pr49s_calc(const TillReceipt& r) {
    const ReceiptTotals t = receiptTotals(r.dat_sco.isDate() ? r.dat_sco.date() : base::Date(), r.number());
    window::Form* f = ui::currentForm();
    if (!f) return t.receipt;
    const int R = f->MaxRow(), C = f->MaxCol();
    const std::string font = shell::sysText("sys_font");
    ui::G_Frame(R - 4, 110, R - 10, C - 111, ui::defVga());
    ui::G_Frame(R - 4, 110, R - 10, C - 111, 0);
    ui::Ubarra(7, 110, 8.3, C - 2, true);
    ui::GSay(7.3, 132, Value(std::string("Totali per categoria statistica")),
             {.clr = 1, .justy = 0, .sfont = "Verdana", .gr = ui::defFontHeight() * 1.2});
    // The box holds rows 9 to R - 5; categories beyond them are not shown.
    for (std::size_t n = 1; n <= t.categories.size() && 8 + static_cast<int>(n) <= R - 5; ++n) {
        const ReceiptTotals::Category& c = t.categories[n - 1];
        ui::GSay(8 + static_cast<double>(n), C - 3, Value(c.categor + "|" + c.descriz + "|" + amount14(c.sum)),
                 {.clr = 2, .justy = 1, .sfont = font});
    }
    ui::Ubarra(R - 5, 2, R - 3, 108, true);
    ui::GSay(R - 4.5, 40, Value("Totale Giornaliero: " + amount14(t.day)), {.justy = 1, .sfont = font});
    ui::GSay(R - 4.5, 105, Value("TOTALE SCONTRINO  : " + amount14(t.receipt)), {.justy = 1, .sfont = font});
    return t.receipt;
}

} // namespace sales
