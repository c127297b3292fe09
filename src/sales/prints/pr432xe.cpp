// "2", the invoice twice on a landscape sheet: two identical copies side by
// side, each with its frame, company heading, customer and destination
// blocks, document data, lines table, totals, payment block and footer.
#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "sales/prints/graphic_layouts.hpp"
#include "sales/prints/page_engine.hpp"
#include "ui/frames.hpp"
#include "ui/table_access.hpp"

namespace sales::prints {
namespace {

constexpr double kFont = 32;  // grFont
const char* const kTabHead[] = {"Articolo", "UM", "Quantita'", "Costo Unit.", "C.Iva"};

using Entry = std::array<std::string, 5>;

// Set once per run by pr432xe and only read afterwards. The drawing functions take a copy's origin
// as c0 and add it to these relative columns, so both copies come from the same code.
struct Sheet2 {
    FieldValues company;
    std::vector<std::string> header;
    double W = 0;          // the width of a copy
    double tabCol[6] = {};  // relative to the copy's origin
    double half[2] = {};    // the origins of the two copies
    int R = 0;
};

// The unit cost of a line: its amount over its quantity (the amount itself
// for a line without quantity).
double unitCost(const SheetRow& r) { return r.quantit != 0 ? r.imptot / r.quantit : r.imptot; }

// Turns the rows into table lines before paging, so that the extra texts are counted when the
// lines are divided into pages. A counted row with two extra texts gives three entries, the last
// two with only their first cell filled.
std::vector<Entry> entries(const DocumentSheet& s) {
    std::vector<Entry> out;
    for (const SheetRow& r : s.rows) {
        if (!r.counted) continue;
        out.push_back({r.descriz, r.unimis, nz(r.quantit, "@E 999,999,999.999"), nz(unitCost(r), "@E 9,999,999,999.99"),
                       r.cod_iva});
        for (const std::string& t : extraTexts(r)) out.push_back({t, "", "", "", ""});
    }
    return out;
}

// Draws one page of one copy down to the table's bottom band. n is the number of table lines and
// moves that band: for n = 10 it runs from row 32.5 to 34. totals() writes its captions on row n +
// 23.5, inside the band, so it needs the same n as the frame above it.
void frame(const Sheet2& p, const DocumentSheet& s, double c0, int n, int pagx, int pagtot) {
    const double W = p.W;
    ui::XBox(0, c0, 999, c0 + W, 1, false);
    ui::XBox(8, c0, 22, c0 + W, 5, false);
    ui::XBox(8, c0 + 30, 14.5, c0 + W, 1, false);
    ui::XBox(14.5, c0 + 30, 20, c0 + W, 1, false);
    ui::XBox(20, c0, n + 24, c0 + W, 5, false);
    ui::XBox(20, c0, 22, c0 + W, 5, true);
    ui::XBox(n + 22.5, c0, n + 24, c0 + W, 5, true);
    for (double b : p.tabCol) ui::XBox(20, c0 + b, n + 22.5, c0 + b, 1, false);
    for (std::size_t i = 0; i < p.header.size(); ++i) say(static_cast<double>(i) + 2, c0 + 2, p.header[i], "Verdana", kFont);
    for (int i = 0; i < 5; ++i) say(21, c0 + (p.tabCol[i] + p.tabCol[i + 1]) / 2, kTabHead[i], "Verdana", 28, 0);

    const FieldValues& k = s.customer;
    // The optional line PRESSO pushes the following ones down. With it the tax code lands on row
    // 14, without it on 13, and the box ends at 14.5, so no further line fits.
    double riga = 9;
    say(riga, c0 + 31, "SPETT.LE", "Verdana", kFont);
    say(++riga, c0 + 31, k.text("RAG_SOC"), "Verdana", kFont);
    if (!base::Trim(k.text("PRESSO")).empty()) say(++riga, c0 + 31, k.text("PRESSO"), "Verdana", kFont);
    say(++riga, c0 + 31, k.text("INDIRIZ"), "Verdana", kFont);
    say(++riga, c0 + 31, townLine(k), "Verdana", kFont);
    say(++riga, c0 + 31, "P.IVA  " + k.text("COD_FIS"), "Verdana", kFont);
    riga = 15.5;
    say(riga, c0 + 31, "SPETT.LE", "Verdana", kFont);
    say(++riga, c0 + 31, k.text("DESTINA"), "Verdana", kFont);
    if (!base::Trim(k.text("DESPRES")).empty()) say(++riga, c0 + 31, k.text("DESPRES"), "Verdana", kFont);
    say(++riga, c0 + 31, k.text("DESINDI"), "Verdana", kFont);
    say(++riga, c0 + 31, base::Trim(k.text("DESLOCA")) + " " + k.text("DESPROV"), "Verdana", kFont);

    const FieldValues& inv = s.header;
    const std::string num = inv.text("NUM_FAT");
    // The first character of NUM_FAT is set apart from the rest: "A00012" prints as "A/00012/"
    // followed by the year.
    const std::pair<double, std::pair<const char*, std::string>> doc[] = {
        {10, {"Fattura N.", num.substr(0, 1) + "/" + num.substr(1) + "/" + inv.text("ANNOFAT")}},
        {11, {"del", date10(inv.date("DAT_FAT"))}},
        {12, {"Cod. cliente", inv.text("CODICE")}},
        {14, {"Ordine N.", inv.text("ORDINE")}},
        {15, {"del", date10(inv.date("DATAOR"))}},
        {16, {"Causale", inv.text("TRASPOR")}},
        {18, {"Pagina", two(pagx) + "/" + two(pagtot)}}};
    for (const auto& [row, lv] : doc) {
        say(row, c0 + 14, lv.first, "Verdana", kFont, 1);
        say(row, c0 + 15, lv.second, "Lucida Console", kFont);
    }
}

// Quantity and cost are set against the right edge of their columns, 54 and 70, which is why they
// use the boundary after their own; the other cells start just inside the left one.
void line(const Sheet2& p, const Entry& e, double c0, double riga) {
    say(riga, c0 + p.tabCol[0] + 1, e[0], "Lucida Console", kFont);
    say(riga, c0 + p.tabCol[1] + 1, e[1], "Lucida Console", kFont);
    say(riga, c0 + p.tabCol[3], e[2], "Lucida Console", kFont, 1);
    say(riga, c0 + p.tabCol[4], e[3], "Lucida Console", kFont, 1);
    say(riga, c0 + p.tabCol[4] + 2, e[4], "Lucida Console", kFont);
}

// The outstanding and collected amounts of the customer's other invoices
// (payment kind "D"), and what this invoice collected.
struct Outstanding {
    bool any = false;  // the invoice has due rows
    double collected = 0, tot_sosp = 0, tot_pag = 0;
};

// Reads Q_SCARIG twice: by year and number for this invoice's own first row, then by customer code
// for the customer's other invoices. A description containing the mark ties a payment to this
// invoice. If the table cannot be selected, `any` stays false and totals() leaves the amounts out.
Outstanding outstanding(const DocumentSheet& s) {
    Outstanding o;
    const std::string year = s.header.text("ANNOFAT"), num = s.header.text("NUM_FAT");
    const std::string mark = "FT/" + num + "/" + year;
    if (!ui::GSelect("Q_SCARIG")) return o;
    table::WorkArea& w = *table::current();
    const auto text = [&](const char* f) { return w.fieldGet(w.fieldPos(f)).text(); };
    w.setOrder(1);
    w.seekIn(1, base::Value(year + num), false);
    if (!w.eof() && text("ANNOFAT") + text("NUM_FAT") == year + num) {
        o.any = true;
        if (text("DESCRIZ").find(mark) != std::string::npos) o.collected = w.fieldGet(w.fieldPos("IMPO")).number();
    }
    const std::string code = s.header.text("CODICE");
    w.setOrder(2);
    // In customer order the rows of one code are adjacent, so the scan stops at the first other
    // code.
    for (w.seekIn(2, base::Value(code), false); !w.eof() && text("CODICE") == code; w.skip(1)) {
        if (text("ANNOFAT") == year && text("NUM_FAT") == num) continue;
        const double impo = w.fieldGet(w.fieldPos("IMPO")).number();
        // A paid row counts only if it carries the mark, and then in both sums. With 100 unpaid,
        // 50 paid under the mark and 30 paid otherwise, tot_sosp is 150 and tot_pag is 50.
        if (text("PAGATO") != "S") {
            o.tot_sosp += impo;
        } else if (text("DESCRIZ").find(mark) != std::string::npos) {
            o.tot_pag += impo;
            o.tot_sosp += impo;
        }
    }
    w.setOrder(1);
    return o;
}

// Fills the space under the table, with rows counted from n. Below the VAT lines, payment kind "D"
// gets collection figures and signature boxes, the other kinds the bank and, where there is a
// schedule, the due dates.
void totals(const Sheet2& p, const DocumentSheet& s, double c0, int n, const Outstanding& due) {
    const double W = p.W;
    const documents::DocumentTotals& t = s.totals;
    const double spesetr = s.header.number("SPESETR");
    ui::XBox(n + 24, c0, n + 36.5, c0 + W, 1, false);
    ui::XBox(n + 29, c0, n + 29, c0 + 56, 1, false);
    ui::XBox(n + 24, c0 + 56, n + 35, c0 + 56, 1, false);
    ui::XBox(n + 33, c0 + 56, n + 36.5, c0 + W, 5, true);
    say(n + 23.5, c0 + 13, "Imponibile", "Verdana", kFont, 1);
    say(n + 23.5, c0 + 28, "Imposta", "Verdana", kFont, 1);
    say(n + 23.5, c0 + 31, "Iva", "Verdana", kFont, 0);
    say(n + 23.5, c0 + 34, "Descriz. Iva", "Verdana", kFont);
    say(n + 23.5, c0 + 59, "Totali", "Verdana", kFont);
    double riga = n + 25;
    for (const VatLine& l : s.vat) {
        // An unknown code is passed over without using up a row. The rule at n + 29 leaves room
        // for four lines, from n + 25 to n + 28.
        if (!l.known) continue;
        say(riga, c0 + 13, pic(l.base, "@E 999,999,999.99"), "Lucida Console", kFont, 1);
        say(riga, c0 + 28, pic(l.vat(), "@E 999,999,999.99"), "Lucida Console", kFont, 1);
        say(riga, c0 + 31, l.cod_iva, "Lucida Console", kFont, 0);
        say(riga, c0 + 34, base::Left(l.des_iva, 20), "Lucida Console", kFont);
        ++riga;
    }
    // Tot. Spese sums the three charges: 2 for Spese Bolli, 5 for Spese Banca and 10 for Trasporto
    // give 17.
    const struct {
        double row;
        const char* label;
        double value;
        const char* picture;
    } rows[] = {{25, "Spese Bolli", t.tot99, "@E  99,999,999.99"},
                {26, "Spese Banca", t.totspe, "@E  99,999,999.99"},
                {27, "Trasporto", spesetr, "@E 999,999,999.99"},
                {28, "Tot.Imponib.", t.totf, "@E 999,999,999.99"},
                {29, "Tot.Imposta", t.ivaf, "@E 999,999,999.99"},
                {30, "Tot.Esente", t.tot00, "@E  99,999,999.99"},
                {31, "Tot. Spese", t.tot99 + t.totspe + spesetr, "@E 99,999,999.99"}};
    for (const auto& r : rows) {
        say(n + r.row, c0 + 57, r.label, "Verdana", kFont);
        say(n + r.row, c0 + W - 1, pic(r.value, r.picture), "Lucida Console", kFont, 1);
    }
    say(n + 34.5, c0 + 57, "Totale Fattura", "Verdana", kFont);
    say(n + 35.5, c0 + 57, "Euro", "Verdana", kFont);
    say(n + 35.5, c0 + W - 1, pic(t.grandTotal(), "@E 999,999,999.99"), "Verdana", kFont, 1);

    say(n + 30, c0 + 14, "Pagamento ", "Verdana", kFont, 1);
    say(n + 30, c0 + 14, s.des_pag, "Lucida Console", kFont);
    // This branch returns early, so kind "D" gets no bank data or due dates. The signature boxes
    // are drawn even when the invoice has no due rows.
    if (s.tipop == "D") {
        if (due.any) {
            const auto amount = [&](double row, double col, const char* label, double v) {
                say(n + row, c0 + col, label, "Verdana", kFont, 1);
                say(n + row, c0 + col, pic(v, "@E 999,999,999.99"), "Lucida Console", kFont);
            };
            amount(31, 14, "tot. fattura ", t.grandTotal());
            amount(31, 40, "pagato ", due.collected);
            amount(32, 14, "tot. sospeso ", due.tot_sosp);
            amount(32, 40, "pagato ", due.tot_pag);
        }
        ui::XBox(n + 36.5, c0, n + 40, c0 + W / 2, 1, false);
        ui::XBox(n + 36.5, c0 + W / 2, n + 40, c0 + W, 1, false);
        say(n + 37.5, c0 + 1, "Firma del conducente", "Verdana", 22);
        say(n + 37.5, c0 + W / 2 + 1, "Firma del cessionario", "Verdana", 22);
        return;
    }
    say(n + 31, c0 + 14, "Banca ", "Verdana", kFont, 1);
    say(n + 31, c0 + 14, s.header.text("BANAPPO"), "Lucida Console", kFont);
    if (!base::Trim(s.abi).empty()) {
        const std::pair<double, std::pair<const char*, std::string>> bank[] = {
            {14, {"ABI", s.abi}}, {24, {"CAB", s.cab}}, {34, {"CIN", s.cin}}};
        for (const auto& [col, lv] : bank) {
            say(n + 32, c0 + col, lv.first, "Verdana", kFont);
            say(n + 32, c0 + col + 4, lv.second, "Lucida Console", kFont);
        }
    }
    // The list is printed only if it starts with item 1; otherwise the whole schedule is left out.
    if (!base::Trim(s.tipop).empty() && !s.dues.empty() && s.dues.front().item == 1) {
        say(n + 34, c0 + 2, "Importi e Scadenze:", "Verdana", kFont);
        for (std::size_t k = 1; k <= s.dues.size(); ++k) {
            const DueRow& d = s.dues[k - 1];
            // Two due dates share a row, but the caption takes the left place of the first.
            // Counting columns from c0, k = 1 goes to row n + 34 at 55, k = 2 to row n + 35 at 27,
            // k = 3 to the same row at 55, and k = 4 to row n + 36 at 27.
            say(n + 34 + static_cast<double>(k / 2), c0 + 27 + static_cast<double>(k % 2) * 28,
                nz(d.impo, "@E 999,999,999.99") + "(" + date10(d.scad) + ")", "Lucida Console", kFont, 1);
        }
    }
}

// Measured from the sheet's last row, not from the table, so the notes keep their place whatever n
// is. If one note is missing, the other doesn't move.
void footer(const Sheet2& p, double c0) {
    const double mid = c0 + p.W / 2;
    if (p.company.text("VETRAI") == "A")
        say(p.R - 2.5, mid,
            "Assolve gli obblighi cui all'art .62,c.1 D.L. 24/01/2012 n.1 conv. con modif. dalla L. 24.03.2012 n. 27.",
            "Verdana", 22, 0, 16);
    if (p.company.text("PRIVACY") == "S") {
        say(p.R - 1.5, mid, p.company.text("PRI1"), "Verdana", 22, 0, 16);
        say(p.R - 1, mid, p.company.text("PRI2"), "Verdana", 22, 0, 16);
        say(p.R - 0.5, mid, p.company.text("PRI3"), "Verdana", 22, 0, 16);
    }
}

} // namespace

// Returns early if the reader or the print job fails to open. For each invoice tablePages draws
// the frames and lines of both copies page by page; totals and footer follow once, on the page it
// leaves open.
void pr432xe(InvoiceRange& range) {
    SheetReader reader(documents::kInvoicePrintTotals, invoiceSource());
    if (!reader.ok()) return;
    std::unique_ptr<GraphicJob> job =
        GraphicJob::open({"Fatture", std::nullopt, prn::Orientation::Landscape, 16, 32, {127, 64, 0}, {231, 192, 155}});
    if (!job) return;
    Sheet2 p;
    p.company = reader.company();
    p.header = graphicHeading(p.company, "Codice Fiscali ");
    p.R = job->maxRow();
    const int C = job->maxCol();
    // With C = 200 a copy is 91 wide and the copies start at 2 and 104, which leaves 11 columns
    // between them. The last table column runs from 70 to W, so W must stay above 70.
    p.W = std::floor(C * 0.45) + 1;
    const double cols[6] = {0, 38, 42, 54, 70, p.W};
    std::copy(std::begin(cols), std::end(cols), p.tabCol);
    p.half[0] = 2;
    p.half[1] = C * 0.5 + 4;
    int printed = 0;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        if (printed++ > 0) job->newPage();
        const std::vector<Entry> lines = entries(s);
        // The table height on the page with the totals. For R = 90 it is 45: the signature boxes
        // then end at row 85 and the footer starts at 87.5. A taller block in totals() needs a
        // larger deduction here.
        const int least = p.R - 45;
        tablePages(
            *job, lines.size(), p.R - 30, least,
            [&](int pagx, int pagtot, int n) {
                for (double c0 : p.half) frame(p, s, c0, n, pagx, pagtot);
            },
            [&](std::size_t i, double riga) {
                for (double c0 : p.half) line(p, lines[i], c0, riga);
            },
            [&](double riga) {
                for (double c0 : p.half) say(riga + 1.5, c0 + p.W - 1, "segue ->", "Verdana", kFont, 1);
            },
            23);
        // Worked out once per invoice, so the table is scanned once and both copies show the same
        // figures.
        const Outstanding due = s.tipop == "D" ? outstanding(s) : Outstanding{};
        for (double c0 : p.half) {
            totals(p, s, c0, least, due);
            footer(p, c0);
        }
    });
    job->end();
}

} // namespace sales::prints
