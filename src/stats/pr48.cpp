/*
 * Prints the sales of a period from up to four kinds of document, adds them up, and can pass the
 * same documents on as spreadsheet rows. pr48 turns the form's variables into a SalesFilter, and
 * printSales runs one Run over it. Three kinds go through scanDocuments, steered by a Kind, and
 * the till receipts through scanTill; both use the same line, amount and export helpers and add to
 * the same grand totals. The helpers write through out_, so they may run only while print has it
 * set. The export rows gather during the scans and leave after the report is finished.
 */
#include "stats/pr48.hpp"

#include <vector>

#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "sales/pr_excel.hpp"
#include "stats/document_rows.hpp"
#include "stats/form.hpp"
#include "stats/report.hpp"
#include "stats/row_figures.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace stats {
namespace {

using base::Value;

// Each text is 21 characters long, trailing spaces included. pr48 reads the choice back at that
// width and compares it with these texts, so a changed text has to keep the length.
const std::vector<std::string> aOpzioni{"1) LISTA STANDARD    ", "2) CON ESPORT. EXCEL ", "3) DETTAGLI DOCUMENTI"};


// The customer fields of a line and of its export row.
struct Customer {
    std::string rag_soc, indiriz, localit, cod_fix, cod_fis;
};
// Looks the customer up by party type and code joined into one key. When the table cannot be
// selected or the key is not found the fields stay empty, and the line then shows blanks for the
// name.
Customer customerOf(const std::string& tipo, const std::string& codice) {
    Customer c;
    // Declared ahead of GSelect, so that it takes hold of the caller's area before Q_CLIENT
    // becomes the current one.
    table::KeepArea keep;
    if (!ui::GSelect("Q_CLIENT")) return c;
    table::WorkArea& w = *table::current();
    if (!w.seekIn(1, Value(tipo + codice), false)) return c;
    c = {fieldText(w, "RAG_SOC"), fieldText(w, "INDIRIZ"), fieldText(w, "LOCALIT"), fieldText(w, "COD_FIX"), fieldText(w, "COD_FIS")};
    return c;
}

// Steers scanDocuments through one kind of document: where its header and rows are and which
// amounts apply. The year and number fields have the same names in both tables.
struct Kind {
    const char* header;
    const char* rows;
    const char* year;
    const char* number;
    const char* date;
    const char* label;   // "FT ", "FA ", "RI "
    bool creditNotes;    // causal "NC" counts negative
    // When set, the percentage is read from the header's RITEPERC; otherwise it counts as 0.
    bool withholding;
    // When set, the line gets a commission amount and the export row a further cell.
    bool commission;
    // NetOfVat leaves the sums to documentSums over the taken rows together; VatIncluded adds them
    // up row by row.
    Prices prices;
};

const Kind kInvoices{"Q_FATTUR", "Q_RIFATT", "ANNOFAT", "NUM_FAT", "DAT_FAT", "FT ", true, true, true,
                     Prices::NetOfVat};
const Kind kAccompanying{"Q_FATACC", "Q_RIFFAC", "ANNOFAC", "NUM_FAC", "DAT_FAC", "FA ", true, false, false,
                         Prices::NetOfVat};
const Kind kReceipts{"Q_RICEVU", "Q_RIRICE", "ANNORIC", "NUM_RIC", "DAT_RIC", "RI ", false, false, false,
                     Prices::VatIncluded};

class Run {
public:
    // Pads the codes to the width of the comparisons; a blank code means no filter. The filter is
    // held by reference, so a Run must not outlive it.
    explicit Run(const SalesFilter& f)
        : f_(f), cod_art_(base::Padr(f.cod_art, 20)), categor_(base::Padr(f.categor, 3)),
          byArticle_(!base::Trim(f.cod_art).empty()), byCategory_(!base::Trim(f.categor).empty()) {}

