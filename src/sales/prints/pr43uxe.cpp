// "U", the single pre-printed invoice form: an 8-line heading with the mark
// of the invoice box, values at the form's places, payment and bank at the
// top, due dates on one line, the transport documents at the bottom.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/layouts.hpp"
#include "sales/prints/page_engine.hpp"

namespace sales::prints {
namespace {

// The heading of the form: the firm's lines, and the "X" of the invoice box
// on line 5 even when the firm's lines are left to the form.
base::Array invoiceFormHeading(const FieldValues& c) {
    base::Array out = formHeading(c);
    const std::string vat = c.text("STAMPSN") == "N" ? std::string(36, ' ') : "Partita Iva " + c.text("PIVA") + std::string(12, ' ');
    out[4] = base::Value(print::Norm(vat + "X"));
    return out;
}

void heading(const DocumentSheet& s, int pagx) {
    const FieldValues& inv = s.header;
    Line::down(2).at(43, inv.text("TIPO")).at(45, inv.text("CODICE"));
    partyLines(s, 43, "C.Fis. ", true);
    Line::down();
    formDocumentLines(s, pagx, 2, 32, 14);
    if (pagx == 1) {
        print::Cond_ON();
        Line::down(2).at(0, inv.text("COD_PAG")).at(5, s.des_pag).at(64, inv.text("BANAPPO")).at(107, s.iban);
    } else {
        Line::down(2)
            .at(0, inv.text("COD_PAG"))
            .at(5, s.des_pag)
            .to(50)
            .code(print::Cond_ON)
            .at(51, base::Left(inv.text("BANAPPO"), 28) + std::string(4, ' ') + s.abi + "  " + s.cab);
    }
    Line::down(2);
}

// A row with a quantity or an amount prints whole; the others (comments,
// order rows without quantity) their number, type, code, description and
// unit only.
void row(const SheetRow& r, int d) {
    Line l = Line::down();
    l.at(0, base::StrZero(r.item, 3)).at(3, r.tiporeg).at(5, base::Left(r.cod_art, 13)).at(23, r.descriz).at(61, r.unimis);
    if (!r.counted || (r.quantit == 0 && r.imptot == 0)) return;
    // The discounts stand at 103 for 2 to 4 price decimals, further left for fewer.
    const int s0 = 87 + 10 + d + (d == 2 ? 2 : d == 3 ? 1 : 0) + 2;
    l.at(71, nz(r.quantit, "@E 9999999.999")).at(87, nz(r.prezzo, pricePicture(d))).at(s0, nz(r.sconto, "@E 99.99"));
    if (r.sconto1 != 0) l.at(s0 + 5, "+").at(s0 + 6, pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(s0 + 11, "+").at(s0 + 12, pic(r.sconto2, "@E 99"));
    l.at(s0 + 15, nz(r.imptot, "@E 9999999999.99")).at(s0 + 30, r.cod_iva);
    for (const std::string* t : {&r.descri2, &r.des_agg})
        if (!base::Trim(*t).empty()) Line::down().at(23, *t);
}

} // namespace

void pr43uxe(InvoiceRange& range) {
    SheetReader reader(documents::kInvoicePrintTotals, invoiceSource());
    if (!reader.ok()) return;
    const FieldValues company = reader.company();
    const int d = priceDecimals(company);
    TextRun run(invoiceFormHeading(company));
    if (!run.ok()) return;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        run.newPage();
        print::Norm_ON();
        heading(s, 1);
        rowPages(run, s, 40, false, [&](const SheetRow& r) { row(r, d); }, [&](int page) { heading(s, page); });
        dueDates(s, 2, 0, "@E 999,999,999.99");
        leaveRows(42);

        const documents::DocumentTotals& t = s.totals;
        const char* p = "@E 999999999.99";
        Line::down()
            .at(3, pic(s.goodsTaxable(), p))
            .at(25, pic(t.scotot, p))
            .at(39, pic(s.header.number("SPESETR"), p))
            .at(65, pic(t.totspe, p));
        rateBoxesAndNotes(s, {3, p}, 16, {19, p}, true);
        Line::down(2)
            .at(3, pic(t.totf, p))
            .at(18, pic(t.ivaf, p))
            .at(31, pic(t.tot00, p))
            .at(59, pic(t.tot99, "@E 9999.99"))
            .at(67, pic(t.grandTotal(), "@E 9999999999.99"));
        Line::down(7).at(66, pic(t.grandTotal(), "@E 9999999999.99"));
        print::Norm_ON();
        transportRefs(s, 9, 0, RefText::Short);
        print::Norm_ON();
    });
}

} // namespace sales::prints
