/*
 * Prints account cards in two variants, which differ only in their CardKind: program name, form
 * labels and the entry date that selects the rows. accountCards runs the dialog and keeps its
 * answers in named private variables, which printCards reads back as a Range. collect then copies
 * the matching journal rows into a work table, and printAccount prints one party's card at a time
 * from there. collect has to finish before the first card, because accountRecords finds a party's
 * rows by type and code in that table. The dialog returns after a print, until Esc or until the
 * work table cannot be made.
 */
#include "accounting/account_card.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

#include "accounting/journal_print.hpp"
#include "accounting/work_table.hpp"
#include "masters/form_parts.hpp"
#include "parties/layout.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/proc_loop.hpp"
#include "ui/table_access.hpp"

namespace accounting {
namespace {

using base::Value;

const std::string kRule(96, '-');

// The two programs' differences.
struct CardKind {
    // The two constants below fill this struct by position, so a new field needs its value at the
    // same place in both.
    const char* program;
    const char* title;
    int rows, cols;
    const char* fromCode;   // labels, each with the column it ends at
    int fromCodeEnd;
    const char* toCode;
    int toCodeEnd;
    const char* fromDate;
    const char* toDate;
    const char* dateHead;   // line 3 of the account heading, after "Num/Data "
    const char* dateField;  // the header's date the range selects on
};

const CardKind kRegistration{"pr34", "Schede di sottoconto", 11, 64, "Dal codice", 12, "Al codice", 42,
                             "Dalla data", "Alla data", "Registr.", "DAT_IVA"};
const CardKind kDueDate{"pr34s", "Scadenze contabili", 10, 56, "CODICE: dal", 16, "al", 36,
                        "SCADENZA: dal", "al", "Scadenza", "SCADENZ"};

// The range of the dialog.
struct Range {
    std::string tipo1, codice1, tipo2, codice2;
    base::Date datada, dataal;

