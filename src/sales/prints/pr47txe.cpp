// "T", the accompanying invoice on its pre-printed continuous form: values
// at the form's places, in normal pitch for the headings and the closing
// block, condensed for the payment line, the rows, the due dates and the
// carrier.
#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/transport_prints.hpp"

namespace sales::prints {
namespace {

constexpr const char* kAmount = "@E 999999999.99";

// The company heading: the form's eight lines, the box of line 5 ticked.
base::Array heading(const FieldValues& c) {
    base::Array out = formHeading(c);
    if (c.text("STAMPSN") != "N") out[4] = base::Value(print::Norm("Partita Iva " + c.text("PIVA") + base::Space(12) + "X"));
    return out;
}

// Lines 10 to 23 of every page, after the company heading.
void documentHeading(const DocumentSheet& s, int pagx) {
    const FieldValues& f = s.header;
    const std::string party = f.text("TIPO") + " " + f.text("CODICE");
    Line::down(2).at(0, party).at(43, party);
    destinationAndParty(s, 1);
    Line::down(2).at(57, date10(f.date("DAT_FAC"))).at(68, f.text("NUM_FAC")).at(78, two(pagx));
    Line::down(2).at(50, f.text("RESA")).at(65, base::Left(f.text("CAUSALE"), 14)).code(print::Cond_ON);
    Line::down(2).at(0, f.text("COD_PAG")).at(5, s.des_pag).at(64, f.text("BANAPPO")).at(107, s.iban);
    Line::down(2);
}

void rowLine(const SheetRow& r, int d) {
    Line l = Line::down();
    l.at(0, base::StrZero(r.item, 3)).at(3, r.tiporeg).at(5, base::Left(r.cod_art, 13)).at(23, r.descriz);
    l.at(61, r.unimis);
    // A row without figures (a comment, an order row not delivered) stops at
    // its unit; a lump sum without quantity prints its price and amount.
    if (!r.counted || (r.quantit == 0 && r.imptot == 0)) return;
    const int off = d == 0 ? -4 : 0;
    l.at(71, nz(r.quantit, "@E 9999999.999")).at(87, nz(r.prezzo, pricePicture(d)));
    l.at(103 + off, nz(r.sconto, "@E 99.99"));
    if (r.sconto1 != 0) l.at(108 + off, "+" + pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(114 + off, "+" + pic(r.sconto2, "@E 99"));
    l.at(118 + off, nz(r.imptot, kAmount)).at(131 + off, r.cod_iva);
    for (const std::string* t : {&r.descri2, &r.des_agg})
        if (!base::Trim(*t).empty()) Line::down().at(23, *t);
}

// The lines the closing block takes from its first line (43 on a page
// whose rows end above it) to the carrier's second line, with five VAT lines.
constexpr int kClosingLines = 17;

void closing(const DocumentSheet& s, const AccompanyingSelection& sel) {
    const documents::DocumentTotals& t = s.totals;
    print::Cond_OFF();
    print::Norm_ON();
    TextRun::fillTo(42);
    Line::down().at(25, pic(t.scotot, "@E 99999999.99"));
    rateBoxesAndNotes(s, {3, kAmount}, 16, {20, kAmount}, false);
    Line::down(2)
        .at(2, pic(t.totf, kAmount))
        .at(16, pic(t.ivaf, kAmount))
        .at(30, pic(t.tot00, kAmount))
        .at(59, pic(t.tot99, "@E 999.99"))
        .at(67, pic(t.grandTotal(), kAmount));
    print::Norm_ON();
    Line transport = Line::down(3);
    carrierMarks(transport, s.header, {{"M", 2, 32, 52, 58}, {"D", 9, 29, 49, 55}, {"V", 18, 32, 49, 55}}, 5, 0);
    print::Cond_ON();
    Line::down(2).at(0, s.header.text("VETTORE")).at(63, date10(sel.datax)).at(78, sel.orax);
    Line::down().at(0, s.header.text("VETTOR2")).code(print::Cond_OFF).skip(40, pic(t.grandTotal(), kAmount));
}

} // namespace

void pr47txe(const AccompanyingSelection& sel) {
    SheetReader reader(documents::kInvoicePrintTotals, accompanyingSource());
    if (!reader.ok()) return;
    const std::optional<DocumentSheet> s = reader.read(sel.annofac, sel.num_fac);
    // An invoice without rows starts no page.
    if (!s || s->rows.empty()) return;
    const FieldValues company = reader.company();
    const int d = priceDecimals(company);
    {
        TextRun run(heading(company));
        if (!run.ok()) return;
        int pagx = 0;
        for (const SheetRow& r : s->rows) {
            if (pagx == 0 || TextRun::line() > 40) {
                ++pagx;
                print::Norm_ON();
                run.newPage();
                print::Norm_ON();
                documentHeading(*s, pagx);
            }
            rowLine(r, d);
        }
        dueDates(*s, 2, 0, "@E 999,999,999.99");
        // The closing block is never split: when the rows or the due dates
        // leave too little of the page for it, it goes on a page of its own
        // under the headings.
        const int last = static_cast<int>(print::num("prn_plen") - print::num("prn_bmar"));
        const int rates = static_cast<int>(s->rateLines().size());
        const int needs = kClosingLines + (rates > 5 ? rates - 4 : 0);
        if (std::max(TextRun::line(), 42) + needs > last) {
            print::Cond_OFF();
            print::Norm_ON();
            run.newPage();
            print::Norm_ON();
            documentHeading(*s, ++pagx);
        }
        closing(*s, sel);
        print::PrnEject();
        print::PrintOff();
    }
    print::closePrintOutput();
}

} // namespace sales::prints
