/*
 * Draws the customer order and the supplier order on a graphic page through one routine,
 * orderGraphic; an OrderKind record holds what differs between the two. The year, the number and
 * the heading and logo choices come from print variables, which have to be set beforehand. The
 * order is read first, then the job is opened, and the rows are flattened to text lines and valued
 * before tablePages calls back for the frame and the lines. The totals are drawn once tablePages
 * has returned, at a row worked out from the same page height.
 */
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

namespace orders::prints {
namespace {

using documents::page::DocumentSheet;
using documents::page::SheetRow;
using documents::page::date10;
using documents::page::nz;
using documents::page::pic;
using documents::page::say;

using Entry = std::array<std::string, 8>;
// One heading per field of Entry, in the same order; tabCol in orderGraphic needs one edge more
// than there are headings, nine for these eight.
const char* const kTabHead[] = {"Codice Articolo", "Descrizione", "UM", "Quantita'", "Prezzo unitario", "Sconto", "C.Iva", "Scadenza"};

// The profile is held as a function and called when a print runs, so these constants do not depend
// on it being built at start-up.
struct OrderKind {
    const documents::DocumentProfile& (*kind)();
    const char* yearVar;
    const char* numberVar;
    // Ends in a blank because the year is appended straight to it to make the job title.
    const char* jobPrefix;
    const char* titleLabel;
    const char* missing;
    bool supplier;  // the wide logo stands in for a missing one
    int totalsColumn;  // the totals box starts this many columns left of the right edge
};
const OrderKind kCustomer{customerOrderProfile, "annoord", "ordine", "Ord_Cliente ", "Conferma Ordine n.",
                          "Ordine non trovato", false, 71};
const OrderKind kSupplier{supplierOrderProfile, "annofor", "ordfor", "Ord_Fornitore ", "Ordine Fornitore n.",
                          "ordine fornitore non trovato", true, 72};

// Turns order rows into printed lines, so that the size of the result is the number of lines on
// paper. A row with both extra texts filled gives three entries, one with neither gives one.
// ndecim must not be negative, since it becomes a string length; 4 gives the price picture "@E
// 999999999.9999".
std::vector<Entry> entries(const DocumentSheet& s, int ndecim) {
    std::vector<Entry> out;
    for (const SheetRow& r : s.rows) {
        out.push_back({r.cod_art, r.descriz, r.unimis, nz(r.quantit, "@E 999999999.999"),
                       nz(r.prezzo, "@E 999999999." + std::string(static_cast<std::size_t>(ndecim), '9')),
                       documents::page::discountText(r), r.cod_iva, r.sca_ord.empty() ? std::string() : date10(r.sca_ord)});
        // An extra text fills the description column alone; a blank one is dropped here so that it
        // takes no line of the page.
        for (const std::string* t : {&r.descri2, &r.des_agg})
            if (!base::Trim(*t).empty()) out.push_back({"", *t, "", "", "", "", "", ""});
    }
    return out;
}

void addressBlocks(const DocumentSheet& s, int W) {
    const documents::page::FieldValues& k = s.customer;
    double riga = 18;
    // The row is raised before drawing, so a block that sets riga to 18 starts on row 19.
    const auto line = [&](double col, const std::string& text) { say(++riga, col, text, "Verdana", 38); };
    line(W - 69, "Spett.le");
    line(W - 69, k.text("RAG_SOC"));
    line(W - 69, k.text("INDIRIZ"));
    line(W - 69, documents::page::townLine(k));
    line(W - 69, "P.IVA  " + k.text("COD_FIS"));
    // Without a COD_FIX an empty text still goes out, which keeps the right-hand block at six
    // lines, rows 19 to 24.
    line(W - 69, base::Trim(k.text("COD_FIX")).empty() ? std::string() : "C.FIS. " + k.text("COD_FIX"));
    // Back to the starting row, so the delivery address stands beside the first block and not
    // under it.
    riga = 18;
    line(3, "Spett.le");
    line(3, k.text("DESTINA"));
    line(3, k.text("DESINDI"));
    line(3, base::Trim(k.text("DESLOCA")) + " " + k.text("DESPROV"));
}

void titleBox(const OrderKind& o, const DocumentSheet& s, int pagx, int pagtot) {
    const auto label = [](double c, const char* t) { say(28, c, t, "Verdana", 38, 1); };
    const auto value = [](double c, const std::string& t) { say(28, c, t, "Courier", 32); };
    label(32, o.titleLabel);
    // The number's field name comes from the profile, while the date and TRASPOR are read under
    // the same names for both kinds of order.
    value(33, s.header.text(o.kind().numberField));
    label(50, "del");
    value(51, date10(s.header.date("DAT_ORD")));
    label(93, "Causale");
    value(94, s.header.text("TRASPOR"));
    label(133, "Pagina");
    value(134, documents::page::two(pagx) + "/" + documents::page::two(pagtot));
}

// These columns repeat the edges of tabCol in orderGraphic and must move with them: the first
// texts start one right of 0, 26 and 69, quantity and price are given their right edges 87 and
// 102, and the discount sits at 112, midway between 102 and 122.
void rowLine(const Entry& e, double riga) {
    say(riga, 1, e[0], "Courier", 30);
    say(riga, 27, e[1], "Courier", 30);
    say(riga, 70, e[2], "Courier", 30);
    say(riga, 87, e[3], "Courier", 30, 1);
    say(riga, 102, e[4], "Courier", 30, 1);
    say(riga, 112, e[5], "Courier", 30, 0);
    say(riga, 124, e[6], "Courier", 30);
    say(riga, 129, e[7], "Courier", 30);
}

// The bank codes: those of the firm's bank account (CCPCO) that the party's
// record names (COD_CCP); blank when it names none that is on file.
std::array<std::string, 3> bankCodes(const DocumentSheet& s) {
    // Starts as three empty strings, so either early return gives blanks. The lookup leaves CCPCO
    // as the current table.
    std::array<std::string, 3> out;
    if (!ui::GSelect("CCPCO")) return out;
    table::WorkArea& w = *table::current();
    if (!w.seekIn(1, base::Value(s.customer.text("COD_CCP")), false)) return out;
    // totalsBlock pairs its labels with these by position, so both lists must keep the same order.
    const char* names[] = {"ABI", "CAB", "CIN"};
    for (int i = 0; i < 3; ++i)
        if (const int p = w.fieldPos(names[i]); p > 0) out[static_cast<std::size_t>(i)] = w.fieldGet(p).text();
    return out;
}

// K is the left column of the totals box and B its top row. With W = 150, K is 79 for a customer
// order and 78 for a supplier order. n must be the `least` given to tablePages.
void totalsBlock(const OrderKind& o, const DocumentSheet& s, const Valuation& v, int W, int n) {
    const double K = W - o.totalsColumn, B = 36 + n;
    ui::XBox(B, 2, B + 14, 72, 5, false);
    ui::XBox(B, 2, B + 2, 72, 5, true);
    say(B + 1, 4, "Note", "Verdana", 32);
    say(B + 3, 3, s.header.text("NOTE"), "Courier", 32);
    totalsBox(B, K, 12);
    // More than four codes: the rest below the payment box, never over the totals.
    vatSummary(v, K, B + 3, 4, B + 20, "Courier", 32, "@E 999999999.99");
    const double totf = v.taxableRaw(), ivaf = v.vatRaw();
    const auto label = [&](double r, double c, const char* t) { say(r, c, t, "Verdana", 32); };
    const auto amount = [&](double r, double x, const char* p) { say(r, K + 68, pic(x, p), "Courier", 32, 1); };
    label(B + 8, K + 1, "Tot.Sconto");
    say(B + 8, K + 34, pic(v.scotot, "@E 999999999.99"), "Courier", 32, 1);
    label(B + 8, K + 36, "Tot.Imponibile");
    amount(B + 8, totf, "@E 999999999.99");
    label(B + 9, K + 36, "Tot.Imposta");
    amount(B + 9, ivaf, "@E 999999999.99");
    label(B + 10, K + 36, "Tot.Esente");
    amount(B + 10, v.tot00, "@E 99999999.99");
    say(B + 13.5, K + 34, "Totale Ordine", "Verdana", 38, 1);
    say(B + 13.5, K + 36, "Euro", "Verdana", 38);
    // Adds four separate parts: 100 taxed, 22 of VAT, 10 of code "E15" and 50 at rate 0 make 182.
    // The "E15" amount has no line of its own among the totals above.
    say(B + 13.5, K + 68, pic(totf + ivaf + v.tot99 + v.tot00, "@E 999,999,999.99"), "Verdana", 38, 1);

    ui::XBox(B + 15, 2, B + 19, W - 1, 5, false);
    say(B + 16, 17, "Pagamento ", "Verdana", 32, 1);
    say(B + 16, 17, s.des_pag, "Courier", 32);
    say(B + 17, 17, "Banca ", "Verdana", 32, 1);
    say(B + 17, 17, s.header.text("BANAPPO"), "Courier", 32);
    const std::array<std::string, 3> bank = bankCodes(s);
    // The ABI code decides for all three: when it is blank no label is drawn, when it is filled
    // the other two labels appear even beside an empty code.
    if (!base::Trim(bank[0]).empty()) {
        const std::pair<double, const char*> labels[] = {{97, "ABI "}, {117, "CAB "}, {137, "CIN "}};
        for (std::size_t i = 0; i < 3; ++i) {
            say(B + 17, labels[i].first, labels[i].second, "Verdana", 32, 1);
            say(B + 17, labels[i].first, bank[i], "Courier", 32);
        }
    }
}

void orderGraphic(const OrderKind& o) {
    documents::page::SheetReader reader(documents::kQuoteScreenTotals, {&o.kind(), "", false});
    if (!reader.ok()) return;
    const documents::page::FieldValues company = reader.company();
    const bool logoAsked = print::text("stlogo") == "S";
    std::optional<documents::page::Logo> logo;
    // The customer order draws only logo.jpg; the supplier order takes the wide one when it is missing.
    if (logoAsked && (o.supplier || base::fileExists("logo.jpg"))) logo = documents::page::loadLogo();
    // A customer heading gives way only to a logo that was really loaded, so asking for one
    // without logo.jpg still prints the heading; a supplier heading gives way as soon as the logo
    // is asked for.
    const bool blank = base::Trim(print::text("stampsn")) == "N" || (o.supplier ? logoAsked : logo.has_value());
    const std::vector<std::string> heading =
        blank ? std::vector<std::string>(10) : documents::page::headingLines(company, "Cod. Fisc. ");
    const std::string year = base::Padr(print::text(o.yearVar), 4), number = base::Padr(print::text(o.numberVar), 6);
    // The order first: a missing one is told before any printer is asked for.
    const std::optional<DocumentSheet> s = reader.read(year, number);
    if (!s) {
        ui::Msg("Messaggio", o.missing, "K", "X");
        return;
    }
    documents::page::JobSetup setup{o.jobPrefix + year + "_" + number, std::nullopt};
    setup.background = {203, 204, 204};
    std::unique_ptr<documents::page::GraphicJob> job = documents::page::GraphicJob::open(setup);
    if (!job) return;
    const int W = job->maxCol(), R = job->maxRow();
    // The last edge depends on the page width, which is known only once the job is open.
    const std::vector<double> tabCol{0, 26, 69, 73, 87, 102, 122, 127, static_cast<double>(W + 1)};
    const std::vector<Entry> rows = entries(*s, documents::page::priceDecimals(company));
    const Valuation v = valuate(*s, kGraphicOrderAmounts);
    // totalsBlock starts at row 36 + least, that is R - 24. With R = 90, least is 30, the totals
    // start at row 66 and the payment box ends at row 85, so this figure and the block's height
    // belong together.
    const int least = R - 60;
    documents::page::tablePages(
        *job, rows.size(), R - 36, least,
        [&](int pagx, int pagtot, int n) {
            pageFrame(W, n, tabCol, heading, logo, kTabHead);
            addressBlocks(*s, W);
            titleBox(o, *s, pagx, pagtot);
        },
        [&](std::size_t i, double riga) { rowLine(rows[i], riga); },
        [&](double riga) { say(riga + 1, W, "segue ->", "Verdana", 22, 1); });
    totalsBlock(o, *s, v, W, least);
    job->end();
    job.reset();
    // bankCodes has moved to another table, so the order's header table is selected again for the
    // caller.
    ui::GSelect(o.kind().header);
}

} // namespace

void pr64w() { orderGraphic(kCustomer); }
void pr95w() { orderGraphic(kSupplier); }

} // namespace orders::prints
