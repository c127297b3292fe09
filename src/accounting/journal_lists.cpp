/*
 * Prints two lists of journal entries, one by entry number and registration date, the other by due
 * date, each from a dialog that returns until Esc. The dialog values travel as private macro
 * variables: the screen declares them, the fields edit them and the print run reads them at its
 * start. A run walks the headers in Q_IVA on tag 1 and passes the key of each entry within its
 * limits to the shared row printer. That printer walks Q_MOVIVA, looks up the party in Q_CLIENT
 * and hands sign and amount back to the run's own totals. Work-area positions are shared state, so
 * the row walk must leave Q_IVA on its header.
 */
#include "accounting/journal_lists.hpp"

#include "accounting/journal_print.hpp"
#include "parties/layout.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace accounting {
namespace {

using base::Value;

// Seven characters stand before the "+" here and before the "|" of kBar, so the two line up;
// change both widths together.
const std::string kRule = std::string(7, '-') + "+" + std::string(114, '-');
const std::string kBar = "       |";

std::string heading2(const base::Date& from, const base::Date& to, int page) {
    return "Da Data " + dateText(from) + " A Data " + dateText(to) + "        Pag." + base::StrZero(page, 4) +
           "   Data Stampa " + dateText(workingDate());
}

std::vector<std::string> heading(const char* title) {
    return {title, std::string(), "Prog.      Data Reg.  Causale", kRule};
}

// The entry line of the header Q_IVA stands on.
void entryLine(const table::WorkArea& h) {
    print::NextLine(1, table::fieldText(h, "NUM_IVA"));
    print::SameLine(1, std::string("|"));
    print::SameLine(2, dateText(h.fieldGet("DAT_IVA").date()));
    print::SameLine(1, table::fieldText(h, "CAUSALE"));
    print::SameLine(18, std::string("N.Prot.:"));
    print::SameLine(1, table::fieldText(h, "PROTIVA"));
    print::SameLine(1, std::string("N.Doc.:"));
    print::SameLine(1, table::fieldText(h, "NDOCUME"));
    print::SameLine(2, std::string("Data Doc.:"));
    print::SameLine(1, dateText(h.fieldGet("DATA").date()));
}

// The row line of the row Q_MOVIVA stands on, its party's name from Q_CLIENT.
void rowLine(const table::WorkArea& r) {
    const std::string tipo = table::fieldText(r, "TIPO"), codice = table::fieldText(r, "CODICE");
    // The name starts as 37 blanks and a found one is padded to the same width, so sign and
    // amounts keep their columns when the party is missing.
    std::string name(37, ' ');
    if (table::WorkArea* c = table::area("Q_CLIENT"); c && c->seekIn(1, Value(tipo + codice), false))
        name = base::Padr(table::fieldText(*c, "RAG_SOC"), 37);
    print::NextLine(1, kBar + "  " + tipo);
    print::SameLine(1, codice);
    print::SameLine(1, name);
    print::SameLine(1, table::fieldText(r, "SEGNO"));
    print::SameLine(1, amount(r.fieldGet("IMPORTO").number(), "@E 999999999.99"));
    print::SameLine(1, table::fieldText(r, "ALIQUOT"));
    print::SameLine(1, amount(r.fieldGet("IMPOSTA").number(), "@E 99999999.99"));
}

// The rows of the entry `key` in row order, each printed and passed to `count`.
template <class Count>
void entryRows(const std::string& key, Count count) {
    table::WorkArea& rows = *table::area("Q_MOVIVA");
    rows.setOrder(1);
    // Tag 1 keys start with year and number, followed by the row number, so the rows of one entry
    // are adjacent. The walk ends at the first row of another key; an entry without rows prints
    // nothing and counts nothing.
    for (rows.seek(Value(key), true);
         !rows.eof() && table::fieldText(rows, "ANN_IVA") + table::fieldText(rows, "NUM_IVA") == key; rows.skip(1)) {
        rowLine(rows);
        count(table::fieldText(rows, "SEGNO"), rows.fieldGet("IMPORTO").number());
    }
}

// Stops at the first table that cannot be selected. Q_IVA comes last, so it is the current area on
// success.
bool openTables() {
    for (const char* t : {"Q_MOVIVA", "Q_CLIENT", "Q_IVA"})
        if (!ui::GSelect(t)) return false;
    return true;
}

// One run of the journal list.
void printList(macro::PrivateScope& scope) {
    const std::string year = base::Padr(textVar("ann_iva"), 4);
    // The limits are compared with NUM_IVA as text, which follows numeric order only at equal
    // width: "000099" sorts before "000100", but "99" would sort after it.
    const std::string from = textVar("num_iva1"), to = textVar("num_iva2");
    const base::Date datada = dateVar("datada"), dataal = dateVar("dataal");
    ReportPrint report(scope, heading("Lista Movimenti"),
                       [datada, dataal](int page) { return heading2(datada, dataal, page); });
    // The tables come first: the report is not started when one of them fails to open.
    if (!openTables() || !report.start()) return;
    double tot1 = 0;
    // Every entry of the year in the number range, in number order: a gap in
    // the numbers costs nothing, however wide.
    table::WorkArea& h = *table::area("Q_IVA");
    h.setOrder(1);
    // With year "2024" and from "000001" the walk starts at "2024000001" or the next key present,
    // and ends at another year or at a number above the upper limit.
    for (h.seek(Value(year + from), true);
         !h.eof() && table::fieldText(h, "ANN_IVA") == year && table::fieldText(h, "NUM_IVA") <= to; h.skip(1)) {
        // Esc ends only the walk: the closing lines still print, with the balance of the entries
        // listed so far.
        if (parties::escPressed()) break;
        const base::Date d = h.fieldGet("DAT_IVA").date();
        // Entries run in number order, not date order, so one outside the period is skipped and
        // the walk goes on. Both limits are included.
        if (d < datada || d > dataal) continue;
        report.fit();
        entryLine(h);
        entryRows(year + table::fieldText(h, "NUM_IVA"), [&tot1](const std::string& segno, double importo) {
            // Rounding at each step keeps binary fractions from building up. Debit 122.00, then
            // credits 100.00 and 22.00, brings the total back to 0; a row with any other sign is
            // printed but not counted.
            if (segno == "D") tot1 = base::Round(tot1 + importo, 2);
            else if (segno == "A") tot1 = base::Round(tot1 - importo, 2);
        });
        print::NextLine(1, kBar);
    }
    print::NextLine(1, kRule);
    print::NextLine(1, std::string("Saldo :|"));
    print::SameLine(13, amount(tot1));
    print::NextLine(1, kBar);
    report.finish(false, true);
}

// One run of the due-date list.
void printDueDates(macro::PrivateScope& scope) {
    const base::Date from = dateVar("data_da"), to = dateVar("data_a");
    ReportPrint report(scope, heading("Lista Scadenze"), [from, to](int page) { return heading2(from, to, page); });
    if (!openTables() || !report.start()) return;
    double totDare = 0, totAvere = 0;
    table::WorkArea& h = *table::area("Q_IVA");
    h.setOrder(1);
    // The whole table is walked, every year included, because a due date may fall in a later year
    // than its entry. The list therefore follows year and number, not due date.
    for (h.goTop(); !h.eof(); h.skip(1)) {
        const base::Date d = h.fieldGet("SCADENZ").date();
        // An entry without a due date is left out by its own test, whatever the limits are.
        if (d.empty() || d < from || d > to) continue;
        report.fit();
        entryLine(h);
        entryRows(table::fieldText(h, "ANN_IVA") + table::fieldText(h, "NUM_IVA"),
                  [&](const std::string& segno, double importo) {
                      if (segno == "D") totDare = base::Round(totDare + importo, 2);
                      else if (segno == "A") totAvere = base::Round(totAvere + importo, 2);
                  });
        print::NextLine(1, kBar);
    }
    print::NextLine(1, kRule);
    print::NextLine(1, std::string("Saldo :|"));
    print::SameLine(3, "Dare: " + amount(totDare) + "|");
    print::SameLine(3, "Avere: " + amount(totAvere) + "|");
    // Credits minus debits, the opposite sign to the balance of printList: Dare 100.00 and Avere
    // 250.00 give 150.00.
    print::SameLine(3, "TOTALE: " + amount(base::Round(totAvere - totDare, 2)));
    print::NextLine(1, kBar);
    report.finish(false, true);
}

} // namespace

