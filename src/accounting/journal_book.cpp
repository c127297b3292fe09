/*
 * Prints the general journal for a period: the entries of Q_IVA with their Q_MOVIVA rows, in date
 * order, with debit and credit totals per page and overall. pr36 keeps a dialog open and starts
 * one print per confirmation. Each print first copies the rows of the period into a work table,
 * adding up the overall totals on the way, then sorts the record numbers and prints from them. The
 * dialog's values travel as macro variables (datada, dataal, n_part), so they must be declared
 * before the dialog or the print reads them.
 */
#include "accounting/journal_book.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "accounting/journal_print.hpp"
#include "accounting/work_table.hpp"
#include "documents/totals.hpp"
#include "parties/layout.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace accounting {
namespace {

using base::Value;

const std::string kRule(130, '-');
const std::string kColumns =
    "Prog. Data Reg.  Causale                Conto    Descrizione                        Segno     Importo"
    "     N.Docum/Data   Prot.iva";

using documents::cents;
// Takes cents and turns them into units just for the text: 12345 prints as 123.45.
std::string money(std::int64_t c) { return amount(static_cast<double>(c) / 100); }

// Sums are kept in whole cents, so long additions gather no rounding error. A row whose sign is
// neither "D" nor "A" is still printed but counts on neither side.
struct Totals {
    std::int64_t dare = 0, avere = 0;
    void add(const std::string& segno, std::int64_t c) {
        if (segno == "D") dare += c;
        else if (segno == "A") avere += c;
    }
};

void totalsLine(const char* label, const Totals& t) {
    print::NextLine(2, base::Padr(label, 18));
    print::SameLine(5, "Dare :");
    print::SameLine(1, money(t.dare));
    print::SameLine(5, "Avere :");
    print::SameLine(1, money(t.avere));
}

// Every row of the entries registered from `from` to `to` into the work
// table, each entry with the rows of its own year; an Esc ends the collection.
Totals collect(table::WorkArea& temp, base::Date from, base::Date to) {
    Totals all;
    table::WorkArea& h = *table::area("Q_IVA");
    table::WorkArea& rows = *table::area("Q_MOVIVA");
    h.setOrder(1);
    rows.setOrder(1);
    for (h.goTop(); !h.eof(); h.skip(1)) {
        // Leaving here does not cancel the print: the rows gathered so far are printed, and the
        // totals cover just those.
        if (parties::escPressed()) break;
        const base::Date reg = h.fieldGet("DAT_IVA").date();
        if (reg < from || reg > to) continue;
        const std::string key = table::fieldText(h, "ANN_IVA") + table::fieldText(h, "NUM_IVA");
        // Positions on the entry's row 1, its number right-aligned in three characters. When the
        // seek fails the entry is passed over whole, with no line and no progressive number.
        if (!rows.seek(Value(key + "  1"), false)) continue;
        for (; !rows.eof() && table::fieldText(rows, "ANN_IVA") + table::fieldText(rows, "NUM_IVA") == key;
             rows.skip(1)) {
            temp.appendBlank();
            temp.fieldPut("TIPO", rows.fieldGet("TIPO"));
            temp.fieldPut("CODICE", rows.fieldGet("CODICE"));
            // The entry's own year and number go into these two fields; printBook compares them to
            // see where a new entry begins.
            temp.fieldPut("ANN_FAT", h.fieldGet("ANN_IVA"));
            temp.fieldPut("NUM_FAT", h.fieldGet("NUM_IVA"));
            putEntry(temp, h, reg);
            temp.fieldPut("SEGNO", rows.fieldGet("SEGNO"));
            temp.fieldPut("IMPORTO", rows.fieldGet("IMPORTO"));
            all.add(table::fieldText(rows, "SEGNO"), cents(rows.fieldGet("IMPORTO").number()));
        }
    }
    temp.commit();
    return all;
}

// The work table's records by registration date, then as appended (year,
// number, row).
std::vector<std::uint32_t> byDate(table::WorkArea& temp) {
    std::vector<std::pair<std::string, std::uint32_t>> found;
    for (temp.goTop(); !temp.eof(); temp.skip(1))
        found.emplace_back(temp.fieldGet("DAT_REG").date().dtos(), temp.recNo());
    // The date text sorts chronologically and the record number breaks ties: ("20240105", 7) comes
    // before ("20240105", 9), and both before ("20240106", 2). Rows of one entry thus stay
    // together, which printBook needs to number it once.
    std::sort(found.begin(), found.end());
    std::vector<std::uint32_t> recs;
    for (const auto& f : found) recs.push_back(f.second);
    return recs;
}

// Blanks as wide as the number, date and causal (5, 10 and 20), so that the rows after an entry's
// first keep their columns.
void blankPrefix() {
    print::NextLine(1, std::string(5, ' '));
    print::SameLine(1, std::string(10, ' '));
    print::SameLine(1, std::string(20, ' '));
}

bool fits(int lines) { return print::num("prn_line") + print::num("prn_bmar") + lines <= print::num("prn_plen"); }

void printBook(ReportPrint& report, table::WorkArea& temp, int n_part, const Totals& all) {
    table::WorkArea* parties = table::area("Q_CLIENT");
    Totals page;
    // The page totals must be printed before the new page starts, and cleared so that the next
    // page counts from zero.
    const auto closePage = [&] {
        print::NextLine(1, kRule);
        totalsLine("Totali Pagina", page);
        page = {};
        report.newPage();
    };
    std::string previous;
    for (std::uint32_t rec : byDate(temp)) {
        temp.goTo(rec);
        const std::string entry = table::fieldText(temp, "ANN_FAT") + table::fieldText(temp, "NUM_FAT");
        if (entry != previous) {
            // A new entry asks for more room than a continuing row (14 lines against 10), so it is
            // less likely to start at the very foot of a page.
            if (!fits(14)) {
                closePage();
                blankPrefix();
            }
            // The number advances per entry, not per row: starting at 12, the entries print as
            // 00012, 00013. The count is local, so the dialog's n_part is unchanged afterwards.
            print::NextLine(1, base::StrZero(n_part++, 5));
            print::SameLine(1, dateText(temp.fieldGet("DAT_REG").date()));
            print::SameLine(1, base::Padr(table::fieldText(temp, "CAUSALE"), 20));
            previous = entry;
        } else {
            blankPrefix();
            // The prefix is already on the old page here, so it is printed again after the break;
            // the fields below continue on its line.
            if (!fits(10)) {
                closePage();
                blankPrefix();
            }
        }
        const std::string tipo = table::fieldText(temp, "TIPO"), codice = table::fieldText(temp, "CODICE");
        std::string name;
        // The key is the kind (1 character) and the code padded to 8. An account not found is
        // printed with a blank name.
        if (parties && parties->seekIn(1, Value(base::Padr(tipo, 1) + base::Padr(codice, 8)), false))
            name = table::fieldText(*parties, "RAG_SOC");
        const std::string segno = table::fieldText(temp, "SEGNO");
        const std::int64_t c = cents(temp.fieldGet("IMPORTO").number());
        const base::Date doc = temp.fieldGet("DAT_DOC").date();
        print::SameLine(1, base::Padr(tipo, 1));
        print::SameLine(1, base::Padr(codice, 8));
        print::SameLine(1, base::Padr(name, 37));
        print::SameLine(1, base::Padr(segno, 1));
        print::SameLine(1, money(c));
        print::SameLine(0, std::string(4, ' '));
        print::SameLine(1, base::Padr(table::fieldText(temp, "NDOCUME"), 6));
        print::SameLine(1, doc.empty() ? std::string(10, ' ') : dateText(doc));
        print::SameLine(1, base::Padr(table::fieldText(temp, "PROTIVA"), 6));
        // The 38 blanks are the prefix's 35 characters and three gaps, which puts the note under
        // the account column.
        if (!base::Trim(table::fieldText(temp, "NOTE")).empty())
            print::NextLine(1, std::string(38, ' ') + table::fieldText(temp, "NOTE"));
        // Added after any page break above, so the row counts on the page where it is printed.
        page.add(segno, c);
    }
    print::NextLine(1, kRule);
    totalsLine("Totali", all);
    totalsLine("Totali Pagina", page);
}

// One print; false when the program is to end (the work table refused).
bool printJournalBook(macro::PrivateScope& scope) {
    // A table that cannot be selected, like a cancelled printer choice below, returns true: the
    // user goes back to the dialog.
    for (const char* t : {"Q_CLIENT", "Q_MOVIVA", "Q_IVA"})
        if (!ui::GSelect(t)) return true;
    ReportPrint report(scope, {"", "", "Libro Giornale", "", "", kColumns, kRule}, [](int) { return std::string(); });
    if (!report.choose()) return true;
    WorkTable temp("Libro Giornale");
    if (!temp.make()) return false;
    report.begin();
    const Totals all = collect(temp.area(), dateVar("datada"), dateVar("dataal"));
    const Value* n = macro::findVariable("n_part");
    printBook(report, temp.area(), n && n->isNumber() ? static_cast<int>(n->number()) : 1, all);
    report.finish(false, true);
    return true;
}

} // namespace

bool pr36() {
    macro::RunningProgram running("pr36");
    macro::PrivateScope scope;
    const base::Date today = workingDate();
    scope.declare("datada", Value(today));
    scope.declare("dataal", Value(today));
    scope.declare("n_part", Value(1.0));
    ui::GForm("Libro Giornale", 11, 60, "L");
    // The variables live outside the loop, so the dialog comes back with the last values after a
    // print or a refused period.
    for (;;) {
        const int key = readDialog(
            [](get::GetList& list) {
                periodFields(list, 2);
                dialogField(list, 4, 12, "N.partenza  ", "n_part", "@K 99999");
            },
            {"esci", "ok"});
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN || !periodInOrder()) continue;
        if (!printJournalBook(scope)) break;
    }
    ui::GForm();
    return true;
}

} // namespace accounting
