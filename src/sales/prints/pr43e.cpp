// "E", the plain-paper invoice in euro of amounts stored in lire: every stored
// amount it prints or sums is divided by 1936.27 first.
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/layouts.hpp"
#include "sales/prints/page_engine.hpp"

namespace sales::prints {
namespace {

// Lire to one euro, the fixed conversion rate: 193,627 lire divided by it give 100.00 euro.
constexpr double kLire = 1936.27;
constexpr const char* kHeading =
    "Cod.Articolo    Descrizione                        UM      Qta       Prezzo Euro       Sconto         Imponibile  C.Iva";

// For the first page only, hence the fixed page number 1; the later pages take invoiceLines
// instead.
void firstLines(const DocumentSheet& s) {
    const FieldValues& inv = s.header;
    Line::down()
        .at(0, "FATTURA EURO N.:")
        .at(16, inv.text("NUM_FAT"))
        .at(22, "   DEL ")
        .at(29, date10(inv.date("DAT_FAT")))
        .at(39, "  PAG.: ")
        .at(47, two(1))
        .at(49, "    AGENTE : ")
        .at(62, inv.text("COD_AGE"));
    Line::down()
        .at(0, "NUM.ORDINE     :")
        .at(16, inv.text("ORDINE"))
        .at(25, "DATA ORDINE : ")
        .at(39, date10(inv.date("DATAOR")))
        .at(52, "CAUSALE : ")
        .at(62, inv.text("TRASPOR"));
    Line::down();
}

// The bars stand at columns 14, 50, 54, 67, 83, 98, 114 and 118, and each value has to fit between
// two of them. A price of 1,000 lire prints as 0.5165.
void rowLine(const SheetRow& r) {
    Line l = Line::down();
    l.at(0, base::Left(r.cod_art, 13)).at(14, "|").at(15, r.descriz).at(50, "|").at(51, r.unimis).at(54, "|");
    l.at(55, nz(r.quantit, "@E 9999999.999")).at(67, "|").at(68, nz(r.prezzo / kLire, "@E 999999999.9999")).at(83, "|");
    // The three discounts fill their cell exactly: columns 84 to 88, 89 to 94 and 95 to 97, with
    // the bar at 98.
    l.at(84, nz(r.sconto, "@E 99.99"));
    if (r.sconto1 != 0) l.at(89, "+" + pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(95, "+" + pic(r.sconto2, "@E 99"));
    l.at(98, "|").at(99, nz(r.imptot, "@E 99999999999.99")).at(114, "|").at(115, r.cod_iva).at(118, "|");
}

} // namespace

void pr43e(InvoiceRange& range) {
    // The reader gets the lire kind of totals here, where the other invoice layouts pass
    // kInvoicePrintTotals.
    SheetReader reader(documents::kLireInvoicePrintTotals, invoiceSource());
    if (!reader.ok()) return;
    TextRun run(companyHeading(reader.company(), true));
    if (!run.ok()) return;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        // Also after the last row: the due dates and totals may then stand on
        // a page that holds only the headings.
        plainPaperBody(run, s,
                       {[](const DocumentSheet& sheet, int page) {
                            if (page == 1) firstLines(sheet);
                            else invoiceLines(sheet, page);
                        },
                        [](const SheetRow& r) {
                            if (!r.counted) return;
                            rowLine(r);
                            // The widths are the gaps between the bars that rowLine sets from
                            // column 50 on: bars at 50 and 54 leave 3, at 54 and 67 leave 12, and
                            // so on to the last 3. Moving a bar there means changing them here.
                            for (const std::string* t : {&r.descri2, &r.des_agg, &r.n_serie})
                                if (!base::Trim(*t).empty()) print::NextLine(1, ruledLine(*t, {3, 12, 15, 14, 15, 3}));
                        },
                        kHeading, kHeading, true, "@E 999,999.99", kLire});
        vatSummary(s, 80, 7, 20, "@E 9999999.99");
        plainTotals(s, "Tot.Euro :", kLire);
        print::Norm_ON();
        print::Norm_ON();
        paymentAndNotes(s, 1);
    });
    print::Norm_ON();
}

} // namespace sales::prints
