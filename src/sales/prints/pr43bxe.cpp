// "C", the plain-paper invoice: the model the other layouts vary.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/layouts.hpp"
#include "sales/prints/pr492xe.hpp"
#include "sales/prints/page_engine.hpp"

namespace sales::prints {
namespace {

constexpr const char* kHeading =
    "Cod.Articolo    Descrizione                        UM      Qta       Prezzo Unit.      Sconto         Imponibile  C.Iva";

// Reaches the page through PlainInvoiceBlocks, with pagx as the page number. The number starts at
// column 11 and the slash stands at 17, which leaves six characters for NUM_FAT.
void documentLines(const DocumentSheet& s, int pagx) {
    const FieldValues& inv = s.header;
    Line::down()
        .at(0, "FATTURA N.:")
        .at(11, inv.text("NUM_FAT"))
        .at(17, "/")
        .at(18, inv.text("ANNOFAT"))
        .at(22, "  DEL ")
        .at(28, date10(inv.date("DAT_FAT")))
        .at(38, "  PAGINA : ")
        .at(49, two(pagx))
        .at(51, " AGENTE : ")
        .at(61, inv.text("COD_AGE"));
    Line order = Line::down().at(0, "NUM.ORDINE:").at(11, inv.text("ORDINE")).at(20, "DATA ORDINE : ");
    order.at(34, date10(inv.date("DATAOR")));
    // The causal moves one column to the right on the pages after the first.
    if (pagx == 1) order.at(50, "CAUSALE: ").at(59, inv.text("TRASPOR"));
    else order.at(51, "CAUSALE  : ").at(62, inv.text("TRASPOR"));
    Line::down();
}

// Prints the charges and totals below the VAT summary, each line placed relative to the one
// before. T.Fattura is the full invoice total and T.Pagare what remains after the withholding: 122
// with 20 withheld leaves 102.
void totals(const DocumentSheet& s) {
    const documents::DocumentTotals& t = s.totals;
    // The withholding rate is printed in two characters without decimals, so "Ritenuta %20" fills
    // columns 57 to 68 and ends just before the amount at 69.
    Line::down(2)
        .at(1, "Spese bolli :")
        .at(16, pic(t.tot99, "@E 99999999.99"))
        .at(29, "T.Sconto :")
        .at(41, pic(t.scotot, "@E 999999999.99"))
        .at(57, "Ritenuta %" + base::Str(t.riteperc, 2, 0))
        .at(69, pic(t.totrite, "@E 9999999.99"));
    Line::down()
        .at(0, " Spese Banca :")
        .at(16, pic(t.totspe, "@E 99999999.99"))
        .at(29, "Trasporto:")
        .at(41, pic(s.header.number("SPESETR"), "@E 999999999.99"))
        .at(57, "T.Esente :")
        .at(68, pic(t.tot00, "@E 99999999.99"));
    Line::down(2)
        .at(1, "T.Imponibile:")
        .at(15, pic(t.totf, "@E 999999999.99"))
        .at(29, "T.Imposta:")
        .at(41, pic(t.ivaf, "@E 999999999.99"))
        .at(57, "T.Fattura:")
        .at(67, pic(t.grandTotal(), "@E 999999999.99"));
    Line::down().at(57, "T.Pagare:").at(67, pic(t.due(), "@E 999999999.99"));
}

} // namespace

// The run behind a plain-paper layout, which supplies only its document lines and its totals
// through `blocks`. The VAT summary, totals and payment lines follow one another from where the
// rows ended, so the order of the calls fixes their place on the page.
void plainInvoices(InvoiceRange& range, const PlainInvoiceBlocks& blocks) {
    SheetReader reader(documents::kInvoicePrintTotals, invoiceSource());
    if (!reader.ok()) return;
    const FieldValues company = reader.company();
    // Only "S" changes what plainRow is told; any other value, including the "A" that pr432xe
    // tests, counts as false here.
    const bool vetrai = company.text("VETRAI") == "S";
    const int n = priceDecimals(company);
    TextRun run(companyHeading(company, true));
    if (!run.ok()) return;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        // A new page only while rows remain: the totals follow the last row.
        plainPaperBody(run, s,
                       {blocks.lines,
                        [&](const SheetRow& r) {
                            // An uncounted row prints neither its line nor its extra lines.
                            if (!r.counted) return;
                            plainRow(r, n, vetrai);
                            plainExtraLines(r, n);
                        },
                        kHeading, kHeading, false, "@E 999,999,999.99"});
        vatSummary(s, 79, 5, 18, "@E 999999999.99");
        blocks.totals(s);
        print::Norm_ON();
        paymentAndNotes(s, 2);
    });
}

void pr43bxe(InvoiceRange& range) {
    plainInvoices(range, {documentLines, totals});
    print::Norm_ON();
}

} // namespace sales::prints
