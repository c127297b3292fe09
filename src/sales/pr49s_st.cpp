// The till receipt print: a narrow receipt on the graphic printer, the body
// in print cells 29 characters wide at column 1, so that every amount ends
// under the heading "Prezzo".
#include <cmath>
#include <set>
#include <string>

#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "sales/pr49s.hpp"
#include "sales/pr49s_rows.hpp"
#include "shell/computer_time.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales {
namespace {

using base::Value;

constexpr int kByDate = 4;  // tag DATA: DAT_SCO

std::string amount8(double v) { return base::Str(v, 8, 2); }

// The body of the receipt, one line after another from its first row, a new
// page when a line would fall below the page's last row.
class Body {
public:
    explicit Body(int row) : row_(row) {}
    void line(const std::string& text, bool bold = false) {
        if (ui::sysOPS() && row_ > ui::XMaxRow(*ui::sysOPS()) - 1) {
            print::NewPage();
            row_ = 1;
        }
        ui::GSay(row_++, 1, Value(text),
                 {.sfont = print::text("prn_cFont", "Lucida Console"), .gr = ui::sysAlt(),
                  .cType = bold ? std::optional<std::string>("B") : std::nullopt});
    }
    void skip() { ++row_; }

private:
    int row_;
};

void heading(int row, const std::string& text, bool bold = false) {
    ui::GSay(row, 16, Value(text),
             {.justy = 0, .sfont = print::text("prn_pFont", "Verdana"),
              .cType = bold ? std::optional<std::string>("B") : std::nullopt});
}

// The receipt's place in its day: the receipts of its date (every till's)
// numbered up to and including it.
int receiptOfDay(table::WorkArea& s, const base::Date& day, const std::string& key) {
    std::set<std::string> receipts;
    const int order = s.order();
    s.setOrder(kByDate);
    for (s.seek(Value(day), false); !s.eof() && s.fieldGet("DAT_SCO").date() == day; s.skip(1)) {
        const std::string k = s.fieldGet("ANNOSCO").text() + s.fieldGet("NUM_SCO").text();
        if (k <= key) receipts.insert(k);
    }
    s.setOrder(order);
    return static_cast<int>(receipts.size());
}

} // namespace

bool pr49s_st() {
    table::WorkArea& s = receipts();
    s.setOrder(1);
    s.goTop();
    if (s.eof()) {
        ui::Msg("PR49S_ST", "Lista vuota!", "K", "X");
        return false;
    }
    if (!print::Stampa_ON(std::string("Scontrino"))) return true;

    std::string nmag;
    if (ui::GSelect("Q_TABE01")) {
        const table::WorkArea& c = *table::current();
        heading(1, base::Trim(c.fieldGet("DES_DIT").text()), true);
        heading(2, base::Trim(c.fieldGet("VIA").text()));
        heading(3, base::Trim(c.fieldGet("COMUNE").text()));
        heading(4, "P.Iva: " + c.fieldGet("PIVA").text());
        nmag = c.fieldGet("NMAG").text();
    }

    receipts();
    s.goTop();
    Body body(6);
    body.line("Scontrino di vendita", true);
    body.line("Articolo               Prezzo");
    double total = 0;
    for (; !s.eof(); s.skip(1)) {
        const double incasso = s.fieldGet("INCASSO").number(), quantit = s.fieldGet("QUANTIT").number();
        if (incasso < 0) body.line("Reso:");
        if (std::fabs(quantit) != 1 && quantit != 0)
            body.line("(" + base::Alltrim(base::Str(quantit, 20, 3)) + " X " + amount8(incasso / quantit) + ")");
        body.line(base::Padr(s.fieldGet("COD_ART").text(), 20));
        body.line(base::Padr(s.fieldGet("DESCRIZ").text(), 20) + " " + amount8(incasso));
        total += incasso;
    }
    body.line(std::string(29, '='));
    body.line("TOTALE: " + std::string(13, ' ') + amount8(total));

    s.goTop();
    const base::Date day = s.fieldGet("DAT_SCO").date();
    const std::string year = s.fieldGet("ANNOSCO").text(), number = s.fieldGet("NUM_SCO").text();
    const int counter = receiptOfDay(s, day, year + number);
    s.goTop();
    body.skip();
    body.line("Sc. n. " + base::StrZero(counter, 4) + " - Ref." + year + "-" + number);
    body.line("Data       Ora    Negozio Op.");
    body.line(base::Dtoc(day) + " " + shell::computerTime().substr(0, 5) + " " + base::Padl(nmag, 8) + " " +
              ui::sysUtnr());
    print::Stampa_OFF();
    receipts();
    return true;
}

} // namespace sales
