// The graphic transport-document layouts: "W", sequential under the company
// heading (the sister of the invoice layout "W"), and "G", table-style with
// the transport block on the last page, printed or written as a PDF and
// mailed.
#include <filesystem>

#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "sales/prints/graphic_layouts.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/profiles.hpp"
#include "ui/frames.hpp"

namespace sales::prints {
namespace {

// Both layouts read the document through SheetReader, open a GraphicJob and place text by row and
// column with say, which is handed no job and so needs one open. The first writes rows as it meets
// them, with riga moving down the page until it passes a limit. The second flattens the rows into
// one-line entries beforehand, since its pages show the page total, and lets tablePages drive the
// drawing through callbacks. Row numbers are written into the code, so heading, table and foot
// have to be changed together.
const std::string k95(95, '_');

// justy says which part of the text falls on column c: -1 its start, 0 its middle, 1 its end.
// Labels that must stop just before a value pass 1.
void say38(double r, double c, const std::string& t, int justy = -1) { say(r, c, t, "Verdana", 38, justy); }

bool logoFileExists() {
    std::optional<std::filesystem::path> p = base::resolveDataPath("logo.jpg");
    return p && base::fileExists(*p);
}

// ---- "W" ----

struct DdtW {
    // job and sel are references: pr44wxe owns the job and its caller the selection, and both
    // outlive this struct.
    GraphicJob& job;
    const DdtSelection& sel;
    std::vector<std::string> header;
    std::optional<Logo> logo;  // logo.jpg only
    // Number of nines after the point in the price picture: 3 gives "@E 9999999999.999". rowW
    // converts it to a string length, so it must not be negative.
    int ndecim = 2;
};

// Draws the fixed parts of a page before its rows. Positions are absolute, so a blank field leaves
// a gap instead of pulling up what follows. Page 1 differs from the later ones in its contact
// lines, the wording of the number label and the length of some rules.
void headingW(const DdtW& run, const DocumentSheet& s, int pagx) {
    for (std::size_t i = 0; i < run.header.size(); ++i) say38(static_cast<double>(i) + 5, 2, run.header[i]);
    if (run.logo) {
        const double h = run.job.height();
        drawLogo(run.job.page(), *run.logo, 0, 920, 920, h - 500, h - 50);
    }
    const FieldValues& d = s.header;
    const FieldValues& k = s.customer;
    const bool first = pagx == 1;
    say38(19, 2, "Destinazione");
    say38(19, 75, "Cessionario");
    say38(20, 2, d.text("DESTINA"));
    say38(20, 75, k.text("RAG_SOC"));
    say38(21, 2, d.text("DESINDI"));
    say38(21, 75, k.text("INDIRIZ"));
    say38(22, 2, base::Trim(d.text("DESLOCA")) + " " + d.text("DESPROV"));
    say38(22, 75, townLine(k));
    if (first) say38(23, 2, k.text("INTERLO"));
    // Go by the labels here, not the field names: in the customer record COD_FIS holds what is
    // printed as the VAT number, and COD_FIX what is printed as the tax code.
    say38(23, 75, "P.IVA  " + k.text("COD_FIS"));
    if (!base::Trim(k.text("COD_FIX")).empty()) {
        if (first) say38(24, 2, k.text("TELEFON"));
        say38(24, 75, "C.FIS  " + k.text("COD_FIX"));
    }
    say38(25, 75, std::string(first ? 46 : 42, '_'));
    say38(29, 2, (first ? "Doc. DDT Num." : "Documento N. ") + d.text("NUM_BOL"));
    say38(29, 36, "del " + date10(d.date("DAT_BOL")));
    say38(29, 61, "Pagina : " + two(pagx));
    say38(29, 80, "Agente : " + d.text("COD_AGE"));
    say38(29, 103, "Porto : " + d.text("RESA"));
    say38(31, 2, "Num.Ordine :" + d.text("ORDINE"));
    say38(31, 36, "Data Ordine :" + date10(d.date("DATAOR")));
    say38(31, 79, "Causale : " + d.text("CAUSALE"));
    say(33, 0, std::string(150, '_'), "Verdana", first ? 28 : 26);
    // The column bars are drawn for the full height of the table, rows 36 to 68, however few rows
    // the page will hold.
    for (int r = 36; r <= 68; ++r)
        for (double c : {24, 72, 76, 96, 115, 138}) say(r, c, "|", "Roman", 32);
    const std::pair<double, const char*> heads[] = {{1, "Codice Articolo"}, {26, "Descrizione"}, {73, "UM"},
                                                    {84, "Quantita'"},      {102, "Prezzo"},     {120, "Sconto %"},
                                                    {139, "Cod."}};
    for (const auto& [c, t] : heads) say(34, c, t, "Verdana", 32);
    say(35, 139, "Iva", "Verdana", 32);
    say(35, 0, std::string(150, '_'), "Verdana", 28);
}

// riga comes in as the last line used and goes out the same way, hence the increment before each
// write. From 36, a row with two extra texts fills 37, 38 and 39 and leaves riga at 39.
void rowW(const DdtW& run, const SheetRow& r, double& riga) {
    ++riga;
    say(riga, 1, r.cod_art, "lucida console", 24);
    say(riga, 26, r.descriz, "Courier", 32);
    say(riga, 73, r.unimis, "Courier", 32);
    // A zero quantity stays blank. The figure ends at column 95, right against the bar at 96.
    if (r.quantit != 0) say(riga, 95, pic(r.quantit, "@E 999999999.999"), "Courier", 32, 1);
    if (run.sel.przddt == "S") {
        say(riga, 113, pic(r.prezzo, "@E 9999999999." + std::string(static_cast<std::size_t>(run.ndecim), '9')),
            "Courier", 32, 1);
        say(riga, 123, pic(r.sconto, "@E 99.99"), "Courier", 32, 1);
        say(riga, 130, pic(r.sconto1, "@E 99.99"), "Courier", 32, 1);
        say(riga, 137, pic(r.sconto2, "@E 99.99"), "Courier", 32, 1);
        say(riga, 141, r.cod_iva, "Courier", 32);
    }
    for (const std::string& t : extraTexts(r)) say(++riga, 26, t, "Courier", 32);
}

// Starts at row 68 whatever the rows took, so pr44wxe must have moved to a new page if they came
// down too far.
void footerW(const DdtSelection& sel, const FieldValues& company, const FieldValues& d) {
    say(68, 0, k95, "Verdana", 40);
    say38(70, 1, "Incaricato del trasporto: " + carrierWord(d));
    say38(70, 60, d.text("VETTORE"));
    say38(72, 1, "Aspetto Beni: " + d.text("ASPETTO"));
    say38(72, 59, "N.colli : " + base::StrZero(d.number("NCOLLI"), 3));
    say38(72, 83, "Peso Kg: " + base::Str(d.number("PESO"), 8, 2));
    say38(73, 0, k95);
    say38(75, 1, "Data e ora del ritiro : " + date10(sel.datax) + "  " + sel.orax);
    say38(78, 66, "Firma del conducente");
    say38(78, 97, std::string(28, '_'));
    say38(81, 66, "Firma del cessionario");
    say38(81, 97, std::string(28, '_'));
    if (company.text("PRIVACY") == "S") {
        say(85, 1, company.text("PRI1"), "Courier", 32);
        say(86, 1, company.text("PRI2"), "Courier", 32);
        say(87, 1, company.text("PRI3"), "Courier", 32);
    }
}

// ---- "G" ----

using Entry = std::array<std::string, 7>;

// Makes one entry for each line to be printed, its cells in the order of kTabHeadG. Without prices
// the last three cells, VAT code included, stay empty but are still present, because lineG reads
// all seven.
std::vector<Entry> entriesG(const DocumentSheet& s, bool prices, int ndecim) {
    std::vector<Entry> out;
    for (const SheetRow& r : s.rows) {
        if (!r.counted) continue;
        if (prices)
            out.push_back({r.cod_art, r.descriz, r.unimis, nz(r.quantit, "@E 999,999,999.999"),
                           nz(r.prezzo, "@E 999,999,999." + std::string(static_cast<std::size_t>(ndecim), '9')),
                           discountText(r), r.cod_iva});
        else
            out.push_back({r.cod_art, r.descriz, r.unimis, nz(r.quantit, "@E 999999999.999"), "", "", ""});
        // An extra text is an entry of its own with just the description cell filled. tablePages
        // is given no more than the number of entries, so a page break can fall between a row and
        // its extra texts.
        for (const std::string& t : extraTexts(r)) out.push_back({"", t, "", "", "", "", ""});
    }
    return out;
}

// Printed by frameG when the company's VETRAI field is "A"; the value "S" of the same field has
// another use in the text layout with measures.
constexpr const char* kLegalNote =
    "Assolve gli obblighi di cui all'art. 62, comma 1, del D.L. 24 Gennaio 2012, n.1, convertito con "
    "modificazioni, dalla legge 24 Marzo 2012, n.27";
const char* const kTabHeadG[] = {"Codice Articolo", "Descrizione", "UM", "Quantita'", "Prezzo unitario", "Sconto %",
                                 "C.Iva"};

struct DdtG {
    GraphicJob& job;
    FieldValues company;
    std::vector<std::string> header;
    std::optional<Logo> logo;
};

// Draws the page around a table of n lines. The table box runs from row 31 to 34.5 + n: with n =
// 20 it ends at 54.5, and the closing band takes 53.5 to 54.5. The eight values of tabCol are the
// borders of seven columns, the last being the right edge.
void frameG(const DdtG& run, int W, int n, const double tabCol[8]) {
    ui::XBox(0, 0, 999, 999, 1, false);
    ui::XBox(0, 0, 16, 999, 1, false);
    ui::XBox(17, W - 70, 25, W - 1, 5, false);
    ui::XBox(17, 2, 25, 70, 5, false);
    ui::XBox(26, 2, 29.5, W - 1, 5, false);
    ui::XBox(31, 0, 34.5 + n, W + 1, 5, false);
    ui::XBox(31, 0, 33, W + 1, 5, true);
    ui::XBox(33.5 + n, 0, 34.5 + n, W + 1, 1, true);
    for (int i = 0; i < 8; ++i) ui::XBox(31, tabCol[i], 33.5 + n, tabCol[i], 1, false);
    if (run.company.text("VETRAI") == "A") say(33 + n, W / 2.0, kLegalNote, "Verdana", 28, 0, 16);
    for (std::size_t i = 0; i < run.header.size(); ++i) say38(static_cast<double>(i) + 5, 2, run.header[i]);
    if (run.logo) {
        const double h = run.job.height();
        drawLogo(run.job.page(), *run.logo, 32, 920, 1920, h - 480, h - 32);
    }
    // Each title is centred between two neighbouring borders: the first, between 0 and 26, at
    // column 13.
    for (int i = 0; i < 7; ++i) say(32, (tabCol[i] + tabCol[i + 1]) / 2, kTabHeadG[i], "Verdana", 28, 0);
}

void blocksG(const DocumentSheet& s, int W, int pagx, int pagtot) {
    const FieldValues& k = s.customer;
    const FieldValues& d = s.header;
    double riga = 17.5;
    // Moves down before writing, so a block started from 17.5 has its first line at 18.5. Optional
    // lines such as PRESSO are left out entirely and the next ones move up; riga is set back
    // before the second block so that both start level.
    const auto line = [&](double col, const std::string& t) { say38(++riga, col, t); };
    line(W - 69, "Cessionario");
    line(W - 69, k.text("RAG_SOC"));
    if (!base::Trim(k.text("PRESSO")).empty()) line(W - 69, k.text("PRESSO"));
    line(W - 69, k.text("INDIRIZ"));
    line(W - 69, townLine(k));
    line(W - 69, "P.IVA  " + k.text("COD_FIS"));
    line(W - 69, base::Trim(k.text("COD_FIX")).empty() ? std::string() : "C.FIS. " + k.text("COD_FIX"));
    riga = 17.5;
    line(3, "Destinazione");
    line(3, d.text("DESTINA"));
    if (!base::Trim(d.text("DESPRES")).empty()) line(3, d.text("DESPRES"));
    line(3, d.text("DESINDI"));
    line(3, base::Trim(d.text("DESLOCA")) + " " + d.text("DESPROV"));
    // These come from the document header, not the customer record, and here COD_FIS does follow
    // the tax code label. One of the two being filled is enough to print the line.
    if (!base::Trim(d.text("P_IVA")).empty() || !base::Trim(d.text("COD_FIS")).empty())
        line(3, "P.I." + d.text("P_IVA") + " - C.F." + d.text("COD_FIS"));
    line(3, k.text("INTERLO"));
    line(3, k.text("TELEFON"));
    // Each label ends one column before its value.
    const std::pair<double, const char*> labels[] = {{27, "Doc.DDT Num."}, {27, "del"}, {27, "Agente"},
                                                     {27, "Porto"},        {27, "Pagina"}, {28, "Ordine N."},
                                                     {28, "del"},          {28, "Causale"}};
    // labels, labelCols and values are matched by index, so an item has to be added at the same
    // place in all three. Index 4, the page number, has its label ending at column 135 and its
    // value starting at 136, on row 27.
    const double labelCols[] = {22, 40, 75, 95, 135, 22, 40, 95};
    for (std::size_t i = 0; i < std::size(labels); ++i) say38(labels[i].first, labelCols[i], labels[i].second, 1);
    const std::string values[] = {d.text("NUM_BOL"), date10(d.date("DAT_BOL")), d.text("COD_AGE"), d.text("RESA"),
                                  two(pagx) + "/" + two(pagtot), d.text("ORDINE"), date10(d.date("DATAOR")),
                                  d.text("CAUSALE")};
    for (std::size_t i = 0; i < std::size(values); ++i)
        say(labels[i].first, labelCols[i] + 1, values[i], "Lucida console", 34);
}

// Quantity and price are right-aligned on the border that closes their column, so e[3] uses
// tabCol[4] and e[4] uses tabCol[5]. The discount is centred, at 112 with borders 102 and 122.
void lineG(const Entry& e, double riga, const double tabCol[8]) {
    const char* f = "Lucida console";
    say(riga, tabCol[0] + 1, e[0], f, 34);
    say(riga, tabCol[1] + 1, e[1], f, 34);
    say(riga, tabCol[2] + 1, e[2], f, 34);
    say(riga, tabCol[4], e[3], f, 34, 1);
    say(riga, tabCol[5], e[4], f, 34, 1);
    say(riga, (tabCol[5] + tabCol[6]) / 2, e[5], f, 34, 0);
    say(riga, tabCol[6] + 2, e[6], f, 34);
}

// r is the top row and everything else is an offset from it. The boxes reach r + 10 and the
// privacy lines r + 14, so the caller has to leave that much room.
void transportBlockG(const DdtSelection& sel, const FieldValues& company, const FieldValues& d, int W, double r) {
    ui::XBox(r, 2, r + 10, 70, 5, false);
    ui::XBox(r + 5, 2, r + 5, 70, 1, false);
    ui::XBox(r + 5, 41, r + 10, 41, 1, false);
    ui::XBox(r, W - 70, r + 5, W - 1, 2, true);
    ui::XBox(r + 5, W - 70, r + 10, W - 1, 2, true);
    const char* lc = "Lucida console";
    say(r + 1, W - 68, "Firma del conducente", "Verdana", 22);
    say(r + 6, W - 68, "Firma del cessionario", "Verdana", 22);
    say38(r + 1, 37, "Incaricato del trasporto: ", 1);
    say(r + 1, 38, carrierWord(d), lc, 34);
    say(r + 2, 3, d.text("VETTORE"), lc, 34);
    say(r + 3, 3, d.text("VETTOR2"), lc, 34);
    say(r + 4, 3, d.text("VETTOR3"), lc, 34);
    say38(r + 6, 20, "Aspetto Beni", 1);
    say(r + 6, 21, d.text("ASPETTO"), lc, 34);
    say38(r + 7, 20, "N.colli", 1);
    say(r + 7, 35, base::StrZero(d.number("NCOLLI"), 3), lc, 34);
    say(r + 8, 20, "Peso lordo Kg", "Verdana", 34, 1);
    say(r + 9, 20, "Peso netto Kg", "Verdana", 34, 1);
    say(r + 8, 39, base::Str(d.number("PESO"), 8, 2), lc, 34, 1);
    say(r + 9, 39, base::Str(d.number("PESO2"), 8, 2), lc, 34, 1);
    say38(r + 6, 42, "Data e ora del ritiro");
    say(r + 8, 42, date10(sel.datax), lc, 34);
    say(r + 9, 42, sel.orax, lc, 34);
    if (company.text("PRIVACY") == "S") {
        say(r + 12, 3, company.text("PRI1"), "Courier", 32);
        say(r + 13, 3, company.text("PRI2"), "Courier", 32);
        say(r + 14, 3, company.text("PRI3"), "Courier", 32);
    }
}

} // namespace

void pr44wxe(const DdtSelection& sel) {
    SheetReader reader(documents::kDocumentAmounts, transportSource());
    if (!reader.ok()) return;
    std::unique_ptr<GraphicJob> job = GraphicJob::open({"DDT " + sel.annobol + "_" + sel.num_bol, std::nullopt});
    if (!job) return;
    std::optional<DocumentSheet> s = reader.read(sel.annobol, sel.num_bol);
    if (!s) return;
    DdtW run{*job, sel, {}, {}, 2};
    const FieldValues company = reader.company();
    run.ndecim = priceDecimals(company);
    const bool logoFile = logoFileExists();
    // Eleven blank lines replace the company text when STAMPSN is "N" or a logo file exists, even
    // if stlogo then keeps the logo from being drawn.
    if (company.text("STAMPSN") == "N" || logoFile) {
        run.header.assign(11, std::string());
    } else {
        run.header = graphicHeading(company, nullptr, 11);
        run.header.push_back(std::string(40, '_'));
        run.header.emplace_back();
    }
    if (logoFile && sel.stlogo == "S") {
        std::optional<Logo> l = loadLogo();
        // headingW draws into a square of 920 by 920, so a wide logo is not used in this layout.
        if (l && !l->wide) run.logo = l;
    }
    int pagx = 1;
    headingW(run, *s, pagx);
    double riga = 36;
    for (const SheetRow& r : s->rows) {
        if (r.counted) rowW(run, r, riga);
        // Tested after a whole row, so a row stays together with its extra texts. The test also
        // follows the last row, because footerW begins at 68: a last row ending at 66 shares its
        // page with the foot, one ending at 67 sends the foot to a new page under a repeated
        // heading.
        if (riga > 66) {
            // A page that continues gets the two rules of the foot without its texts, which closes
            // the table.
            say38(68, 0, k95);
            say38(73, 0, k95);
            job->newPage();
            headingW(run, *s, ++pagx);
            riga = 36;
        }
    }
    footerW(sel, company, s->header);
    job->end();
}

// Returns false when the reader fails, the document is not found or the job cannot be opened. True
// says the pages were produced; the outcome of mailing is not reported.
bool pr44xxe(const DdtSelection& sel, std::optional<std::string> cStampante, bool email) {
    SheetReader reader(documents::kDocumentAmounts, transportSource());
    if (!reader.ok()) return false;
    std::optional<DocumentSheet> s = reader.read(sel.annobol, sel.num_bol);
    const std::string title = "DDT " + sel.annobol + "_" + sel.num_bol;
    if (!s) return false;
    std::unique_ptr<GraphicJob> job = GraphicJob::open({title, cStampante, prn::Orientation::Portrait, 14, 32,
                                                        {0, 0, 0}, {203, 204, 204}});
    if (!job) return false;
    DdtG run{*job, reader.company(), {}, {}};
    if (sel.stlogo == "S") run.logo = loadLogo();
    // With stlogo "S" the heading is nine blank lines even when loadLogo returns nothing.
    run.header = run.logo || sel.stlogo == "S" ? std::vector<std::string>(9)
                                               : graphicHeading(run.company, "Cod. Fisc. ");
    const int W = job->maxCol(), H = job->maxRow();
    const double tabCol[8] = {0, 26, 69, 73, 87, 102, 122, static_cast<double>(W + 1)};
    const std::vector<Entry> lines = entriesG(*s, sel.przddt == "S", priceDecimals(run.company));
    // The transport block has its top at 36 + least, 1.5 rows below a table of least lines. With H
    // = 90, least is 30 and the block starts at row 66, while the other limit, H - 36, allows 54
    // lines and a table ending at 88.5. Change these numbers together with the offsets in frameG
    // and transportBlockG.
    const int least = H - 60;
    tablePages(*job, lines.size(), H - 36, least,
               [&](int pagx, int pagtot, int n) {
                   frameG(run, W, n, tabCol);
                   blocksG(*s, W, pagx, pagtot);
               },
               [&](std::size_t i, double riga) { lineG(lines[i], riga, tabCol); },
               [&](double riga) { say(riga + 1, W, "segue ->", "Verdana", 22, 1); });
    transportBlockG(sel, run.company, s->header, W, 36 + least);
    // The job is ended before mailing, since mailPdf is given the path of the file the job writes.
    job->end();
    if (email) mailPdf(base::Trim(s->customer.text("HTTP")), title, mailBody(run.company), job->pdfPath(),
                       s->header.text("CODICE"));
    return true;
}

} // namespace sales::prints
