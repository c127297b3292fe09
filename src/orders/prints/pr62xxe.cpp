/*
 * Prints a quote on a graphic page and, when the print variable xemail is "X", sends it to the PDF
 * printer and mails the resulting file. What stays the same for the whole print is gathered in a
 * Run, which the frame and the totals read. Rows are flattened and valued before tablePages draws
 * them, since it is given the number of lines up front. totalsBlock hands back the row after
 * itself, from which the confirmation boxes are placed. The job is ended and released before the
 * PDF is looked for.
 */
#include <algorithm>
#include <array>
#include <filesystem>

#include "orders/prints/graphic.hpp"
#include "orders/prints/graphic_blocks.hpp"
#include "orders/prints/layouts.hpp"
#include "orders/profiles.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "documents/graphic_page.hpp"
#include "documents/text_blocks.hpp"
#include "ui/frames.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders::prints {
namespace {

using documents::page::DocumentSheet;
using documents::page::FieldValues;
using documents::page::GraphicJob;
using documents::page::SheetRow;
using documents::page::date10;
using documents::page::nz;
using documents::page::pic;
using documents::page::say;

using Entry = std::array<std::string, 7>;
// Seven headings for the seven fields of Entry, in the same order; tabCol holds eight edges for
// them.
const char* const kTabHead[] = {"Codice Articolo", "Descrizione", "UM", "Quantita'", "Prezzo unitario", "Sconto %", "C.Iva"};
constexpr const char* kAmount = "@E 999,999,999.99";

// Filled once before the job opens. When the logo is asked for, header is nine empty lines, so the
// firm's text and the logo are not printed together.
struct Run {
    FieldValues company;
    std::vector<std::string> header;
    std::optional<documents::page::Logo> logo;
    std::string kind;  // cTipoDoc
};

// Gives one entry per printed line, so a row with two extra texts counts as three. ndecim must not
// be negative because it sets a string length; 2 gives the price picture "@E 999,999,999.99".
std::vector<Entry> entries(const DocumentSheet& s, int ndecim) {
    std::vector<Entry> out;
    for (const SheetRow& r : s.rows) {
        out.push_back({r.cod_art, r.descriz, r.unimis, nz(r.quantit, "@E 999,999,999.999"),
                       nz(r.prezzo, "@E 999,999,999." + std::string(static_cast<std::size_t>(ndecim), '9')),
                       documents::page::discountText(r), r.cod_iva});
        for (const std::string& t : documents::page::extraTexts(r)) out.push_back({"", t, "", "", "", "", ""});
    }
    return out;
}

// Runs again for each page, so the addresses and the quote's data repeat and only the page number
// changes.
void frame(const Run& run, const DocumentSheet& s, int W, int n, const std::vector<double>& tabCol, int pagx, int pagtot) {
    pageFrame(W, n, tabCol, run.header, run.logo, kTabHead);

    const FieldValues& k = s.customer;
    double riga = 17.5;
    // Raises the row before drawing: from 17.5 the first line lands on 18.5.
    const auto line = [&](double col, const std::string& text) { say(++riga, col, text, "Verdana", 38); };
    line(W - 69, "Spett.le");
    line(W - 69, k.text("RAG_SOC"));
    // PRESSO takes a line only when filled, and the lines after it then move down by one. The
    // delivery block on the left has no such test: its eight lines keep rows 18.5 to 25.5, with
    // gaps where a field is blank, and so end above the title on row 27.
    if (!base::Trim(k.text("PRESSO")).empty()) line(W - 69, k.text("PRESSO"));
    line(W - 69, k.text("INDIRIZ"));
    line(W - 69, documents::page::townLine(k));
    line(W - 69, "P.IVA  " + k.text("COD_FIS"));
    line(W - 69, base::Trim(k.text("COD_FIX")).empty() ? std::string() : "C.FIS. " + k.text("COD_FIX"));
    riga = 17.5;
    line(3, "Destinazione");
    line(3, k.text("DESTINA"));
    line(3, k.text("DESPRES"));
    line(3, k.text("DESINDI"));
    line(3, base::Trim(k.text("DESLOCA")) + " " + k.text("DESPROV"));
    line(3, "C.F." + k.text("COD_FIX"));
    line(3, k.text("INTERLO"));
    line(3, k.text("TELEFON"));

    const FieldValues& h = s.header;
    const auto label = [](double r, double c, const std::string& t) { say(r, c, t, "Verdana", 38, 1); };
    const auto value = [](double r, double c, const std::string& t) { say(r, c, t, "Lucida console", 34); };
    label(27, 21, run.kind + " N.");
    value(27, 22, h.text("NUM_PRE"));
    label(27, 39, "del");
    value(27, 40, date10(h.date("DAT_PRE")));
    label(27, 90, "Agente");
    value(27, 91, h.text("COD_AGE"));
    label(27, 132, "Pagina");
    value(27, 133, documents::page::two(pagx) + "/" + documents::page::two(pagtot));
    label(28, 21, "Oggetto");
    value(28, 22, h.text("OGGETTO1"));
    label(29, 21, "Consegna");
    value(29, 22, h.text("CONSEGNA"));
}

// Positions follow tabCol, so moving an edge moves the text with it. Quantity and price are given
// the right edges of their columns, tabCol[4] and tabCol[5], hence the index one higher than
// expected; the discount is centred on (102 + 122) / 2 = 112.
void rowLine(const Entry& e, double riga, const std::vector<double>& tabCol) {
    say(riga, tabCol[0] + 1, e[0], "Lucida console", 34);
    say(riga, tabCol[1] + 1, e[1], "Lucida console", 34);
    say(riga, tabCol[2] + 1, e[2], "Lucida console", 34);
    say(riga, tabCol[4], e[3], "Lucida console", 34, 1);
    say(riga, tabCol[5], e[4], "Lucida console", 34, 1);
    say(riga, (tabCol[5] + tabCol[6]) / 2, e[5], "Lucida console", 30, 0);
    say(riga, tabCol[6] + 2, e[6], "Lucida console", 34);
}

// The details, the VAT summary and the totals from row 36 + n; the VAT lines
// the box has no room for (more than four) go on below it, and so does what
// follows. Returns the row after the block.
double totalsBlock(const Run& run, const DocumentSheet& s, const Valuation& v, int W, int n) {
    // n is the `least` of the caller, R - 60, so the block starts at row R - 24. With W = 150 the
    // totals box starts at column 79 and its amounts are placed at 147.
    const double K = W - 71, B = 36 + n;
    ui::XBox(B, 2, B + 14, K - 2, 5, false);
    ui::XBox(B, 2, B + 2, K - 2, 5, true);
    // Top and bottom are the same row, so this box is a single rule; the four details above it use
    // rows B + 3 to B + 6.
    ui::XBox(B + 10, 2, B + 10, K - 2, 1, false);
    totalsBox(B, K, 12.5);

    const FieldValues& h = s.header;
    say(B + 1, 16, "Dettagli", "Verdana", 32, 1);
    const std::pair<const char*, std::string> details[] = {
        {"Garanzia", h.text("GARANZIA")}, {"Prezzi", h.text("PREZZI")}, {"Pagamento", s.des_pag}, {"Val. Offerta", h.text("VALIDITA")}};
    double riga = B + 3;
    for (const auto& [label, text] : details) {
        say(riga, 16, label, "Verdana", 32, 1);
        say(riga++, 17, text, "Lucida console", 30);
    }
    const double below = vatSummary(v, K, B + 3, 4, B + 15, "Lucida console", 34, kAmount);
    // Built from unrounded parts, so the total can differ by a cent from the sum of the printed
    // ones: a base of 10.0045 at 22 per cent has 2.20099 of VAT and makes 12.20549, to the cent
    // 12.21, while 10.00 and 2.20 add up to 12.20.
    const double totf = v.taxableRaw(), ivaf = v.vatRaw(), total = totf + ivaf + v.tot99 + v.tot00;
    const auto label = [&](double r, double c, const char* t) { say(r, c, t, "Verdana", 32); };
    const auto amount = [&](double r, double c, double x, const char* p) { say(r, c, pic(x, p), "Lucida console", 34, 1); };
    label(B + 8, K + 1, "Tot.Sconto");
    amount(B + 8, K + 34, v.scotot, kAmount);
    label(B + 8, K + 36, "Tot.Imponibile");
    amount(B + 8, K + 68, totf, kAmount);
    label(B + 9, K + 36, "Tot.Imposta");
    amount(B + 9, K + 68, ivaf, kAmount);
    label(B + 10, K + 36, "Tot.Esente");
    amount(B + 10, K + 68, v.tot00, "@E 99,999,999.99");
    // The same total appears here and in the large line below, both from one variable, so the two
    // cannot disagree.
    label(B + 12, K + 36, "Tot.Fattura");
    amount(B + 12, K + 68, total, kAmount);
    say(B + 13.5, K + 34, "Totale " + run.kind, "Verdana", 38, 1);
    say(B + 13.5, K + 36, "Euro", "Verdana", 38);
    say(B + 13.5, K + 68, pic(total, kAmount), "Verdana", 38, 1);
    return below;
}

// Takes eight rows from `from` on: boxes down to the fifth row after it, then testo1 and testo2 on
// the sixth and seventh.
void confirmation(int W, double from) {
    const double K = W - 71, B = from;
    ui::XBox(B, 2, B + 5, K - 2, 2, true);
    ui::XBox(B, K, B + 5, K + 70, 2, true);
    say(B + 1.5, 3, "Firma di conferma d'ordine", "Verdana", 38);
    say(B + 1.5, K + 1, "Data di conferma d'ordine", "Verdana", 38);
    say(B + 6, 2, print::text("testo1"), "Verdana", 38);
    say(B + 7, 2, print::text("testo2"), "Verdana", 38);
}

} // namespace