    void print() {
        const std::string des_art = byArticle_ ? articles_.get(cod_art_).descriz : std::string();
        std::vector<std::string> header{
            "Statistica Venduto", "",
            "Da data:" + dateText(f_.datada) + " a Data:" + dateText(f_.dataal) + "  Art:" + cod_art_ + " " + des_art,
            "",
            "      Anno N.Doc.    Data    Cliente" + std::string(40, ' ') +
                "Imponib.           Iva          Totale          Provv.",
            std::string(130, '-')};
        {
            StatReport out(header);
            // The helpers use out_ without a test. It points to the report of this block and is
            // cleared before that report goes out of scope.
            out_ = &out;
            if (f_.invoices) scanDocuments(kInvoices);
            if (f_.accompanying) scanDocuments(kAccompanying);
            if (f_.receipts) scanDocuments(kReceipts);
            if (f_.till) scanTill();
            out.line(print::Norm(std::string(130, '=')));
            out.line("Totali :");
            out.line("Imponibile :" + pic(grand_.taxable, "@E 999,999,999.99"));
            out.same("Iva :" + pic(grand_.vat, "@E 999,999,999.99"), 4);
            out.same("Fatturato :" + pic(grand_.total, "@E 999,999,999.99"), 4);
            out.finish();
            out_ = nullptr;
        }
        // Rows exist only with the export option and at least one printed document, so in the
        // other cases no export is started.
        if (!export_.empty()) sales::pr_excel("PR48", export_);
    }

private:
    // With both filters set the same row has to meet both: the right article in another category
    // is refused.
    bool rowPasses(const std::string& art) {
        if (byArticle_ && art != cod_art_) return false;
        if (byCategory_) {
            const Article& a = articles_.get(art);
            if (a.categor != categor_) return false;
        }
        return true;
    }
    // Compares as text with both bounds included; the proposed bounds run from eight spaces to
    // eight times Z.
    bool partyInRange(const std::string& codice) const {
        return codice <= base::Padr(f_.codice2, 8) && codice >= base::Padr(f_.codice1, 8);
    }
    // Both days count, so equal dates select that single day.
    bool dateInRange(base::Date d) const { return d >= f_.datada && d <= f_.dataal; }

    std::string lineText(const std::string& label, const std::string& year, const std::string& num, base::Date d,
                         const std::string& tipo, const std::string& codice, const Customer& c) const {
        return label + " " + year + " " + num + " " + dateText(d) + " " + tipo + " " + codice + " " +
               base::Padr(c.rag_soc, 28);
    }
    void detailLine(const std::string& cod_art, const std::string& descriz, double quantit, double prezzo) {
        if (f_.output != SalesFilter::Output::Detail) return;
        out_->line(std::string(6, ' ') + base::Padr(cod_art, 20) + " " + descriz + " " + pic(quantit, "@E 999,999.999") +
                   " " + pic(prezzo, "@E 9,999,999,999.99"));
    }
    // Continues the document's line, except under detail, where the rows printed in between call
    // for a new, indented line. The total is passed apart from the sums because documentSums is
    // given its address and may set it to something other than doc.total(). A null commission
    // leaves the column out.
    void figures(const Sums& doc, double total, const double* commission) {
        if (f_.output == SalesFilter::Output::Detail) out_->line(std::string(68, ' '));
        out_->same(pic(doc.taxable(), "@E 9,999,999,999.99"), 0);
        out_->same(pic(doc.toti, "@E 999,999,999.99"), 0);
        out_->same(pic(total, "@E 9,999,999,999.99"), 0);
        if (commission) out_->same(pic(*commission, "@E 9,999,999,999.99"), 0);
    }
    void exportRow(const std::string& label, const std::string& year, const std::string& num, base::Date d,
                   const std::string& tipo, const std::string& codice, const Customer& c, const Sums& doc,
                   double total, const double* commission) {
        if (f_.output != SalesFilter::Output::Export) return;
        // Fifteen cells in a fixed order, with the commission as a sixteenth where there is one.
        // The single rate is that of the last row taken: rows at 22 and then 10 export 10, while
        // the amounts cover both.
        base::Array row{Value(label), Value(year), Value(num), Value(dateText(d)), Value(tipo), Value(codice),
                        Value(c.rag_soc), Value(c.indiriz), Value(c.localit), Value(c.cod_fix), Value(c.cod_fis),
                        Value(doc.taxable()), Value(lastRate_), Value(doc.toti), Value(total)};
        if (commission) row.emplace_back(*commission);
        export_.push_back(std::move(row));
    }

