/*
 * Prints documents as text on a column grid: each block moves the print engine down with
 * Line::down and places its fields with at and skip, taking the values from a DocumentSheet. The
 * blocks share the engine's head position, pitch and line counter prn_line, so the order of the
 * calls is the layout. A TextRun comes first, because it opens the output and sets up the page
 * heading, then newPage, then the blocks. rowPages reads prn_line after each row to decide on a
 * page break, and leaveRows fills the page down to a given line.
 */
#include "documents/text_blocks.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/print/text_channel.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"

namespace documents::page {

using base::Space;
using base::Value;

// The paper moves here, at once; the Line returned only remembers the column reached. A bare
// Line::down() therefore leaves an empty line, and an older Line must not be used after a later
// one was begun.
Line Line::down(int n) {
    print::NextLine(n);
    Line l;
    l.returned_ = n == 0;
    return l;
}

// Columns must not go backwards: the move is col minus the last column reached. An empty text
// leaves col_ alone, so the next element still lands right. The column advances by the text's
// size, so printer codes must go through code(), not inside the text, where they would count as
// columns.
Line& Line::at(int col, std::string_view text) {
    if (text.empty()) return *this;
    if (returned_) {
        // Back at column 0 the head returns first, and the blanks up to the
        // column are sent: codes sent earlier on the line count for nothing.
        print::NextLine(0, Space(col) + std::string(text));
        returned_ = false;
    } else {
        print::SameLine(col - col_, std::string(text));
    }
    col_ = col + static_cast<int>(text.size());
    return *this;
}

Line& Line::to(int col) {
    if (col <= col_) return *this;
    if (returned_) {
        print::NextLine(0, Space(col));
        returned_ = false;
    } else {
        print::SameLine(col - col_);
    }
    col_ = col;
    return *this;
}

Line& Line::code(bool (*sw)()) {
    const std::size_t before = prn::printer().written();
    // The count of bytes sent shows whether the switch wrote anything; if it did not, the return
    // of down(0) stays pending for the next text.
    sw();
    // A code written at column 0 brought the head back already.
    if (prn::printer().written() != before) returned_ = false;
    return *this;
}

std::string pic(double v, const char* picture) { return base::Transform(Value(v), picture); }
std::string pic(double v, const std::string& picture) { return pic(v, picture.c_str()); }
// The test is on the value itself, not on its rounded text: 0.004 through a picture of two
// decimals is still printed, as a zero.
std::string nz(double v, const char* picture) { return v == 0 ? std::string() : pic(v, picture); }
std::string nz(double v, const std::string& picture) { return nz(v, picture.c_str()); }
std::string date10(base::Date d) { return base::Transform(Value(d), ""); }
std::string two(int n) { return base::StrZero(n, 2); }
// ndecim must not be negative, since the cast would turn it into a huge length; priceDecimals
// keeps it from 0 to 4. With 2 the result is "@E 999999999.99".
std::string pricePicture(int ndecim) { return "@E 999999999." + std::string(static_cast<std::size_t>(ndecim), '9'); }
// A date equal to `after` also gives blanks. They keep the ten columns filled.
std::string orderDate(base::Date d, base::Date after) { return !d.empty() && after < d ? date10(d) : Space(10); }

TextRun::TextRun(base::Array heading) {
    ok_ = print::openPrintOutput();
    print::PgHd_Init();
    scope_.declare("header_", Value(std::move(heading)));
}

void TextRun::newPage() {
    // The counter is put far beyond the line limits of the layouts before PageHead runs; the order
    // of the two calls matters.
    print::put("prn_line", 9999);
    print::PageHead();
}

int TextRun::line() { return static_cast<int>(print::num("prn_line")); }

void TextRun::fillTo(int l) {
    while (line() < l) print::NextLine(1);
}

// The limits protect pricePicture from a negative length and keep the columns of plainRow, which
// shift right by this number, within four places.
int priceDecimals(const FieldValues& company) {
    const int n = static_cast<int>(company.number("NDECIM"));
    return n < 0 ? 0 : n > 4 ? 4 : n;
}

// The line is tested after a row is printed whole, so a row with many extra lines can run past the
// limit before the page changes. Without rows the result is 1.
int rowPages(TextRun& run, const DocumentSheet& s, int limit, bool afterLast,
             const std::function<void(const SheetRow&)>& row, const std::function<void(int)>& continued) {
    int page = 1;
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        row(s.rows[i]);
        // With a limit of 47 the break comes once the counter reaches 48. After the last row it
        // comes only with afterLast, so that otherwise no page is begun just for the totals.
        if (TextRun::line() > limit && (afterLast || i + 1 < s.rows.size())) {
            // The page heading is to print in normal pitch, so `continued` has to switch condensed
            // on again if its rows need it.
            print::Norm_ON();
            run.newPage();
            continued(++page);
        }
    }
    return page;
}

