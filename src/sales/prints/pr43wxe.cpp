// "W", the sequential graphic invoice: the company heading (pagehead2), the
// customer block, the invoice lines, the transport-document references, a
// ruled row table, the rows one under the other with a continuation page
// whenever they pass row 66, then the due dates, the VAT summary from row 68,
// the totals, payment, bank, exemption note and privacy notice.
//
// The closing blocks that would run past the foot of the page go to a
// continuation page (or start higher up, when the page would not hold them
// below row 68 at all), so that every figure is on paper.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/graphic_layouts.hpp"
#include "sales/prints/page_engine.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales::prints {
namespace {

const std::string k95(95, '_');
constexpr double kRules[] = {18, 65, 69, 84, 100, 121, 137};

struct WRun {
    GraphicJob& job;
    std::vector<std::string> header;
    std::optional<Logo> logo;
    FieldValues company;
    int ndecim = 2;
};

// The page state of one invoice.
struct WPage {
    double riga = 15;
    int pagx = 1;
    int x2 = 0;  // reference lines of the first page
};

void say38(double r, double c, const std::string& t, int justy = -1) { say(r, c, t, "Verdana", 38, justy); }

void drawPageLogo(const WRun& run) {
    if (!run.logo) return;
    const double h = run.job.height();
    drawLogo(run.job.page(), *run.logo, 0, 920, 1920, h - 500, h - 50);
}

// The customer block and the two invoice lines under the heading.
void customerAndInvoice(const DocumentSheet& s, WPage& p) {
    const FieldValues& k = s.customer;
    const FieldValues& inv = s.header;
    double r = p.riga + 4;
    say38(r, 75, "SPETT.LE");
    say38(++r, 75, k.text("RAG_SOC"));
    say38(++r, 75, k.text("INDIRIZ"));
    say38(++r, 75, townLine(k));
    say38(++r, 75, "P.IVA  " + k.text("COD_FIS"));
    ++r;
    if (!base::Trim(k.text("COD_FIX")).empty()) say38(r, 75, "C.FIS  " + k.text("COD_FIX"));
    say38(++r, 75, std::string(46, '_'));
    r += 3;
    say38(r, 2, "Fattura N." + inv.text("NUM_FAT"));
    say38(r, 36, "del " + date10(inv.date("DAT_FAT")));
    say38(r, 65, "Pagina : " + two(p.pagx));
    say38(r, 84, "Agente  : " + inv.text("COD_AGE"));
    say38(r + 1, 2, "Num.Ordine :" + inv.text("ORDINE"));
    say38(r + 1, 36, "Data Ordine : " + date10(inv.date("DATAOR")));
    say38(r + 1, 84, "Causale : " + inv.text("TRASPOR"));
    p.riga = r + 3;
}

// The ruled head of the row table from row `top`; the rules run down to row
// top + 37 - x2; riga is left on top + 3, the rows follow below it.
void tableFrame(double top, int x2, WPage& p) {
    say(top, 0, std::string(150, '_'), "Verdana", 26);
    for (int x = 2; x <= 36 - x2; ++x)
        for (double c : kRules) say(top + 1 + x, c, "|", "Roman", 32);
    const std::pair<double, const char*> heads[] = {{1, "Codice Articolo"}, {20, "Descrizione"}, {65, "UM"},
                                                    {74, "Quantita'"},      {85, "Prezzo unitario"},
                                                    {103, "Sconto %"},      {124, "Imponibile"},
                                                    {138, "Cod."}};
    for (const auto& [c, t] : heads) say(top + 1, c, t, "Verdana", 28);
    say(top + 2, 138, "Iva", "Verdana", 26);
    say(top + 2, 0, std::string(150, '_'), "Verdana", 26);
    p.riga = top + 3;
}

// The foot of a full page and the head of the next one.
void continuation(const WRun& run, const DocumentSheet& s, WPage& p) {
    say38(68, 0, k95);
    say38(70, 0, " Imponibile Merce      Imposta   Cod.iva  Descrizione Iva");
    say38(72, 0, k95);
    run.job.newPage();
    ++p.pagx;
    for (std::size_t i = 0; i < run.header.size(); ++i) say38(static_cast<double>(i) + 5, 2, run.header[i]);
    p.riga = static_cast<double>(run.header.size()) + 4;
    drawPageLogo(run);
    customerAndInvoice(s, p);
    tableFrame(p.riga, p.x2, p);
}

void rowLines(const WRun& run, const SheetRow& r, WPage& p) {
    ++p.riga;
    say(p.riga, 1, r.cod_art, "lucida console", 24);
    say(p.riga, 19, r.descriz, "Courier", 32);
    say(p.riga, 66, r.unimis, "Courier", 32);
    const auto amount = [&](double v, double col, const std::string& picture, const char* prefix, double h) {
        if (v != 0) say(p.riga, col, prefix + pic(v, picture), "Courier", h, 1);
    };
    amount(r.quantit, 84, "@E 999999999.999", "", 32);
    amount(r.prezzo, 100, "@E 99999999." + std::string(static_cast<std::size_t>(run.ndecim), '9'), "", 32);
    amount(r.sconto, 107, "@E 99.99", "", 30);
    amount(r.sconto1, 114, "@E 99.99", "+", 30);
    amount(r.sconto2, 121, "@E 99.99", "+", 30);
    amount(r.imptot, 137, "@E 9999999999.99", "", 32);
    say(p.riga, 139, r.cod_iva, "Courier", 32);
    for (const std::string& t : extraTexts(r)) say(++p.riga, 19, t, "Courier", 32);
}

int dueRows(const DocumentSheet& s) {
    const bool shown = !base::Trim(s.tipop).empty() && !s.dues.empty() && s.dues.front().item == 1;
    return shown ? 2 + static_cast<int>((s.dues.size() + 3) / 4) : 0;
}

// The row where the VAT summary starts below the rows at `riga`, or
// nullopt when the closing blocks do not fit under them on a page of
// `maxRow` rows.
std::optional<double> summaryRow(double riga, int dues, std::size_t vatLines, int maxRow) {
    const double room = maxRow - 18.0 - static_cast<double>(vatLines);  // the last start that ends on the page
    const double start = std::max(riga + dues, std::min(68.0, room));
    if (start > room && riga + dues > room) return std::nullopt;
    return start;
}

void closing(const WRun& run, const DocumentSheet& s, WPage& p) {
    std::size_t vatLines = 0;
    for (const VatLine& l : s.vat) vatLines += l.known ? 1 : 0;
    std::optional<double> start = summaryRow(p.riga, dueRows(s), vatLines, run.job.maxRow());
    if (!start) {
        continuation(run, s, p);
        start = summaryRow(p.riga, dueRows(s), vatLines, run.job.maxRow());
    }
    if (dueRows(s) > 0) {
        p.riga += 2;
        for (std::size_t i = 0; i < s.dues.size(); i += 4) {
            say(++p.riga, 19, "Scadenza:", "Verdana", 22);
            for (std::size_t k = i; k < s.dues.size() && k < i + 4; ++k)
                say(p.riga, 27 + 22 * static_cast<double>(k - i),
                    pic(s.dues[k].impo, "@E 999,999,999.99") + " " + date10(s.dues[k].scad), "Verdana", 22);
        }
    }
    const double R = start.value_or(std::max(p.riga, 68.0));
    say38(R, 0, k95);
    say38(R + 2, 2, "Imponibile Merce");
    say38(R + 2, 35, "Imposta");
    say38(R + 2, 50, "Cod.iva");
    say38(R + 2, 64, "Descrizione Iva");
    double riga = R + 2;
    for (const VatLine& l : s.vat) {
        if (!l.known) continue;
        ++riga;
        say38(riga, 25, pic(l.base, "@E 999999999.99"), 1);
        say38(riga, 47, pic(l.vat(), "@E 999999999.99"), 1);
        say38(riga, 54, l.cod_iva);
        say38(riga, 64, l.des_iva);
    }
    const double S = riga + 1;
    say38(S, 0, k95);
    const documents::DocumentTotals& t = s.totals;
    const FieldValues& inv = s.header;
    say38(S + 2, 2, "Spese Bolli :");
    say38(S + 2, 42, pic(t.tot99, "@E 99999999.99"), 1);
    say38(S + 2, 55, "Tot.Sconto :");
    say38(S + 2, 90, pic(t.scotot, "@E 999999999.99"), 1);
    say38(S + 2, 102, "T.Ritenuta :%" + base::Str(t.riteperc, 2, 0));
    say38(S + 2, 138, pic(t.totrite, "@E 99999999.99"), 1);
    say38(S + 3, 2, "Spese Banca :");
    say38(S + 3, 42, pic(t.totspe, "@E 99999999.99"), 1);
    say38(S + 3, 55, "Trasporto  :");
    say38(S + 3, 90, pic(inv.number("SPESETR"), "@E 999999999.99"), 1);
    say38(S + 3, 102, "Tot.Esente :");
    say38(S + 3, 138, pic(t.tot00, "@E 99999999.99"), 1);
    say38(S + 5, 2, "Tot.Imponibile:");
    say38(S + 5, 42, pic(t.totf, "@E 999999999.99"), 1);
    say38(S + 5, 55, "Tot.Imposta:");
    say38(S + 5, 90, pic(t.ivaf, "@E 999999999.99"), 1);
    say38(S + 5, 102, "Tot.Fattura:");
    say38(S + 5, 138, pic(t.due(), "@E 999999999.99"), 1);
    say38(S + 7, 2, "Pagamento : " + s.des_pag);
    say38(S + 8, 2, "Banca: " + inv.text("BANAPPO"));
    if (!base::Trim(s.abi).empty()) {
        say38(S + 8, 90, "ABI:" + s.abi);
        say38(S + 8, 110, "CAB:" + s.cab);
        say38(S + 8, 130, "CIN:" + s.cin);
    }
    say(S + 10, 1, inv.text("ESE1") + inv.text("ESE2") + inv.text("ESE3"), "Verdana", 24);
    if (run.company.text("PRIVACY") == "S") {
        say(S + 12, 1, run.company.text("PRI1"), "Courier", 32);
        say(S + 13, 1, run.company.text("PRI2"), "Courier", 32);
        say(S + 14, 1, run.company.text("PRI3"), "Courier", 32);
    }
}

void drawInvoice(const WRun& run, const DocumentSheet& s) {
    WPage p;
    for (std::size_t i = 0; i < run.header.size(); ++i) say38(static_cast<double>(i) + 5, 2, run.header[i]);
    p.riga = static_cast<double>(run.header.size()) + 4;
    drawPageLogo(run);
    customerAndInvoice(s, p);
    if (!s.transport.empty()) say(p.riga, 1, "Rif.Ddt :", "Verdana", 22);
    for (std::size_t i = 0; i < s.transport.size(); i += 7) {
        for (std::size_t k = i; k < s.transport.size() && k < i + 7; ++k)
            say(p.riga, 14 + 18 * static_cast<double>(k - i),
                s.transport[k].num_bol + " " + date10(s.transport[k].dat_bol) + "/", "Verdana", 22);
        ++p.x2;
        ++p.riga;
    }
    tableFrame(p.riga, p.x2, p);
    for (const SheetRow& r : s.rows) {
        if (r.counted) rowLines(run, r, p);
        if (p.riga > 66) continuation(run, s, p);
    }
    closing(run, s, p);
}

} // namespace

void pr43wxe(InvoiceRange& range) {
    SheetReader reader(documents::kInvoicePrintTotals, invoiceSource());
    if (!reader.ok()) return;
    std::unique_ptr<GraphicJob> job = GraphicJob::open({"Fatture", std::nullopt});
    if (!job) return;
    WRun run{*job, {}, {}, reader.company(), 2};
    run.ndecim = priceDecimals(run.company);
    run.header = graphicHeading(run.company, nullptr, 11);
    if (run.company.text("STAMPSN") != "N") {
        run.header.push_back(std::string(36, '_'));
        run.header.emplace_back();
    }
    if (print::text("stlogo") == "S") run.logo = loadLogo();
    int printed = 0;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        if (printed++ > 0) job->newPage();
        drawInvoice(run, s);
    });
    job->end();
}

} // namespace sales::prints