    // Prints one line per document with at least one row taken. The header fields are tested
    // before the rows are fetched, and the customer is looked up only for documents in range.
    void scanDocuments(const Kind& k) {
        if (!ui::GSelect(k.rows) || !ui::GSelect(k.header)) return;
        table::WorkArea& rows = *table::area(k.rows);
        table::WorkArea& h = *table::area(k.header);
        rows.setOrder(1);
        h.setOrder(1);
        DocumentRows docRows(rows, k.year, k.number);
        for (h.goTop(); !h.eof(); h.skip(1)) {
            // Ends the scan of this kind alone: print goes on to the next chosen kind and to the
            // totals.
            if (escPending()) break;
            const std::string tipo = fieldText(h, "TIPO"), codice = fieldText(h, "CODICE");
            const base::Date d = fieldDate(h, k.date);
            if (tipo != "C" || !partyInRange(codice) || !dateInRange(d)) continue;
            const std::string cod_ven = fieldText(h, "COD_VEN"), year = fieldText(h, k.year), num = fieldText(h, k.number);
            const std::string label = k.label + cod_ven;
            const bool credit = k.creditNotes && cod_ven == "NC";
            const Customer c = customerOf(tipo, codice);
            // The document's own amounts over the rows the filters take: the
            // whole document (charges and contribution too) with no article
            // or category filter, under one the rows it takes with the
            // withholding alone, whatever the kind. Each row at its own
            // exchange rate, as the documents read it. The receipt's prices
            // hold the VAT: its rows are split one by one.
            std::vector<documents::TotalsRow> taken;
            Sums included;
            double provtot = 0;
            for (const StatRow& row : docRows.of(year, num)) {
                if (!rowPasses(row.cod_art)) continue;
                // The document's line is printed at its first taken row, so a document without one
                // leaves no line. The test therefore has to stand before the push_back.
                if (taken.empty()) out_->line(lineText(label, year, num, d, tipo, codice, c));
                taken.push_back(row.totals);
                if (k.prices == Prices::VatIncluded) included.add(rowFigures(row.totals, k.prices, credit));
                lastRate_ = row.totals.ali_iva;
                detailLine(row.cod_art, row.descriz, row.quantit, row.prezzo);
                // The row's net amount by the article's percentage: 200 at 5 gives 10. A credit
                // note is passed on as such, so its commission follows the sign of its net amount.
                if (k.commission)
                    provtot += rowFigures(row.totals, k.prices, credit).net * articles_.get(row.cod_art).provvi / 100;
            }
            documents::TotalsHeader th;
            // The header's charges are read only for an unfiltered document with rows. The sums go
            // to the grand totals even when no line was printed, so charges read for a document
            // without rows could enter totals that no line explains.
            if (!byArticle_ && !byCategory_ && !taken.empty()) th = documents::readTotalsHeader(h, rates_);
            // Set after the header is read, so it replaces whatever percentage that left; under a
            // filter it is the one header value that is filled in.
            th.riteperc = k.withholding ? fieldNumber(h, "RITEPERC") : 0;
            // With VAT included this is the final total. With net prices nothing was added to
            // included, and documentSums receives the variable to fill.
            double total = included.total();
            const Sums doc = k.prices == Prices::VatIncluded ? included : documentSums(th, taken, credit, &total);
            if (!taken.empty()) {
                figures(doc, total, k.commission ? &provtot : nullptr);
                exportRow(label, year, num, d, tipo, codice, c, doc, total, k.commission ? &provtot : nullptr);
            }
            grand_.add(doc, total);
            // Compares addresses, not contents: the kind has to be passed as kAccompanying itself,
            // since a copy with equal fields would not match.
            if (&k == &kAccompanying && f_.output == SalesFilter::Output::Detail) out_->line(std::string(68, ' '));
            out_->pageCheck(8);
        }
    }

    // Till receipts: one table, a receipt's rows under its year and number.
    void scanTill() {
        // Order 1 has to keep the rows of a receipt together, because a receipt ends where the key
        // changes. With rows of receipts 7, 7 and 8, the row of 8 closes 7 and the end of the
        // table closes 8.
        if (!ui::GSelect("SCONTRI")) return;
        table::WorkArea& s = *table::current();
        s.setOrder(1);
        std::string last;
        Sums doc;
        int counted = 0;
        std::string year, num, codice;
        base::Date d;
        Customer c;
        // Prints and adds the open receipt. Setting counted to 0 marks that none is open; the sums
        // are cleared later, when the next one opens.
        const auto close = [&] {
            figures(doc, doc.total(), nullptr);
            exportRow("SC VE", year, num, d, "C", codice, c, doc, doc.total(), nullptr);
            grand_.add(doc);
            counted = 0;
            out_->pageCheck(8);
        };
        for (s.goTop(); !s.eof(); s.skip(1)) {
            const std::string key = fieldText(s, "ANNOSCO") + fieldText(s, "NUM_SCO");
            // Stands before the filters, so a row of another receipt closes the open one even if
            // that row is refused itself.
            if (counted > 0 && key != last) close();
            const std::string code = fieldText(s, "CODICE");
            const base::Date day = fieldDate(s, "DAT_SCO");
            const std::string art = fieldText(s, "COD_ART");
            if (!partyInRange(code) || !dateInRange(day) || !rowPasses(art)) continue;
            // The first row that passes opens the receipt: it fixes the key, date and customer for
            // the whole receipt and prints its line. Refused rows do not open one, so a receipt
            // with no passing row is not printed.
            if (++counted == 1) {
                last = key;
                doc = {};
                year = fieldText(s, "ANNOSCO");
                num = fieldText(s, "NUM_SCO");
                codice = code;
                d = day;
                c = customerOf("C", codice);
                out_->line(lineText("SC VE", year, num, d, "C", codice, c));
            }
            documents::TotalsRow row;
            // The amount comes from INCASSO, VAT included; QUANTIT and PREZZO are shown in the
            // detail but do not enter the sums.
            row.prezzo = fieldNumber(s, "INCASSO");
            row.cod_iva = fieldText(s, "COD_IVA");
            row.ali_iva = rates_.rate(row.cod_iva);
            lastRate_ = row.ali_iva;
            detailLine(art, fieldText(s, "DESCRIZ"), fieldNumber(s, "QUANTIT"), fieldNumber(s, "PREZZO"));
            doc.add(rowFigures(row, Prices::VatIncluded));
            out_->pageCheck(8);
        }
        // No further key follows the last receipt, so it is closed here; without this it would be
        // missing from the totals.
        if (counted > 0) close();
    }

