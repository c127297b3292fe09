// "C", the transport document on plain paper, 80 columns in normal pitch,
// with its own rules of dashes.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/transport_prints.hpp"

namespace sales::prints {
namespace {

// Prints one transport document as plain text lines. ddtTextPages is the driver shared with other
// text layouts: it reads the document, has its caller build a DdtTextLayout from the company
// record, then prints page headings, rows and closing block through the callbacks in that layout.
// pr44bxe supplies the callbacks for this form. The last page is neither ejected nor the printer
// closed here, so whoever starts the print has to do both afterwards.
const std::string k80(80, '-');

// Under the heading on every page: destination and consignee side by side,
// the document lines and the title of the goods (lines 11 to 25).
void pageTop(const DocumentSheet& s, int pagx) {
    const FieldValues& d = s.header;
    Line::down(0).at(40, std::string(38, '-'));
    Line::down().at(0, "Luogo di Destinazione                      Cessionario : Domicilio o Residenza");
    const std::string party = d.text("TIPO") + " " + d.text("CODICE");
    // The header holds a single party code, so the same text heads both address columns.
    Line::down().at(0, party).at(43, party);
    destinationAndParty(s, 1);
    Line::down().at(0, std::string(36, '-')).at(40, std::string(38, '-'));
    Line::down().at(1, "Documento N. " + d.text("NUM_BOL") + "  del " + date10(d.date("DAT_BOL")) + "  Pag. " +
                           two(pagx) + "   AGENTE: " + d.text("COD_AGE") + "  PORTO: " + d.text("RESA"));
    Line::down()
        .at(0, " NUM.ORDINE :" + d.text("ORDINE"))
        .at(22, "DATA ORDINE : " + date10(d.date("DATAOR")))
        .at(48, "CAUSALE : " + d.text("CAUSALE"));
    Line::down();
    Line::down().at(0, k80);
    Line::down().at(0, " Natura, qualita' e quantita' dei beni : ");
    Line::down().at(0, k80);
}

void goodsRow(const SheetRow& r, bool vetrai) {
    if (!r.counted) return;
    Line l = Line::down();
    l.at(0, base::Left(r.cod_art, 13)).at(14, r.descriz).at(49, r.unimis);
    if (vetrai) {
        // Three measures of five characters start at 52, 58 and 64, one blank apart; the quantity
        // then takes columns 70 to 78, which still fits the 80-column rules.
        l.at(52, pic(r.misbase, "@E 999.9")).at(58, pic(r.misalte, "@E 999.9")).at(64, pic(r.misqta, "@E 999.9"));
        l.at(70, nz(r.quantit, "@E 999999.99"));
    } else {
        l.at(52, nz(r.quantit, "@E 9999999.999"));
    }
    for (const std::string* t : {&r.descri2, &r.des_agg, &r.n_serie})
        if (!base::Trim(*t).empty()) Line::down().at(14, *t);
}

void foot(const DdtSelection& sel, const FieldValues& d) {
    Line::down(2).at(0, k80);
    const std::string word = carrierWord(d);
    Line carrier = Line::down().at(0, "Incaricato del trasporto:");
    // The carrier's name follows the word by two blanks: a word of 7 letters fills 26 to 32 and
    // the name starts at 35. Without a word it starts at 27.
    carrier.at(26, word).at(word.empty() ? 27 : 26 + static_cast<int>(word.size()) + 2, d.text("VETTORE"));
    Line::down()
        .at(0, "Aspetto Beni: " + d.text("ASPETTO"))
        .at(41, "N.colli : " + base::StrZero(d.number("NCOLLI"), 3))
        .at(57, "Peso Kg:")
        .at(66, base::Str(d.number("PESO"), 8, 2));
    Line::down().at(0, "Data e ora del ritiro : " + date10(sel.datax) + " " + sel.orax);
    Line::down(2).at(32, "Firma del conducente  : ______________________ ");
    Line::down(2).at(32, "Firma del cessionario : ______________________ ");
}

} // namespace

void pr44bxe(const DdtSelection& sel) {
    ddtTextPages(sel, [&](const FieldValues& company) {
        const bool vetrai = company.text("VETRAI") == "S";
        // vetrai is captured by value because it is local to this lambda, while ddtTextPages calls
        // the row callback after the lambda has returned.
        return DdtTextLayout{companyHeading(company, true), pageTop, [vetrai](const SheetRow& r) { goodsRow(r, vetrai); },
                             52, true, [&](const DocumentSheet& s) {
                                 print::Norm_ON();
                                 TextRun::fillTo(52);
                                 foot(sel, s.header);
                             }};
    });
}

void ddtTextPages(const DdtSelection& sel, const std::function<DdtTextLayout(const FieldValues& company)>& make) {
    SheetReader reader(documents::kInvoicePrintTotals, transportSource());
    if (!reader.ok()) return;
    const std::optional<DocumentSheet> s = reader.read(sel.annobol, sel.num_bol);
    if (!s) return;
    const DdtTextLayout layout = make(reader.company());
    TextRun run(layout.heading);
    if (!run.ok()) return;
    run.newPage();
    print::Norm_ON();
    // Page 1 is opened and headed here; rowPages calls the heading again just for the pages it
    // starts itself. A document without rows therefore still gets a heading and a foot.
    layout.top(*s, 1);
    rowPages(run, *s, layout.limit, layout.afterLast, layout.row, [&](int page) { layout.top(*s, page); });
    layout.foot(*s);
}

} // namespace sales::prints
