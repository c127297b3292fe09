/*
 * Turns a filter form into a printed list of documents. A constant profile supplies the table
 * names, field names, form size and flags, and one shared print routine follows it. run() declares
 * the filter variables, reads the form over them and, for a confirmed print, copies them into a
 * filter structure for printDocumentList(). That routine moves along headers and rows in step,
 * both on order 1, and adds the listed documents to running totals. pr483 builds its own form and
 * passes a second filter, which also switches on the extra totals.
 */
#include "stats/document_list.hpp"

#include <vector>

#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "stats/document_rows.hpp"
#include "stats/form.hpp"
#include "stats/report.hpp"
#include "stats/row_figures.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace stats {
namespace {

using base::Value;



const std::string kRule135(135, '-');

DocumentListProfile makePurchases() {
    // The values are matched to the structure's fields by position. The four flags stand side by
    // side, so two swapped ones would still compile: credit notes, category filter, detail, early
    // Esc.
    DocumentListProfile p{"pr480", "Statistica Acquisti", 16, "Q_FTACQ", "Q_RIACQ", "ANNOACQ", "NUM_ACQ", "DAT_FAT",
                          "F", nullptr, true, true, true, true, ReadMode::Confirming, {}, "@E 999,999,999.99", "@E 999,999,999.99",
                          "Acquistato :"};
    // Entry 2 stays empty because each print writes its date range there, into its own copy.
    p.header = {"Statistica Acquisti", "", "", "", "      Anno N.Doc.    Data      Fornitore ", kRule135};
    return p;
}

DocumentListProfile makeTransport() {
    DocumentListProfile p{"pr481", "Statistica Venduto per Bolle", 14, "Q_BOLLE", "Q_RIBOLL", "ANNOBOL", "NUM_BOL",
                          "DAT_BOL", "C", "BL", false, false, false, false, ReadMode::Plain, {}, "@E 99,999,999,999.99",
                          "@E 9,999,999,999.99", "Fatturato :"};
    p.header = {"Statistica Venduto per Bolle", "", "",
                "   Anno N.Doc.    Data      Cliente" + std::string(47, ' ') + "Imponib.           Iva          Totale",
                kRule135};
    return p;
}

// The form height 12 is also what run() tests to pick the quote layout, so changing it here
// changes the form's fields too.
DocumentListProfile makeQuotes() {
    // A quote's line starts with the transport list's "BL", as the list it was
    // made from.
    DocumentListProfile p{"pr482", "Statistica Preventivi/Proforma", 12, "Q_PREV", "Q_RIPRE", "ANNOPRE", "NUM_PRE",
                          "DAT_PRE", "C", "BL", false, false, false, false, ReadMode::Plain, {}, "@E 99,999,999,999.99",
                          "@E 9,999,999,999.99", "Fatturato :"};
    p.header = {"Statistica Preventivi", "", "", "Anno N.Doc.    Data    Cliente", std::string(80, '-')};
    return p;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// other two profiles work the same way.
const DocumentListProfile& purchaseProfile() {
    static const DocumentListProfile p = makePurchases();
    return p;
}
const DocumentListProfile& transportProfile() {
    static const DocumentListProfile p = makeTransport();
    return p;
}
const DocumentListProfile& quoteProfile() {
    static const DocumentListProfile p = makeQuotes();
    return p;
}

// Filters each header, prints its line, and sums only the rows that pass the article and category
// filters. A document's amounts are therefore the share of the chosen article, not necessarily the
// whole document.
void printDocumentList(const DocumentListProfile& p, const DocumentListFilter& f, const InterventionFilter* x) {
    Articles articles;
    // A copy, since the profile is shared between prints and the lines below write into the
    // header.
    std::vector<std::string> header = p.header;
    // A blank article or category means no filter; a category counts only where the profile offers
    // that filter.
    const bool byArticle = !base::Trim(f.cod_art).empty();
    const bool byCategory = p.categoryFilter && !base::Trim(f.categor).empty();
    // The std::string makes this a comparison of the text; two plain char pointers would compare
    // addresses.
    if (p.program == std::string("pr480")) {
        const std::string des_art = byArticle ? articles.get(f.cod_art).descriz : std::string();
        header[2] = "Da data:" + dateText(f.datada) + " a Data:" + dateText(f.dataal) + "  Art:" +
                    base::Padr(f.cod_art, 20) + " " + base::Padr(des_art, 34);
    } else {
        header[2] = "Dalla data :" + dateText(f.datada) + " alla Data :" + dateText(f.dataal);
    }
    // Widens the quotes' 80-dash rule at index 4. In the purchase header that index holds the
    // column titles, so this line relies on x coming with the quote profile.
    if (x) header[4] = std::string(135, '-');
    double km = 0, spesetec = 0, spesedit = 0, manodope = 0;
    // If either table cannot be selected, the print ends before the report is created.
    if (!ui::GSelect(p.rowTable) || !ui::GSelect(p.headerTable)) return;
    table::WorkArea& rows = *table::area(p.rowTable);
    table::WorkArea& h = *table::area(p.headerTable);
    rows.setOrder(1);
    h.setOrder(1);
    // One reader serves the whole scan, so its walk along the rows goes on from one document to
    // the next instead of seeking each time.
    DocumentRows docRows(rows, p.yearField, p.numberField);

    StatReport out(header);
    LineTotals grand;
    // Padded to the field widths because the comparisons below are exact: a category "A" is
    // compared as "A" and two blanks.
    const std::string cod_art = base::Padr(f.cod_art, 20), categor = base::Padr(f.categor, 3);
    // Decides which rows enter the sums. With both filters set a row must satisfy both, and an
    // article that is not found fails the category test.
    const auto rowCounts = [&](const std::string& art) {
        if (byArticle && art != cod_art) return false;
        if (byCategory) {
            const Article& a = articles.get(art);
            if (!a.found || a.categor != categor) return false;
        }
        return true;
    };
    // Tells whether a document has at least one matching row; a document without rows fails any
    // such test.
    const auto anyRow = [](const std::vector<StatRow>& list, auto&& test) {
        for (const StatRow& r : list)
            if (test(r.cod_art)) return true;
        return false;
    };
    for (h.goTop(); !h.eof(); h.skip(1)) {
        const std::string year = fieldText(h, p.yearField), number = fieldText(h, p.numberField);
        // Fetched before the filters, so the row walk also moves past documents that are then
        // rejected. The reference points at the reader's own list, which the next call of of()
        // refills.
        const std::vector<StatRow>& docRowsHere = docRows.of(year, number);
        if (x && !base::Trim(x->fattint).empty() && fieldText(h, "FATTINT") != base::Padr(x->fattint, 1)) continue;
        if (byArticle && !anyRow(docRowsHere, [&](const std::string& a) { return a == cod_art; })) continue;
        if (byCategory && !anyRow(docRowsHere, [&](const std::string& a) {
                const Article& art = articles.get(a);
                return art.found && art.categor == categor;
            }))
            continue;
        // Here Esc is polled even for documents outside the party and date limits, so a long
        // stretch without output can be stopped. Leaving the loop still prints the totals reached
        // so far.
        if (p.escBeforeTests && escPending()) break;
        const std::string tipo = fieldText(h, "TIPO"), codice = fieldText(h, "CODICE");
        if (tipo != p.partyType) continue;
        // A text comparison with both ends included: the form's defaults, blanks to ZZZZZZZZ, take
        // in a code such as "00000123".
        if (codice > base::Padr(f.codice2, 8) || codice < base::Padr(f.codice1, 8)) continue;
        const base::Date d = fieldDate(h, p.dateField);
        if (d < f.datada || d > f.dataal) continue;
        if (x) {
            const std::string mag = fieldText(h, "COD_MAG"), age = fieldText(h, "COD_AGE");
            // Blank ends are limits like any other: with both left blank, a quote with COD_MAG
            // "01" sorts above the upper end and is skipped.
            if (mag < base::Padr(x->nmag1, 2) || mag > base::Padr(x->nmag2, 2)) continue;
            if (age < base::Padr(x->cod_age1, 3) || age > base::Padr(x->cod_age2, 3)) continue;
        }
        // With the late poll, Esc is noticed only at a document that passed the filters, before
        // its line is begun.
        if (!p.escBeforeTests && escPending()) break;

        const std::string cod_ven = fieldText(h, "COD_VEN");
        const bool credit = p.creditNotes && cod_ven == "NC";
        out.line(p.fixedLabel ? std::string(p.fixedLabel) : "FT " + cod_ven);
        out.same(year);
        out.same(number);
        out.same(dateText(d));
        out.same(tipo);
        out.same(codice);
        out.same(base::Padr(partyName(tipo, codice), 37));
        if (x) {
            // Kilometres and expenses come from the header and count in full once the document is
            // listed, even if an article filter leaves out some of its rows. Labour below is
            // summed from the counted rows alone.
            km += fieldNumber(h, "KM");
            spesetec += fieldNumber(h, "SPESETEC");
            spesedit += fieldNumber(h, "SPESEDIT");
        }
        // Collects the counted rows so that the document is summed once, after the loop, and not
        // row by row.
        std::vector<documents::TotalsRow> taken;
        for (const StatRow& row : docRowsHere) {
            if (!rowCounts(row.cod_art)) continue;
            if (p.detailFlag && f.detail)
                out.line(std::string(6, ' ') + base::Padr(row.cod_art, 20) + " " + base::Padr(row.descriz, 34) + " " +
                         pic(row.quantit, "@E 999,999.999") + " " + pic(row.prezzo, "@E 9,999,999,999.99"));
            taken.push_back(row.totals);
            // The labour article "M": its rows' net amounts.
            if (x && base::Trim(row.cod_art) == "M") manodope += rowFigures(row.totals, Prices::NetOfVat, credit).net;
        }
        const Sums doc = documentSums({}, taken, credit);
        // The detail rows have ended the document's own line, so a new line of 68 blanks is
        // started for the three amounts to be appended to.
        if (p.detailFlag && f.detail) out.line(std::string(68, ' '));
        out.same(pic(doc.taxable(), "@E 9,999,999,999.99"), 0);
        out.same(pic(doc.toti, "@E 999,999,999.99"), 0);
        out.same(pic(doc.total(), "@E 9,999,999,999.99"), 0);
        grand.add(doc);
        out.pageCheck(8);
    }
    // The intervention print has its own totals block and returns from it, so finish() is called
    // once on either path.
    if (x) {
        const char* money = "@E 99,999,999,999.99";
        out.line(print::Norm(std::string(120, '=')));
        out.line("Totali>");
        out.line("Imponibile:" + pic(grand.taxable, money));
        out.same("       Iva:" + pic(grand.vat, money), 3);
        out.same(" Fatturato:" + pic(grand.total, money), 3);
        out.same("KM" + pic(km, "@E 999,999"), 3);
        out.line("Manodopera:" + pic(manodope, money));
        out.same("   Sp.Tec.:" + pic(spesetec, money), 3);
        out.same("   Sp.Dit.:" + pic(spesedit, money), 3);
        out.finish();
        return;
    }
    out.line(std::string(120, '='));
    out.line("Totali :");
    out.line("Imponibile :" + pic(grand.taxable, p.totalPicture));
    out.same("Iva :" + pic(grand.vat, p.vatTotalPicture), 4);
    out.same(std::string(p.turnoverLabel) + pic(grand.total, p.totalPicture), 4);
    out.finish();
}

namespace {

// The form fields reach their variables by name, so the scope must outlive the form loop. It also
// keeps the entered values from one print to the next.
void run(const DocumentListProfile& p) {
    macro::PrivateScope scope;
    scope.declare("codice1", std::string(8, ' '));
    scope.declare("codice2", std::string(8, 'Z'));
    scope.declare("categor", std::string(3, ' '));
    // The declared lengths match the widths given to textVar() below; keep the two together.
    scope.declare("cod_art", std::string(20, ' '));
    scope.declare("datada", ui::sysData());
    scope.declare("dataal", ui::sysData());
    // Declared for every profile, though only those with the detail flag show the field; elsewhere
    // it stays "N" and detail is false.
    scope.declare("dettagl", std::string("N"));
    ui::GSelect("Q_ARTICO");
    ui::GSelect(p.headerTable);
    std::vector<FormField> fields;
    const bool quotes = p.formRows == 12;
    const bool supplier = std::string(p.partyType) == "F";
    if (quotes) {
        fields = {{2, 12, "Dal Cliente", "codice1", "@!", "..."},
                  {2, 36, "Al Cliente", "codice2", "@!", "..."},
                  {4, 12, "Cod. Articolo", "cod_art", "", "..."},
                  {6, 12, "Dalla data", "datada", "@D", ""},
                  {6, 36, "Alla data", "dataal", "@D", ""}};
    } else {
        fields = {{1, 16, supplier ? "Dal Fornitore" : "Dal Cliente", "codice1", "@!", "..."},
                  {3, 16, supplier ? "Al Fornitore" : "Al Cliente", "codice2", "@!", "..."}};
        // Running row of the next field. With the category it takes row 5, the article 7, the
        // dates 9 and the detail 11; without it the article takes 5 and the dates 7, which suits
        // the lower form.
        int row = 5;
        if (p.categoryFilter) {
            fields.push_back({row, 16, "Cat.Statistica", "categor", "@!", "..."});
            row += 2;
        }
        fields.push_back({row, 16, "Cod. Articolo", "cod_art", "", "..."});
        row += 2;
        fields.push_back({row, 16, "Dalla data", "datada", "@D", ""});
        fields.push_back({row, 40, "Alla data", "dataal", "@D", ""});
        if (p.detailFlag) fields.push_back({row + 2, 16, "Dettaglio (S/N)", "dettagl", "!", ""});
    }
    ui::GForm(std::string_view(p.formTitle), p.formRows, 64, "C");
    // The filter is built anew for each confirmed print, so it holds what the form contains at
    // that moment.
    formLoop(fields, {"esci", "ok", "match"}, p.read, [&] {
        DocumentListFilter f;
        f.codice1 = textVar("codice1", 8);
        f.codice2 = textVar("codice2", 8);
        f.categor = textVar("categor", 3);
        f.cod_art = textVar("cod_art", 20);
        f.datada = dateVar("datada");
        f.dataal = dateVar("dataal");
        f.detail = textVar("dettagl", 1) == "S";
        printDocumentList(p, f);
    });
    // formLoop() leaves the form open, so it is closed here, while the variables its fields use
    // still exist.
    ui::GForm();
}

} // namespace

// Lists the quotes through the same print routine as pr482, with a form of its own for the
// additional filters.
void pr483() {
    macro::PrivateScope scope;
    scope.declare("codice1", std::string(8, ' '));
    scope.declare("codice2", std::string(8, 'Z'));
    scope.declare("cod_art", std::string(20, ' '));
    scope.declare("fattint", std::string(" "));
    scope.declare("datada", ui::sysData());
    scope.declare("dataal", ui::sysData());
    // Both ends of the vehicle and agent ranges start blank, unlike codice2 with its Z's, so the
    // upper ends must be filled in to reach quotes that carry codes.
    scope.declare("nmag1", std::string(2, ' '));
    scope.declare("nmag2", std::string(2, ' '));
    scope.declare("cod_age1", std::string(3, ' '));
    scope.declare("cod_age2", std::string(3, ' '));
    ui::GSelect("Q_ARTICO");
    ui::GSelect("Q_PREV");
    const std::vector<FormField> fields{
        {2, 24, "Dal Cliente", "codice1", "@!", "..."},
        {2, 56, "Al Cliente", "codice2", "@!", "..."},
        {4, 24, "Cod. Articolo", "cod_art", "", "..."},
        {6, 24, "Fatt.Intervento", "fattint", "", ""},
        {8, 24, "Dalla data", "datada", "@D", ""},
        {8, 56, "Alla data", "dataal", "@D", ""},
        {10, 24, "Dal cod.Mezzo/Magazzino", "nmag1", "@!", "..."},
        {10, 56, "Al cod.Mezzo/Magazzino", "nmag2", "@!", "..."},
        {12, 24, "Dal codice agente", "cod_age1", "@!", "..."},
        {12, 56, "Al codice agente", "cod_age2", "@!", "..."},
    };
    ui::GForm("Statistica Preventivi Brendmoor", 18, 80, "C");
    formLoop(fields, {"esci", "ok", "match"}, ReadMode::Plain, [] {
        // Category and detail keep their defaults: the quote profile has both flags off and the
        // print would ignore them.
        DocumentListFilter f;
        f.codice1 = textVar("codice1", 8);
        f.codice2 = textVar("codice2", 8);
        f.cod_art = textVar("cod_art", 20);
        f.datada = dateVar("datada");
        f.dataal = dateVar("dataal");
        InterventionFilter x;
        x.fattint = textVar("fattint", 1);
        x.nmag1 = textVar("nmag1", 2);
        x.nmag2 = textVar("nmag2", 2);
        x.cod_age1 = textVar("cod_age1", 3);
        x.cod_age2 = textVar("cod_age2", 3);
        // The address of a local is enough, as the print uses it only during this call.
        printDocumentList(quoteProfile(), f, &x);
    });
    ui::GForm();
}

void pr480() { run(purchaseProfile()); }
void pr481() { run(transportProfile()); }
void pr482() { run(quoteProfile()); }

} // namespace stats
