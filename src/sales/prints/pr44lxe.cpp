// "L", the transport document with unit prices and discounts on its
// pre-printed form: data only, the full article code, no amounts.
#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/transport_prints.hpp"

namespace sales::prints {
namespace {

// Lines 15 to 30 of every page: destination and party, the document boxes,
// agent and causal; condensed pitch from line 30.
void block(const DocumentSheet& s, int pagx) {
    const FieldValues& d = s.header;
    destinationAndParty(s, 6);
    Line::down(3)
        .at(0, d.text("ORDINE"))
        .at(12, orderDate(d.date("DATAOR"), base::Date::fromYmd(1990, 1, 1)))
        .at(37, d.text("RESA") + base::Space(9) + date10(d.date("DAT_BOL")) + "  " + d.text("NUM_BOL") + "   " +
                    two(pagx));
    Line::down(4).at(24, d.text("COD_AGE") + base::Space(33) + d.text("CAUSALE"));
    Line::down(4).code(print::Cond_ON);
}

void goodsRow(const SheetRow& r) {
    if (!r.counted) return;
    const std::string qty = r.quantit == 0                       ? base::Space(9)
                            : r.quantit == std::floor(r.quantit) ? pic(r.quantit, "@E 999999999")
                                                                 : pic(r.quantit, "@E 99999.999");
    Line l = Line::down();
    l.at(0, base::StrZero(r.item, 3) + r.tiporeg + " " + r.cod_art).at(34, r.descriz).at(94, r.unimis);
    l.at(100, qty).at(110, r.prezzo == 0 ? base::Space(10) : pic(r.prezzo, "@E 99999.9999"));
    if (r.sconto != 0) {
        l.at(126, pic(r.sconto, "@E 99"));
        if (r.sconto1 != 0) l.at(129, "+").at(131, pic(r.sconto1, "@E 99"));
    }
    for (const std::string* t : {&r.descri2, &r.des_agg})
        if (!base::Trim(*t).empty()) Line::down().at(37, *t);
}

} // namespace

void pr44lxe(const DdtSelection& sel) {
    // Also after the last row: the foot has its fixed place on the last form.
    ddtTextPages(sel, [&](const FieldValues& company) {
        return DdtTextLayout{companyHeading(company, false), block, goodsRow, 52, true, [&](const DocumentSheet& s) {
                                 print::Norm_ON();
                                 TextRun::fillTo(56);
                                 const FieldValues& d = s.header;
                                 Line transport = Line::down();
                                 carrierMarks(transport, d,
                                              {{"M", 7, 34, 64, 70}, {"V", 0, 33, 63, 69}, {"D", 15, 36, 63, 69}}, 5, 0);
                                 Line::down(4).at(0, d.text("VETTORE") + "  " + date10(sel.datax) + " " + sel.orax);
                             }};
    });
}

} // namespace sales::prints
