// The page-framed graphic quote: the firm's heading lines, the logo, the
// customer block, the document line and texts, a row table ruled with
// underscores and separated by drawn bars, and on the page of the last row
// the VAT summary, the totals and the signed-confirmation lines. Rows are
// drawn as they are read; a page that is full closes with an empty VAT box.
#include "orders/prints/graphic.hpp"
#include "orders/prints/layouts.hpp"
#include "orders/profiles.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "documents/graphic_page.hpp"
#include "documents/text_blocks.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders::prints {
namespace {

using documents::page::DocumentSheet;
using documents::page::FieldValues;
using documents::page::SheetRow;
using documents::page::date10;
using documents::page::nz;
using documents::page::pic;
using documents::page::say;

// Tested after a row and its texts are drawn, so a single-line row can still stand on row 73.
constexpr int kLastRow = 72;  // a new page after a row that ends past it

void text(double r, double c, const std::string& t) { say(r, c, t, "Verdana", 38); }
std::string under(int n) { return std::string(static_cast<std::size_t>(n), '_'); }

// The eleven heading lines on rows 5 to 15, and the logo over them.
void top(const std::vector<std::string>& heading, const std::optional<documents::page::Logo>& logo) {
    for (std::size_t i = 0; i < heading.size(); ++i) text(static_cast<double>(i) + 5, 2, heading[i]);
    if (logo) {
        // The logo's last two coordinates hang off the print variable sys_pag: 2900 gives 2400 and
        // 2850. It must hold the page measure before the first page is drawn.
        const double h = print::num("sys_pag");
        documents::page::drawLogo(*ui::sysOPS(), *logo, 0, 920, 1920, h - 500, h - 50);
    }
}

// The customer block; `later` is the block of a continued page.
void customerBlock(const DocumentSheet& s, bool later) {
    // On the first page most labels are left out when their field is blank; on a continued page
    // they are drawn regardless, except the C.Fis. line, which needs a value on both.
    const FieldValues& k = s.customer;
    const auto shown = [](const std::string& v) { return !base::Trim(v).empty(); };
    if (later || shown(k.text("DESTINA"))) text(18, 2, "Destinazione");
    text(18, 75, later ? "Ragione Sociale" : "SPETT.LE");
    text(19, 2, k.text("DESTINA"));
    // The first page takes the name from the quote's own header, a continued page from the party's
    // record.
    text(19, 75, later ? k.text("RAG_SOC") : s.header.text("RAG_SOC"));
    text(20, 2, k.text("DESINDI"));
    text(20, 75, k.text("INDIRIZ"));
    text(21, 2, base::Trim(k.text("DESLOCA")) + " " + k.text("DESPROV"));
    text(21, 75, documents::page::townLine(k));
    if (later || shown(k.text("INTERLO"))) text(22, 2, "Contatto >>" + k.text("INTERLO"));
    if (later || shown(k.text("COD_FIS"))) text(22, 75, "P.IVA  " + k.text("COD_FIS"));
    if (later || shown(k.text("TELEFON"))) text(23, 2, "Telefono >>" + k.text("TELEFON"));
    if (shown(k.text("COD_FIX"))) text(later ? 24 : 23, 75, (later ? "C.Fis. " : "C.FIS. ") + k.text("COD_FIX"));
    // The C.Fis. line sits one row lower on a continued page, so the rule does too. documentLines
    // gets d = 1 there for the same reason, which keeps its first line three rows below the rule:
    // 24 and 27, or 25 and 28.
    const double rule = later ? 25 : 24;
    text(rule, 2, under(46));
    text(rule, 75, under(46));
}

// The document line, the quote's texts and the table frame, `d` rows lower
// on a continued page. Returns the row before the first table row.
double documentLines(const DocumentSheet& s, const std::string& kind, double d) {
    // With d = 0 the number is on row 27, the six texts on 29 to 34, the column headings on 37
    // between rules on 36 and 38, and 39 is returned; with d = 1 everything is one row lower.
    const FieldValues& h = s.header;
    text(27 + d, 2, kind + " Numero " + h.text("NUM_PRE"));
    text(27 + d, 43, "del " + date10(h.date("DAT_PRE")));
    const std::pair<const char*, std::string> lines[] = {
        {"Oggetto", h.text("OGGETTO1")}, {"Consegna", h.text("CONSEGNA")}, {"Garanzia", h.text("GARANZIA")},
        {"Prezzi", h.text("PREZZI")},    {"Pagamento", s.des_pag},        {"Validita' Offerta", h.text("VALIDITA")}};
    double r = 29 + d;
    for (const auto& [label, value] : lines) {
        text(r, 2, label);
        // The row is raised only after the value is drawn, so label and value share it.
        text(r++, 28, value);
    }
    const double head = 37 + d;
    say(head - 1, 0, under(150), "Verdana", 26);
    const std::pair<double, const char*> columns[] = {{1, "Codice Articolo"}, {20, "Descrizione"}, {65, "UM"},
                                                      {74, "Quantita'"},      {85, "Prezzo unitario"}, {103, "Sconto"},
                                                      {125, "Imponibile"},    {138, "C.iva"}};
    for (const auto& [c, t] : columns) say(head, c, t, "Verdana", 28);
    say(head + 1, 0, under(150), "Verdana", 26);
    // The bars are drawn for the whole table at once, before any row and however few rows follow:
    // 34 of them downwards, rows 39 to 72 on the first page and 40 to 73 on a continued one. Seven
    // bars part the eight columns.
    for (double row = head + 2; row <= head + 35; ++row)
        for (double c : {18, 64, 68, 83, 99, 121, 137}) say(row, c, "|", "Roman", 32);
    return head + 2;
}

// The unfilled form closes a page that continues and is a single string; the filled one places
// each heading apart to match the columns of the figures the closing block draws under it.
void vatHeading(double r, bool filled) {
    if (!filled) {
        text(r, 0, " Imponibile Merce      Imposta   Cod.iva  Descrizione Iva");
        return;
    }
    text(r, 2, "Imponibile Merce");
    text(r, 35, "Imposta");
    text(r, 50, "Cod.iva");
    text(r, 64, "Descrizione Iva");
}

} // namespace

