// "G", the graphic table-style invoice: framed row table, customer and
// document blocks, and on the last page the summary area (transport
// documents, exemption lines, VAT summary, totals and charges, payment, bank,
// due dates, privacy). Mailed, it writes one PDF per customer.
#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/graphic_layouts.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/invoice_table.hpp"
#include "ui/frames.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales::prints {
namespace {

std::string agentName(const std::string& code) {
    if (!ui::GSelect("Q_AGENTE")) return {};
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.seekIn(1, base::Value(base::Padr(code, 3)), false);
    const int p = w.fieldPos("DES_AGE");
    return w.found() && p > 0 ? w.fieldGet(p).text() : std::string(35, ' ');
}

void headingBlocks(const TableRun& run, const DocumentSheet& s, int W, int pagx, int pagtot) {
    const FieldValues& k = s.customer;
    const FieldValues& inv = s.header;
    double riga = 19;
    say(riga, W - 69, "SPETT.LE", "Verdana", 38);
    say(riga, W - 4, "(Cod. Cliente: " + k.text("CODICE") + ")", "Verdana", 28, 1);
    say(++riga, W - 69, k.text("RAG_SOC"), "Verdana", 38);
    if (!base::Trim(k.text("PRESSO")).empty()) say(++riga, W - 69, k.text("PRESSO"), "Verdana", 38);
    say(++riga, W - 69, k.text("INDIRIZ"), "Verdana", 38);
    say(++riga, W - 69, townLine(k), "Verdana", 38);

    say(27, 20, inv.text("COD_VEN") == "NC" ? "Nota Credito" : "Fattura N.", "Verdana", 38, 1);
    say(27, 42, "del", "Verdana", 38, 1);
    say(27, 78, "Agente", "Verdana", 38, 1);
    say(27, 135, "Pagina", "Verdana", 38, 1);
    std::string number = inv.text("NUM_FAT") + "/" + inv.text("ANNOFAT");
    if (!base::Trim(run.serie2).empty()) number += "/" + run.serie2;
    say(27, 21, number, "Lucida console", 34);
    say(27, 43, date10(inv.date("DAT_FAT")), "Lucida console", 34);
    say(27, 79, inv.text("COD_AGE") + " " + agentName(inv.text("COD_AGE")), "Lucida console", 34);
    say(27, 136, two(pagx) + "/" + two(pagtot), "Lucida console", 34);
    say(28, 20, "Ordine  N.", "Verdana", 38, 1);
    say(28, 42, "del", "Verdana", 38, 1);
    say(28, 78, "Causale", "Verdana", 38, 1);
    say(28, 21, inv.text("ORDINE"), "Lucida console", 34);
    say(28, 43, date10(inv.date("DATAOR")), "Lucida console", 34);
    say(28, 79, inv.text("TRASPOR"), "Lucida console", 34);

    say(29, 6, "Partita Iva " + k.text("COD_FIS"), "Verdana", 38);
    const std::string fix = k.text("COD_FIX");
    say(29, 61, base::Trim(fix).empty() ? std::string() : "Codice Fiscale " + fix, "Verdana", 38);
}

void summary(const TableRun& run, const DocumentSheet& s, int W, double B) {
    const double K = W - 71;
    const FieldValues& inv = s.header;
    const documents::DocumentTotals& t = s.totals;
    ui::XBox(B, 2, B + 14, K - 2, 5, false);
    ui::XBox(B + 10, 2, B + 10, K - 2, 1, false);
    ui::XBox(B, K, B + 14, K + 70, 5, false);
    ui::XBox(B, K, B + 2, K + 70, 5, true);
    ui::XBox(B + 7, K, B + 7, K + 70, 1, false);
    ui::XBox(B + 12.5, K, B + 12.5, K + 70, 1, false);
    ui::XBox(B + 7, K + 35, B + 12.5, K + 35, 1, false);
    ui::XBox(B + 12.5, K + 35, B + 14, K + 70, 1, true);
    say(B + 1, K + 15, "Imponibile", "Verdana", 32, 1);
    say(B + 1, K + 30, "Imposta", "Verdana", 32, 1);
    say(B + 1, K + 35, "C.Iva", "Verdana", 32, 0);
    say(B + 1, K + 40, "Descriz. Iva", "Verdana", 32);
    ui::XBox(B + 15, 2, B + 19, W - 1, 5, false);

    // Transport documents: up to 32, four to a row.
    if (!s.transport.empty()) say(B + 1, 3, "Riferimento Documento di Trasporto", "Verdana", 24);
    for (std::size_t x = 0; x < s.transport.size() && x < 32; ++x) {
        const TransportLink& l = s.transport[x];
        say(B + 2 + static_cast<double>(x / 4), 3 + 16 * static_cast<double>(x % 4),
            l.num_bol + " " + date10(l.dat_bol) + " /", "Verdana", 20);
    }
    if (s.transport.size() > 32)
        say(B + 10, 3, "(seguono " + base::Str(static_cast<double>(s.transport.size() - 32), 3, 0) + " Documenti)",
            "Verdana", 20);
    say(B + 11, 3, inv.text("ESE1"), "Verdana", 22);
    say(B + 12, 3, inv.text("ESE2"), "Verdana", 22);
    say(B + 13, 3, inv.text("ESE3"), "Verdana", 22);

    vatSummaryLines(knownVat(s), K, B + 2);

    // The contribution on the taxable total with its charges, and in
    // proportion on the VAT.
    double totf = t.totf, ivaf = t.ivaf, contr = 0;
    const double cp = inv.number("CONTRPERC");
    if (cp > 0) {
        contr = base::Round(totf * (cp / 100), 2);
        totf = base::Round(totf * (1 + cp / 100), 2);
        ivaf = base::Round(ivaf * (1 + cp / 100), 2);
    }
    const double total = totf + ivaf + t.tot99 + t.tot00;
    const auto label = [&](double r, const std::string& text) { say(r, K + 36, text, "Verdana", 32); };
    const auto value = [&](double r, double c, double v, const char* p) { say(r, c, pic(v, p), "Lucida console", 34, 1); };
    label(B + 8, "Tot.Imponibile");
    value(B + 8, K + 68, totf, "@E 999,999,999.99");
    label(B + 9, "Tot.Imposta");
    value(B + 9, K + 68, ivaf, "@E 999,999,999.99");
    label(B + 10, "Tot.Esente");
    value(B + 10, K + 68, t.tot00, "@E 99,999,999.99");
    if (cp > 0) {
        label(B + 11, "C.Int." + base::Str(cp, 5, 2) + "%");
        value(B + 11, K + 68, contr, "@E 99,999,999.99");
    }
    label(B + 12, "Tot.Fattura");
    value(B + 12, K + 68, total, "@E 999,999,999.99");
    const auto charge = [&](double r, const std::string& text) { say(r, K + 1, text, "Verdana", 32); };
    charge(B + 8, "Tot.Sconto");
    value(B + 8, K + 34, t.scotot, "@E 999,999,999.99");
    charge(B + 9, "Spese Bolli");
    value(B + 9, K + 34, t.tot99, "@E 99,999,999.99");
    charge(B + 10, "Spese Banca");
    value(B + 10, K + 34, t.totspe, "@E 99,999,999.99");
    charge(B + 11, "Trasporto");
    value(B + 11, K + 34, inv.number("SPESETR"), "@E 999,999,999.99");
    charge(B + 12, "Tot.Rit. " + base::Str(t.riteperc, 5, 2) + "%");
    value(B + 12, K + 34, t.totrite, "@E 999,999,999.99");
    say(B + 13.5, K + 34, "Totale", "Verdana", 38, 1);
    say(B + 13.5, K + 36, "Euro", "Verdana", 38);
    say(B + 13.5, K + 68, pic(total - t.totrite, "@E 999,999,999.99"), "Verdana", 38, 1);

    double riga = paymentLines(s, B + 16, "FT");
    // The privacy lines, below the payment frame's rows.
    if (run.company.text("PRIVACY") == "S") {
        riga += 2;
        for (const char* f : {"PRI1", "PRI2", "PRI3"}) say(++riga, 3, run.company.text(f), "Courier", 32);
    }
}

// The pages of one invoice on the job's current page and the ones after it.
void drawInvoice(GraphicJob& job, const TableRun& run, const DocumentSheet& s) {
    const int W = job.maxCol(), R = job.maxRow();
    const std::array<double, 9> tabCol = tableColumns(W);
    const std::vector<TableEntry> rows = tableEntries(s, run.ndecim);
    const int least = R - 60;
    tablePages(job, rows.size(), R - 36, least,
               [&](int pagx, int pagtot, int n) {
                   tableFrame(run, W, n, tabCol, false);
                   headingBlocks(run, s, W, pagx, pagtot);
               },
               [&](std::size_t i, double riga) { tableLine(rows[i], riga, tabCol); },
               [&](double riga) { say(riga + 1, tabCol[8] - 1, "segue ->", "Verdana", 22, 1); });
    summary(run, s, W, least + 36);
}

std::string jobTitle(const std::string& year, const std::string& first, const std::string& last) {
    return std::string("Fattur") + (first == last ? "a" : "e") + "_" + year + "_" + first +
           (first == last ? std::string() : "-" + last);
}

// The invoices `sheets` in one document; false when no job was opened.
bool printDocument(const JobSetup& setup, const TableRun& run, const std::vector<const DocumentSheet*>& sheets,
                   std::string* pdf) {
    std::unique_ptr<GraphicJob> job = GraphicJob::open(setup);
    if (!job) return false;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0) job->newPage();
        drawInvoice(*job, run, *sheets[i]);
    }
    job->end();
    if (pdf) *pdf = job->pdfPath();
    return true;
}

} // namespace

