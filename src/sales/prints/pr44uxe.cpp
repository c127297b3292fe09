// "U", the transport document on the single pre-printed form: data only,
// at the form's places; with prices on transport documents the rows carry
// price, discounts, amount and VAT code.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/transport_prints.hpp"

namespace sales::prints {
namespace {

// The company heading: the form's eight lines with the "X" that ticks a box
// of line 3, also when STAMPSN leaves the firm's lines blank.
base::Array heading(const FieldValues& c) {
    base::Array out = formHeading(c);
    const std::string via = c.text("STAMPSN") == "N" ? std::string() : base::Left(c.text("VIA"), 35);
    out[2] = base::Value(print::Norm(base::Padr(via, 35) + " X"));
    return out;
}

// Lines 10 to 23 of every page; condensed pitch from line 23.
void block(const DocumentSheet& s, int pagx) {
    const FieldValues& d = s.header;
    const std::string party = d.text("TIPO") + " " + d.text("CODICE");
    Line::down(2).at(0, party).at(43, party);
    destinationAndParty(s, 1);
    Line::down(2).at(57, date10(d.date("DAT_BOL"))).at(68, d.text("NUM_BOL")).at(78, two(pagx));
    Line::down(2)
        .at(5, d.text("COD_AGE"))
        .at(9, d.text("ORDINE"))
        .at(16, orderDate(d.date("DATAOR"), base::Date::fromYmd(1990, 1, 1)))
        .at(49, d.text("RESA"))
        .at(64, base::Left(d.text("CAUSALE"), 14));
    Line::down(2).at(0, d.text("COD_PAG")).at(5, s.des_pag);
    Line::down(2).code(print::Cond_ON);
}

void goodsRow(const SheetRow& r, bool prices, int n) {
    if (!r.counted) return;
    Line l = Line::down();
    l.at(0, base::StrZero(r.item, 3) + r.tiporeg + " " + base::Left(r.cod_art, 13)).at(23, r.descriz).at(61, r.unimis);
    if (r.quantit == 0) return;
    l.at(71, pic(r.quantit, "@E 9999999.999"));
    if (prices) {
        l.at(85, pic(r.prezzo, "@E 9999999999." + std::string(static_cast<std::size_t>(n), '9')));
        l.at(102, nz(r.sconto, "@E 99.99"));
        if (r.sconto1 != 0) l.at(107, "+" + pic(r.sconto1, "@E 99.99"));
        if (r.sconto2 != 0) l.at(113, "+" + pic(r.sconto2, "@E 99"));
        l.at(117, nz(r.imptot, "@E 9999999999.99")).at(133, r.cod_iva);
    }
    for (const std::string* t : {&r.descri2, &r.des_agg})
        if (!base::Trim(*t).empty()) Line::down().at(23, *t);
}

} // namespace

void pr44uxe(const DdtSelection& sel) {
    // A new form only while rows remain: the foot follows the last row.
    ddtTextPages(sel, [&](const FieldValues& company) {
        const bool prices = sel.przddt == "S";
        const int n = priceDecimals(company);
        return DdtTextLayout{heading(company), block, [=](const SheetRow& r) { goodsRow(r, prices, n); }, 40, false,
                             [&](const DocumentSheet& s) {
                                 TextRun::fillTo(53);
                                 print::Norm_ON();
                                 const FieldValues& d = s.header;
                                 Line transport = Line::down(3);
                                 carrierMarks(transport, d,
                                              {{"D", 9, 29, 49, 55}, {"M", 2, 32, 52, 58}, {"V", 19, 33, 50, 56}}, 8, 2);
                                 print::Cond_ON();
                                 Line::down(2).at(0, d.text("VETTORE") + base::Space(19) + date10(sel.datax) +
                                                         base::Space(5) + sel.orax);
                                 print::Norm_ON();
                                 Line::down();
                             }};
    });
}

} // namespace sales::prints