// The box must follow newPage directly, because it prints over the last heading line. The
// transport references appear on the first page only.
void plainPaperBody(TextRun& run, const DocumentSheet& s, const PlainPaper& layout) {
    run.newPage();
    print::Norm_ON();
    customerBox(s);
    layout.lines(s, 1);
    transportRefs(s, 4, 1, RefText::Full);
    print::Cond_ON();
    rowHeading(layout.heading);
    rowPages(run, s, 47, layout.breakAfterLast, layout.row, [&](int page) {
        customerBox(s);
        layout.lines(s, page);
        // rowPages went back to normal pitch before the new page; the 130-column row heading and
        // the rows need condensed again.
        print::Cond_ON();
        rowHeading(layout.laterHeading);
    });
    dueDates(s, 2, 3, layout.duePicture, layout.divisor);
    leaveRows(48);
    print::Norm_ON();
}

// When the rows and due dates already reached this line nothing is added, and what follows simply
// starts lower.
void leaveRows(int line) {
    print::Cond_OFF();
    print::Norm_ON();
    TextRun::fillTo(line);
}

base::Array companyHeading(const FieldValues& c, bool rules) {
    base::Array out;
    // The count must match the lines pushed below, nine plus the two rules, so a suppressed
    // heading takes the same height and the blocks after it stay in place. formHeading also picks
    // lines by their index here.
    const int lines = rules ? 11 : 9;
    if (c.text("STAMPSN") == "N") {
        for (int i = 0; i < lines; ++i) out.emplace_back(std::string());
        return out;
    }
    const auto norm = [&](const std::string& s) { out.emplace_back(print::Norm(s)); };
    // A blank field still pushes an empty line, so the lines after it keep their index and
    // position.
    const auto optional = [&](const char* label, const char* field) {
        const std::string v = c.text(field);
        if (base::Trim(v).empty()) out.emplace_back(std::string());
        else norm(label + v);
    };
    if (rules) norm(std::string(36, '-'));
    norm(print::Bold(c.text("DES_DIT")));
    norm(c.text("ATTIESE"));
    norm(c.text("VIA"));
    norm(base::Trim(c.text("COMUNE")) + " " + c.text("PROV"));
    norm("Partita Iva " + c.text("PIVA"));
    norm(c.text("UFFICI"));
    norm(c.text("ISCRIZ"));
    optional("C.C.I.A.A.  ", "CCIAA");
    optional("Cap.Sociale ", "CAPSOC");
    if (rules) norm(std::string(36, '-'));
    return out;
}

std::string townLine(const FieldValues& party) { return base::Trim(party.text("LOCALIT")) + " " + party.text("PROVINC"); }

void customerBox(const DocumentSheet& s) {
    const FieldValues& c = s.customer;
    // Going back to column 0 of the current line sets the top rule beside the last heading line;
    // only blanks pass over that line's text.
    Line::down(0).at(40, std::string(36, '-'));
    Line::down().at(40, "SPETT.LE");
    Line::down().at(40, c.text("RAG_SOC"));
    Line::down().at(40, c.text("INDIRIZ"));
    Line::down().at(40, townLine(c));
    Line::down().at(40, "P.IVA  " + c.text("COD_FIS"));
    // The line is taken before the test, so the box has the same height with or without COD_FIX.
    Line fix = Line::down();
    if (!base::Trim(c.text("COD_FIX")).empty()) fix.at(40, "C.Fis. " + c.text("COD_FIX"));
    Line::down().at(40, std::string(36, '-'));
}

void partyLines(const DocumentSheet& s, int col, std::string_view fixLabel, bool withFix) {
    const FieldValues& c = s.customer;
    Line::down().at(col, c.text("RAG_SOC"));
    Line::down().at(col, c.text("INDIRIZ"));
    Line::down().at(col, townLine(c));
    Line fix = Line::down();
    if (withFix && !base::Trim(c.text("COD_FIX")).empty()) fix.at(col, std::string(fixLabel) + c.text("COD_FIX"));
}