bool pr43xxe(InvoiceRange& range, std::optional<std::string> cStampante, bool email) {
    SheetReader reader(documents::kInvoicePrintTotals, invoiceSource());
    if (!reader.ok()) return false;
    TableRun run;
    run.company = reader.company();
    run.ndecim = priceDecimals(run.company);
    run.serie2 = base::Trim(run.company.text("SERIEFT2"));
    if (print::text("stlogo") == "S") run.logo = loadLogo();
    // With the logo asked for the heading lines stay empty, whether or not a picture was found.
    run.header = print::text("stlogo") == "S" ? std::vector<std::string>(9) : graphicHeading(run.company, "Cod. Fisc. ");
    JobSetup setup{jobTitle(range.annofat, range.num_fat, range.num_faz), cStampante};
    std::vector<DocumentSheet> sheets;
    forEachDocument(range, reader, [&](const DocumentSheet& s) { sheets.push_back(s); });
    if (!email) {
        std::vector<const DocumentSheet*> all;
        for (const DocumentSheet& s : sheets) all.push_back(&s);
        return printDocument(setup, run, all, nullptr);
    }
    // Mailed: each customer gets a PDF of its own invoices only.
    const std::vector<MailGroup> groups = groupByParty(sheets);
    const std::string body = mailBody(run.company);
    for (const MailGroup& g : groups) {
        std::vector<const DocumentSheet*> mine;
        for (std::size_t i : g.documents) mine.push_back(&sheets[i]);
        JobSetup own = setup;
        own.printer = kPdfPrinterName;
        own.title = jobTitle(range.annofat, mine.front()->header.text("NUM_FAT"), mine.back()->header.text("NUM_FAT"));
        if (groups.size() > 1) own.title += "_" + base::Trim(g.party.substr(1));
        std::string pdf;
        if (!printDocument(own, run, mine, &pdf)) return false;
        mailPdf(g.address, own.title, body, pdf, g.party.substr(1));
    }
    return true;
}

} // namespace sales::prints

