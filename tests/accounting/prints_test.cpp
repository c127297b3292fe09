// The journal lists, account cards and balances run from their dialogs by
// keys over the small journal of the fixture, their print file checked byte
// for byte against the layouts' columns.
#include "accounting/accounting_fixture.hpp"
#include "accounting/account_card.hpp"
#include "accounting/work_table.hpp"
#include "accounting/balances.hpp"
#include "accounting/journal_lists.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/table/workspace.hpp"
#include "support/temp_dir.hpp"
#include "ui/form_stack.hpp"

using namespace event;
using base::Value;

namespace {

// Puts the fixture's journal in place before each test and gives the tests one way to run a dialog
// program. A test queues its keys first, then calls run, then compares printFile() with lines
// built by the helpers below.
class PrintsTest : public AccountingTest {
protected:
    void SetUp() override {
        AccountingTest::SetUp();
        // A test that needs other rows changes the tables after this: makeTable puts its own rows
        // in place of these, appendRows adds to them.
        journal();
    }
    // Keys must be queued before the call, because the program reads them while it runs.
    template <class F>
    void run(F program) {
        // The checks are EXPECT and not ASSERT, so a failed one still lets closeAll run and no
        // table stays open for the next print.
        EXPECT_TRUE(program());
        // A count above zero means that the dialog ended before it had read the keys the test
        // queued for it.
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
};

std::string rule(int n) { return std::string(n, '-'); }

// ---------------------------------------------------------------- journal lists

std::string entryLine(const std::string& num, const std::string& date, const std::string& causale,
                      const std::string& prot, const std::string& ndoc, const std::string& data) {
    // Labels and fields have fixed columns counted from 0, so an entry without protocol or
    // document number, such as 000005, keeps its labels at 59, 75 and 91 with blanks between them.
    return AccountingTest::Line()
        .at(0, num).at(7, "|").at(10, date).at(21, AccountingTest::pad(causale, 20)).at(59, "N.Prot.:")
        .at(68, AccountingTest::pad(prot, 6)).at(75, "N.Doc.:").at(83, AccountingTest::pad(ndoc, 6))
        .at(91, "Data Doc.:").at(102, data).s;
}

std::string rowLine(const std::string& tipo, const std::string& code, const std::string& name,
                    const std::string& segno, double imp, const std::string& aliq = "", double imposta = 0) {
    // A row without tax still passes its 0 through eur, so the column at 78 holds what eur makes
    // of zero and is not simply left out.
    return AccountingTest::Line()
        .at(0, "       |").at(10, tipo).at(12, AccountingTest::pad(code, 8)).at(21, AccountingTest::pad(name, 37))
        .at(59, segno).at(61, AccountingTest::eur(imp, 12)).at(74, AccountingTest::pad(aliq, 3))
        .at(78, AccountingTest::eur(imposta, 11)).s;
}

const std::string kBar = "       |";
// Ten characters, as long as a dd-mm-yyyy date, so an empty date fills the same columns as a real
// one.
const std::string kNoDate = "  -  -    ";
// The plus stands at column 7, in line with the bar of kBar; the rule is 7 + 1 + 114 = 122
// characters wide.
const std::string kJournalRule = std::string(7, '-') + "+" + std::string(114, '-');

// With all false the result keeps entries 000001 and 000005, the two that the due date list
// expects. The tax in a row's last column is information and not a further posting: entry 000001
// balances as 122 debit against 100 + 22 credit, the 22 having its own row.
std::vector<std::string> journalEntries(bool all) {
    std::vector<std::string> l{
        entryLine("000001", "10-03-2026", "FATTURA VENDITA", "000001", "000010", "10-03-2026"),
        rowLine("C", "CLI00001", "ROSSI SPA", "D", 122),
        rowLine("P", "02010001", "MERCI C/VENDITE", "A", 100, "22", 22),
        rowLine("P", "03010001", "ERARIO C/IVA", "A", 22),
        kBar};
    if (all) {
        for (const std::string& s : {
                 entryLine("000002", "15-03-2026", "NOTA CREDITO", "000002", "000011", "15-03-2026"),
                 rowLine("C", "CLI00001", "ROSSI SPA", "A", 24.4),
                 rowLine("P", "02010001", "MERCI C/VENDITE", "D", 20, "22", 4.4),
                 rowLine("P", "03010001", "ERARIO C/IVA", "D", 4.4),
                 kBar,
                 entryLine("000004", "20-03-2026", "FATTURA ACQUISTO", "000001", "A55", "18-03-2026"),
                 rowLine("F", "FOR00001", "BIANCHI SRL", "A", 61),
                 rowLine("P", "04010001", "MERCI C/ACQUISTI", "D", 50, "X22", 11),
                 rowLine("P", "03010001", "ERARIO C/IVA", "D", 11),
                 kBar})
            l.push_back(s);
    }
    // Outside the branches on all, because both lists hold entry 000005. It is pushed between
    // 000004 and 000007 to keep the order of the numbers.
    for (const std::string& s : {entryLine("000005", "31-03-2026", "PAGAMENTO", "", "", kNoDate),
                                 rowLine("P", "01010002", "BANCA C/C", "D", 97.6),
                                 rowLine("C", "CLI00001", "ROSSI SPA", "A", 97.6), kBar})
        l.push_back(s);
    if (all)
        for (const std::string& s : {entryLine("000007", "01-04-2026", "MERCI IN DEPOSITO", "", "", kNoDate),
                                     rowLine("P", "09010001", "BENI DI TERZI", "D", 500),
                                     rowLine("P", "09010002", "TERZI C/BENI", "A", 500), kBar})
            l.push_back(s);
    return l;
}

TEST_F(PrintsTest, TheJournalListPrintsTheYearsEntriesInTheRangesAcrossTheGapWithTheirRows) {
    keys({K_ENTER, K_ENTER, K_ENTER});  // the year and the numbers as proposed
    // A date typed in full moves on to the next field by itself; a shorter value, such as the "0"
    // of the card tests, is followed by K_ENTER.
    type("01012026");
    type("31122026");
    // PgDn accepts the dialog and Esc leaves the program afterwards; without the Esc the form
    // stack would not be empty when run checks it.
    keys({K_PGDN, K_ESC});
    run(accounting::pr33);
    std::vector<std::string> want{"Lista Movimenti",
                                  "Da Data 01-01-2026 A Data 31-12-2026        Pag.0001   Data Stampa 19-12-2026",
                                  "Prog.      Data Reg.  Causale", kJournalRule};
    // The numbers go 1, 2, 4, 5, 7, so the list has to carry on past the unused 3 and 6 instead of
    // stopping at the first number it does not find.
    for (const std::string& s : journalEntries(true)) want.push_back(s);
    want.push_back(kJournalRule);
    // Debits less credits over the five entries: each one balances, and together they come to 805
    // on either side.
    want.push_back(Line().at(0, "Saldo :|").at(21, eur(0)).s);
    want.push_back(kBar);
    EXPECT_EQ(printFile(), printed(want));
}

TEST_F(PrintsTest, TheDueDateListTakesTheEntriesDueInTheRangeAndTotalsDebitAndCredit) {
    keys({K_PGDN, K_ESC});  // 01-01-2026 to the working date
    run(accounting::pr33scad);
    std::vector<std::string> want{"Lista Scadenze",
                                  "Da Data 01-01-2026 A Data 19-12-2026        Pag.0001   Data Stampa 19-12-2026",
                                  "Prog.      Data Reg.  Causale", kJournalRule};
    // Entries 000002, 000004 and 000007 stay out although their registration dates lie inside the
    // printed range, since the due date decides. The entries kept still show their registration
    // date.
    for (const std::string& s : journalEntries(false)) want.push_back(s);
    want.push_back(kJournalRule);
    // Debit is 122 + 97.6 = 219.6 and credit is 100 + 22 + 97.6 = 219.6, from the rows of entries
    // 000001 and 000005.
    want.push_back(Line().at(0, "Saldo :|").at(11, "Dare: " + eur(219.6) + "|").at(35, "Avere: " + eur(219.6) + "|")
                       .at(60, "TOTALE: " + eur(0)).s);
    want.push_back(kBar);
    EXPECT_EQ(printFile(), printed(want));
}

// ---------------------------------------------------------------- account cards

std::vector<std::string> cardHeading(int page) {
    return {"Schede di sottoconto", "Pag." + base::StrZero(page, 4) + " Data 19-12-2026", "", rule(96)};
}
// The category goes to column 55, after a name padded to 37 characters from column 17, which ends
// at 53.
std::vector<std::string> accountHeading(const std::string& code, const std::string& name, const std::string& cat) {
    return {AccountingTest::Line().at(0, "Codice :" + code).at(17, AccountingTest::pad(name, 37)).at(55, cat).s,
            rule(96),
            "Num/Data Registr. Causale            Segno      Importo          Saldo  Num/Data Docum.  Protoc",
            rule(96)};
}
std::string cardRow(const std::string& num, const std::string& date, const std::string& causale,
                    const std::string& segno, double imp, double saldo, const std::string& ndoc,
                    const std::string& datadoc, const std::string& prot) {
    // The running balance is an argument and is not worked out here, so each test states the
    // figure it expects after each row.
    return AccountingTest::Line()
        .at(0, num).at(7, date).at(18, AccountingTest::pad(causale, 20)).at(39, segno)
        .at(41, AccountingTest::eur(imp)).at(56, AccountingTest::eur(saldo)).at(71, AccountingTest::pad(ndoc, 6))
        .at(78, datadoc).at(89, AccountingTest::pad(prot, 6)).s;
}
std::vector<std::string> cardTotals(double dare, double avere) {
    // The balance is derived from the two totals, so it has to agree with the last running balance
    // of the card: 15.4 - 22 = -6.6 for account 03010001.
    return {"", AccountingTest::Line()
                    .at(20, "Dare ").at(25, AccountingTest::eur(dare)).at(42, "Avere ")
                    .at(48, AccountingTest::eur(avere)).at(65, "Saldo ").at(71, AccountingTest::eur(dare - avere)).s};
}
// The text starts at column 18, under the causale of cardRow, and follows the row of entry 000001
// on each card that shows that entry.
const std::string kNote = std::string(18, ' ') + AccountingTest::pad("DA FATTURA N. 000010", 50);

// The order of the calls is the order of the lines in the print, which the tests compare as a
// whole.
void add(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

TEST_F(PrintsTest, AccountCardsPrintEachPartysRowsByDateWithARunningBalanceAPageEach) {
    // The range runs over type and code together, from C with "0" to F with "ZZZZZZZZ". CLI00001
    // sorts after the first bound and FOR00001 before the last, so one print covers customer and
    // supplier.
    type("C");
    type("0");
    keys({K_ENTER});
    type("F");
    type("ZZZZZZZZ");
    type("01012026");
    type("31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr34);
    std::vector<std::string> want = cardHeading(1);
    add(want, accountHeading("CLI00001", "ROSSI SPA", "P"));
    // A debit adds to the running balance and a credit takes from it: 122, then 122 - 24.4 = 97.6,
    // then 97.6 - 97.6 = 0.
    add(want, {cardRow("000001", "10-03-2026", "FATTURA VENDITA", "D", 122, 122, "000010", "10-03-2026", "000001"),
               kNote,
               cardRow("000002", "15-03-2026", "NOTA CREDITO", "A", 24.4, 97.6, "000011", "15-03-2026", "000002"),
               cardRow("000005", "31-03-2026", "PAGAMENTO", "A", 97.6, 0, "", kNoDate, "")});
    add(want, cardTotals(122, 122));
    // The next account with rows starts a new page, with the full page heading again and the page
    // number one higher.
    add(want, cardHeading(2));
    add(want, accountHeading("FOR00001", "BIANCHI SRL", "P"));
    // The balance starts again from zero for each account, so a lone credit of 61 gives -61.
    add(want, {cardRow("000004", "20-03-2026", "FATTURA ACQUISTO", "A", 61, -61, "A55", "18-03-2026", "000001")});
    add(want, cardTotals(0, 61));
    EXPECT_EQ(printFile(), printed(want));

    // The user's own work table is the workstation's: closed, and not in the
    // data folder, which the print leaves as it found it.
    EXPECT_EQ(accounting::userWorkTable(), "Q_TEMP007");
    EXPECT_EQ(table::area("Q_TEMP007"), nullptr);
    EXPECT_FALSE(base::fileExists(table::resolveFile("Q_TEMP007", ".DBF")));
    table::closeAll();
}

TEST_F(PrintsTest, AccountCardsLeaveOutRowsOfOtherDatesAndShareOnePageBreakOverAccountsWithoutRows) {
    // From 01010002 to 03010001 the chart also holds ledger and group records, such as 02 and
    // 0201, which have no journal rows.
    type("P");
    type("01010002");
    type("P");
    type("03010001");
    type("01012026");
    type("31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr34);
    std::vector<std::string> want = cardHeading(1);
    add(want, accountHeading("01010002", "BANCA C/C", "P"));
    // The bank also has a row of 2025. It is outside the dates, so it gives no line and does not
    // feed the balance, which starts from zero and reaches 97.6.
    add(want, {cardRow("000005", "31-03-2026", "PAGAMENTO", "D", 97.6, 97.6, "", kNoDate, "")});
    add(want, cardTotals(97.6, 0));
    add(want, cardHeading(2));  // the ledger and group records without rows: no page of their own
    add(want, accountHeading("02010001", "MERCI C/VENDITE", "E"));
    // The credit of 100 gives -100 and the debit of 20 brings it to -80, the same as the totals
    // below: 20 - 100.
    add(want, {cardRow("000001", "10-03-2026", "FATTURA VENDITA", "A", 100, -100, "000010", "10-03-2026", "000001"),
               kNote,
               cardRow("000002", "15-03-2026", "NOTA CREDITO", "D", 20, -80, "000011", "15-03-2026", "000002")});
    add(want, cardTotals(20, 100));
    add(want, cardHeading(3));
    add(want, accountHeading("03010001", "ERARIO C/IVA", "P"));
    // Three entries meet on the tax account: -22, then -22 + 4.4 = -17.6, then -17.6 + 11 = -6.6.
    // The totals give 4.4 + 11 = 15.4 debit against 22 credit.
    add(want, {cardRow("000001", "10-03-2026", "FATTURA VENDITA", "A", 22, -22, "000010", "10-03-2026", "000001"),
               kNote,
               cardRow("000002", "15-03-2026", "NOTA CREDITO", "D", 4.4, -17.6, "000011", "15-03-2026", "000002"),
               cardRow("000004", "20-03-2026", "FATTURA ACQUISTO", "D", 11, -6.6, "A55", "18-03-2026", "000001")});
    add(want, cardTotals(15.4, 22));
    EXPECT_EQ(printFile(), printed(want));
}

// ---------------------------------------------------------------- balances

const std::string kColumns =
    "Cod.Conto  Descrizione                                  tipo          Dare          Avere          Saldo";

// Page number and date are fixed, so this suits a balance that fits on one page and is printed on
// the working date. The reclassified balance passes its own column titles.
std::vector<std::string> balanceHeading(const std::string& title, const std::string& columns = kColumns) {
    return {title, "Pag.0001 Data 19-12-2026", "", columns, rule(105)};
}
std::string figures(AccountingTest::Line l, double d, double a, int at = 60) {
    // The line comes in by value, so the caller's copy is left alone. The three figures stand 15
    // columns apart, and the third is worked out as debit less credit, so an expected line cannot
    // contradict itself.
    return l.at(at, AccountingTest::eur(d)).at(at + 15, AccountingTest::eur(a)).at(at + 30, AccountingTest::eur(d - a)).s;
}
std::string accountLine(const std::string& tipo, const std::string& code, const std::string& name,
                        const std::string& cat, double d, double a) {
    return figures(AccountingTest::Line().at(0, tipo).at(2, code).at(11, AccountingTest::pad(name, 37)).at(58, cat), d,
                   a);
}
std::string groupLine(const std::string& g, const std::string& name, double d, double a) {
    // With a group of four characters the text takes 12 + 4 + 2 + 37 + 4 = 59 columns, which
    // leaves one blank before the figures at 60.
    return figures(AccountingTest::Line().at(0, "---TOT---  (" + g + ") " + AccountingTest::pad(name, 37) + "    "), d,
                   a);
}
// A ledger code has two characters where a group has four, so two more blanks after the bracket
// bring the name to column 18 as in groupLine. The empty string is the blank line that follows a
// ledger total.
std::vector<std::string> ledgerLine(const std::string& m, const std::string& name, double d, double a) {
    return {figures(AccountingTest::Line().at(0, "***TOT***  (" + m + ")   " + AccountingTest::pad(name, 37) + "    "),
                    d, a),
            ""};
}
std::string closingLine(const std::string& label, double d, double a) {
    return figures(AccountingTest::Line().at(0, label), d, a);
}
std::string imbalance(double v) {
    // The single figure goes to column 90, under the balances, with nothing in the debit and
    // credit columns.
    return AccountingTest::Line().at(0, "Sbilancio           : ").at(90, AccountingTest::eur(v)).s;
}
// Takes debit and credit for each of the four natures, in the order assets, liabilities, revenues,
// costs. Each imbalance is the sum of the two balances above it; in books that square the two come
// out opposite, as 30 and -30 do in the full trial balance.
std::vector<std::string> natures(double da, double aa, double dp, double ap, double dr, double ar, double dc,
                                 double ac) {
    return {"",
            closingLine("Totali Attivita'    : ", da, aa),
            closingLine("Totali Passivita'   : ", dp, ap),
            imbalance(da - aa + dp - ap),
            "",
            closingLine("Totali Ricavi       : ", dr, ar),
            closingLine("Totali Costi        : ", dc, ac),
            imbalance(dr - ar + dc - ac)};
}

TEST_F(PrintsTest, TheTrialBalanceTotalsAccountsByGroupAndLedgerAndSquaresTheJournal) {
    keys({K_PGDN, K_ESC});  // the year, 01-01 to the working date, zero balances too
    run(accounting::pr35);
    std::vector<std::string> want = balanceHeading("Situazione Contabile");
    // Group and ledger codes are the first four and the first two characters of the account code:
    // CLI00001 falls under CLI0 and CL. They have no description here, so the name is blank.
    add(want, {accountLine("C", "CLI00001", "ROSSI SPA", "P", 122, 122), groupLine("CLI0", "", 122, 122)});
    add(want, ledgerLine("CL", "", 122, 122));
    add(want, {accountLine("F", "FOR00001", "BIANCHI SRL", "P", 0, 61), groupLine("FOR0", "", 0, 61)});
    add(want, ledgerLine("FO", "", 0, 61));
    // An account without movement still gets its line, because the dialog is accepted with zero
    // balances included.
    add(want, {accountLine("P", "01010001", "CREDITI V/CLIENTI", "P", 0, 0),
               accountLine("P", "01010002", "BANCA C/C", "P", 97.6, 0),  // the 2025 row left out
               groupLine("0101", "CREDITI", 97.6, 0)});
    add(want, ledgerLine("01", "ATTIVITA'", 97.6, 0));
    add(want, {accountLine("P", "02010001", "MERCI C/VENDITE", "E", 20, 100), groupLine("0201", "VENDITE", 20, 100)});
    add(want, ledgerLine("02", "RICAVI", 20, 100));
    add(want,
        {accountLine("P", "03010001", "ERARIO C/IVA", "P", 15.4, 22), groupLine("0301", "DEBITI TRIBUTARI", 15.4, 22)});
    add(want, ledgerLine("03", "PASSIVITA'", 15.4, 22));
    add(want, {accountLine("P", "04010001", "MERCI C/ACQUISTI", "E", 50, 0), groupLine("0401", "ACQUISTI", 50, 0)});
    add(want, ledgerLine("04", "COSTI", 50, 0));
    // Debits are 122 + 97.6 + 20 + 15.4 + 50 = 305 and credits 122 + 61 + 100 + 22 = 305. The 500
    // of the memorandum entry 000007 is not in them.
    add(want, {rule(105), "", closingLine("Totale a quadratura : ", 305, 305)});
    // Assets join customer and bank, 122 + 97.6 = 219.6 against 122; liabilities join tax and
    // supplier, 15.4 against 22 + 61 = 83. The imbalances are 97.6 - 67.6 = 30 and -80 + 50 = -30.
    add(want, natures(219.6, 122, 15.4, 83, 20, 100, 50, 0));
    EXPECT_EQ(printFile(), printed(want));
}

// A journal whose accounts are not coded ledger/group/account (2/4/8
// characters), one row on an account missing from the chart and one row
// without a sign: the balance cannot place them on account lines, so it
// lists them apart with their total before the closing block.
TEST_F(PrintsTest, TheTrialBalanceListsApartWithTheirTotalTheMovementsItCannotPlace) {
    // Of these codes 01010002 alone has eight characters, so it is the one account that can be
    // split into ledger, group and account.
    makeTable("Q_CLIENT", {account("P", "CASSA", "CASSA CONTANTI", "P", "A"), account("P", "RICAVI", "RICAVI", "E", "R"),
                           account("P", "IVAVEN", "ERARIO C/IVA", "P", "P"),
                           account("P", "01010002", "BANCA C/C", "P", "A")});
    makeTable("Q_IVA", {header("2026", "000001", "01", "VENDITA", d(2026, 3, 1)),
                        header("2026", "000002", "08", "GIROCONTO", d(2026, 3, 2)),
                        header("2026", "000003", "08", "VERSAMENTO", d(2026, 3, 3))});
    // The rows are stored out of entry order, so the order expected in the print has to come from
    // the program and not from the table.
    makeTable("Q_MOVIVA", {row("2026", "000002", 1, "P", "01010002", "D", 50),
                           row("2026", "000001", 1, "P", "CASSA", "D", 122),
                           row("2026", "000003", 1, "P", "01010002", "D", 10),
                           row("2026", "000001", 2, "P", "RICAVI", "A", 100, "22 ", 22),
                           row("2026", "000002", 2, "P", "ZZZ", "A", 50),
                           row("2026", "000001", 3, "P", "IVAVEN", "A", 22),
                           row("2026", "000003", 2, "P", "CASSA", "", 10)});
    // Entry 000003 debits 10 to the bank, while its other 10 has no sign and counts on neither
    // side; that leaves the difference of 10.00 named here.
    testsupport::leavesBrokenBooks("an entry with a row of no sign, as older data may hold: the balance lists it apart",
                                   "registrazione 2026000003: sbilanciata di 10.00");
    keys({K_PGDN, K_ESC});
    run(accounting::pr35);
    std::vector<std::string> want = balanceHeading("Situazione Contabile");
    // The bank takes 50 + 10 = 60 from entries 000002 and 000003. This chart has no records for
    // 0101 and 01, so both totals print without a name.
    add(want, {accountLine("P", "01010002", "BANCA C/C", "P", 60, 0), groupLine("0101", "", 60, 0)});
    add(want, ledgerLine("01", "", 60, 0));
    const auto apart = [](const std::string& code, const std::string& name, double dr, double cr) {
        return accountLine("P", code, name, "", dr, cr);
    };
    // The accounts come in code order, and an unsigned amount has its own line with the figure at
    // column 90. Signed rows add up to 122 debit and 22 + 100 + 50 = 172 credit. With the 60
    // placed above, debit is 182, which exceeds credit by the unsigned 10.
    add(want, {"Movimenti non attribuiti (codice conto non di 8 caratteri, conto inesistente, riga senza segno D/A):",
               apart("CASSA", "CASSA CONTANTI", 122, 0),
               Line().at(0, "P").at(2, "CASSA   ").at(11, pad("CASSA CONTANTI", 37)).at(60, base::Padl("senza segno", 14))
                   .at(90, eur(10)).s,
               apart("IVAVEN", "ERARIO C/IVA", 0, 22), apart("RICAVI", "RICAVI", 0, 100),
               apart("ZZZ", "* INESISTENTE *", 0, 50), closingLine("Tot. non attribuiti : ", 122, 172),
               Line().at(0, "Tot. senza segno    : ").at(90, eur(10)).s, ""});
    // Just the bank's 60 counts here; the movements listed apart stay out of this total and of the
    // natures below it.
    add(want, {rule(105), "", closingLine("Totale a quadratura : ", 60, 0)});
    add(want, natures(60, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(printFile(), printed(want));

    // The account card of CASSA shows the unsigned row, which moves neither
    // its running balance nor its totals: the card ends on its "Saldo".
    type("P");
    // The code does not fill its field, so the width of 8 is passed along with it. First and last
    // account are the same, which limits the print to one card.
    field("CASSA", 8);
    type("P");
    field("CASSA", 8);
    type("01012026");
    type("31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr34);
    want = cardHeading(1);
    add(want, accountHeading("CASSA", "CASSA CONTANTI", "P"));
    // The second row prints its 10 with a blank sign, and the running balance stays at 122.
    add(want, {cardRow("000001", "01-03-2026", "VENDITA", "D", 122, 122, "", kNoDate, ""),
               cardRow("000003", "03-03-2026", "VERSAMENTO", "", 10, 122, "", kNoDate, "")});
    add(want, cardTotals(122, 0));
    EXPECT_EQ(printFile(), printed(want));
}

TEST_F(PrintsTest, TheMemorandumBalanceTakesOnlyMemorandumAccountsAndNoNature) {
    keys({K_PGDN, K_ESC});
    run(accounting::pr351);
    std::vector<std::string> want = balanceHeading("Bilancio Conti d'ordine");
    // TERZI C/BENI of section "O" prints no line and adds to no sum; the
    // group record 0901 is missing: a blank description.
    add(want, {accountLine("P", "09010001", "BENI DI TERZI", "P", 500, 0), groupLine("0901", "", 500, 0)});
    add(want, ledgerLine("09", "CONTI D'ORDINE", 500, 0));
    // The print holds one side of entry 000007, the 500 debit of BENI DI TERZI, so debit and
    // credit do not meet here.
    add(want, {rule(105), "", closingLine("Totale a quadratura : ", 500, 0)});
    // The block still prints, with zeros throughout: the 500 belongs to none of the four natures.
    add(want, natures(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(printFile(), printed(want));
}

TEST_F(PrintsTest, TheReclassifiedBalanceListsTheReclassifiedAccountsInCodeOrderUnderItsOwnHeading) {
    keys({K_PGDN, K_ESC});
    run(accounting::pr352);
    // The titles end where the figures end: "Dare" at 76 closes at column 79, the last of the 14
    // characters that start at 66.
    const std::string columns = Line()
                                    .at(0, "T").at(2, "Riclassific.").at(17, "Cod.Conto").at(26, "Descrizione")
                                    .at(61, "tipo").at(76, "Dare").at(90, "Avere").at(105, "Saldo").s;
    std::vector<std::string> want = balanceHeading("Bilancio Riclassificato", columns);
    const auto line = [](const std::string& riclas, const std::string& code, const std::string& name,
                         const std::string& cat, double d, double a) {
        // The reclassification code pushes the rest of the line to the right, so the figures start
        // at 66 and not at the usual 60.
        return figures(Line().at(0, "P").at(2, pad(riclas, 14)).at(17, code).at(26, pad(name, 37)).at(64, cat), d, a,
                       66);
    };
    // The codes sort as text, so "A.1" comes before "A.II.1", and "A.II.1" before "A.IV.1". There
    // are no group or ledger totals. Debits are 20 + 97.6 + 50 + 15.4 + 500 = 683 and credits 100
    // + 22 = 122; their figures stay at column 60.
    add(want, {line("A.1", "02010001", "MERCI C/VENDITE", "E", 20, 100),
               line("A.II.1", "01010001", "CREDITI V/CLIENTI", "P", 0, 0),
               line("A.IV.1", "01010002", "BANCA C/C", "P", 97.6, 0),
               line("B.6", "04010001", "MERCI C/ACQUISTI", "E", 50, 0),
               line("D.12", "03010001", "ERARIO C/IVA", "P", 15.4, 22),
               line("Z.1", "09010001", "BENI DI TERZI", "P", 500, 0),  // a memorandum account too
               rule(105), "", closingLine("Totale a quadratura : ", 683, 122)});
    EXPECT_EQ(printFile(), printed(want));
}

TEST_F(PrintsTest, WithoutZeroBalancesAnAccountThatSquaresPrintsNoLineButStillSquaresTheJournal) {
    // Three tabs pass over the year and the two dates and reach the field for zero balances.
    keys({K_TAB, K_TAB, K_TAB});
    type("N");
    keys({K_PGDN, K_ESC});
    run(accounting::pr35);
    const std::string out = printFile();
    // The customer has 122 on both sides, so it counts as a zero balance although it has
    // movements; CREDITI V/CLIENTI has none at all.
    EXPECT_EQ(out.find("CLI00001"), std::string::npos) << out;
    EXPECT_EQ(out.find("CREDITI V/CLIENTI"), std::string::npos) << out;
    // The group total still prints but without the 122 and 122 of the account left out, where the
    // full balance shows them.
    EXPECT_NE(out.find(groupLine("CLI0", "", 0, 0)), std::string::npos) << out;
    // The total does keep the customer's 122 on each side, or it would come to 183.
    EXPECT_NE(out.find(closingLine("Totale a quadratura : ", 305, 305)), std::string::npos) << out;
}

} // namespace

namespace {

TEST_F(PrintsTest, TheDueDateCardsSelectAndOrderByTheEntrysDueDate) {
    type("C");
    type("0");
    keys({K_ENTER});
    type("C");
    type("ZZZZZZZZ");
    // Both entries expected below were registered in March and fall due on 10-04-2026, so a
    // selection by registration date would print nothing for April.
    type("01042026");
    type("30042026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr34s);
    std::vector<std::string> want{"Scadenze contabili", "Pag.0001 Data 19-12-2026", "", rule(96)};
    // Written out instead of taken from accountHeading, because the title of the date column is
    // "Scadenza" here. The rows show the due date there, while the document date stays the
    // original one.
    add(want, {Line().at(0, "Codice :CLI00001").at(17, pad("ROSSI SPA", 37)).at(55, "P").s, rule(96),
               "Num/Data Scadenza Causale            Segno      Importo          Saldo  Num/Data Docum.  Protoc",
               rule(96),
               cardRow("000001", "10-04-2026", "FATTURA VENDITA", "D", 122, 122, "000010", "10-03-2026", "000001"),
               kNote, cardRow("000005", "10-04-2026", "PAGAMENTO", "A", 97.6, 24.4, "", kNoDate, "")});
    // The credit note 000002 is not among the April due dates, so the customer ends at 122 - 97.6
    // = 24.4 and not at zero as on the ordinary card.
    add(want, cardTotals(122, 97.6));
    EXPECT_EQ(printFile(), printed(want));
}

TEST_F(PrintsTest, TheEuroOptionOfTwoThousandAndOneDividesWhatIsPrintedByTheLiraRate) {
    // The amount equals the fixed rate of 1936.27 lire to the euro, so the converted figure is
    // exactly 1.
    appendRows("Q_IVA", {header("2001", "000001", "05", "GIROCONTO", d(2001, 6, 15))});
    appendRows("Q_MOVIVA", {row("2001", "000001", 1, "P", "01010002", "D", 1936.27),
                            row("2001", "000001", 2, "P", "02010001", "A", 1936.27)});
    type("2001");
    type("01012001");
    type("31122001");
    keys({K_ENTER, K_PGDN});  // drawn again with the euro field
    // Four Enters pass the year, the two dates and the zero balances again, to reach the euro
    // field that the year 2001 brought up.
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER});
    type("S");
    keys({K_PGDN, K_ESC});
    run(accounting::pr35);
    const std::string out = printFile();
    // Debit and credit are both divided by the rate, 1936.27 / 1936.27 = 1, and so is the closing
    // total checked last. A figure left in lire would not match these lines.
    EXPECT_NE(out.find(accountLine("P", "01010002", "BANCA C/C", "P", 1, 0)), std::string::npos) << out;
    EXPECT_NE(out.find(accountLine("P", "02010001", "MERCI C/VENDITE", "E", 0, 1)), std::string::npos) << out;
    EXPECT_NE(out.find(closingLine("Totale a quadratura : ", 1, 1)), std::string::npos) << out;
}

} // namespace