// Each full group, and the last one even if short, ends with a move down: six references at four
// to a line give lines of four and two, and the head rests on a fresh line. Without references one
// line in condensed pitch is still taken.
void transportRefs(const DocumentSheet& s, int perLine, int gap, RefText text) {
    if (!s.transport.empty()) Line::down().at(0, " Rif.Ddt   : ");
    Line l = Line::down().code(print::Cond_ON);
    int onLine = 0;
    for (std::size_t i = 0; i < s.transport.size(); ++i) {
        const TransportLink& t = s.transport[i];
        std::string ref;
        if (text == RefText::Full) {
            ref = t.num_bol + " " + date10(t.dat_bol) + "/";
        } else {
            const std::string d = date10(t.dat_bol);
            // Cuts by position, so it relies on a date text with a four-digit year at the end:
            // "012345" of 31/12/2024 becomes "12345 31/12-24/".
            ref = base::Substr(t.num_bol, 2, 5) + " " + base::Left(d, 5) + "-" + base::Substr(d, 9, 2) + "/";
        }
        l.skip(gap, ref);
        if (++onLine == perLine || i + 1 == s.transport.size()) {
            l = Line::down();
            onLine = 0;
        }
    }
}

// When there is nothing to print, not even the `down` lines are taken, so the caller cannot count
// on them.
void dueDates(const DocumentSheet& s, int down, int perLine, const char* picture, double divisor) {
    if (base::Trim(s.tipop).empty() || s.dues.empty()) return;
    Line l = Line::down(down);
    for (std::size_t i = 0; i < s.dues.size(); ++i) {
        // Each new line starts at column 0, so the label is repeated: four due rows at three to a
        // line give two labelled lines.
        if (l.column() == 0) l.at(0, "Scadenza:");
        l.skip(1, pic(s.dues[i].impo / divisor, picture)).skip(1, date10(s.dues[i].scad));
        if (perLine > 0 && ((i + 1) % static_cast<std::size_t>(perLine) == 0 || i + 1 == s.dues.size()))
            l = Line::down();
    }
}

void invoiceLines(const DocumentSheet& s, int pagx) {
    const FieldValues& inv = s.header;
    Line::down()
        .at(0, "FATTURA N.:")
        .at(11, inv.text("NUM_FAT"))
        .at(17, "   DEL ")
        .at(24, date10(inv.date("DAT_FAT")))
        .at(34, "  PAGINA : ")
        .at(45, two(pagx))
        .at(47, "    AGENTE : ")
        .at(60, inv.text("COD_AGE"));
    Line::down()
        .at(0, "NUM.ORDINE:")
        .at(11, inv.text("ORDINE"))
        .at(20, "DATA ORDINE : ")
        .at(34, date10(inv.date("DATAOR")))
        .at(51, "CAUSALE  : ")
        .at(62, inv.text("TRASPOR"));
    Line::down();
}

void rowHeading(std::string_view text) {
    Line::down().at(0, std::string(130, '-'));
    Line::down().at(0, text);
    Line::down().at(0, std::string(130, '-'));
}

// The first bar falls at column 14 and the second at 50, as in plainRow. The text is padded or cut
// to 34 characters so that the bars after it cannot shift.
std::string ruledLine(std::string_view text, const std::vector<int>& blanks) {
    std::string out = Space(13) + " |" + base::Padr(text, 34) + " |";
    for (int b : blanks) out += Space(b) + "|";
    return out;
}

