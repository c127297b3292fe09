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
#include "sales/prints/graphic_page.hpp"
#include "sales/prints/text_blocks.hpp"
#include "ui/frames.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales::prints {
namespace {

constexpr const char* kLegalNote =
    "Assolve gli obblighi di cui all'art. 62, comma 1, del D.L. 24 Gennaio 2012, n.1, convertito con "
    "modificazioni, dalla legge 24 Marzo 2012, n.27";
const char* const kTabHead[] = {"Codice Articolo", "Descrizione", "UM",     "Quantita'",
                                "Prezzo unitario", "Sconto",      "Imponibile", "C.Iva"};

// What the run prepares once.
struct Run {
    FieldValues company;
    std::vector<std::string> header;
    std::optional<Logo> logo;
    int ndecim = 2;
    std::string serie2;
};

using Entry = std::array<std::string, 8>;

std::vector<Entry> entries(const DocumentSheet& s, int ndecim) {
    std::vector<Entry> out;
    for (const SheetRow& r : s.rows) {
        if (!r.counted) continue;
        out.push_back({r.cod_art, r.descriz, r.unimis, nz(r.quantit, "@E 999,999,999.999"),
                       nz(r.prezzo, "@E 999,999,999." + std::string(static_cast<std::size_t>(ndecim), '9')),
                       discountText(r), nz(r.imptot, "@E 9,999,999,999.99"), r.cod_iva});
        for (const std::string& t : extraTexts(r)) out.push_back({"", t, "", "", "", "", "", ""});
    }
    return out;
}

std::string agentName(const std::string& code) {
    if (!ui::GSelect("Q_AGENTE")) return {};
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.seekIn(1, base::Value(base::Padr(code, 3)), false);
    const int p = w.fieldPos("DES_AGE");
    return w.found() && p > 0 ? w.fieldGet(p).text() : std::string(35, ' ');
}

void frame(const Run& run, int W, int n, const double tabCol[9]) {
    ui::XBox(0, 0, 999, 999, 1, false);
    ui::XBox(0, 0, 16, 999, 1, false);
    ui::XBox(17, W - 70, 25, W - 1, 5, false);
    ui::XBox(26, 2, 29.5, W - 1, 5, false);
    ui::XBox(31, tabCol[0], 34.5 + n, tabCol[8], 5, false);
    ui::XBox(31, tabCol[0], 33, tabCol[8], 5, true);
    ui::XBox(33.5 + n, tabCol[0], 34.5 + n, tabCol[8], 1, true);
    for (int i = 0; i < 8; ++i) ui::XBox(31, tabCol[i], 33.5 + n, tabCol[i]);
    if (run.company.text("VETRAI") == "A") say(33 + n, W / 2.0, kLegalNote, "Verdana", 28, 0, 16);
    for (std::size_t i = 0; i < run.header.size(); ++i)
        say(static_cast<double>(i) + 5, 2, run.header[i], "Verdana", 38);
    if (run.logo) {
        const double h = print::num("sys_pag");
        drawLogo(*ui::sysOPS(), *run.logo, 32, 920, 1920, h - 480, h - 32);
    }
    for (int i = 0; i < 8; ++i) say(32, (tabCol[i] + tabCol[i + 1]) / 2, kTabHead[i], "Verdana", 28, 0);
}

void headingBlocks(const Run& run, const DocumentSheet& s, int W, int pagx, int pagtot) {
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

void rowLine(const Entry& e, double riga, const double tabCol[9]) {
    say(riga, tabCol[0] + 1, e[0], "Lucida Console", 34);
    say(riga, tabCol[1] + 1, e[1], "Lucida Console", 34);
    say(riga, tabCol[2] + 1, e[2], "Lucida Console", 34);
    say(riga, tabCol[4], e[3], "Lucida Console", 30, 1);
    say(riga, tabCol[5], e[4], "Lucida Console", 34, 1);
    say(riga, (tabCol[5] + tabCol[6]) / 2, e[5], "Lucida Console", base::Trim(e[5]).size() < 12 ? 30 : 24, 0);
    say(riga, tabCol[7], e[6], "Lucida Console", 34, 1);
    say(riga, tabCol[7] + 2, e[7], "Lucida Console", 34);
}

void summary(const Run& run, const DocumentSheet& s, int W, double B) {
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

    double riga = B + 2;
    for (const VatLine& l : s.vat) {
        if (!l.known) continue;
        ++riga;
        say(riga, K + 15, pic(l.base, "@E 999,999,999.99"), "Lucida console", 34, 1);
        say(riga, K + 30, pic(l.vat(), "@E 999,999,999.99"), "Lucida console", 34, 1);
        say(riga, K + 35, l.cod_iva, "Lucida console", 34, 0);
        say(riga, K + 40, l.des_iva, "Lucida console", 34);
    }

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

    riga = B + 16;
    say(riga, 17, "Pagamento ", "Verdana", 32, 1);
    say(riga, 17, s.des_pag, "Lucida console", 34);
    if (!base::Trim(s.iban).empty()) {
        say(riga, 87, "IBAN ", "Verdana", 32, 1);
        say(riga, 87, s.iban, "Lucida console", 34);
    }
    ++riga;
    say(riga, 17, "Banca ", "Verdana", 32, 1);
    say(riga, 17, inv.text("BANAPPO"), "Lucida console", 34);
    if (!base::Trim(s.abi).empty()) {
        const std::pair<double, std::string> bank[] = {{87, "ABI "}, {102, "CAB "}, {117, "CIN "}, {127, "BIC "}};
        for (const auto& [col, text] : bank) say(riga, col, text, "Verdana", 32, 1);
        say(riga, 87, s.abi, "Lucida console", 34);
        say(riga, 102, s.cab, "Lucida console", 34);
        say(riga, 117, s.cin, "Lucida console", 34);
        say(riga, 127, s.bic, "Lucida console", 34);
    }
    if (!base::Trim(s.tipop).empty() && !s.dues.empty() && s.dues.front().item == 1) {
        ++riga;
        double x = 17;
        say(riga, 17, "Scadenza ", "Verdana", 32, 1);
        for (const DueRow& d : s.dues) {
            if (d.tipodoc != "FT") continue;
            const std::string amount = nz(d.impo, "@E 999,999,999.99");
            say(riga, x, d.tipop == "A" ? amount + " -ANTICIPO-" : amount + " " + date10(d.scad), "Verdana", 22);
            x += 24;
        }
    }
    // The privacy lines, below the payment frame's rows.
    if (run.company.text("PRIVACY") == "S") {
        riga += 2;
        for (const char* f : {"PRI1", "PRI2", "PRI3"}) say(++riga, 3, run.company.text(f), "Courier", 32);
    }
}

// The pages of one invoice on the job's current page and the ones after it.
void drawInvoice(GraphicJob& job, const Run& run, const DocumentSheet& s) {
    const int W = job.maxCol(), R = job.maxRow();
    const double tabCol[9] = {0, 26, 69, 73, 87, 102, 120, 135, static_cast<double>(W + 1)};
    const std::vector<Entry> rows = entries(s, run.ndecim);
    const int least = R - 60;
    tablePages(job, rows.size(), R - 36, least,
               [&](int pagx, int pagtot, int n) {
                   frame(run, W, n, tabCol);
                   headingBlocks(run, s, W, pagx, pagtot);
               },
               [&](std::size_t i, double riga) { rowLine(rows[i], riga, tabCol); },
               [&](double riga) { say(riga + 1, tabCol[8] - 1, "segue ->", "Verdana", 22, 1); });
    summary(run, s, W, least + 36);
}

std::string jobTitle(const std::string& year, const std::string& first, const std::string& last) {
    return std::string("Fattur") + (first == last ? "a" : "e") + "_" + year + "_" + first +
           (first == last ? std::string() : "-" + last);
}

// The invoices `sheets` in one document; false when no job was opened.
bool printDocument(const JobSetup& setup, const Run& run, const std::vector<const DocumentSheet*>& sheets,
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
    SheetReader reader(documents::kInvoicePrintTotals);
    if (!reader.ok()) return false;
    Run run;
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

