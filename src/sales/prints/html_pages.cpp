// The HTML invoice pages: one writer of the page's blocks, three variants of
// what they total (the sales invoice, the withholding-tax invoice, the
// professionals' invoice) and of how many item lines a form page holds.
#include "sales/prints/html_pages.hpp"

#include <array>
#include <filesystem>
#include <optional>

#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/macro/variables.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/pr492xe.hpp"
#include "sales/prints/page_engine.hpp"
#include "ui/html_list.hpp"
#include "ui/msg.hpp"
#include "ui/stinc.hpp"

namespace sales::prints {
namespace {

using base::Trim;

// A text of the tables for the page: UTF-8, the markup characters escaped.
std::string h(std::string_view s) { return ui::htmlEscape(base::cp858ToUtf8(s)); }

// Decides which figures totals() puts in its boxes. In run() the two kinds other than Sales also
// get the wait window.
enum class Variant { Sales, Withholding, Professional };

// The fixed differences between the three prints. Writer reads them through a reference, so a new
// variant needs its own constant here and a branch in totals() if it sums differently.
struct Layout {
    Variant variant;
    const char* title;
    int pageLines;       // item lines of a form page before it breaks
    // Replaced by 0 when STAMPSN is "N", as no company heading is printed then.
    int firstBorder;     // the addressee table's border on a first page with the heading
    bool laterBorder1;   // continuation pages have border 1 (else as the first)
    bool refsEachPage;   // the transport documents on every form page
    const char* spacing; // CELLSPACING of the item tables
};

constexpr Layout kSales{Variant::Sales, "Fattura di Quivo in HTML", 28, 2, false, false, "1"};
// Same form as the professionals' one below; the two differ in the variant, and so in where
// totals() takes its amounts from.
constexpr Layout kWithholding{Variant::Withholding, "Fattura Professionisti di Quivo 2002 per Windows in HTML", 26, 1,
                              true, true, "0"};
constexpr Layout kProfessional{Variant::Professional, "Fattura Professionisti di Quivo 2002 per Windows in HTML",
                               26, 1, true, true, "0"};

// The page: every line begins with a line break, a continuation appends.
class Page {
public:
    // The break goes before the text, so the last line stays open and more() can still add to it.
    void line(std::string_view t) {
        out_ += "\r\n";
        out_ += t;
    }
    void more(std::string_view t) { out_ += t; }
    const std::string& text() const { return out_; }

private:
    std::string out_;
};

// Gives nine lines in both cases. addressee() writes a <BR> for each, so the block keeps its
// number of lines with or without the company's data.
std::vector<std::string> heading(const FieldValues& c) {
    std::vector<std::string> out(9);
    if (c.text("STAMPSN") == "N") return out;
    // A blank field drops its label too, but its place among the nine stays as an empty line.
    const auto optional = [&](const char* label, const char* field) {
        const std::string v = c.text(field);
        return Trim(v).empty() ? std::string() : label + v;
    };
    out = {c.text("DES_DIT"), c.text("ATTIESE"), c.text("VIA"), Trim(c.text("COMUNE")) + " " + c.text("PROV"),
           "Partita Iva " + c.text("PIVA"), c.text("UFFICI"), c.text("ISCRIZ"), optional("C.C.I.A.A.  ", "CCIAA"),
           optional("Cap.Sociale ", "CAPSOC")};
    return out;
}

// Collects all invoices of a run in one Page. Call invoice() for each document, then close() once,
// then take text(). The page number and the line counter start again with each invoice, while the
// text goes on growing.
class Writer {
public:
    // The heading and the price picture are worked out once here, so every invoice of the run
    // shows the same company data and the same number of price decimals.
    Writer(const Layout& l, const FieldValues& company, double ritenu)
        : l_(l), heading_(heading(company)), stampsn_(company.text("STAMPSN")),
          price_(pricePicture(priceDecimals(company))), ritenu_(ritenu) {}