void plainRow(const SheetRow& r, int n, bool vetrai) {
    Line l = Line::down();
    l.at(0, base::Left(r.cod_art, 13)).at(14, "|").at(15, r.descriz).at(50, "|").at(51, r.unimis).at(54, "|");
    if (vetrai) {
        // Measured quantities: quantity and measure side by side, the price
        // without decimals, no discounts shown (they still count).
        if (r.quantit != 0) l.at(55, pic(r.quantit, "@E 9999.99")).at(62, pic(r.misqta, "@E 9999.99"));
        l.at(70, nz(r.prezzo, "@E 999999999")).at(82, nz(r.imptot, "@E 9999999999.99")).at(96, "|");
        l.at(97, r.cod_iva).at(100, "|");
        return;
    }
    // Columns from the price on depend on n, because the price is 10 + n wide: with n = 2 it fills
    // 68 to 79 and its bar stands at 81. The discounts take 5, 6 and 6 columns and exactly fill 80
    // + n to 96 + n, so a wider picture would run into its neighbour.
    l.at(55, nz(r.quantit, "@E 9999999.999")).at(67, "|").at(68, nz(r.prezzo, pricePicture(n))).at(79 + n, "|");
    l.at(80 + n, nz(r.sconto, "@E 99.99"));
    if (r.sconto1 != 0) l.at(85 + n, "+" + pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(91 + n, "+" + pic(r.sconto2, "@E 99.99"));
    l.at(97 + n, "|").at(99 + n, nz(r.imptot, "@E 9999999999.99")).at(113 + n, "|").at(114 + n, r.cod_iva).at(117 + n, "|");
}

// The blanks repeat the gaps between the bars of plainRow: from the bar at 50, 3 blanks lead to
// 54, 12 to 67 and 11 + n to 79 + n. A column moved there must be moved here too.
void plainExtraLines(const SheetRow& r, int n) {
    std::vector<std::string> texts{r.descri2, r.des_agg, r.n_serie};
    texts.insert(texts.end(), r.notes.begin(), r.notes.end());
    for (const std::string& t : texts)
        if (!base::Trim(t).empty()) print::NextLine(1, ruledLine(t, {3, 12, 11 + n, 17, 15, 3}));
}

void vatSummary(const DocumentSheet& s, int rule, int baseCol, int vatCol, const char* picture) {
    Line::down().at(0, std::string(static_cast<std::size_t>(rule), '-'));
    Line::down().at(0, " Imponibile Merce      Imposta   C.Iva Descrizione Iva");
    for (const VatLine& v : s.vat)
        Line::down().at(baseCol, pic(v.base, picture)).at(vatCol, pic(v.vat(), picture)).at(35, v.cod_iva).at(39, v.des_iva);
}

// Only the transport charge is divided, as it comes from the header record while the other amounts
// come from s.totals. Zeros are printed, and an amount of more than seven whole digits does not
// fit the picture.
void plainTotals(const DocumentSheet& s, std::string_view totalLabel, double divisor) {
    const documents::DocumentTotals& t = s.totals;
    const char* p = "@E 9999999.99";
    Line::down(2).at(1, "Spese bolli :").at(15, pic(t.tot99, p)).at(27, "T.Sconto :").at(41, pic(t.scotot, p));
    Line::down()
        .at(0, " Spese Banca :")
        .at(15, pic(t.totspe, p))
        .at(27, "Trasporto:")
        .at(41, pic(s.header.number("SPESETR") / divisor, p))
        .at(58, "T.Esente :")
        .at(69, pic(t.tot00, p));
    Line::down(2)
        .at(1, "T.Imponibile:")
        .at(15, pic(t.totf, p))
        .at(27, "T.Imposta:")
        .at(41, pic(t.ivaf, p))
        .at(58, totalLabel)
        .at(69, pic(t.grandTotal(), p));
    Line::down();
}

// The order date, or its blanks, fills columns 16 to 25, so vatCol must be at least 26 and COD_FIS
// must end before column 64.
void formDocumentLines(const DocumentSheet& s, int pagx, int down, int vatCol, int causalWidth) {
    const FieldValues& inv = s.header;
    Line::down(down)
        .at(55, date10(inv.date("DAT_FAT")))
        .at(66, inv.text("NUM_FAT"))
        .at(72, "/")
        .at(73, inv.text("ANNOFAT"))
        .at(78, two(pagx));
    Line::down(2)
        .at(5, inv.text("COD_AGE"))
        .at(9, inv.text("ORDINE"))
        .at(16, orderDate(inv.date("DATAOR"), base::Date::fromYmd(1990, 1, 1)))
        .at(vatCol, s.customer.text("COD_FIS"))
        .at(64, base::Left(inv.text("TRASPOR"), causalWidth));
}

std::string rateText(double rate) {
    // A rate equal to its whole part takes the two-digit form, 4 giving "04"; 5.5 goes on to the
    // picture and gives "5,5", three characters wide.
    if (rate == static_cast<double>(static_cast<long long>(rate))) return base::StrZero(rate, 2);
    return base::Alltrim(pic(rate, "@E 99.9"));
}

Line rateBoxes(const DocumentSheet& s, Cell taxable, int rateCol, Cell vat) {
    Line::down();
    int lines = 0;
    for (const VatLine& v : s.rateLines()) {
        Line::down().at(taxable.col, pic(v.base, taxable.picture)).at(rateCol, rateText(v.ali_iva)).at(vat.col, pic(v.vat(), vat.picture));
        ++lines;
    }
    // Two rates move down 3 more lines to the fifth. Five rates are already there, so down(0)
    // returns to column 0 and the notes print on the line of the fifth rate; six rates move one
    // line further.
    return Line::down(lines < 5 ? 5 - lines : lines == 5 ? 0 : 1);
}

void rateBoxesAndNotes(const DocumentSheet& s, Cell taxable, int rateCol, Cell vat, bool norm) {
    Line notes = rateBoxes(s, taxable, rateCol, vat);
    // The pitch code goes before the text, so the move to column 35 is made in normal pitch.
    if (norm) notes.code(print::Norm_ON);
    notes.at(35, s.header.text("ESE1"));
    Line::down().at(35, s.header.text("ESE2"));
    Line::down().at(35, s.header.text("ESE3"));
}

void paymentAndNotes(const DocumentSheet& s, int down) {
    const FieldValues& inv = s.header;
    Line::down(down).at(1, "PAGAMENTO : " + s.des_pag);
    Line bank = Line::down().at(1, "BANCA D'APPOGGIO : " + base::Left(inv.text("BANAPPO"), 28));
    // ABI and CAB follow whatever was printed last, so a short bank name pulls them left and a
    // blank ABI leaves its place to CAB.
    if (!base::Trim(s.abi).empty()) bank.skip(2, "ABI: " + s.abi);
    if (!base::Trim(s.cab).empty()) bank.skip(2, "CAB: " + s.cab);
    Line::down().code(print::Norm_ON);
    for (const char* f : {"ESE1", "ESE2", "ESE3"}) Line::down().at(1, inv.text(f));
}

// The caller has already begun the line, which stays untouched when no row matches. The columns of
// a row must rise from mark to weight, since Line only moves right; 5 parcels print as "005".
void carrierMarks(Line& l, const FieldValues& doc, std::initializer_list<CarrierMark> rows, int weightWidth,
                  int weightDecimals) {
    for (const CarrierMark& m : rows)
        if (doc.text("TRASPOR") == m.who)
            l.at(m.mark, "X")
                .at(m.look, doc.text("ASPETTO"))
                .at(m.parcels, base::StrZero(doc.number("NCOLLI"), 3))
                .at(m.weight, base::Str(doc.number("PESO"), weightWidth, weightDecimals));
}

std::string carrierWord(const FieldValues& doc) {
    const std::string t = doc.text("TRASPOR");
    return t == "V" ? "Vettore" : t == "M" ? "Cedente" : t == "D" ? "Cessionario" : "";
}

// The destination texts must end before column 43, where the party's column begins on the same
// line.
void destinationAndParty(const DocumentSheet& s, int down) {
    const FieldValues& d = s.header;
    const FieldValues& k = s.customer;
    Line::down(down).at(0, d.text("DESTINA")).at(43, k.text("RAG_SOC"));
    Line::down().at(0, d.text("DESINDI")).at(43, k.text("INDIRIZ"));
    Line::down().at(0, base::Trim(d.text("DESLOCA")) + " " + d.text("DESPROV")).at(43, townLine(k));
    Line::down().at(43, "P.IVA  " + k.text("COD_FIS"));
    Line fix = Line::down();
    if (!base::Trim(k.text("COD_FIX")).empty()) fix.at(43, "C.Fis. " + k.text("COD_FIX"));
}

base::Array formHeading(const FieldValues& c) {
    // The plain heading's lines up to the offices, its chamber of commerce
    // line, and the registration after the share capital.
    const base::Array plain = companyHeading(c, false);
    // Takes the first six lines, name to offices, and then index 7, the chamber of commerce. Index
    // 6, the registration, is left out because it is joined to the share capital below. A
    // suppressed heading also has nine lines, so these indexes hold for it too.
    base::Array out(plain.begin(), plain.begin() + 6);
    out.push_back(plain[7]);
    if (c.text("STAMPSN") == "N") out.emplace_back(std::string());
    else
        out.emplace_back(print::Norm(base::Trim(c.text("CAPSOC")).empty()
                                         ? c.text("ISCRIZ")
                                         : "Cap.Sociale " + c.text("CAPSOC") + " " + c.text("ISCRIZ")));
    return out;
}

} // namespace documents::page