// The variables are declared once before the loop, so the dialog comes back after a print with the
// values last used. The first proposal is every number of the working year, registered on the
// working date alone.
bool pr33() {
    macro::RunningProgram running("pr33");
    macro::PrivateScope scope;
    ui::GSelect("Q_IVA");
    const base::Date today = workingDate();
    scope.declare("ann_iva", Value(base::StrZero(today.year(), 4)));
    scope.declare("num_iva1", Value(std::string("000001")));
    scope.declare("num_iva2", Value(std::string(6, '9')));
    scope.declare("datada", Value(today));
    scope.declare("dataal", Value(today));
    ui::GForm("Lista primanota", 12, 60, "L");
    for (;;) {
        const int key = readDialog(
            [](get::GetList& list) {
                dialogField(list, 2, 12, "Anno", "ann_iva", "@K 9999", "...", yearFrom1991());
                dialogField(list, 4, 12, "Dal N. Mov.", "num_iva1", "@K 999999", nullptr, padded());
                dialogField(list, 4, 37, "Al N. Mov.", "num_iva2", "@K 999999", nullptr,
                            padded([](get::Get&) { return textVar("num_iva2") >= textVar("num_iva1"); }));
                periodFields(list, 6);
            },
            {"esci", "ok", "match"});
        if (key == event::K_ESC) break;
        // The ranges are tested again after the read, so a reversed one reopens the dialog instead
        // of reaching printList.
        if (key != event::K_PGDN || !periodInOrder() ||
            textVar("num_iva2") < textVar("num_iva1"))
            continue;
        printList(scope);
    }
    ui::GForm();
    return true;
}

// Proposes 1 January of the working year to the working date. Unlike pr33, it builds its fields
// once, ahead of the loop, and reads the same list again after each print.
bool pr33scad() {
    macro::RunningProgram running("pr33scad");
    macro::PrivateScope scope;
    ui::GSelect("Q_IVA");
    ui::GSelect("Q_MOVIVA");
    const base::Date today = workingDate();
    scope.declare("data_da", Value(base::Date::fromYmd(today.year(), 1, 1)));
    scope.declare("data_a", Value(today));
    ui::GForm("Lista Scadenze", 8, 60, "L");
    ui::Puli("DN");
    get::GetList list;
    dialogField(list, 2, 12, "Dalla data", "data_da", "@D", "date");
    dialogField(list, 2, 37, "Alla data", "data_a", "@D", "date",
                [](get::Get&) { return !(dateVar("data_a") < dateVar("data_da")); });
    ui::PBUTT("esci");
    ui::PBUTT("ok");
    for (;;) {
        const int key = ui::GRead(list);
        if (key == event::K_ESC) break;
        // Reversed dates go back to the fields; equal dates pass and list a single day.
        if (dateVar("data_a") < dateVar("data_da")) continue;
        printDueDates(scope);
    }
    ui::GForm();
    return true;
}

} // namespace accounting
