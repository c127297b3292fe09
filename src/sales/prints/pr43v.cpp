// "V", plain continuous paper with the article table of whole article codes.
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/layouts.hpp"
#include "sales/prints/page_engine.hpp"

namespace sales::prints {
namespace {

constexpr const char* kHeading =
    "Cod.Articolo    Descrizione                        UM      Qta       Prezzo Unit.      Sconto         Imponibile  C.Iva";
constexpr const char* kLaterHeading =
    "Cod.Articolo   Descrizione                        UM        Qta   Prezzo Unitario   % Sconti        Cod.Iva";

// The column numbers are shared with the divider widths that pr43v passes to ruledLine, so a
// column moved here has to move there too.
void rowLine(const SheetRow& r, bool vetrai) {
    Line l = Line::down();
    l.at(0, r.cod_art).at(21, "|").at(22, r.descriz).at(57, "|").at(58, r.unimis).at(61, "|");
    // This layout ends at column 107 and leaves out sconto, sconto1 and sconto2, even when the row
    // has them.
    if (vetrai) {
        // misqta depends on quantit: with a quantity of 0 neither is printed.
        if (r.quantit != 0) l.at(62, pic(r.quantit, "@E 9999.99")).at(69, pic(r.misqta, "@E 9999.99"));
        l.at(77, nz(r.prezzo, "@E 999999999")).at(88, nz(r.imptot, "@E 9999999999.999")).at(103, "|");
        l.at(104, r.cod_iva).at(107, "|");
        return;
    }
    l.at(62, nz(r.quantit, "@E 9999999.999")).at(74, "|").at(75, nz(r.prezzo, "@E 9999999999.999")).at(90, "|");
    l.at(91, nz(r.sconto, "@E 99.99"));
    // The three discounts exactly fill the space between the dividers at 90 and 105: 91 to 95,
    // then "+" and five characters in 96 to 101, then "+" and two in 102 to 104. A wider picture
    // would run into the next one.
    if (r.sconto1 != 0) l.at(96, "+" + pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(102, "+" + pic(r.sconto2, "@E 99"));
    l.at(105, "|").at(106, nz(r.imptot, "@E 9999999999.999")).at(121, "|").at(122, r.cod_iva).at(125, "|");
}

} // namespace

void pr43v(InvoiceRange& range) {
    SheetReader reader(documents::kInvoicePrintTotals, invoiceSource());
    if (!reader.ok()) return;
    const FieldValues company = reader.company();
    // Read once before the loop, so one row layout serves the whole range.
    const bool vetrai = company.text("VETRAI") == "S";
    TextRun run(companyHeading(company, true));
    if (!run.ok()) return;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        plainPaperBody(run, s,
                       {invoiceLines,
                        [&](const SheetRow& r) {
                            // An uncounted row ends here, without its extra texts either.
                            if (!r.counted) return;
                            rowLine(r, vetrai);
                            // The widths are the gaps between rowLine's ordinary dividers: 57 to
                            // 61 leaves 3, 61 to 74 leaves 12.
                            for (const std::string* t : {&r.descri2, &r.des_agg, &r.n_serie})
                                if (!base::Trim(*t).empty()) print::NextLine(1, ruledLine(*t, {3, 12, 15, 14, 15, 3}));
                        },
                        kHeading, kLaterHeading, true, "@E 999,999.99"});
        vatSummary(s, 80, 7, 20, "@E 9999999.99");
        plainTotals(s, "T.Fattura:", 1);
        print::Norm_ON();
        paymentAndNotes(s, 1);
    });
    print::Norm_ON();
}

} // namespace sales::prints