    // Writes one invoice from top to bottom. The order matters: itemHead() leaves two nested
    // tables open, the rows and fillers go into them, and both are closed before the dues, totals
    // and payment follow.
    void invoice(const DocumentSheet& s) {
        head();
        pagx_ = 1;
        addressee(s);
        documentData(s);
        references(s, true);
        itemHead();
        lav1_ = 1;
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            const SheetRow& r = s.rows[i];
            // Uncounted rows print nothing and use no line. The break test runs after the last row
            // too: on the sales form 28 single-line rows bring lav1_ to 29 and open page 2, which
            // then holds just fillers and the totals.
            if (r.counted) row(r);
            if (lav1_ > l_.pageLines) breakPage(s);
        }
        // Fills the form with dotted rows so that the totals land at the same height. With 3
        // single-line rows lav1_ is 4, and 25 fillers bring it to 29, making 28 lines in all. A
        // page already full gets none.
        while (lav1_ < l_.pageLines + 1) {
            p_.line("<TR><TD>.<TD><TD><TD><TD><TD><TD><TD>");
            ++lav1_;
        }
        p_.line("<TR></TR></TABLE>");
        p_.line("</TD></TR></TABLE>");
        dues(s);
        totals(s);
        payment(s);
    }
    // invoice() leaves the body open so that another one can follow; this ends it after the last.
    void close() { p_.line("</BODY></HTML>"); }
    const std::string& text() const { return p_.text(); }

private:
    void head() {
        p_.line(std::string("<HTML><HEAD><TITLE>") + l_.title + "</TITLE>");
        p_.line("<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=UTF-8'>");
        p_.line("<STYLE TYPE='TEXT/CSS'>");
        p_.line("TABLE.MINI{font-size:10; font-family:arial}");
        p_.line("TABLE.MIDI{font-size:11; font-family:arial}");
        p_.line("TABLE.MAXI{font-size:13; font-family:arial}");
        p_.line("</STYLE>");
        p_.line("</HEAD><BODY>");
        p_.line("<BASEFONT SIZE='1' FACE='Arial'>");
    }
    // Runs on every form page, first and continuation, and reads pagx_ for the border, so
    // breakPage() must raise pagx_ before calling it.
    void addressee(const DocumentSheet& s) {
        const FieldValues& c = s.customer;
        int border = stampsn_ == "N" ? 0 : l_.firstBorder;
        // Comes after the STAMPSN test and wins over it: a withholding invoice without heading has
        // border 0 on page 1 and border 1 from page 2 on.
        if (pagx_ > 1 && l_.laterBorder1) border = 1;
        p_.line("<!-- DESTINATARIO -->");
        p_.line("<TABLE CLASS='MAXI' WIDTH=100% CELLPADDING=8 BORDER=" + std::to_string(border) + ">");
        p_.line("<TR><TD ALIGN=LEFT WIDTH=50% VALIGN=TOP><B>");
        for (const std::string& l : heading_) p_.line(h(l) + "<BR>");
        p_.line("</B>");
        p_.line("<TD ALIGN=RIGHT WIDTH=50% VALIGN=TOP>");
        p_.line("</TD></TR><TR><TD><TD ALIGN=LEFT VALIGN=TOP>");
        p_.line("Spett.le<BR>" + h(c.text("RAG_SOC")) + "<BR>");
        p_.line(h(c.text("INDIRIZ")) + "<BR>");
        p_.line(h(townLine(c)) + "<BR>");
        p_.line("P.IVA. " + h(c.text("COD_FIS")) + "<BR>");
        // A blank COD_FIX still leaves its line break, so the block has the same number of lines
        // for every customer.
        if (!Trim(c.text("COD_FIX")).empty()) p_.line("C.Fis. " + h(c.text("COD_FIX")) + "<BR>");
        else p_.line("<BR>");
        p_.line("</TD></TR></TABLE>");
    }
    // Repeated on each form page with the current pagx_, which counts the pages of this invoice
    // and not those of the whole range.
    void documentData(const DocumentSheet& s) {
        const FieldValues& inv = s.header;
        p_.line("<BR>");
        p_.line("<!-- DATI INDICATIVI FATTURA -->");
        p_.line("<TABLE CLASS='MIDI' WIDTH=100% CELLPADDING=4 BORDER=1>");
        p_.line("<TR>");
        p_.line("<TD><B>Fattura n. </B>" + h(inv.text("NUM_FAT")));
        p_.line("<TD><B>Data fattura: </B>" + date10(inv.date("DAT_FAT")));
        p_.line("<TD><B>Pagina n. </B>" + two(pagx_));
        p_.line("<TD><B>Agente: </B>" + h(inv.text("COD_AGE")));
        p_.line("</TD></TR>");
        p_.line("<TR>");
        p_.line("<TD><B>Num. Ordine: </B>" + h(inv.text("ORDINE")));
        p_.line("<TD><B>Data Ordine: </B>" + date10(inv.date("DATAOR")));
        p_.line("<TD></TD>");
        p_.line("<TD><B>Causale: </B>" + h(inv.text("TRASPOR")));
        p_.line("</TD></TR></TABLE>");
        p_.line("<BR>");
    }
    // `first` is true from invoice() and false from breakPage(). A sales continuation page writes
    // nothing here, not even the empty line that stands in for a missing list of transport
    // documents.
    void references(const DocumentSheet& s, bool first) {
        if (!first && !l_.refsEachPage) return;
        if (s.transport.empty()) return p_.line("<BR>");
        std::string t = "Rif.Ddt. :";
        for (const TransportLink& k : s.transport) t += h(k.num_bol) + " " + date10(k.dat_bol) + " / ";
        p_.line(t + "<BR>");
    }
    // Opens an outer table for the frame and an inner one with column rules for the rows. Whoever
    // calls it must later write both closing lines, as invoice() and breakPage() do.
    void itemHead() {
        p_.line("<!-- Lista Fattura -->");
        p_.line("<BR>");
        p_.line(std::string("<TABLE BORDER=1 WIDTH=100% CELLSPACING=") + l_.spacing + "><TR><TD VALIGN=TOP>");
        p_.line(std::string("<TABLE CLASS='MINI' WIDTH=100% CELLSPACING=") + l_.spacing +
                " BORDER=1 FRAME=VOID RULES=COLS>");
        p_.line("<TR><TH>Codice Articolo<TH> Descrizione <TH>UM");
        p_.line("<TH>Quantita'<TH>Prezzo Unitario<TH>Sconti<TH>Imponibile<TH>C.Iva</TH></TR>");
        p_.line("<COLGROUP><COL><COL><COL align=center><COL ALIGN=RIGHT><COL ALIGN=RIGHT><COL ALIGN=CENTER>"
                "<COL ALIGN=RIGHT></COLGROUP>");
        p_.line("<TR><TD><HR><TD><HR><TD><HR><TD><HR><TD><HR><TD><HR><TD><HR><TD><HR></TD></TR>");
        p_.line("<!-- Stampa Righe -->");
    }
    // Adds one to three lines to lav1_: the item itself, then descri2 and des_agg where they are
    // not blank. Every line written here must be counted, or the page break and the fillers go
    // wrong.
    void row(const SheetRow& r) {
        std::string discount = nz(r.sconto, "@E 99.99");
        // The second and third discount are joined with " + " when they are not zero, so 10 and 5
        // with no third give two figures and one plus sign.
        if (r.sconto1 != 0) discount += " + " + pic(r.sconto1, "@E 99.99");
        if (r.sconto2 != 0) discount += " + " + pic(r.sconto2, "@E 99");
        const auto orBlanks = [](const std::string& v, int n) { return v.empty() ? base::Space(n) : v; };
        p_.line("<TR><TD>" + h(r.cod_art) + "<TD>" + h(r.descriz) + "<TD>" + h(r.unimis) + "<TD>" +
                orBlanks(nz(r.quantit, "@E 9999999.999"), 11) + "<TD>" + orBlanks(nz(r.prezzo, price_), 9) + "<TD>" +
                discount + "<TD>" + orBlanks(nz(r.imptot, "@E 9,999,999,999.99"), 9) + "<TD>" + h(r.cod_iva));
        ++lav1_;
        for (const std::string* t : {&r.descri2, &r.des_agg})
            if (!Trim(*t).empty()) {
                p_.line("<TR><TD><TD>" + h(*t) + "<TD><TD><TD><TD><TD><TD></TD></TR>");
                ++lav1_;
            }
    }
    // Closes the item tables, repeats the upper part of the form and opens new item tables, so the
    // row loop in invoice() can go on as if nothing happened. No totals are written here.
    void breakPage(const DocumentSheet& s) {
        // Raised first because both the "Segue Pag." note and the data block of the new page show
        // the new number: the first break prints 2 in both.
        ++pagx_;
        p_.line("<TR></TR></TABLE>");
        p_.line("</TD></TR></TABLE>");
        p_.line("<DIV ALIGN=RIGHT>Segue Pag. " + std::to_string(pagx_) + "</DIV>");
        p_.line(base::Replicate("<BR>", 11));
        lav1_ = 1;
        addressee(s);
        documentData(s);
        references(s, false);
        itemHead();
    }
    // Prints nothing, not even the rule, when the payment type is blank or the sheet has no dues.
    void dues(const DocumentSheet& s) {
        if (Trim(s.tipop).empty() || s.dues.empty()) return;
        std::string t = "Scadenze :";
        for (const DueRow& d : s.dues) t += pic(d.impo, "@E 999,999,999.99") + " " + date10(d.scad) + " // ";
        p_.line(t + "<BR><HR>");
    }

