#pragma once
// The pieces the text layouts of documents are made of: a line composed at
// print columns, the number and date texts of the pictures, the run of a
// text layout (printer output, page heading, new pages), and the blocks that
// several layouts print the same way (company heading, customer box, party
// lines, transport-document references, due dates, row heading, ruled extra
// lines, VAT summary, payment and notes).
//
// Columns count print positions from 0 at the left margin, as the layouts'
// grids give them: printer codes sent inside a line take no column, because
// every element goes where it goes relative to the previous one (SameLine),
// and a line is begun with NextLine. A layout therefore writes its grid as
// columns and lets Line turn them into the moves of the print engine.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"
#include "documents/document_sheet.hpp"

namespace documents::page {

// One printed line, composed left to right.
class Line {
public:
    // n lines down, at column 0 (NextLine(n)); 0 goes back to column 0 of the
    // current line, so what follows prints over it.
    static Line down(int n = 1);
    // `text` at column `col` (at or after the last column printed); nothing
    // for an empty text, so a value left blank leaves its columns blank.
    Line& at(int col, std::string_view text);
    // `text` `gap` columns after the last one printed.
    Line& skip(int gap, std::string_view text) { return at(col_ + gap, text); }
    // Moves to column `col` without printing (the blanks come with what follows).
    Line& to(int col);
    // A switch of the print engine (print::Norm_ON, Cond_ON, Cond_OFF) at the
    // current position; it takes no column.
    Line& code(bool (*sw)());
    int column() const { return col_; }

private:
    int col_ = 0;
    bool returned_ = false;  // down(0): the head goes back before the next text
};

// A number through a picture ("@E ..."); asterisks when it does not fit.
std::string pic(double v, const char* picture);
std::string pic(double v, const std::string& picture);
// The same, or "" (the columns left blank) for 0.
std::string nz(double v, const char* picture);
std::string nz(double v, const std::string& picture);
// A date in the program's date format (10 characters; blanks for none).
std::string date10(base::Date d);
// Two digits with a leading zero (page numbers).
std::string two(int n);
// The unit-price picture of `ndecim` decimals: "@E 999999999." and as many
// nines (with 0 it ends in the decimal mark).
std::string pricePicture(int ndecim);
// The order date when it comes after `after`, else 10 blanks.
std::string orderDate(base::Date d, base::Date after);

// The run of a text layout: the printer output on sys_prn (an old file
// replaced), the page state reset and `heading` as the page heading that
// PageHead prints (the private header_ of the run).
class TextRun {
public:
    explicit TextRun(base::Array heading);
    // The output opened.
    bool ok() const { return ok_; }
    // A new page: the first switches the printer on, the later ones eject;
    // then the heading lines.
    void newPage();
    // The current line of the page.
    static int line();
    // Empty lines while the current line comes before `line`.
    static void fillTo(int line);

private:
    macro::PrivateScope scope_;
    bool ok_ = false;
};

// The rows of an invoice with the page breaks of a layout: `row` prints each
// row (or leaves it out); after each one, when the current line is past
// `limit` and rows remain (or, with `afterLast`, also after the last row),
// normal pitch, a new page and `continued` with the new page number (from 2),
// which prints the heading of a later page. Returns the last page number.
int rowPages(TextRun& run, const DocumentSheet& s, int limit, bool afterLast,
             const std::function<void(const SheetRow&)>& row, const std::function<void(int)>& continued);
// The body of the plain-paper layouts ("C", "E", "V") up to the line before
// the VAT summary: a new page, normal pitch, the customer box, the invoice
// lines of page 1, the transport documents, the row heading; the rows, each
// later page with the box, its invoice lines and `laterHeading`; the due
// dates three to a line (the amount through `duePicture` after division by
// `divisor`); condensed off and empty lines down to line 48 in normal pitch.
struct PlainPaper {
    std::function<void(const DocumentSheet&, int)> lines;  // the invoice lines of a page
    std::function<void(const SheetRow&)> row;             // a row and its extra lines
    const char* heading;
    const char* laterHeading;
    bool breakAfterLast;  // a new page also after the last row
    const char* duePicture;
    double divisor = 1;
};
void plainPaperBody(TextRun& run, const DocumentSheet& s, const PlainPaper& layout);

// After the rows of a layout: condensed pitch off, normal pitch, and empty
// lines while the current line comes before `line`.
void leaveRows(int line);

// The decimals of unit prices, NDECIM of the company record (0 to 4).
int priceDecimals(const FieldValues& company);

// The company heading from the company record: with `rules` 11 lines (36
// dashes, firm name in bold, activity, street, town and province, "Partita
// Iva ", offices, registration, chamber of commerce, share capital, 36
// dashes), else the 9 lines between the rules. Each line in the normal-pitch
// codes; the chamber and the capital lines empty when their fields are
// blank; every line empty when STAMPSN is "N".
base::Array companyHeading(const FieldValues& company, bool rules);

// The customer box of the plain-paper layouts, lines 11 to 18 at column 40:
// it goes back over the last heading line, then "SPETT.LE", name, address,
// town and province, "P.IVA  " + COD_FIS, "C.Fis. " + COD_FIX (an empty line
// when blank), 36 dashes.
void customerBox(const DocumentSheet& s);
// The customer's name, address, town and province, and COD_FIX (after
// `fixLabel`; an empty line when COD_FIX is blank or `withFix` is false),
// each on the next line at column `col`.
void partyLines(const DocumentSheet& s, int col, std::string_view fixLabel, bool withFix);
// The customer's trimmed town, a blank and the province.
std::string townLine(const FieldValues& party);

// The transport documents of the invoice: " Rif.Ddt   : " on the next line
// when it has any, then (always) the next line in condensed pitch and the
// references `perLine` to a line, each `gap` columns after the one before,
// the next line after each group.
enum class RefText {
    Full,   // NUM_BOL, a blank, the date, "/" (18 characters)
    Short,  // NUM_BOL without its first character, a blank, day-month-yy, "/" (15)
};
void transportRefs(const DocumentSheet& s, int perLine, int gap, RefText text);

// The due dates when the payment term has a kind and the invoice has due
// rows: `down` lines down, then "Scadenza:" at column 0 and the due rows one
// after the other (a blank, the amount through `picture` after division by
// `divisor`, a blank, the date), `perLine` to a line with the next line after
// each group; perLine 0 puts them all on the one line and stays there.
void dueDates(const DocumentSheet& s, int down, int perLine, const char* picture, double divisor = 1);

// The invoice lines of the plain-paper layouts "V" and "E" (its later pages):
// "FATTURA N.:", number, "   DEL ", date, "  PAGINA : ", page, "    AGENTE : ",
// agent; "NUM.ORDINE:", order, "DATA ORDINE : " and its date three columns
// after it, "CAUSALE  : " and the causal seven after that; an empty line.
void invoiceLines(const DocumentSheet& s, int pagx);

// The row heading of the plain-paper layouts: 130 dashes, `text`, 130 dashes.
void rowHeading(std::string_view text);
// An extra line of a ruled row: 13 blanks, " |", `text` (34 wide), " |",
// then each run of blanks of `blanks` followed by "|".
std::string ruledLine(std::string_view text, const std::vector<int>& blanks);

// The row line of the plain-paper layouts with `n` price decimals: the first
// 13 characters of the code, description, unit, quantity, price, the three
// discounts, the amount and the VAT code between bars; with `vetrai` the
// measured quantity and pieces, the price in whole units and no discounts.
void plainRow(const SheetRow& r, int n, bool vetrai);
// Its extra lines: DESCRI2, DES_AGG, N_SERIE and the notes, each not blank,
// as ruled lines whose bars stand under those of the row.
void plainExtraLines(const SheetRow& r, int n);

// The VAT summary of the plain-paper layouts: a rule of `rule` dashes, the
// heading " Imponibile Merce      Imposta   C.Iva Descrizione Iva", and a line
// per VAT code: the taxable at `baseCol` and its VAT at `vatCol` through
// `picture`, the code at 35 and its description at 39.
void vatSummary(const DocumentSheet& s, int rule, int baseCol, int vatCol, const char* picture);

// The totals of "V" and "E" (every amount "@E 9999999.99", the transport
// charge divided by `divisor`): two lines down, "Spese bolli :", stamp duty,
// "T.Sconto :", discounts; " Spese Banca :", bank charges, "Trasporto:",
// transport, "T.Esente :", exempt; an empty line; "T.Imponibile:", taxable,
// "T.Imposta:", VAT, `totalLabel`, the invoice total; an empty line.
void plainTotals(const DocumentSheet& s, std::string_view totalLabel, double divisor);

// The document lines of the pre-printed forms "B" and "U": `down` lines
// down, the invoice date at 55, its number at 66, "/" and the year at 72, the
// page at 78; two lines down, the agent at 5, the order at 9 and its date at
// 16 (when after 1 January 1990, else blanks), the customer's VAT number at
// `vatCol` and the first `causalWidth` characters of TRASPOR at 64.
void formDocumentLines(const DocumentSheet& s, int pagx, int down, int vatCol, int causalWidth);

// The VAT lines of the forms with five rate boxes: an empty line, then a line
// per rate of the invoice (DocumentSheet::rateLines, highest first) with the
// taxable, the rate as two characters at `rateCol` and the VAT; then down to
// the fifth line after the empty one, where the notes begin (with more than
// five rates, the line after the last). Returns that line.
struct Cell {
    int col;
    const char* picture;
};
Line rateBoxes(const DocumentSheet& s, Cell taxable, int rateCol, Cell vat);
// rateBoxes, then on that line (after the normal-pitch code with `norm`) the
// notes ESE1, ESE2 and ESE3 at column 35, one under the other.
void rateBoxesAndNotes(const DocumentSheet& s, Cell taxable, int rateCol, Cell vat, bool norm);
// A VAT rate as two characters ("22", "04"); a rate with a fraction as "5,5".
std::string rateText(double rate);

// Payment, bank and notes of the plain-paper layouts: `down` lines down,
// "PAGAMENTO : " + DES_PAG at column 1; on the next line "BANCA D'APPOGGIO : "
// + the first 28 characters of BANAPPO, "ABI: " + abi and "CAB: " + cab two
// columns after it when not blank; a line in normal pitch; ESE1, ESE2, ESE3
// at column 1.
void paymentAndNotes(const DocumentSheet& s, int down);

// The destination of the document beside its party, from `down` lines down:
// DESTINA and RAG_SOC, DESINDI and INDIRIZ, the destination's town and
// province and the party's, each pair at columns 0 and 43; then
// "P.IVA  " + COD_FIS at 43 and on the next line "C.Fis. " + COD_FIX (an
// empty line when it is blank).
void destinationAndParty(const DocumentSheet& s, int down);

// The eight heading lines of the pre-printed forms of transport documents
// and accompanying invoices: name in bold, activity, street, town and
// province, "Partita Iva ", offices, chamber of commerce (empty when blank),
// share capital and registration (the registration alone without capital),
// each in the normal-pitch codes; eight empty lines when STAMPSN is "N".
base::Array formHeading(const FieldValues& company);

// The transport line of the pre-printed forms: an "X" in the box of who
// carries the goods (TRASPOR), then the look of the goods, the parcels in
// three digits and the weight (plain number text of `weightWidth` with
// `weightDecimals`), each at the columns of that carrier's row; nothing for
// a TRASPOR of no row.
struct CarrierMark {
    const char* who;
    int mark, look, parcels, weight;
};
void carrierMarks(Line& l, const FieldValues& doc, std::initializer_list<CarrierMark> rows, int weightWidth,
                  int weightDecimals);
// Who carries the goods in words: "Vettore", "Cedente", "Cessionario", or "".
std::string carrierWord(const FieldValues& doc);

} // namespace documents::page
