/*
 * Values a document and prints it as text. valuate turns the rows of a sheet into row amounts,
 * totals per VAT code and the separate zero-rate and E15 sums; the footers and the quote rows
 * print from that result. orderPrint serves both kinds of order through an OrderLayout, and pr62C
 * prints quotes. Each prints the first heading itself, lets rowPages print the rows and later
 * headings, and ends with the footer. The headings switch to condensed type for the 132-column
 * table and the footers switch back for their 80 columns, so that order matters.
 */
#include "orders/prints/layouts.hpp"

#include <algorithm>
#include <optional>

#include "documents/totals.hpp"
#include "orders/profiles.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "documents/text_blocks.hpp"
#include "ui/msg.hpp"
#include "ui/stinc.hpp"

namespace orders::prints {

using documents::page::DocumentSheet;
using documents::page::FieldValues;
using documents::page::Line;
using documents::page::SheetReader;
using documents::page::SheetRow;
using documents::page::TextRun;
using documents::page::date10;
using documents::page::nz;
using documents::page::pic;

// Sums only the taxed codes; zero-rate and E15 amounts are in tot00 and tot99 and must be added by
// the caller.
double Valuation::taxableRaw() const {
    double sum = 0;
    for (const CodeTotal& c : rates) sum += c.base;
    return sum;
}

double Valuation::vatRaw() const {
    double sum = 0;
    for (const CodeTotal& c : rates) sum += c.vat();
    return sum;
}

// Rounding comes once, after the sum: bases of 1.004 and 1.004 give 2.01, where rounding each
// first would give 2.00.
double Valuation::taxable() const { return base::Round(taxableRaw(), 2); }
double Valuation::vat() const { return base::Round(vatRaw(), 2); }

namespace {
// A negative number of decimals means no rounding at all, which lets a RowAmount switch it off.
double roundTo(double v, int decimals) { return decimals < 0 ? v : base::Round(v, decimals); }
void add(std::vector<CodeTotal>& list, const SheetRow& r, double amount) {
    // Padding to three characters makes "22" and "22 " one entry. The rate comes from the first
    // row of a code; later rows add only their amount.
    const std::string code = base::Padr(r.cod_iva, 3);
    auto it = std::find_if(list.begin(), list.end(), [&](const CodeTotal& c) { return c.cod_iva == code; });
    if (it == list.end()) it = list.insert(list.end(), CodeTotal{code, r.ali_iva, 0});
    it->base += amount;
}
} // namespace

// Rows are taken in sheet order and amounts gets one entry for each, so the two can be read side
// by side by index.
Valuation valuate(const DocumentSheet& s, RowAmount how) {
    Valuation v;
    for (const SheetRow& r : s.rows) {
        // Under priceAlone a row with a price but no quantity counts as one piece; otherwise it is
        // worth nothing.
        const double quantity = how.priceAlone && r.quantit == 0 ? 1 : r.quantit;
        double amount = roundTo(quantity * r.prezzo, how.rowDecimals);
        // The first discount opens the chain: when it is zero the other two are not applied.
        if (r.sconto != 0)
            for (const double percent : {r.sconto, r.sconto1, r.sconto2}) {
                // Each percentage is taken from what the one before left. For 200 with 10 and 5,
                // the discounts are 20 and 9, the amount becomes 171 and scotot grows by 29.
                const double d = roundTo(amount * percent / 100, how.discountDecimals);
                v.scotot += d;
                amount -= d;
            }
        v.amounts.push_back(amount);
        // codes takes every row, exempt ones too, while rates further down takes only the taxed
        // ones.
        add(v.codes, r, amount);
        // E15 is tested before the rate, so its rows go to tot99 whatever rate they carry and
        // never enter the VAT.
        if (base::Trim(r.cod_iva) == "E15") {
            v.tot99 += amount;
        } else if (r.ali_iva == 0) {
            v.tot00 += amount;
        } else {
            add(v.rates, r, amount);
        }
    }
    std::sort(v.codes.begin(), v.codes.end(), [](const CodeTotal& a, const CodeTotal& b) { return a.cod_iva < b.cod_iva; });
    // A code whose rows cancel out, such as 100 and -100, leaves the rate table but stays in
    // codes.
    std::erase_if(v.rates, [](const CodeTotal& c) { return c.base == 0; });
    std::sort(v.rates.begin(), v.rates.end(), [](const CodeTotal& a, const CodeTotal& b) {
        // The highest rate comes first, as in 22, 10, 4; the code settles ties, so the printed
        // order does not depend on the rows.
        return a.ali_iva != b.ali_iva ? a.ali_iva > b.ali_iva : a.cod_iva < b.cod_iva;
    });
    return v;
}

namespace {

constexpr const char* kAmount = "@E 999999999.99";
constexpr int kRowLimit = 47;  // a new page after the row that ends past this line

// The source holds the address of the profile, not a copy, so the profile must outlive the reader.
documents::page::SheetSource sourceOf(const documents::DocumentProfile& kind) { return {&kind, "", false}; }

// The nine heading lines, empty when the heading is not wanted.
base::Array heading(const FieldValues& company, bool wanted) {
    // An unwanted heading still gives nine entries, all empty, so the array has the same length
    // either way.
    if (wanted) return documents::page::companyHeading(company, false);
    base::Array blank;
    for (int i = 0; i < 9; ++i) blank.emplace_back(std::string());
    return blank;
}

// The rate table of the order and quote prints: for each code used, the
// taxable at 3, the rate at 20 and its VAT at 25. Returns the lines printed.
int rateLines(const Valuation& v) {
    // Follows the order of v.rates. The count returned lets the quote footer fill its frame; the
    // order footer has no use for it.
    for (const CodeTotal& c : v.rates)
        Line::down().at(3, pic(c.base, kAmount)).at(20, documents::page::rateText(c.ali_iva)).at(25, pic(c.vat(), kAmount));
    return static_cast<int>(v.rates.size());
}

// ---- orders ------------------------------------------------------------

// What tells the customer order print from the supplier order print.
struct OrderLayout {
    // The profile is fetched through a function when needed, so these constants do not depend on
    // it being built before them.
    const documents::DocumentProfile& (*kind)();
    const char* yearVar;
    const char* numberVar;
    const char* title;        // before the number
    const char* dateLabel;    // between the number and the date
    const char* columns;      // the column heading
    // Columns of the row table in condensed type; they have to agree with the text in `columns`.
    int priceCol, blankCol, discountCol, vatCol, dueCol;
    const char* exemptLabel;
    const char* totalLabel;
    int bankCol;              // BANAPPO after "BANCA: "
    int abiCol, cabCol, cinCol;
    bool normAfterFill;
};

const OrderLayout kCustomerOrder{
    customerOrderProfile, "annoord", "ordine", "CONFERMA ORDINE N.", "  Del ",
    "Codice Articolo        Descrizione                       UM         Qta     Prezzo Un.     Sconti         C.iva   Scadenza",
    72, 86, 89, 107, 113, "T.Esente : ", "T.Ordine :", 9, 50, 56, 62, false};
// The supplier table stands two to four columns further right from the price on, for example
// discounts at 93 instead of 89 and due date at 117 instead of 113.
const OrderLayout kSupplierOrder{
    supplierOrderProfile, "annofor", "ordfor", "ORDINE FORNITORE N.", " Del ",
    "Codice Articolo        Descrizione                       UM         Qta     Costo Unit.      Sconti         C.iva    Scadenza",
    74, 88, 93, 111, 117, "T.Esente :", "T.ordfor :", 8, 49, 55, 61, true};

void orderPageHeading(const OrderLayout& k, const DocumentSheet& s, int page) {
    const FieldValues& h = s.header;
    const FieldValues& party = s.customer;
    Line::down(0).at(40, "SPETT.LE");
    Line::down().at(40, party.text("RAG_SOC"));
    Line::down().at(40, party.text("INDIRIZ"));
    Line::down().at(40, documents::page::townLine(party));
    Line::down().at(40, "P.IVA  " + party.text("COD_FIS"));
    Line::down(4).at(0, std::string(k.title) + h.text(k.kind().numberField) + k.dateLabel + date10(h.date("DAT_ORD")) +
                            "  PAG." + documents::page::two(page) + "  CAUSALE:" + h.text("TRASPOR"));
    // Condensed type has to be on before the rule of 132 dashes, and it stays on for the rows that
    // follow.
    Line::down().code(print::Cond_ON);
    Line::down().at(0, std::string(132, '-'));
    Line::down().at(0, k.columns);
    Line::down().at(0, std::string(132, '-'));
}

void orderRow(const OrderLayout& k, const SheetRow& r, int d) {
    Line l = Line::down();
    l.at(0, r.cod_art).at(21, r.descriz).at(57, r.unimis).at(61, nz(r.quantit, "@E 9999999.999"));
    l.at(k.priceCol, nz(r.prezzo, documents::page::pricePicture(d))).at(k.blankCol, " ");
    l.at(k.discountCol, nz(r.sconto, "@E 99.99"));
    // The discounts join without gaps: from column 89 the first fills 89 to 93, the plus sign of
    // the second stands at 94 and that of the third at 100. A zero one is left out and the others
    // keep their place.
    if (r.sconto1 != 0) l.at(k.discountCol + 5, "+" + pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(k.discountCol + 11, "+" + pic(r.sconto2, "@E 99.99"));
    l.at(k.vatCol, r.cod_iva).at(k.dueCol, date10(r.sca_ord));
    // Further description lines print only when not blank, so a row takes one to three lines.
    for (const std::string* t : {&r.descri2, &r.des_agg})
        if (!base::Trim(*t).empty()) Line::down().at(21, *t);
}

void orderFooter(const OrderLayout& k, const DocumentSheet& s, const Valuation& v) {
    // The rows leave condensed type on; it has to go off before the 80-column footer.
    print::Cond_OFF();
    print::Norm_ON();
    // Moves down to a fixed line, so the footer of a short order starts where that of a longer one
    // does.
    TextRun::fillTo(46);
    if (k.normAfterFill) print::Norm_ON();
    Line::down().at(0, std::string(80, '-'));
    Line::down().at(0, "     Imponibile  C.Iva        Imposta");
    rateLines(v);
    // These are the rounded sums, so the total agrees with the two figures printed beside it.
    const double totf = v.taxable(), ivaf = v.vat();
    Line::down(2).at(1, "T.Imponibile:").at(15, pic(totf, kAmount)).at(29, "T.Iva   :").at(39, pic(ivaf, kAmount))
        .at(53, k.exemptLabel).at(67, pic(v.tot00, kAmount));
    // The discount is shown for information only, as the amounts are already net of it. Taxable
    // 100, VAT 22, E15 2 and zero-rate 10 make a total of 134.
    Line::down(2).at(1, "T.Bolli     :").at(15, pic(v.tot99, kAmount)).at(29, "T.Sconto:").at(39, pic(v.scotot, kAmount))
        .at(53, k.totalLabel).at(67, pic(totf + ivaf + v.tot99 + v.tot00, kAmount));
    print::Norm_ON();
    Line::down(4).at(1, "PAGAMENTO : " + s.des_pag);
    Line::down().at(1, "BANCA: ").at(k.bankCol, s.header.text("BANAPPO")).at(k.abiCol, s.customer.text("ABI"))
        .at(k.cabCol, s.customer.text("CAB")).at(k.cinCol, s.customer.text("CIN"));
    Line::down().at(1, "NOTE : ").at(9, s.header.text("NOTE"));
    print::Norm_ON();
}

void orderPrint(const OrderLayout& k) {
    SheetReader reader(documents::kQuoteScreenTotals, sourceOf(k.kind()));
    if (!reader.ok()) return;
    const FieldValues company = reader.company();
    const int d = documents::page::priceDecimals(company);
    // Only "N" leaves the heading out; a blank switch prints it.
    TextRun run(heading(company, base::Trim(print::text("stampsn")) != "N"));
    if (!run.ok()) return;
    ui::StincON();
    const std::optional<DocumentSheet> s = reader.read(print::text(k.yearVar), print::text(k.numberVar));
    // A missing order is told before a page is begun, so nothing of it is printed; printOrder then
    // closes the output.
    if (!s) {
        ui::Msg("Messaggio", "Ordine non trovato", "K", "X");
        return;
    }
    const Valuation v = valuate(*s, kOrderAmounts);
    run.newPage();
    print::Norm_ON();
    // rowPages calls the heading function for the pages it begins itself, so page 1 is headed
    // here.
    orderPageHeading(k, *s, 1);
    documents::page::rowPages(run, *s, kRowLimit, true, [&](const SheetRow& r) { orderRow(k, r, d); },
                            [&](int page) { orderPageHeading(k, *s, page); });
    orderFooter(k, *s, v);
    reader.headers();
}

// ---- quotes ------------------------------------------------------------

void quotePageHeading(const DocumentSheet& s, const std::string& kind) {
    // The name comes from the quote's own header, while the address and town come from the
    // customer record.
    const FieldValues& h = s.header;
    Line::down(0).at(40, h.text("TIPO") + " " + h.text("CODICE"));
    Line::down().at(40, h.text("RAG_SOC"));
    Line::down().at(40, s.customer.text("INDIRIZ"));
    Line::down().at(40, documents::page::townLine(s.customer));
    Line::down(3).at(0, kind + " Numero : " + h.text("NUM_PRE") + "  Del : " + date10(h.date("DAT_PRE")));
    Line::down(2).at(0, "Oggetto           : " + h.text("OGGETTO1"));
    Line::down().at(0, "Consegna          : " + h.text("CONSEGNA"));
    Line::down().at(0, "Garanzia          : " + h.text("GARANZIA"));
    Line::down().at(0, "Prezzi            : " + h.text("PREZZI"));
    Line::down().at(0, "Pagamento         : " + s.des_pag);
    Line::down().at(0, "Validita' Offerta : " + h.text("VALIDITA"));
    Line::down().code(print::Cond_ON);
    Line::down().at(0, std::string(132, '-'));
    Line::down().at(0, "Codice Articolo      Descrizione                  UM     Quantita'  Prezzo Un.    Sconti                   Totale     C.Iva");
    Line::down().at(0, std::string(132, '-'));
}

// The columns after the price move right with its decimals.
void quoteRow(const SheetRow& r, double amount, int d) {
    Line l = Line::down();
    // The article code is cut to 13 characters so that it ends before the description at column
    // 14.
    l.at(0, base::Left(r.cod_art, 13)).at(14, r.descriz).at(50, r.unimis).at(54, nz(r.quantit, "@E 9999999.999"));
    // `d` is the number of price decimals: with 2 the discounts start at 80, the amount at 100 and
    // the VAT code at 118; with 3 each stands one further right.
    l.at(65, nz(r.prezzo, documents::page::pricePicture(d))).at(78 + d, nz(r.sconto, "@E 99.99"));
    if (r.sconto1 != 0) l.at(83 + d, "+" + pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(89 + d, "+" + pic(r.sconto2, "@E 99.99"));
    // The amount is the one valuate worked out, already net of discounts.
    l.at(98 + d, nz(amount, "@E 9999999999.99")).at(116 + d, r.cod_iva);
    for (const std::string* t : {&r.descri2, &r.des_agg})
        if (!base::Trim(*t).empty()) Line::down().at(21, *t);
}

void quoteFooter(const DocumentSheet& s, const Valuation& v, const std::string& kind) {
    print::Cond_OFF();
    print::Norm_ON();
    TextRun::fillTo(52);
    print::Cond_OFF();
    print::Norm_ON();
    Line::down().at(0, std::string(80, '-'));
    // A quote whose rows have neither unit nor quantity is taken as plain text: it gets the
    // closing rule but no rate table or total, even when a row has a price.
    const bool priced = std::any_of(s.rows.begin(), s.rows.end(), [](const SheetRow& r) {
        return !base::Trim(r.unimis).empty() || r.quantit != 0;
    });
    if (!priced) return;
    print::Norm_ON();
    Line::down().at(0, "     Imponibile  C.iva        Imposta");
    const int lines = rateLines(v);
    // The total stands below the five rate lines the frame holds, or below
    // the last one when there are more.
    double total = v.tot99 + v.tot00;
    // Adds the unrounded figures of each rate, so rounding happens only when the total is printed.
    for (const CodeTotal& c : v.rates) total += c.base + c.vat();
    // Three rate lines are followed by two empty ones; with five or more nothing is added.
    if (lines < 5) print::NextLine(5 - lines);
    Line::down().at(45, "Totale " + kind + " : " + pic(total, "@E 9999999999.99"));
}

} // namespace

void pr64c() { orderPrint(kCustomerOrder); }
void pr95c() { orderPrint(kSupplierOrder); }

void pr62C() {
    SheetReader reader(documents::kQuoteScreenTotals, sourceOf(quoteProfile()));
    if (!reader.ok()) return;
    const FieldValues company = reader.company();
    const int d = documents::page::priceDecimals(company);
    const std::string kind = base::Trim(print::text("cTipoDoc"));
    // The quote is read before the run is opened, but a missing one is tested inside, so the
    // output is still closed below.
    const std::optional<DocumentSheet> s = reader.read(print::text("annopre"), print::text("num_pre"));
    {
        // The heading depends on the company record's STAMPSN, as the quote dialog offers no field
        // for it.
        TextRun run(heading(company, company.text("STAMPSN") != "N"));
        if (run.ok() && s) {
            ui::StincON();
            const Valuation v = valuate(*s, kPlainQuoteAmounts);
            run.newPage();
            print::Norm_ON();
            quotePageHeading(*s, kind);
            std::size_t i = 0;
            // The counter pairs each row with its amount and is right only while rowPages calls
            // this once per row, in sheet order.
            documents::page::rowPages(run, *s, kRowLimit, true, [&](const SheetRow& r) { quoteRow(r, v.amounts[i++], d); },
                                    [&](int) { quotePageHeading(*s, kind); });
            quoteFooter(*s, v, kind);
            print::Norm_ON();
            print::PrnEject();
        }
    }
    // By now the inner block has ended and the run is destroyed; the output is closed after it,
    // whether or not something was printed.
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
    reader.headers();
}

} // namespace orders::prints
