// "G" of the receipts: each receipt on an A4 sheet that carries the receipt
// form twice side by side, every text drawn in both copies; text only, the
// form has the lines.
#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/transport_prints.hpp"

namespace sales::prints {
namespace {

// The two copies: a text at its column in the left copy and in the right one.
void both(double r, double left, double right, const std::string& t, const char* font, double h, int justy = -1) {
    say(r, left, t, font, h, justy);
    say(r, right, t, font, h, justy);
}

std::vector<std::string> heading(const FieldValues& c) {
    if (c.text("STAMPSN") == "N") return std::vector<std::string>(10);
    std::vector<std::string> out{c.text("DES_DIT"),
                                 c.text("ATTIESE"),
                                 c.text("VIA"),
                                 base::Trim(c.text("COMUNE")) + " " + c.text("PROV"),
                                 "Partita Iva " + c.text("PIVA"),
                                 c.text("UFFICI"),
                                 c.text("ISCRIZ"),
                                 base::Trim(c.text("CAPSOC")).empty() ? std::string() : "Cap.Sociale " + c.text("CAPSOC")};
    out.resize(10);
    return out;
}

// The head of every page of a receipt; the rows begin after row 24.
double pageHead(const std::vector<std::string>& header, const DocumentSheet& s, bool invoice) {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (!header[i].empty()) both(static_cast<double>(i) + 7, 12, 75, header[i], "Verdana", 24);
    const FieldValues& r = s.header;
    const FieldValues& k = s.customer;
    both(7, 56, 121, r.text("NUM_RIC"), "Verdana", 30);
    both(9, 56, 121, date10(r.date("DAT_RIC")), "Verdana", 30);
    if (!base::Trim(k.text("RAG_SOC")).empty()) both(15, 12, 75, "SPETT.LE", "Verdana", 24);
    both(16, 12, 75, k.text("RAG_SOC"), "Verdana", 24);
    both(17, 12, 75, k.text("INDIRIZ"), "Verdana", 24);
    both(18, 12, 75, townLine(k), "Verdana", 24);
    if (!base::Trim(k.text("COD_FIS")).empty()) both(19, 12, 75, "P.IVA  " + k.text("COD_FIS"), "Verdana", 24);
    if (!base::Trim(k.text("COD_FIX")).empty()) both(20, 12, 75, "C.Fis. " + k.text("COD_FIX"), "Verdana", 24);
    both(23, 12, 76, "Descrizione", "Verdana", 24);
    both(23, 48, 112, "Qta", "Verdana", 24);
    both(23, 56, 119, "Prezzo", "Verdana", 24);
    both(23, 64, 128, "Tot", "Verdana", 24);
    // The mark of a receipt or of an invoice.
    if (invoice) both(71.5, 39, 113, "X", "Verdana", 40);
    else both(71.5, 9, 83, "X", "Verdana", 40);
    return 24;
}

void rowLine(const SheetRow& r, double riga, int ndecim) {
    both(riga, 12, 76, r.descriz, "Courier", 24);
    if (r.quantit != 0) both(riga, 53, 116, pic(r.quantit, "@E 99999.999"), "Courier", 24, 1);
    if (r.prezzo != 0)
        both(riga, 61, 124, pic(r.prezzo, "@E 99999." + std::string(static_cast<std::size_t>(ndecim), '9')), "Courier",
             24, 1);
    if (r.imptot != 0) both(riga, 69, 132, pic(r.imptot, "@E 99999.99"), "Courier", 24, 1);
}

// Row 63 of the last page: with an invoice the taxable amount, the rate and
// the VAT the total holds; the total in the paid or the not-paid box, and
// again on the totals row.
void totals(double total, bool invoice, bool paid, double rate) {
    const char* p = "@E 999999999.99";
    if (invoice) {
        const double taxable = documents::taxableIn(total, rate);
        both(63, 22, 87, pic(taxable, p), "Verdana", 30, 1);
        both(63, 29, 94, pic(rate, "@E 999"), "Verdana", 30, 1);
        both(63, 42, 107, pic(total - taxable, p), "Verdana", 30, 1);
    }
    both(paid ? 58 : 60, 68, 133, pic(total, p), "Verdana", 30, 1);
    both(63, 68, 133, pic(total, p), "Verdana", 30, 1);
}

} // namespace

void pr491w() {
    SheetReader reader(documents::kDocumentAmounts, receiptSource());
    if (!reader.ok()) return;
    std::unique_ptr<GraphicJob> job = GraphicJob::open({"Ricevuta", std::nullopt}, "Non ci sono stampanti configurate");
    if (!job) return;
    const FieldValues company = reader.company();
    const std::vector<std::string> header = heading(company);
    const int ndecim = priceDecimals(company);
    const bool invoice = print::text("ftric") == "F";
    const bool paid = print::text("corrispe") == "S";
    const base::Value rate = macro::variable("ali_ivat");
    InvoiceRange range{print::text("annoric"), print::text("num_ric"), print::text("num_faz")};
    bool first = true;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        if (!first) job->newPage();
        first = false;
        double riga = pageHead(header, s, invoice);
        // The prices hold their VAT: the sum of the rows is what is due.
        double total = 0;
        for (const SheetRow& r : s.rows) {
            rowLine(r, ++riga, ndecim);
            total += r.imptot;
            if (riga > 53) {
                job->newPage();
                riga = pageHead(header, s, invoice);
            }
        }
        totals(total, invoice, paid, rate.isNumber() ? rate.number() : 0);
    });
    job->end();
    macro::assignVariable("num_ric", range.num_fat);
}

} // namespace sales::prints
