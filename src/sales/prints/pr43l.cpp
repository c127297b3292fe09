// "L", stationery that carries its own captions: values at fixed places, the
// customer's carrier, the packaging note, and on the totals line a mark for
// each VAT code the invoice uses.
#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/text_print.hpp"
#include "sales/prints/layouts.hpp"
#include "sales/prints/page_engine.hpp"
#include "ui/stinc.hpp"

namespace sales::prints {
namespace {

void headingBlock(const DocumentSheet& s, int pagx) {
    const FieldValues& inv = s.header;
    partyLines(s, 40, "", true);
    Line::down(4).at(0, inv.text("ORDINE")).at(20, orderDate(inv.date("DATAOR"), base::Date::fromYmd(1991, 1, 1)));
    Line::down(2).at(53, inv.text("NUM_FAT") + "/" + inv.text("ANNOFAT") + " " + date10(inv.date("DAT_FAT")) + "  " +
                             two(pagx));
    Line::down().at(0, inv.text("COD_AGE"));
    // On the later pages the customer code and the VAT number stand one column further right.
    const int shift = pagx == 1 ? 0 : 1;
    Line::down(2)
        .at(0, base::Left(s.customer.text("VETTORE"), 16))
        .at(50 + shift, inv.text("CODICE"))
        .at(65 + shift, s.customer.text("COD_FIS"));
    Line::down().at(0, inv.text("COD_PAG")).at(5, s.des_pag).at(44, base::Left(inv.text("BANAPPO"), 28));
    Line::down(2);
}

void rowLine(const SheetRow& r) {
    Line l = Line::down();
    l.at(0, " " + r.cod_art).at(23, r.descriz).at(67, r.unimis).at(70, nz(r.quantit, "@E 9999999.999"));
    l.at(83, nz(r.prezzo, "@E 99999999.9999")).at(99, nz(r.sconto, "@E 99"));
    if (r.sconto1 != 0) l.at(102, "+").at(104, pic(r.sconto1, "@E 99"));
    l.at(115, nz(r.imptot, "@E 99999999.99")).at(133, r.cod_iva);
}

// The marks of the totals line: every VAT code with an amount, of the rows
// and of the charges, highest rate first.
std::vector<std::string> vatMarks(const DocumentSheet& s) {
    std::vector<std::pair<double, std::string>> marks;
    const auto add = [&](const std::string& code, double rate) {
        if (base::Trim(code).empty()) return;
        for (const auto& m : marks)
            if (m.second == code) return;
        marks.emplace_back(rate, code);
    };
    for (const VatLine& v : s.vat)
        if (v.base != 0) add(v.cod_iva, v.ali_iva);
    if (s.totals.totspe != 0) add(base::Padr(s.codivac, 3), s.aliivac);
    if (s.header.number("SPESETR") != 0) add(base::Padr(s.codivat, 3), s.aliivat);
    std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> out;
    for (const auto& m : marks) out.push_back(m.second);
    return out;
}

void dueLines(const DocumentSheet& s, int& y) {
    if (base::Trim(s.tipop).empty() || s.dues.empty()) return;
    Line l = Line::down(0).at(0, "Scad:");
    for (std::size_t i = 0; i < s.dues.size(); ++i) {
        l.skip(0, pic(s.dues[i].impo, "@E 999,999,999.99")).skip(1, date10(s.dues[i].scad));
        ++y;
        if ((i + 1) % 3 == 0 || i + 1 == s.dues.size()) l = Line::down().at(0, "     ");
    }
}

} // namespace

void pr43l(InvoiceRange& range) {
    SheetReader reader(documents::kInvoicePrintTotals, invoiceSource());
    if (!reader.ok()) return;
    TextRun run(companyHeading(reader.company(), false));
    if (!run.ok()) return;
    ui::StincON();
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        run.newPage();
        print::Norm_ON();
        headingBlock(s, 1);
        print::Cond_ON();
        rowPages(
            run, s, 53, true,
            [](const SheetRow& r) {
                if (!r.counted) return;
                rowLine(r);
                for (const std::string* t : {&r.descri2, &r.des_agg})
                    if (!base::Trim(*t).empty()) Line::down().at(23, *t);
            },
            [&](int page) {
                headingBlock(s, page);
                print::Cond_ON();
            });
        print::Norm_ON();
        for (const char* f : {"ESE1", "ESE2", "ESE3"}) Line::down().at(1, s.header.text(f));
        print::Norm_ON();
        TextRun::fillTo(56);
        Line::down().at(0, "  Contributo CONAI assolto ove dovuto");
        Line::down();
        print::Norm_ON();
        Line::down();

        // Every row counts in the taxable total of this form, whatever its
        // code, and every charge at its own rate.
        const documents::DocumentTotals& t = s.totals;
        const double taxable = t.totf + t.tot00 + t.tot99;
        Line l = Line::down()
                     .at(0, pic(taxable, "@E 9999999.99"))
                     .at(22, pic(t.totspe + s.header.number("SPESETR"), "@E 99999.99"))
                     .at(51, pic(taxable, "@E 999999999.99"));
        for (const std::string& m : vatMarks(s)) l.skip(2, m);
        l.skip(1, pic(t.ivaf, "@E 9999999.99"));
        Line::down(2).code(print::Cond_ON);
        int y = 0;
        dueLines(s, y);
        print::Norm_ON();
        Line::down(y <= 3 ? 1 : 0).at(68, pic(t.grandTotal(), "@E 99999999.99"));
        Line::down();
    });
}

} // namespace sales::prints