// Gives false when the reader is not ready, the quote is not found or the job does not open, and
// shows no message of its own for these; true means that the job was ended.
bool pr62w() {
    documents::page::SheetReader reader(documents::kQuoteScreenTotals, {&quoteProfile(), "", false});
    if (!reader.ok()) return false;
    const FieldValues company = reader.company();
    // The trimmed type serves the job title, the document line and the label of the final total,
    // so a blank one is replaced once, here.
    const std::string kind = base::Trim(print::text("cTipoDoc")).empty() ? "Preventivo" : base::Trim(print::text("cTipoDoc"));
    const std::string year = base::Padr(print::text("annopre"), 4), number = base::Padr(print::text("num_pre"), 6);
    const std::optional<DocumentSheet> s = reader.read(year, number);
    if (!s) return false;
    std::vector<std::string> heading(11);
    // With "N" the heading stays eleven empty strings, so the rows are kept but nothing is written
    // on them. Otherwise a rule and an empty line follow the firm's own lines.
    if (company.text("STAMPSN") != "N") {
        heading = documents::page::graphicHeading(company, nullptr);
        heading.push_back(under(36));
        heading.emplace_back();
    }
    std::optional<documents::page::Logo> logo;
    // The logo does not depend on the heading here: with both set, both are drawn.
    if (print::text("stlogo") == "S") logo = documents::page::loadLogo();
    documents::page::JobSetup setup{kind + " " + year + "_" + number, std::nullopt};
    // The wait box before the page is the drawing surface, so that it is not drawn on the page.
    ui::ElincON();
    std::unique_ptr<documents::page::GraphicJob> job = documents::page::GraphicJob::open(setup);
    if (!job) {
        // Each way out after ElincON has to switch it off again; this is the failing one, the
        // other is after the job is released.
        ui::Elincoff();
        return false;
    }
    const int d = documents::page::priceDecimals(company);
    // Rows without a quantity count their price alone: a price of 50 with discounts of 10 and 5
    // per cent goes to 45.00 and then 42.75. amounts runs parallel to the sheet's rows, which lets
    // the loop use one index for both.
    const Valuation v = valuate(*s, kPlainQuoteAmounts);
    top(heading, logo);
    customerBlock(*s, false);
    double riga = documentLines(*s, kind, 0);
    for (std::size_t i = 0; i < s->rows.size(); ++i) {
        const SheetRow& r = s->rows[i];
        // riga holds the last row used, so it is raised before drawing: the first table row is 40,
        // or 41 on a continued page.
        ++riga;
        say(riga, 1, r.cod_art, "lucida console", 24);
        say(riga, 19, r.descriz, "Courier", 32);
        say(riga, 65, r.unimis, "Courier", 32);
        const auto value = [&](double col, const std::string& t) { say(riga, col, t, "Courier", 32, 1); };
        value(83, nz(r.quantit, "@E 999999999.999"));
        value(99, nz(r.prezzo, documents::page::pricePicture(d)));
        value(106, nz(r.sconto, "@E 99.99"));
        if (r.sconto1 != 0) value(113, "+" + pic(r.sconto1, "@E 99.99"));
        if (r.sconto2 != 0) value(120, "+" + pic(r.sconto2, "@E 99.99"));
        value(137, nz(v.amounts[i], "@E 9999999999.99"));
        say(riga, 139, r.cod_iva, "Courier", 32);
        // Extra texts and notes take rows of their own under the description and push riga on,
        // which is what the page test below looks at.
        for (const std::string* t : {&r.descri2, &r.des_agg})
            if (!base::Trim(*t).empty()) say(++riga, 19, *t, "Courier", 32);
        for (const std::string& t : r.notes)
            if (!base::Trim(t).empty()) say(++riga, 19, t, "Courier", 32);
        // With single-line rows the first page takes 34 of them and a continued page 33. The test
        // also runs after the last row, so a full page is followed by one that carries only the
        // closing block; riga therefore leaves the loop at 72 or less and row 73 is free.
        if (riga > kLastRow) {
            text(74, 0, under(95));
            vatHeading(76, false);
            text(78, 0, under(95));
            job->newPage();
            top(heading, logo);
            customerBlock(*s, true);
            riga = documentLines(*s, kind, 1);
        }
    }
    // The closing block from row 73: the rows of its page end above it.
    riga = 73;
    text(riga, 0, under(95));
    // riga becomes 75 before the heading is drawn. With two codes found, their lines are on 76 and
    // 77, the rule on 78, the totals on 80 and the signature labels on 84.
    vatHeading(riga += 2, true);
    // Goes through codes and not rates, so that codes at rate 0 get a line too. The lookup only
    // supplies the description and decides whether the line is drawn; the totals come from v.
    for (const CodeTotal& c : v.codes) {
        if (!ui::GSelect("Q_TABE03")) break;
        table::WorkArea& w = *table::current();
        if (!w.seekIn(1, base::Value(c.cod_iva), false)) continue;
        ++riga;
        say(riga, 25, pic(c.base, "@E 999999999.99"), "Verdana", 38, 1);
        say(riga, 47, pic(c.vat(), "@E 999999999.99"), "Verdana", 38, 1);
        text(riga, 54, c.cod_iva);
        text(riga, 64, w.fieldGet(w.fieldPos("DES_IVA")).text());
    }
    text(++riga, 0, under(95));
    // Both figures are already rounded to the cent, so the total agrees with what is printed:
    // 10.03 at 22 per cent gives 2.2066, shown as 2.21, and 12.24 in all.
    const double totf = v.taxable(), ivaf = v.vat();
    riga += 2;
    text(riga, 2, "Tot.Imponibile:");
    say(riga, 42, pic(totf, "@E 999,999,999.99"), "Verdana", 38, 1);
    text(riga, 55, "Tot.Imposta:");
    say(riga, 90, pic(ivaf, "@E 999,999,999.99"), "Verdana", 38, 1);
    text(riga, 102, "Tot." + kind + ":");
    say(riga, 136, pic(totf + ivaf + v.tot00 + v.tot99, "@E 999,999,999.99"), "Verdana", 38, 1);
    if (print::text("conferma") == "S") {
        riga += 4;
        text(riga, 2, "Firma di conferma d'ordine");
        text(riga, 65, "Data di conferma d'ordine");
        riga += 2;
        text(riga, 2, "____________________________");
        text(riga, 65, "____________________________");
        riga += 3;
        text(riga, 2, print::text("testo1"));
        text(++riga, 2, print::text("testo2"));
    }
    job->end();
    job.reset();
    ui::Elincoff();
    // The VAT lookup may have left Q_TABE03 current, so the quote table is selected again before
    // returning.
    ui::GSelect("Q_PREV");
    return true;
}

} // namespace orders::prints