// Gives false when the reader is not ready, the quote is not found or the job does not open. True
// means that the job was ended; it does not tell whether a mail went out.
bool pr62xxe(std::optional<std::string> printer) {
    documents::page::SheetReader reader(documents::kQuoteScreenTotals, {&quoteProfile(), "", false});
    if (!reader.ok()) return false;
    Run run;
    run.company = reader.company();
    run.kind = base::Trim(print::text("cTipoDoc"));
    if (run.kind.empty()) run.kind = "Preventivo";
    const bool logo = print::text("stlogo") == "S";
    if (logo) run.logo = documents::page::loadLogo();
    run.header = logo ? std::vector<std::string>(9) : documents::page::graphicHeading(run.company, "Cod. Fisc. ");
    const std::string year = base::Padr(print::text("annopre"), 4), number = base::Padr(print::text("num_pre"), 6);
    const std::optional<DocumentSheet> s = reader.read(year, number);
    if (!s) return false;
    const bool email = base::Trim(print::text("xemail")) == "X";
    // A quote to be mailed goes to the PDF printer whatever the caller passed in `printer`. The
    // title is used again for the mail, so setup has to outlive the job.
    documents::page::JobSetup setup{run.kind + " " + year + "_" + number, email ? std::optional<std::string>(documents::page::kPdfPrinterName) : printer};
    setup.background = {242, 242, 164};
    std::unique_ptr<GraphicJob> job = GraphicJob::open(setup);
    if (!job) return false;
    const int W = job->maxCol(), R = job->maxRow();
    const std::vector<double> tabCol{0, 26, 69, 73, 87, 102, 122, static_cast<double>(W + 1)};
    const std::vector<Entry> rows = entries(*s, documents::page::priceDecimals(run.company));
    const Valuation v = valuate(*s, kGraphicQuoteAmounts);
    // The same value goes to tablePages and to totalsBlock, which keeps the rows and the totals
    // apart; give both the same figure when changing it.
    const int least = R - 60;
    documents::page::tablePages(
        *job, rows.size(), R - 36, least,
        [&](int pagx, int pagtot, int n) { frame(run, *s, W, n, tabCol, pagx, pagtot); },
        [&](std::size_t i, double riga) { rowLine(rows[i], riga, tabCol); },
        [&](double riga) { say(riga + 1, W, "segue ->", "Verdana", 22, 1); });
    const double after = totalsBlock(run, *s, v, W, least);
    // 51 + least is the row just below the totals box, B + 15. With least = 30 that is 81; if the
    // VAT lines ran on and after is 83, the boxes start at 83 and do not cover them.
    if (print::text("conferma") == "S") confirmation(W, std::max(51.0 + least, after));
    job->end();
    // The path is copied out while the job still exists, because reset destroys it; the file is
    // tested only after that.
    const std::string pdf = job->pdfPath();
    job.reset();
    if (email) {
        // Mailed only when the PDF was written.
        if (pdf.empty() || !base::fileExists(pdf)) {
            ui::Msg("Documento PDF", "Il documento PDF non e' stato scritto:;" + pdf + ";non e' stato inviato.", "K", "!");
        } else {
            documents::page::mailPdf(base::Trim(s->customer.text("HTTP")), setup.title,
                                   documents::page::mailBody(run.company), pdf, s->header.text("CODICE"));
        }
    }
    // Leaves the quote table selected for the caller, whether or not a mail was asked for.
    ui::GSelect("Q_PREV");
    return true;
}

} // namespace orders::prints
