// "B", the transport document on the pre-printed continuous form: the form
// has the boxes and captions, the layout prints the values at their places.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/transport_prints.hpp"

namespace sales::prints {
namespace {

// Lines 14 to 30 of every page, under the heading: destination and
// consignee with their tax numbers, the document boxes, agent and causal;
// condensed pitch from line 30.
void formTop(const DocumentSheet& s, int pagx) {
    const FieldValues& d = s.header;
    const FieldValues& k = s.customer;
    const std::string party = d.text("TIPO") + " " + d.text("CODICE");
    Line::down(5).at(0, party).at(43, party);
    Line::down().at(0, d.text("DESTINA")).at(43, k.text("RAG_SOC"));
    Line::down().at(0, d.text("DESINDI")).at(43, k.text("INDIRIZ"));
    Line::down().at(0, base::Trim(d.text("DESLOCA")) + " " + d.text("DESPROV")).at(43, townLine(k));
    const auto left = [&](const char* label, const char* field) {
        const std::string v = d.text(field);
        return base::Padr(base::Trim(v).empty() ? std::string() : label + v, 42);
    };
    Line::down().at(0, left("P.I.", "P_IVA") + " P.IVA  " + k.text("COD_FIS"));
    const std::string fix = base::Trim(k.text("COD_FIX")).empty() ? std::string() : "C.Fis. " + k.text("COD_FIX");
    Line::down().at(0, left("C.F..", "COD_FIS") + " " + fix);
    Line::down(3)
        .at(0, d.text("ORDINE"))
        .at(12, orderDate(d.date("DATAOR"), base::Date::fromYmd(1990, 1, 1)))
        .at(37, d.text("RESA") + base::Space(9) + date10(d.date("DAT_BOL")) + " " + d.text("NUM_BOL") + "   " +
                    two(pagx));
    Line::down(4).at(24, d.text("COD_AGE") + base::Space(32) + d.text("CAUSALE"));
    Line::down(4).code(print::Cond_ON);
}

void goodsRow(const SheetRow& r) {
    if (!r.counted) return;
    Line::down()
        .at(0, base::StrZero(r.item, 3) + r.tiporeg + " " + base::Left(r.cod_art, 13))
        .at(35, r.descriz)
        .at(103, r.unimis)
        .at(112, nz(r.quantit, "@E 9999999.999"));
    for (const std::string* t : {&r.descri2, &r.des_agg})
        if (!base::Trim(*t).empty()) Line::down().at(35, *t);
}

} // namespace

void pr44axe(const DdtSelection& sel) {
    // A page ends below line 52, also after the last row: the foot has its
    // fixed place on the last form.
    ddtTextPages(sel, [&](const FieldValues& company) {
        return DdtTextLayout{companyHeading(company, false), formTop, goodsRow, 52, true, [&](const DocumentSheet& s) {
                                 print::Norm_ON();
                                 TextRun::fillTo(55);
                                 const FieldValues& d = s.header;
                                 Line transport = Line::down();
                                 carrierMarks(transport, d,
                                              {{"V", 0, 33, 63, 69}, {"M", 7, 34, 64, 70}, {"D", 15, 36, 63, 69}}, 8, 2);
                                 Line::down(2).at(0, d.text("VETTORE") + "  " + date10(sel.datax) + " " + sel.orax);
                                 Line::down().at(0, d.text("VETTOR2"));
                                 Line::down().at(0, d.text("VETTOR3"));
                             }};
    });
}

} // namespace sales::prints