    // Needs the private variables accountCards declares, so it works only while that scope is
    // alive. The values are listed in the order the members are declared.
    static Range read() {
        return {textVar("tipo1"), textVar("codice1"), textVar("tipo2"), textVar("codice2"), dateVar("datada"),
                dateVar("dataal")};
    }
    // Type and code are tested apart, not as one joined key. With types C to F and codes 00000100
    // to 00000200, F 00000150 is taken but C 00000300 is not, although it would sort between the
    // two ends. The comparison is of text, so codes are expected at their full width.
    bool takes(const std::string& tipo, const std::string& codice) const {
        return !(tipo < tipo1 || tipo > tipo2) && !(codice < codice1 || codice > codice2);
    }
};

// Step one: every journal row in the type and code range, with what its
// entry says when the entry's date lies in the range.
void collect(table::WorkArea& temp, const Range& r, const CardKind& kind) {
    // The areas are used without a test for null: printCards has already selected these tables and
    // gives up when one of them fails.
    table::WorkArea& rows = *table::area("Q_MOVIVA");
    table::WorkArea& headers = *table::area("Q_IVA");
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        if (!r.takes(table::fieldText(rows, "TIPO"), table::fieldText(rows, "CODICE"))) continue;
        temp.appendBlank();
        // ANN_FAT and NUM_FAT receive the year and number of the journal entry; NUM_FAT is what
        // the card prints first on a line and what orders the rows of one day.
        temp.fieldPut("ANN_FAT", rows.fieldGet("ANN_IVA"));
        temp.fieldPut("NUM_FAT", rows.fieldGet("NUM_IVA"));
        temp.fieldPut("ITEM", rows.fieldGet("ITEM"));
        temp.fieldPut("TIPO", rows.fieldGet("TIPO"));
        temp.fieldPut("CODICE", rows.fieldGet("CODICE"));
        // Order 1 of the headers is looked up by year and number joined, so both go in as field
        // text, with their padding.
        headers.seekIn(1, Value(table::fieldText(rows, "ANN_IVA") + table::fieldText(rows, "NUM_IVA")), false);
        const base::Date d = headers.fieldGet(kind.dateField).date();
        // A row outside the dates stays in the work table with its key but without an amount, and
        // accountRecords later deletes it as a row of amount 0. The amount must therefore be
        // written after this test, not with the key fields above.
        if (d < r.datada || d > r.dataal) continue;
        putEntry(temp, headers, d);
        temp.fieldPut("SEGNO", rows.fieldGet("SEGNO"));
        temp.fieldPut("IMPORTO", rows.fieldGet("IMPORTO"));
        temp.fieldPut("IMPOSTA", rows.fieldGet("IMPOSTA"));
        temp.fieldPut("ALIQUOT", rows.fieldGet("ALIQUOT"));
    }
    temp.commit();
}

// The records of one account in the order of Q_TEMPK2 (date, then entry
// number, then as they were appended), those of amount 0 deleted on the way.
std::vector<std::uint32_t> accountRecords(table::WorkArea& temp, const std::string& tipo, const std::string& codice) {
    std::vector<std::tuple<std::string, std::uint32_t>> found;
    temp.setOrder(1);
    // Padded to 1 and 8 characters so that it equals TIPO and CODICE read at full width; the loop
    // below ends at the first record whose joined text differs, which also covers an account with
    // no rows.
    const std::string key = base::Padr(tipo, 1) + base::Padr(codice, 8);
    std::vector<std::uint32_t> zero;
    for (temp.seek(Value(key), true);
         !temp.eof() && table::fieldText(temp, "TIPO") + table::fieldText(temp, "CODICE") == key; temp.skip(1)) {
        // Catches both the rows collect left without an amount and those posted with 0.
        if (temp.fieldGet("IMPORTO").number() == 0) zero.push_back(temp.recNo());
        else
            found.emplace_back(temp.fieldGet("DAT_REG").date().dtos() + table::fieldText(temp, "NUM_FAT"),
                               temp.recNo());
    }
    // Deleted only once the walk is over, so that moving to these records does not disturb the
    // position the loop skips from.
    for (std::uint32_t rec : zero) {
        temp.goTo(rec);
        temp.deleteRecord();
    }
    // Compares the text of date and entry number first. dtos gives year, month and day, so text
    // order is date order, and the record number settles equal keys in the order of appending.
    std::sort(found.begin(), found.end());
    std::vector<std::uint32_t> recs;
    for (const auto& f : found) recs.push_back(std::get<1>(f));
    return recs;
}

void accountHeading(const table::WorkArea& party, const CardKind& kind) {
    print::NextLine(1, "Codice :" + table::fieldText(party, "CODICE"));
    print::SameLine(1, table::fieldText(party, "RAG_SOC"));
    print::SameLine(1, table::fieldText(party, "CATEGOR"));
    print::NextLine(1, kRule);
    print::NextLine(1, std::string("Num/Data ") + kind.dateHead +
                           " Causale            Segno      Importo          Saldo  Num/Data Docum.  Protoc");
    print::NextLine(1, kRule);
}

// One account's card; false when it has no rows to print.
bool printAccount(table::WorkArea& temp, const table::WorkArea& party, const CardKind& kind, ReportPrint& report) {
    const std::vector<std::uint32_t> recs =
        accountRecords(temp, table::fieldText(party, "TIPO"), table::fieldText(party, "CODICE"));
    // Leaving before the heading keeps parties without rows off the paper, and tells printCards
    // that no page was used.
    if (recs.empty()) return false;
    accountHeading(party, kind);
    double saldo = 0, tot1 = 0, tot2 = 0;
    for (std::uint32_t rec : recs) {
        temp.goTo(rec);
        // A record with a blank CAUSALE prints no line and counts in no total.
        if (!base::Trim(table::fieldText(temp, "CAUSALE")).empty()) {
            const std::string segno = table::fieldText(temp, "SEGNO");
            const double importo = temp.fieldGet("IMPORTO").number();
            print::NextLine(1, table::fieldText(temp, "NUM_FAT"));
            print::SameLine(1, dateText(temp.fieldGet("DAT_REG").date()));
            print::SameLine(1, table::fieldText(temp, "CAUSALE"));
            print::SameLine(1, segno);
            print::SameLine(1, amount(importo));
            // A row without a sign is shown but moves neither the running
            // balance nor the totals, so the last balance is the card's
            // "Saldo" and agrees with the trial balance (which lists it apart).
            if (segno == "D") saldo = base::Round(saldo + importo, 2);
            else if (segno == "A") saldo = base::Round(saldo - importo, 2);
            print::SameLine(1, amount(saldo));
            print::SameLine(1, table::fieldText(temp, "NDOCUME"));
            print::SameLine(1, dateText(temp.fieldGet("DAT_DOC").date()));
            print::SameLine(1, table::fieldText(temp, "PROTIVA"));
            if (!base::Trim(table::fieldText(temp, "NOTE")).empty())
                print::NextLine(1, std::string(18, ' ') + table::fieldText(temp, "NOTE"));
            if (segno == "D") tot1 = base::Round(tot1 + importo, 2);
            else if (segno == "A") tot2 = base::Round(tot2 + importo, 2);
        }
        report.fit();
    }
    print::NextLine(2, std::string(20, ' ') + "Dare " + amount(tot1));
    print::SameLine(3, "Avere " + amount(tot2));
    print::SameLine(3, "Saldo " + amount(base::Round(tot1 - tot2, 2)));
    return true;
}

// One print run; false when the program is to end (the work table refused).
bool printCards(macro::PrivateScope& scope, const CardKind& kind) {
    // A table that does not open or a cancelled printer choice returns true, which brings the
    // dialog back; only the work table's refusal returns false and ends the program.
    const Range r = Range::read();
    ReportPrint report(scope, {kind.title, std::string(), std::string(), kRule}, pageAndDate);
    for (const char* t : {"Q_MOVIVA", "Q_IVA", "Q_CLIENT"})
        if (!ui::GSelect(t)) return true;
    if (!report.choose()) return true;
    WorkTable temp("Schede contabili");
    // Tested before the report begins, so a refusal comes before any card is printed.
    if (!temp.make()) return false;
    report.begin();
    collect(temp.area(), r, kind);
    table::WorkArea& party = *table::area("Q_CLIENT");
    party.setOrder(1);
    party.goTop();
    while (!party.eof()) {
        if (!r.takes(table::fieldText(party, "TIPO"), table::fieldText(party, "CODICE"))) {
            party.skip(1);
            continue;
        }
        const bool printed = printAccount(temp.area(), party, kind, report);
        // Moves on before the page decision, which has to look at the following party rather than
        // the one just printed.
        party.skip(1);
        // After a card, the next party in the ranges starts a new page, whether
        // or not it has rows of its own.
        if (printed && !party.eof() && r.takes(table::fieldText(party, "TIPO"), table::fieldText(party, "CODICE"))) {
            report.newPage();
            print::Cond_ON();
        }
    }
    report.finish(false, false);
    return true;
}

bool accountCards(const CardKind& kind) {
    if (ui::ProcLoop(kind.program)) return false;
    macro::RunningProgram running(kind.program);
    macro::PrivateScope scope;
    ui::GSelect("Q_MOVIVA");
    const base::Date today = workingDate();
    // The codes default to 00000001 up to 99999999, which as text leaves out a blank code and one
    // starting with a letter until the user widens the range.
    scope.declare("tipo1", Value(std::string(" ")));
    scope.declare("codice1", Value(std::string("00000001")));
    scope.declare("tipo2", Value(std::string(" ")));
    scope.declare("codice2", Value(std::string(8, '9')));
    scope.declare("datada", Value(today));
    scope.declare("dataal", Value(today));
    ui::GForm(kind.title, kind.rows, kind.cols, "M");
    for (;;) {
        const int key = readDialog(
            [&kind](get::GetList& list) {
                dialogField(list, 2, kind.fromCodeEnd, kind.fromCode, "tipo1", "!", nullptr, parties::oneOf("CFP"));
                // Placed from the cursor column, so it has to follow the dialogField call that
                // puts the type field on the same line.
                get::addGet(list, 2, masters::cursorCol() + 1, get::varByName("codice1"), "codice1", "@K!");
                masters::pastLast(list);
                ui::GetSet("...", list);
                dialogField(list, 2, kind.toCodeEnd, kind.toCode, "tipo2", "!", nullptr, parties::oneOf("CFP"));
                get::addGet(list, 2, masters::cursorCol() + 1, get::varByName("codice2"), "codice2", "@K!");
                masters::pastLast(list);
                ui::GetSet("...", list);
                dialogField(list, 4, kind.fromCodeEnd, kind.fromDate, "datada", "@D", "date");
                dialogField(list, 4, kind.toCodeEnd, kind.toDate, "dataal", "@D", "date");
            },
            {"esci", "ok"});
        if (key == event::K_ESC) break;
        // Printing needs PgDn and codes in order. With the second code below the first,
        // Range::takes could accept nothing, so the dialog is shown again instead.
        if (key != event::K_PGDN || textVar("codice2") < textVar("codice1")) continue;
        if (!printCards(scope, kind)) break;
    }
    ui::GForm();
    return true;
}

} // namespace

bool pr34() { return accountCards(kRegistration); }

bool pr34s() { return accountCards(kDueDate); }

} // namespace accounting
