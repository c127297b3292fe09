/*
 * Builds and draws the parts of a table-style printed page: the frame with its headings, the item
 * lines, the VAT summary and the payment block. tableEntries() turns a sheet's rows into ready
 * texts, one entry per printed line, and tableLine() puts one entry on the page. Frame and lines
 * must be given the same column edges from tableColumns(), or texts and rules no longer meet.
 * Positions come from the caller, and paymentLines() alone hands back the row it reached.
 */
#include "sales/prints/invoice_table.hpp"

#include "platform/base/strings.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/graphic_layouts.hpp"
#include "sales/prints/page_engine.hpp"
#include "ui/frames.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales::prints {
namespace {

constexpr const char* kLegalNote =
    "Assolve gli obblighi di cui all'art. 62, comma 1, del D.L. 24 Gennaio 2012, n.1, convertito con "
    "modificazioni, dalla legge 24 Marzo 2012, n.27";
const char* const kTabHead[] = {"Codice Articolo", "Descrizione", "UM",     "Quantita'",
                                "Prezzo unitario", "Sconto",      "Imponibile", "C.Iva"};

} // namespace

// Nine edges for eight columns: column i runs from edge i to edge i + 1. Only the last follows W,
// so with W = 140 the "C.Iva" column spans 135 to 141.
std::array<double, 9> tableColumns(int W) { return {0, 26, 69, 73, 87, 102, 120, 135, static_cast<double>(W + 1)}; }

// An extra text becomes an entry of its own with just the description filled, so a row with two
// texts gives three entries and the size of the result is the number of lines needed. ndecim must
// not be negative, as it is cast to an unsigned length.
std::vector<TableEntry> tableEntries(const DocumentSheet& s, int ndecim) {
    std::vector<TableEntry> out;
    for (const SheetRow& r : s.rows) {
        if (!r.counted) continue;
        out.push_back({r.cod_art, r.descriz, r.unimis, nz(r.quantit, "@E 999,999,999.999"),
                       nz(r.prezzo, "@E 999,999,999." + std::string(static_cast<std::size_t>(ndecim), '9')),
                       discountText(r), nz(r.imptot, "@E 9,999,999,999.99"), r.cod_iva});
        for (const std::string& t : extraTexts(r)) out.push_back({"", t, "", "", "", "", "", ""});
    }
    return out;
}

// Amounts are set against the right edge of their column, so quantity, the fourth text, uses edge
// 4. The discount is centred, at 111 between 102 and 120, and drops from size 30 to 24 from 12
// characters on.
void tableLine(const TableEntry& e, double riga, const std::array<double, 9>& col) {
    say(riga, col[0] + 1, e[0], "Lucida Console", 34);
    say(riga, col[1] + 1, e[1], "Lucida Console", 34);
    say(riga, col[2] + 1, e[2], "Lucida Console", 34);
    say(riga, col[4], e[3], "Lucida Console", 30, 1);
    say(riga, col[5], e[4], "Lucida Console", 34, 1);
    say(riga, (col[5] + col[6]) / 2, e[5], "Lucida Console", base::Trim(e[5]).size() < 12 ? 30 : 24, 0);
    say(riga, col[7], e[6], "Lucida Console", 34, 1);
    say(riga, col[7] + 2, e[7], "Lucida Console", 34);
}

// `n` stretches the item box: with n = 20 the column rules end at 53.5 and the box at 54.5.
void tableFrame(const TableRun& run, int W, int n, const std::array<double, 9>& col, bool destination) {
    ui::XBox(0, 0, 999, 999, 1, false);
    ui::XBox(0, 0, 16, 999, 1, false);
    ui::XBox(17, W - 70, 25, W - 1, 5, false);
    if (destination) ui::XBox(17, 2, 25, 70, 5, false);
    ui::XBox(26, 2, 29.5, W - 1, 5, false);
    ui::XBox(31, col[0], 34.5 + n, col[8], 5, false);
    ui::XBox(31, col[0], 33, col[8], 5, true);
    ui::XBox(33.5 + n, col[0], 34.5 + n, col[8], 1, true);
    // Draws the left edge of each column; the rightmost edge belongs to the outer box.
    for (int i = 0; i < 8; ++i) ui::XBox(31, col[i], 33.5 + n, col[i]);
    if (run.company.text("VETRAI") == "A") say(33 + n, W / 2.0, kLegalNote, "Verdana", 28, 0, 16);
    for (std::size_t i = 0; i < run.header.size(); ++i)
        say(static_cast<double>(i) + 5, 2, run.header[i], "Verdana", 38);
    if (run.logo) {
        // The logo's last two coordinates are counted back from sys_pag, so it moves with the page
        // size.
        const double h = print::num("sys_pag");
        drawLogo(*ui::sysOPS(), *run.logo, 32, 920, 1920, h - 480, h - 32);
    }
    for (int i = 0; i < 8; ++i) say(32, (col[i] + col[i + 1]) / 2, kTabHead[i], "Verdana", 28, 0);
}

std::vector<VatLine> knownVat(const DocumentSheet& s) {
    std::vector<VatLine> out;
    for (const VatLine& l : s.vat)
        if (l.known) out.push_back(l);
    return out;
}

// Moves down before printing: from riga 60 two lines land on 61 and 62. riga is a copy, so the
// caller must add the number of lines itself.
void vatSummaryLines(const std::vector<VatLine>& lines, double K, double riga) {
    for (const VatLine& l : lines) {
        ++riga;
        say(riga, K + 15, pic(l.base, "@E 999,999,999.99"), "Lucida console", 34, 1);
        say(riga, K + 30, pic(l.vat(), "@E 999,999,999.99"), "Lucida console", 34, 1);
        say(riga, K + 35, l.cod_iva, "Lucida console", 34, 0);
        say(riga, K + 40, l.des_iva, "Lucida console", 34);
    }
}

// Returns the last row used: riga + 1, or riga + 2 when the due dates are printed. Labels end at
// the column where their value begins, hence the same position twice.
double paymentLines(const DocumentSheet& s, double riga, const std::string& dueKind) {
    const FieldValues& inv = s.header;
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
        for (const auto& [c, text] : bank) say(riga, c, text, "Verdana", 32, 1);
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
            // Dues of another kind are skipped without moving x, so the matching ones stand
            // without gaps at 17, 41, 65.
            if (d.tipodoc != dueKind) continue;
            const std::string amount = nz(d.impo, "@E 999,999,999.99");
            // A due of type "A" shows the advance mark in place of its date.
            say(riga, x, d.tipop == "A" ? amount + " -ANTICIPO-" : amount + " " + date10(d.scad), "Verdana", 22);
            x += 24;
        }
    }
    return riga;
}

} // namespace sales::prints
