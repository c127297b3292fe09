// "B", the continuous pre-printed invoice form: the form has the captions and
// rules, the layout prints values at their places.
#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/layouts.hpp"
#include "sales/prints/page_engine.hpp"

namespace sales::prints {
namespace {

// Prints the values between the form's captions. Each Line::down counts from the line before, so
// the steps must stay in this order and add up to the form's spacing. Condensed pitch, switched on
// at column 50, is left on for the rows.
void heading(const DocumentSheet& s, int pagx) {
    const FieldValues& inv = s.header;
    Line::down(0).at(40, inv.text("TIPO")).at(42, inv.text("CODICE"));
    // The tax code only on the first form.
    partyLines(s, 40, "", pagx == 1);
    formDocumentLines(s, pagx, 5, 33, 16);
    Line::down(2)
        .at(0, inv.text("COD_PAG"))
        .at(5, s.des_pag)
        .to(50)
        .code(print::Cond_ON)
        .at(51, base::Left(inv.text("BANAPPO"), 28) + "   " + s.abi + "  " + s.cab);
    Line::down(3);
}

// Everything after the price moves right by d, the number of price decimals. With d = 2 the first
// discount stands at column 101, the amount at 116 and the VAT code at 131; with d = 4 they stand
// at 103, 118 and 133.
void rowLine(const SheetRow& r, int d) {
    Line l = Line::down();
    l.at(0, base::StrZero(r.item, 3)).at(3, r.tiporeg).at(5, base::Left(r.cod_art, 13)).at(24, r.descriz);
    l.at(61, r.unimis).at(67, nz(r.quantit, "@E 9999999.999")).at(88, nz(r.prezzo, pricePicture(d)));
    l.at(99 + d, nz(r.sconto, "@E 99.99"));
    // A second or third discount of zero leaves its place blank, without a "+". The columns after
    // it are absolute and don't move.
    if (r.sconto1 != 0) l.at(104 + d, "+" + pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(110 + d, "+" + pic(r.sconto2, "@E 99"));
    l.at(114 + d, nz(r.imptot, "@E 9999999999.99")).at(129 + d, r.cod_iva);
}

} // namespace

void pr43axe(InvoiceRange& range) {
    SheetReader reader(documents::kInvoicePrintTotals, invoiceSource());
    if (!reader.ok()) return;
    const FieldValues company = reader.company();
    // The decimals come from the company record, so one column grid holds for the whole run.
    const int d = priceDecimals(company);
    TextRun run(companyHeading(company, false));
    if (!run.ok()) return;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        run.newPage();
        // heading() switches to condensed pitch partway, so each invoice has to start by going
        // back to normal.
        print::Norm_ON();
        heading(s, 1);
        // Also after the last row: the totals stand on a form of their own then.
        rowPages(
            run, s, 47, true,
            [&](const SheetRow& r) {
                // Returning here also suppresses the row's extra texts.
                if (!r.counted) return;
                rowLine(r, d);
                for (const std::string* t : {&r.descri2, &r.des_agg})
                    if (!base::Trim(*t).empty()) Line::down().at(24, *t);
            },
            [&](int page) { heading(s, page); });
        dueDates(s, 3, 0, "@E 999,999,999.99");
        leaveRows(49);

        const documents::DocumentTotals& t = s.totals;
        const char* p = "@E 999999999.99";
        Line::down()
            .at(3, pic(t.totf, p))
            .at(25, pic(t.scotot, p))
            .at(39, pic(s.header.number("SPESETR"), p))
            .at(65, pic(t.totspe, p));
        rateBoxesAndNotes(s, {3, p}, 16, {20, "@E 99999999.99"}, true);
        print::Norm_ON();
        Line::down(2)
            .at(3, pic(t.totf, p))
            .at(19, pic(t.ivaf, p))
            .at(32, pic(t.tot00, "@E 99999999.99"))
            .at(58, pic(t.tot99, "@E 999.99"))
            .at(67, pic(t.grandTotal(), p));
        // What the customer pays: the invoice total less the withholding.
        Line::down(2).at(66, pic(t.due(), "@E 9999999999.99"));
        transportRefs(s, 7, 0, RefText::Short);
        print::Norm_ON();
    });
}

} // namespace sales::prints