    const SalesFilter& f_;
    const std::string cod_art_, categor_;
    const bool byArticle_, byCategory_;
    StatReport* out_ = nullptr;
    Articles articles_;
    documents::VatRates rates_;
    LineTotals grand_;  // the sums of the printed lines
    // Kept from the last row handled because exportRow, called after a document's rows, needs it.
    double lastRate_ = 0;
    std::vector<std::vector<Value>> export_;
};


// Handed to formLoop to draw the frame: the line down column 43 parts the filters from the
// document boxes.
void paint() {
    ui::Ubarra(2, 1, 2, 63);
    ui::Ubarra(11, 1, 11, 63);
    ui::Ubarra(2, 43, 11, 43);
    ui::GSay(1, 20, Value(std::string(" - FILTRI -")), {.justy = 0, .sfont = print::text("sys_font")});
    ui::GSay(1, 53, Value(std::string("- DOCUMENTI -")), {.justy = 0, .sfont = print::text("sys_font")});
}

} // namespace

void printSales(const SalesFilter& f) { Run(f).print(); }

void pr48() {
    macro::PrivateScope scope;
    ui::GSelect("Q_ARTICO");
    scope.declare("cod_art", std::string(20, ' '));
    scope.declare("categor", std::string(3, ' '));
    ui::GSelect("Q_FATTUR");
    scope.declare("datada", ui::sysData());
    scope.declare("dataal", ui::sysData());
    scope.declare("codice1", std::string(8, ' '));
    scope.declare("codice2", std::string(8, 'Z'));
    // "X" is a ticked box, so all four kinds are proposed.
    for (const char* flag : {"xFatt", "xFacc", "xRice", "xScon"}) scope.declare(flag, std::string("X"));
    scope.declare("cOpzioni", aOpzioni[0]);
    const std::vector<FormField> fields{
        {3, 12, "Cliente: da", "codice1", "@K!", "..."},
        {3, 30, "a", "codice2", "@K!", "..."},
        {5, 12, "Cat.Statistica", "categor", "@K!", "..."},
        {7, 12, "Cod. Articolo", "cod_art", "@K!", "..."},
        {9, 12, "Data: da", "datada", "@D", "date"},
        {9, 28, "a", "dataal", "@D", "date"},
        {3, 60, "Fatture", "xFatt", "!", "check"},
        {5, 60, "Fatt.Accomp.", "xFacc", "!", "check"},
        {7, 60, "Ricevute", "xRice", "!", "check"},
        {9, 60, "Scontrini", "xScon", "!", "check"},
        {12, 38, "Opzioni Stampa", "cOpzioni", "@K!", "list", aOpzioni},
    };
    ui::GForm("Statistica Venduto", 17, 64, "C");
    formLoop(
        fields, {"ok", "esci"}, ReadMode::Confirming,
        [] {
            SalesFilter f;
            f.codice1 = textVar("codice1", 8);
            f.codice2 = textVar("codice2", 8);
            f.categor = textVar("categor", 3);
            f.cod_art = textVar("cod_art", 20);
            f.datada = dateVar("datada");
            f.dataal = dateVar("dataal");
            f.invoices = textVar("xFatt", 1) == "X";
            f.accompanying = textVar("xFacc", 1) == "X";
            f.receipts = textVar("xRice", 1) == "X";
            f.till = textVar("xScon", 1) == "X";
            const std::string opt = textVar("cOpzioni", 21);
            // An answer that equals neither the second nor the third option falls back to the
            // standard list.
            f.output = opt == aOpzioni[1]   ? SalesFilter::Output::Export
                       : opt == aOpzioni[2] ? SalesFilter::Output::Detail
                                            : SalesFilter::Output::Standard;
            printSales(f);
        },
        paint);
    ui::GForm();
}

} // namespace stats