    // One labelled amount of the totals. The label is written as it stands because it carries its
    // own <BR>, so texts from the tables must not be put there unescaped.
    struct Cell {
        const char* label;
        int labelIndent, valueIndent;
        double value;
        const char* picture;
    };
    // Puts the VAT lines by rate on the left and four small tables of two amounts each to their
    // right. The variant changes the amounts and labels, not the shape.
    void totals(const DocumentSheet& s) {
        const documents::DocumentTotals& t = s.totals;
        const char* big = "@E 999,999,999.99";
        const char* small = "@E 99,999,999.99";
        std::vector<VatLine> rates = s.rateLines();
        std::vector<std::array<Cell, 2>> tables;
        if (l_.variant == Variant::Sales) {
            tables = {{{{"Tot.<BR> Imponibile", 4, 8, t.totf, big}, {"Tot.<BR> Bolli", 4, 8, t.tot99, big}}},
                      {{{"Tot.<BR> Iva", 5, 9, t.ivaf, small}, {"Tot.<BR> Sconto", 5, 9, t.scotot, small}}},
                      {{{"Tot.Spese <BR> Banca", 5, 9, t.totspe, small},
                        {"Tot.Spese<BR> Trasporto", 5, 9, s.totals.spesetr, small}}},
                      {{{"Tot.<BR> Esente", 5, 9, t.tot00, small}, {"Tot.<BR> Fattura", 5, 9, t.grandTotal(), big}}}};
        } else {
            // The professionals' invoice has its figures worked out by professionalTotals() from
            // ritenu_; the withholding one takes what the document stores, so ritenu_ has no
            // effect there.
            double taxable, withholding, vat, toPay;
            if (l_.variant == Variant::Professional) {
                const ProfessionalTotals p = professionalTotals(s, ritenu_, true);
                taxable = p.taxable;
                withholding = p.withholding;
                vat = p.vat;
                toPay = p.toPay;
            } else {
                // The document's own amounts: taxable, VAT and withholding as stored.
                taxable = t.totf;
                withholding = t.totrite;
                vat = t.ivaf;
                toPay = t.due();
            }
            // The withholding takes the place of the stamp total, and the amount to pay that of
            // the invoice total. tot00, labelled "Esente" on the sales form, stands under "4%"
            // here.
            tables = {{{{"Tot.<BR> Imponibile", 4, 8, taxable, big}, {"Tot.<BR> Ritenuta", 4, 8, withholding, big}}},
                      {{{"Tot.<BR> Iva", 5, 9, vat, small}, {"Tot.<BR> Sconto", 5, 9, t.scotot, small}}},
                      {{{"Tot.Spese <BR> Banca", 5, 9, t.totspe, small},
                        {"Tot.Spese<BR> Trasporto", 5, 9, s.totals.spesetr, small}}},
                      {{{"Tot.<BR> 4%", 5, 9, t.tot00, small}, {"Tot.<BR> a Pagare", 5, 9, toPay, big}}}};
        }
        p_.line("<TABLE WIDTH=100% CELLPADDING=0 CELLSPACING=0><TR><TD VALIGN=TOP>");
        p_.line("  <TABLE CLASS='MIDI' BORDER=1 WIDTH=100% CELLSPACING=0>");
        p_.line("    <TR><TH>Imponibile<TH>% Iva<TH>Imposta</TH></TR>");
        for (const VatLine& v : rates) {
            p_.line("    <TR><TD ALIGN=RIGHT>" + pic(v.base, big));
            p_.line("        <TD ALIGN=CENTER>" + rateText(v.ali_iva));
            p_.line("        <TD ALIGN=RIGHT>" + pic(v.vat(), small) + "</TD></TR>");
        }
        p_.line("  </TABLE>");
        for (std::size_t i = 0; i < tables.size(); ++i) {
            // Each small table is closed when the next one begins; the last is closed after the
            // loop together with the outer table. The rates table is already closed above.
            if (i > 0) p_.line("  </TABLE>");
            p_.line("  <TD VALIGN=TOP>");
            p_.line("  <TABLE CLASS='MIDI' BORDER=1 WIDTH=100% RULES=ROWS CELLSPACING=0>");
            for (const Cell& c : tables[i]) {
                p_.line(base::Space(c.labelIndent) + "<TR><TD><B>" + c.label + "</B>");
                p_.line(base::Space(c.valueIndent) + "<TD ALIGN=RIGHT>");
                // Added to the open line so that the amount follows its <TD> directly.
                p_.more(pic(c.value, c.picture));
            }
        }
        p_.line("</TABLE></TABLE>");
        p_.line("<HR>");
    }
    void payment(const DocumentSheet& s) {
        p_.line("<B>Pagamento: </B>" + h(s.des_pag) + "<BR>");
        // Cut to 28 before h() escapes it: cutting afterwards could split an escaped character or
        // a UTF-8 sequence.
        p_.line("<B>Banca d'Appoggio: </B>" + h(base::Left(s.header.text("BANAPPO"), 28)) + "<BR>");
        p_.line("<HR>");
        for (const char* f : {"ESE1", "ESE2", "ESE3"}) p_.line(h(s.header.text(f)) + "<BR>");
    }

