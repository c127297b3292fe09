// "G", the accompanying invoice in table style: the invoice's row table
// under the customer and destination boxes, and on the last page the
// transport block, the VAT summary with the totals, payment, bank and due
// dates, the signature boxes and the privacy lines. Printed, or written as
// a PDF and mailed.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/invoice_table.hpp"
#include "sales/prints/transport_prints.hpp"
#include "ui/frames.hpp"

namespace sales::prints {
namespace {

// The VAT lines the summary box holds above its rule.
constexpr std::size_t kVatLines = 4;

void verdana(double r, double c, const std::string& t, int justy = -1) { say(r, c, t, "Verdana", 38, justy); }
void lucida(double r, double c, const std::string& t, int justy = -1) { say(r, c, t, "Lucida console", 34, justy); }

void blocks(const DocumentSheet& s, int W, int pagx, int pagtot) {
    const FieldValues& k = s.customer;
    const FieldValues& f = s.header;
    double riga = 19;
    verdana(riga, W - 69, "SPETT.LE");
    verdana(++riga, W - 69, k.text("RAG_SOC"));
    if (!base::Trim(k.text("PRESSO")).empty()) verdana(++riga, W - 69, k.text("PRESSO"));
    verdana(++riga, W - 69, k.text("INDIRIZ"));
    verdana(++riga, W - 69, townLine(k));
    const std::string vat = k.text("COD_FIS"), fix = k.text("COD_FIX");
    verdana(++riga, W - 69, (base::Trim(vat).empty() ? std::string() : "P.IVA " + vat) +
                                (base::Trim(fix).empty() ? std::string() : "C_FIS. " + fix));
    riga = 19;
    verdana(riga, 3, "Destinazione");
    verdana(++riga, 3, f.text("DESTINA"));
    if (!base::Trim(f.text("DESPRES")).empty()) verdana(++riga, 3, f.text("DESPRES"));
    verdana(++riga, 3, f.text("DESINDI"));
    verdana(++riga, 3, base::Trim(f.text("DESLOCA")) + " " + f.text("DESPROV"));

    verdana(27, 25, "Fatt.Acc. N.", 1);
    lucida(27, 25, f.text("NUM_FAC") + "/" + f.text("ANNOFAC"));
    verdana(27, 47, "del", 1);
    lucida(27, 48, date10(f.date("DAT_FAC")));
    verdana(27, 76, "Agente", 1);
    lucida(27, 77, f.text("COD_AGE"));
    verdana(27, 102, "Porto", 1);
    lucida(27, 103, f.text("RESA"));
    verdana(27, 135, "Pagina", 1);
    lucida(27, 136, two(pagx) + "/" + two(pagtot));
    verdana(28, 25, "Ordine N.", 1);
    lucida(28, 25, f.text("ORDINE"));
    verdana(28, 47, "del", 1);
    lucida(28, 48, date10(f.date("DATAOR")));
    verdana(28, 76, "Causale", 1);
    lucida(28, 77, f.text("CAUSALE"));
}

void vatHeadings(double r, double c) {
    say(r, c + 15, "Imponibile", "Verdana", 32, 1);
    say(r, c + 30, "Imposta", "Verdana", 32, 1);
    say(r, c + 35, "C.Iva", "Verdana", 32, 0);
    say(r, c + 40, "Descriz. Iva", "Verdana", 32);
}

void transportBlock(const DocumentSheet& s, const AccompanyingSelection& sel, int W, double F) {
    const FieldValues& f = s.header;
    ui::XBox(F, 2, F + 14, W - 73, 5, false);
    ui::XBox(F + 5, 2, F + 5, W - 73, 1, false);
    ui::XBox(F + 10, 2, F + 10, W - 73, 1, false);
    ui::XBox(F + 5, 41, F + 10, 41, 1, false);
    verdana(F + 1, 37, "Incaricato del trasporto: ", 1);
    lucida(F + 1, 38, carrierWord(f));
    lucida(F + 2, 3, f.text("VETTORE"));
    lucida(F + 3, 3, f.text("VETTOR2"));
    lucida(F + 4, 3, f.text("VETTOR3"));
    verdana(F + 6, 20, "Aspetto Beni", 1);
    lucida(F + 6, 21, f.text("ASPETTO"));
    verdana(F + 8, 20, "N.colli", 1);
    lucida(F + 8, 35, base::StrZero(f.number("NCOLLI"), 3));
    verdana(F + 9, 20, "Peso Kg", 1);
    lucida(F + 9, 39, base::Str(f.number("PESO"), 8, 2), 1);
    verdana(F + 6, 42, "Data e ora del ritiro");
    lucida(F + 8, 42, date10(sel.datax));
    lucida(F + 9, 42, sel.orax);
    say(F + 11, 3, f.text("ESE1"), "Verdana", 22);
    say(F + 12, 3, f.text("ESE2"), "Verdana", 22);
    say(F + 13, 3, f.text("ESE3"), "Verdana", 22);
}

void totalsBlock(const DocumentSheet& s, const std::vector<VatLine>& vat, int W, double F) {
    const double c = W - 71;
    const documents::DocumentTotals& t = s.totals;
    ui::XBox(F, c, F + 14, c + 70, 5, false);
    ui::XBox(F, c, F + 2, c + 70, 5, true);
    ui::XBox(F + 7, c, F + 7, c + 70, 1, false);
    ui::XBox(F + 12.5, c, F + 12.5, c + 70, 1, false);
    ui::XBox(F + 7, c + 35, F + 12.5, c + 35, 1, false);
    ui::XBox(F + 12.5, c + 35, F + 14, c + 70, 1, true);
    vatHeadings(F + 1, c);
    // The lines the box holds; the others go on a block of their own.
    vatSummaryLines({vat.begin(), vat.begin() + static_cast<long>(std::min(vat.size(), kVatLines))}, c, F + 2);
    const auto label = [](double r, double col, const char* text) { say(r, col, text, "Verdana", 32); };
    const auto value = [](double r, double col, double v, const char* p) { lucida(r, col, pic(v, p), 1); };
    label(F + 8, c + 36, "Tot.Imponibile");
    value(F + 8, c + 68, t.totf, "@E 999,999,999.99");
    label(F + 9, c + 36, "Tot.Imposta");
    value(F + 9, c + 68, t.ivaf, "@E 999,999,999.99");
    label(F + 10, c + 36, "Tot.Esente");
    value(F + 10, c + 68, t.tot00, "@E 99,999,999.99");
    label(F + 11, c + 36, "Tot.Spese");
    value(F + 11, c + 68, t.tot99, "@E 99999999.99");
    label(F + 8, c + 1, "Tot.Sconto");
    value(F + 8, c + 34, t.scotot, "@E 999,999,999.99");
    label(F + 9, c + 1, "Spese Bolli");
    value(F + 9, c + 34, t.tot99, "@E 99,999,999.99");
    label(F + 10, c + 1, "Spese Banca");
    value(F + 10, c + 34, t.totspe, "@E 99,999,999.99");
    label(F + 11, c + 1, "Trasporto");
    value(F + 11, c + 34, s.header.number("SPESETR"), "@E 999,999,999.99");
    verdana(F + 13.5, c + 34, "Totale Fattura", 1);
    verdana(F + 13.5, c + 36, "Euro");
    say(F + 13.5, c + 68, pic(t.grandTotal(), "@E 999,999,999.99"), "Verdana", 38, 1);
}

void footer(const DocumentSheet& s, const TableRun& run, const AccompanyingSelection& sel,
            const std::vector<VatLine>& vat, int W, double F) {
    transportBlock(s, sel, W, F);
    totalsBlock(s, vat, W, F);
    const double P = F + 15;
    ui::XBox(P, 2, P + 4, W - 1, 5, false);
    ui::XBox(P + 4, W - 71, P + 8, W - 1, 1, false);
    ui::XBox(P + 4, W - 71, P + 5, W - 1, 1, true);
    ui::XBox(P + 4, W - 36, P + 8, W - 36, 1, false);
    const double last = paymentLines(s, P + 1, "FC");
    say(P + 4.75, W - 70, "Firma Conducente", "Verdana", 24);
    say(P + 4.75, W - 35, "Firma Destinatario", "Verdana", 24);
    if (run.company.text("PRIVACY") == "S") {
        const double R = last > P + 2 ? P + 6 : P + 5;
        say(R, 3, run.company.text("PRI1"), "Arial", 20);
        say(R + 0.75, 3, run.company.text("PRI2"), "Arial", 20);
        say(R + 1.5, 3, run.company.text("PRI3"), "Arial", 20);
    }
}

// The VAT lines the summary box has no room for, on a page of their own
// after the last one: never over the totals.
void moreVat(GraphicJob& job, const DocumentSheet& s, const std::vector<VatLine>& vat, int W) {
    if (vat.size() <= kVatLines) return;
    job.newPage();
    const double c = W - 71;
    const double rows = static_cast<double>(vat.size() - kVatLines);
    verdana(2, 2, "Fatt.Acc. N. " + s.header.text("NUM_FAC") + "/" + s.header.text("ANNOFAC") + " - Riepilogo Iva");
    ui::XBox(4, c, 7 + rows, c + 70, 5, false);
    ui::XBox(4, c, 6, c + 70, 5, true);
    vatHeadings(5, c);
    vatSummaryLines({vat.begin() + static_cast<long>(kVatLines), vat.end()}, c, 6);
}

} // namespace

bool pr47xxe(const AccompanyingSelection& sel, std::optional<std::string> cStampante, bool email) {
    SheetReader reader(documents::kInvoicePrintTotals, accompanyingSource());
    if (!reader.ok()) return false;
    const std::optional<DocumentSheet> s = reader.read(sel.annofac, sel.num_fac);
    if (!s) return false;
    const std::string title = "Fatt_accompagn " + sel.annofac + "_" + sel.num_fac;
    std::unique_ptr<GraphicJob> job = GraphicJob::open({title, cStampante, prn::Orientation::Portrait, 14, 32,
                                                        {0, 0, 0}, {203, 204, 204}});
    if (!job) return false;
    TableRun run;
    run.company = reader.company();
    run.ndecim = priceDecimals(run.company);
    if (sel.stlogo == "S") run.logo = loadLogo();
    // With the logo asked for the heading lines stay empty, whether or not a picture was found.
    run.header = sel.stlogo == "S" ? std::vector<std::string>(9) : graphicHeading(run.company, "Cod. Fisc. ");
    const int W = job->maxCol(), H = job->maxRow();
    const std::array<double, 9> col = tableColumns(W);
    const std::vector<TableEntry> lines = tableEntries(*s, run.ndecim);
    const int least = H - 60;
    tablePages(*job, lines.size(), H - 36, least,
               [&](int pagx, int pagtot, int n) {
                   tableFrame(run, W, n, col, true);
                   blocks(*s, W, pagx, pagtot);
               },
               [&](std::size_t i, double riga) { tableLine(lines[i], riga, col); },
               [&](double riga) { say(riga + 1, W, "segue ->", "Verdana", 22, 1); });
    const std::vector<VatLine> vat = knownVat(*s);
    footer(*s, run, sel, vat, W, least + 36);
    moreVat(*job, *s, vat, W);
    job->end();
    if (email)
        mailPdf(base::Trim(s->customer.text("HTTP")), title, mailBody(run.company), job->pdfPath(),
                s->header.text("CODICE"));
    return true;
}

} // namespace sales::prints