    // A reference, so the layout must outlive the writer; run() is given the constants above.
    const Layout& l_;
    std::vector<std::string> heading_;
    std::string stampsn_, price_;
    double ritenu_;
    Page p_;
    // lav1_ is the number of the next item line, not of the last one written, hence the tests
    // against pageLines + 1.
    int pagx_ = 1, lav1_ = 1;
};

// Walks the range, builds the whole page in memory, writes it to disk and opens it. If the reader
// is not ok, no file is written and num_fat stays as it was. A range without documents still gives
// a page, holding just the closing tags.
void run(const Layout& layout, double ritenu) {
    // The dialogs of the withholding prints leave sys_prn on the port, so
    // the end of the wait shows no print file.
    const bool wait = layout.variant != Variant::Sales;
    if (wait) ui::StincON();
    InvoiceRange range{print::text("annofat"), print::text("num_fat"), print::text("num_faz")};
    SheetReader reader(documents::kDocumentAmounts, invoiceSource());
    std::string page;
    if (reader.ok()) {
        Writer w(layout, reader.company(), ritenu);
        forEachDocument(range, reader, [&](const DocumentSheet& s) { w.invoice(s); });
        w.close();
        page = w.text();
        // Taken after the walk, since forEachDocument works on `range` itself and the caller
        // expects the number where it ended.
        macro::assignVariable("num_fat", range.num_fat);
    }
    // Stands before the early return so that the wait window is also taken down when the reader
    // failed.
    if (wait) ui::StincOFF();
    if (!reader.ok()) return;
    const std::string name = htmlPageName();
    const std::optional<std::filesystem::path> path = base::resolveDataPath(name);
    // The browser opens the page only once it is written whole: a page that
    // could not be written (a full disk, a read-only folder) is told, and
    // whatever an earlier print left under its name is not shown instead.
    if (!base::writeWholeFile(path ? *path : std::filesystem::path(name), page)) {
        ui::Msg({}, "Impossibile scrivere il file di stampa;" + name, "K", "X");
        return;
    }
    print::openHtml(name);
}

} // namespace

std::string htmlPageName() { return "fattura" + print::userNumber() + ".htm"; }

void pr43hxe() { run(kSales, 0); }
void pr492hxe() { run(kWithholding, 0); }
// ritenu is read once, before the walk, so the whole range is figured with the same value. The
// other two prints pass 0, which their totals do not use.
void pr492hxep() { run(kProfessional, print::num("ritenu")); }

} // namespace sales::prints
