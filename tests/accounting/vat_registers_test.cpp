// The VAT registers run from their dialogs by keys over a journal of two
// years (an invoice of each year with the same number, a credit note, a
// purchase, a gap in the numbers) and a VAT code table holding a code that
// was deleted and added again; the print file checked byte for byte.
#include "accounting/accounting_fixture.hpp"
#include "accounting/book_headings.hpp"
#include "accounting/journal_book.hpp"
#include "accounting/takings_register.hpp"
#include "accounting/vat_registers.hpp"
#include "accounting/vat_settlement.hpp"
#include "accounting/invoice_journal.hpp"
#include "support/books_check.hpp"
#include "support/workstations.hpp"

#include <filesystem>
#include <tuple>
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

// Runs the VAT registers, the settlement, the book headings, the journal book and the takings
// register from their dialogs, and checks the print file against lines built by column. SetUp adds
// entries of its own to the journal of the base fixture. A test queues keys and answers first,
// since the program reads them while it runs, then calls run(), then reads the file. The small
// builders below this class hold the column positions, so a change of layout is made there and not
// in each test.
class VatRegistersTest : public AccountingTest {
protected:
    void SetUp() override {
        AccountingTest::SetUp();
        // The entries below join the journal that this call provides, so the expected figures mix
        // both: 22% sales of 280 are the 200 added here plus 100 and less 20 from the journal.
        journal();
        // An invoice of 2025 numbered as the first one of 2026, with two VAT codes.
        appendRows("Q_IVA", {header("2025", "000001", "01", "FATTURA VENDITA", d(2025, 12, 30),
                                    {{"PROTIVA", "000009"}, {"NDOCUME", "000099"}, {"DATA", d(2025, 12, 29)}})});
        // The entry balances: 299 in debit against 200 + 50 + 49 in credit, where 49 is the VAT of
        // both codes, 44 + 5. It shares the number 000001 with an entry of 2026, so a join that
        // ignores the year would mix the rows of the two.
        appendRows("Q_MOVIVA", {row("2025", "000001", 1, "C", "CLI00001", "D", 299),
                                row("2025", "000001", 2, "P", "02010001", "A", 200, "22 ", 44),
                                row("2025", "000001", 3, "P", "02010001", "A", 50, "10 ", 5),
                                row("2025", "000001", 4, "P", "03010001", "A", 49)});
        // A sale under the margin scheme.
        appendRows("Q_IVA", {header("2026", "000008", "40", "VENDITA DL41", d(2026, 6, 1),
                                    {{"PROTIVA", "000003"}, {"NDOCUME", "000012"}, {"DATA", d(2026, 6, 1)}})});
        // Balanced as well, 122 against 100 + 22. Its causal 40 keeps it out of the ordinary sales
        // register and of the settlement's sums, while the margin register lists it.
        appendRows("Q_MOVIVA", {row("2026", "000008", 1, "C", "CLI00001", "D", 122),
                                row("2026", "000008", 2, "P", "02010001", "A", 100, "22 ", 22),
                                row("2026", "000008", 3, "P", "03010001", "A", 22)});
        // The order of these records matters twice: the summaries list the codes in it, and the
        // deletion below goes by record number.
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"DES_IVA", "IVA 22%"}, {"ALI_IVA", 22}},
                               {{"COD_IVA", "10 "}, {"DES_IVA", "IVA 10% RIDOTTA"}, {"ALI_IVA", 10}},
                               {{"COD_IVA", "X22"}, {"DES_IVA", "IVA 22% VECCHIA"}, {"ALI_IVA", 22}},
                               {{"COD_IVA", "X22"}, {"DES_IVA", "IVA 22% ACQUISTI DETRAIBILE TOTALE"}, {"ALI_IVA", 22}}});
        // The first X22 was deleted before the second was added.
        ASSERT_EQ(table::use("Q_TABE03", table::OpenMode::Exclusive), table::OpenResult::Ok);
        // Record 3 is the older X22, "IVA 22% VECCHIA". Code X22 then stands in a deleted and in a
        // live record, which would double its sums if the programs went through both.
        table::current()->goTo(3);
        table::current()->deleteRecord();
        // Ends the exclusive use, so that the program under test opens the tables for itself.
        table::closeAll();
    }
    // Calls the program with the input already queued. A count of zero afterwards proves that it
    // read each key and answer; a leftover would mean that it ended sooner than the test supposes.
    // The empty form stack shows that the dialog was closed, and closing the tables lets a test
    // run a second program from a clean start.
    template <class F>
    void run(F program) {
        EXPECT_TRUE(program());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // Queues the three fields of the register dialogs: the side, "C" for sales or "F" for
    // purchases, and the two dates as day, month and year without separators. Nothing is printed
    // until the caller adds PgDn.
    void dialog(const std::string& type, const std::string& from, const std::string& to) {
        field(type, 1);
        // The parameter hides the fixture's type(), hence the explicit this.
        this->type(from);
        this->type(to);
    }
};

const std::string kColumns1 =
    "Prot.   Data Doc.    Descrizione                                      Imponibile  Aliquota Iva"
    "                 Imposta      Totale";
const std::string kColumns2 = "        Data Regis.  Numero documento";
const std::string kRule(131, '-');
// The period as the pages print it. It has to agree with the dates 30122025 and 31122026 typed by
// the tests that expect it.
const std::string kPeriod = "Da Data 30-12-2025 A Data 31-12-2026";

// The seven lines that open an ordinary register; the margin register has other columns and a
// narrower rule, so its test writes them out.
std::vector<std::string> heading(const std::string& title) {
    return {"", "", title, kPeriod, kColumns1, kColumns2, kRule};
}

// The first line of an entry and its first VAT row, in the ordinary layout.
std::string first(const std::string& prot, const std::string& date, const std::string& causale,
                  const std::string& name, double imp, const std::string& des, double iva, double tot) {
    using T = AccountingTest;
    // The date here is the document's; the registration date goes on the line made by second().
    // The total is that of the whole document, not of this VAT row: the 2025 invoice shows 200 and
    // 44 beside 299. The causal has 11 columns and the VAT description 23, so longer texts appear
    // cut.
    return T::Line().at(0, prot).at(7, date).at(18, T::pad(causale, 11)).at(30, T::pad(name, 37))
        .at(67, T::eur(imp)).at(82, T::pad(des, 23)).at(105, T::eur(iva)).at(119, T::eur(tot)).s;
}
// A further VAT row of the same entry: the columns of protocol, date, causal and name stay blank,
// and no total is given because the first line already has it.
std::string later(double imp, const std::string& des, double iva) {
    using T = AccountingTest;
    return T::Line().at(0, std::string(67, ' ')).at(67, T::eur(imp)).at(82, T::pad(des, 23)).at(105, T::eur(iva)).s;
}
// Closes an entry with the registration date and the document number, set under the document date
// and the causal.
std::string second(const std::string& date, const std::string& ndoc) {
    return AccountingTest::Line().at(0, std::string(6, ' ')).at(7, date).at(18, AccountingTest::pad(ndoc, 6)).s;
}
// A summary line: the three figures in the print engine's plain form.
std::string sum(const std::string& code, const std::string& des, const std::string& imp, const std::string& iva,
                const std::string& tot) {
    using T = AccountingTest;
    // The figures arrive as text with a decimal point, unlike the entry lines, which use eur().
    // Each is right-aligned in 13 columns.
    return T::Line().at(0, "     " + T::pad(code, 3) + " " + T::pad(des, 35)).at(52, base::Padl(imp, 13))
        .at(66, base::Padl(iva, 13)).at(80, base::Padl(tot, 13)).s;
}
// Wraps the given lines in the fixed opening of the summary. The caller passes one line for each
// live code of the VAT table, codes with no movement included, because the registers print those
// with zeros.
std::vector<std::string> summary(const std::vector<std::string>& lines) {
    std::vector<std::string> out{"", kRule, "", "", "Riepilogo Totali del periodo ", kPeriod, "", "", kRule,
                                 "", kRule, "",
                                 "       Descrizione                                     Imponibile       Imposta        Totale",
                                 ""};
    out.insert(out.end(), lines.begin(), lines.end());
    return out;
}

// The two entries numbered 000001 show whether rows are joined by year and number: the one of 2026
// must list its 100 and 22 alone. The 2025 invoice comes first although its protocol 000009 is the
// highest. The credit note is listed with positive figures and subtracted in the summary.
TEST_F(VatRegistersTest, TheSalesRegisterListsEachEntryWithTheRowsOfItsOwnYearAndNetsCreditNotesPerCode) {
    dialog("C", "30122025", "31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr37);
    std::vector<std::string> want = heading("Registro Vendite");
    for (const std::string& s : {
             first("000009", "29-12-2025", "FATTURA VENDITA", "ROSSI SPA", 200, "IVA 22%", 44, 299),
             later(50, "IVA 10% RIDOTTA", 5), second("30-12-2025", "000099"),
             first("000001", "10-03-2026", "FATTURA VENDITA", "ROSSI SPA", 100, "IVA 22%", 22, 122),
             second("10-03-2026", "000010"),
             first("000002", "15-03-2026", "NOTA CREDITO", "ROSSI SPA", 20, "IVA 22%", 4.4, 24.4),
             second("15-03-2026", "000011")})
        want.push_back(s);
    // 22: 200 + 100 - 20 and 44 + 22 - 4,40; 10: 50 and 5; nothing at X22.
    for (const std::string& s : summary({sum("22", "IVA 22%", "280.00", "61.60", "341.60"),
                                         sum("10", "IVA 10% RIDOTTA", "50.00", "5.00", "55.00"),
                                         sum("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "0.00", "0.00", "0.00")}))
        want.push_back(s);
    EXPECT_EQ(printFile(), printed(want));
}

// One purchase of 50 + 11 under X22. Counted for the deleted record too, it would come out as 100
// and 22. The rows are debits, yet the summary shows them positive, and the description is that of
// the live record.
TEST_F(VatRegistersTest, ThePurchaseRegisterSumsADeletedAndReaddedCodeOnceAsAnAbsoluteNet) {
    dialog("F", "30122025", "31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr37);
    std::vector<std::string> want = heading("Registro Acquisti");
    for (const std::string& s :
         {first("000001", "18-03-2026", "FATTURA ACQUISTO", "BIANCHI SRL", 50, "IVA 22% ACQUISTI DETRAI", 11, 61),
          second("20-03-2026", "A55")})
        want.push_back(s);
    // Codes 22 and 10 had sales in the same period; their zeros here prove that the sales side
    // does not leak into the purchases.
    for (const std::string& s : summary({sum("22", "IVA 22%", "0.00", "0.00", "0.00"),
                                         sum("10", "IVA 10% RIDOTTA", "0.00", "0.00", "0.00"),
                                         sum("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "50.00", "11.00", "61.00")}))
        want.push_back(s);
    EXPECT_EQ(printFile(), printed(want));
}

TEST_F(VatRegistersTest, TheIntraEuAndMarginRegistersLeaveOutTheOrdinaryCausalsAndAnEndBeforeTheStartPrintsNothing) {
    dialog("C", "30122025", "31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr371);
    // With no entry to list, the summary follows the heading directly and still names the three
    // live codes.
    std::vector<std::string> want{"", "", "Registro Vendite INTRACEE", kPeriod, kColumns1, kColumns2, kRule};
    for (const std::string& s : summary({sum("22", "IVA 22%", "0.00", "0.00", "0.00"),
                                         sum("10", "IVA 10% RIDOTTA", "0.00", "0.00", "0.00"),
                                         sum("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "0.00", "0.00", "0.00")}))
        want.push_back(s);
    EXPECT_EQ(printFile(), printed(want));

    // The margin-scheme register: only causals 40 and 41, its own columns,
    // no second line, the summary still condensed.
    dialog("C", "30122025", "31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr393);
    // This register is 122 columns wide against the 131 of the ordinary one, so kRule, first() and
    // summary() do not fit it.
    const std::string rule122(122, '-');
    want = {"", "", "Registro Vendite DL.41", kPeriod,
            "Protoc.  Data    Descrizione                                      Imponibile  Aliquota Iva          Imposta"
            "      Totale",
            rule122,
            Line().at(0, "000003").at(7, "01-06-2026").at(18, "VENDITA DL4").at(30, pad("ROSSI SPA", 37))
                .at(68, eur(100, 12)).at(81, pad("IVA 22%", 20)).at(102, eur(22, 12)).at(115, eur(122, 13)).s,
            "", rule122, "", "", "Riepilogo Totali del periodo ", kPeriod, "", rule122, "", rule122, "",
            "       Descrizione                                     Imponibile       Imposta        Totale", ""};
    // The figures stand at columns 55, 73 and 91 here, not at those of sum(). The one sale under
    // causal 40 gives 100 + 22 = 122.
    for (const auto& [code, des, imp, iva, tot] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>>{
             {"22", "IVA 22%", "100.00", "22.00", "122.00"},
             {"10", "IVA 10% RIDOTTA", "0.00", "0.00", "0.00"},
             {"X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "0.00", "0.00", "0.00"}})
        want.push_back(Line().at(0, "     " + pad(code, 3) + " " + pad(des, 35)).at(55, base::Padl(imp, 13))
                           .at(73, base::Padl(iva, 13)).at(91, base::Padl(tot, 13)).s);
    EXPECT_EQ(printFile(), printed(want));

    // The ordinary register: an end before the start prints nothing on PgDn.
    ASSERT_TRUE(std::filesystem::remove(dir_ / "FILE007.TXT"));
    dialog("C", "31122026", "30122025");
    keys({K_PGDN, K_ESC});
    run(accounting::pr37);
    // The file was removed before this run, so its absence proves that nothing was printed;
    // otherwise the margin register's page would still be there.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
}

// ---------------------------------------------------------------- settlement

std::string codeLine(const std::string& code, const std::string& des, const std::string& imp,
                     const std::string& iva) {
    // A settlement line has taxable and VAT but no total, in columns 46 and 62; totals() uses the
    // same two, so the sums stand under their figures.
    return AccountingTest::Line().at(0, "     " + AccountingTest::pad(code, 3) + " " + AccountingTest::pad(des, 35))
        .at(46, base::Padl(imp, 13)).at(62, base::Padl(iva, 13)).s;
}
std::string totals(const std::string& imp, const std::string& iva) {
    return AccountingTest::Line().at(0, "Totali :      ").at(46, base::Padl(imp, 13)).at(62, base::Padl(iva, 13)).s;
}

TEST_F(VatRegistersTest, TheSettlementNetsDeductibleVatWithTheCarriedCreditAndStoresItOnlyWhenConfirmed) {
    // Added as the last record, so E00 closes both lists of codes. ESENTE "S" is what keeps its
    // VAT out of the balance.
    appendRows("Q_TABE03", {{{"COD_IVA", "E00"}, {"DES_IVA", "ESENTE"}, {"ESENTE", "S"}}});
    // A purchase keyed with VAT on its exempt code, which the settlement
    // leaves out of the balance.
    testsupport::leavesBrokenBooks("VAT keyed on an exempt code, the settlement's case",
                                   "registrazione 2026000009 riga 2: IVA 3.00 al codice esente E00");
    // Registered on 31-12-2026, the last day of the period, so the entry also shows that the end
    // date is included.
    appendRows("Q_IVA", {header("2026", "000009", "03", "FATTURA ACQUISTO", d(2026, 12, 31),
                                {{"PROTIVA", "000002"}, {"NDOCUME", "B7"}, {"DATA", d(2026, 12, 31)}})});
    // 40,70 in credit against 30 + 7 + 3,70 in debit, the last being the VAT 3 + 0,70. The 3 on
    // E00 appears in the purchase total, 14,70, but not in the balance: 66,60 - 14,70 would give
    // 51,90 instead of 54,90.
    appendRows("Q_MOVIVA", {row("2026", "000009", 1, "F", "FOR00001", "A", 40.7),
                            row("2026", "000009", 2, "P", "04010001", "D", 30, "E00", 3),
                            row("2026", "000009", 3, "P", "03010001", "D", 7, "10 ", 0.7),
                            row("2026", "000009", 4, "P", "03010001", "D", 3.7)});
    // A carried credit is stored as a negative number.
    company({{"IVAPRE", -60}});
    field("30122025", 8);  // typed full: the field is left
    field("31122026", 8);
    // Each PgDn prints the page and is followed by the question about the balance, so an answer is
    // queued after each of the two: Yes stores the result, No leaves it.
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    keys({K_PGDN});        // the same period again: a reprint
    hl.answer(Answer::No);
    keys({K_ESC});
    run(accounting::pr38);

    // Sales (01, 02 and 05 of both years; causal 40 is no settlement causal):
    // 22 = 200 + 100 - 20 and 44 + 22 - 4,40; 10 = 50 and 5. Purchases: the
    // re-added X22 once, 50 and 11; 10 = 7 and 0,70; the exempt E00, 30 and 3.
    // Balance: 61,60 + 5 - 11 - 0,70 (E00 left out) = 54,90; less the credit
    // of 60 carried: 5,10 in credit.
    std::vector<std::string> page{"Stampa Liquidazione Iva", "", kPeriod, std::string(79, '-'),
                                  "", "Vendite + Corrispettivi  :", "",
                                  "  Aliquota  Descrizione                          Imponibile         Imposta", "",
                                  codeLine("22", "IVA 22%", "280.00", "61.60"),
                                  codeLine("10", "IVA 10% RIDOTTA", "50.00", "5.00"),
                                  codeLine("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "0.00", "0.00"),
                                  codeLine("E00", "ESENTE", "0.00", "0.00"),
                                  "", totals("330.00", "66.60"),
                                  "", "Acquisti  :", "",
                                  "  Aliquota  Descrizione                          Imponibile        Imposta", "",
                                  codeLine("22", "IVA 22%", "0.00", "0.00"),
                                  codeLine("10", "IVA 10% RIDOTTA", "7.00", "0.70"),
                                  codeLine("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "50.00", "11.00"),
                                  codeLine("E00", "ESENTE", "30.00", "3.00"),
                                  "", totals("87.00", "14.70"),
                                  "", Line().at(0, "I.v.a. (Vendita-Acquisti)  :").at(30, base::Padl("54.90", 13)).s,
                                  Line().at(0, "Credito Precedente         :").at(31, base::Padl("-60.00", 12)).s,
                                  Line().at(0, "Totale Iva a Credito       :").at(30, base::Padl("5.10", 13)).s,
                                  // The margin-scheme sale, protocolled, is the registers' and not the
                                  // settlement's: listed under it.
                                  "", "", "Registrazioni protocollate non comprese nella liquidazione :", "",
                                  "  Prot.  Data Reg.  Caus. Descrizione          C/F   Imponibile        Imposta", "",
                                  Line().at(0, "  000003 01-06-2026 40    VENDITA DL41         C")
                                      .at(50, base::Padl("100.00", 13)).at(65, base::Padl("22.00", 13)).s,
                                  "",
                                  Line().at(0, "Totali Vendite :").at(50, base::Padl("100.00", 13))
                                      .at(65, base::Padl("22.00", 13)).s,
                                  Line().at(0, "Totali Acquisti :").at(50, base::Padl("0.00", 13))
                                      .at(65, base::Padl("0.00", 13)).s};
    // The reprint must still show the credit of 60, although the first run has already stored
    // -5,10. Starting from the stored figure it would print 54,90 - 5,10 = 49,80 to pay. The
    // comparison also shows that the second print replaces the first in the file and is not added
    // to it.
    EXPECT_EQ(printFile(), printed(page));  // the second run printed the same page
    const auto c = rowsOf("Q_TABE01", {"IVAPRE"});
    ASSERT_EQ(c.size(), 1u);
    // 54,90 - 60 = -5,10: the sign is kept in the table, while the page and the question show the
    // credit as 5,10.
    EXPECT_EQ(c[0].at("IVAPRE").number(), -5.10);  // the first run's result; the reprint stored nothing
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Riporto il credito di 5,10\r\ncome Saldo Iva Precedente della prossima liquidazione?");
}

// A user who may only look: the settlement is shown and printed, nothing is
// asked and the balance carried stays as it was.
TEST_F(VatRegistersTest, AViewOnlyUsersSettlementPrintsAndStoresNothing) {
    // Here the exempt purchase is not in the journal: sales VAT 66,60 less 11 is 55,60, and less
    // the 60 carried leaves 4,40 in credit, hence the wording looked for below.
    company({{"IVAPRE", -60}});
    // Level 3 is the view-only level. It is set before the run, and no answer is queued, because
    // no question may come up.
    setPublic("sys_liv", 3);
    field("30122025", 8);
    field("31122026", 8);
    keys({K_PGDN, K_ESC});
    run(accounting::pr38);
    EXPECT_NE(printFile().find("Totale Iva a Credito"), std::string::npos);
    EXPECT_TRUE(hl.messageBoxes().empty());
    const auto c = rowsOf("Q_TABE01", {"IVAPRE"});
    ASSERT_EQ(c.size(), 1u);
    // Had the result been stored, this would be -4,40.
    EXPECT_EQ(c[0].at("IVAPRE").number(), -60);
}

// ---------------------------------------------------------------- book headings

TEST_F(VatRegistersTest, TheBookHeadingsPrintAPageNumberAndTheDescriptionOnEachSheetOfTheRange) {
    // The description is shorter than its field, so Enter is needed to leave it.
    type("LIBRO GIORNALE DITTA ROSSI");
    keys({K_ENTER});
    field("2017", 4);
    field("5", 4);
    field("7", 4);
    keys({K_PGDN, K_ESC});
    run(accounting::pr391);
    std::vector<std::string> want;
    // The range includes both ends: 5 to 7 gives three sheets, each number filled with zeros to
    // four digits.
    for (const char* page : {"0005", "0006", "0007"}) {
        want.push_back(std::string(50, ' ') + "Pag.N. " + page + "/2017");
        want.push_back(pad("LIBRO GIORNALE DITTA ROSSI", 130));
    }
    EXPECT_EQ(printFile(), printed(want));

    // The year-end carry-over only says it is not operative.
    hl.answer(Answer::Ok);
    // Called directly and not through run(), since no dialog is involved: it shows one box and
    // returns true. The count of one below also shows that the headings print asked nothing.
    EXPECT_TRUE(accounting::pr392());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Passaggio saldi anno successivo");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Funzione non operativa.");
}

} // namespace

// ---------------------------------------------------------------- journal book

namespace {

const std::string kBookColumns =
    "Prog. Data Reg.  Causale                Conto    Descrizione                        Segno     Importo"
    "     N.Docum/Data   Prot.iva";
// The heading of the journal book, repeated at the top of each page; it names no period.
const std::vector<std::string> kBookHeading{"", "", "Libro Giornale", "", "", kBookColumns, std::string(130, '-')};

// A row line of the book: the entry's number, date and causal on its first row only.
std::string bookRow(const std::string& prog, const std::string& date, const std::string& causale,
                    const std::string& tipo, const std::string& code, const std::string& name, const std::string& segno,
                    double imp, const std::string& ndoc, const std::string& ddoc, const std::string& prot) {
    using T = AccountingTest;
    // Two dates with different meanings: the registration date at column 6, by which the entries
    // are ordered, and the document date at 115. An entry without a document leaves number, date
    // and protocol blank.
    return T::Line().at(0, T::pad(prog, 5)).at(5, " ").at(6, T::pad(date, 10)).at(16, " ").at(17, T::pad(causale, 20))
        .at(37, " ").at(38, tipo).at(40, T::pad(code, 8)).at(49, T::pad(name, 37)).at(87, segno).at(89, T::eur(imp))
        .at(103, std::string(5, ' ')).at(108, T::pad(ndoc, 6)).at(115, T::pad(ddoc, 10)).at(126, T::pad(prot, 6)).s;
}
// A further row of an entry: progressive number, registration date and causal are blank, while
// document number, date and protocol are repeated.
std::string more(const std::string& tipo, const std::string& code, const std::string& name, const std::string& segno,
                 double imp, const std::string& ndoc, const std::string& ddoc, const std::string& prot) {
    return bookRow("", "", "", tipo, code, name, segno, imp, ndoc, ddoc, prot);
}
// Serves both the grand total and the page total, which differ in their label and figures and not
// in their columns.
std::string bookTotals(const std::string& label, double dare, double avere) {
    using T = AccountingTest;
    return T::Line().at(0, T::pad(label, 18)).at(23, "Dare :").at(30, T::eur(dare)).at(49, "Avere :")
        .at(57, T::eur(avere)).s;
}
// The text of a row, printed on a line of its own beneath it. In these tests the three rows of the
// first invoice of 2026 have one.
const std::string kNote = std::string(38, ' ') + AccountingTest::pad("DA FATTURA N. 000010", 50);
// The width of the number, date and causal columns. A line of these blanks alone marks a page
// break: it closes the old page when a further row moves over, and follows the new heading when a
// new entry does.
const std::string kPrefix(37, ' ');

} // namespace

TEST_F(VatRegistersTest, TheJournalBookPrintsTheEntriesOfBothYearsByRegistrationDateNumberedFromTheStartGiven) {
    // Registered between entries 1 and 2 of 2026; one account not in the chart.
    appendRows("Q_IVA", {header("2026", "000009", "05", "GIROCONTO", d(2026, 3, 12))});
    // Account 77777777 is in no chart record: its row must still be printed, with a blank name,
    // and counted in the totals.
    appendRows("Q_MOVIVA", {row("2026", "000009", 1, "P", "01010002", "D", 5),
                            row("2026", "000009", 2, "P", "77777777", "A", 5)});
    field("30122025", 8);
    // The end date leaves out the margin sale of 1 June 2026, while the payment registered on 31
    // March itself is included.
    field("31032026", 8);
    // The numbering is that of the printed entries, not the one stored: seven entries from 120 run
    // to 00126, and entry 000009 becomes 00123 because its date puts it there.
    field("120", 5);
    keys({K_PGDN, K_PGDN, K_ESC});  // printed twice: the second starts at 00120 again
    run(accounting::pr36);
    std::vector<std::string> want = kBookHeading;
    for (const std::string& s : {
             bookRow("00120", "30-12-2025", "FATTURA VENDITA", "C", "CLI00001", "ROSSI SPA", "D", 299, "000099",
                     "29-12-2025", "000009"),
             more("P", "02010001", "MERCI C/VENDITE", "A", 200, "000099", "29-12-2025", "000009"),
             more("P", "02010001", "MERCI C/VENDITE", "A", 50, "000099", "29-12-2025", "000009"),
             more("P", "03010001", "ERARIO C/IVA", "A", 49, "000099", "29-12-2025", "000009"),
             bookRow("00121", "31-12-2025", "GIROCONTO", "P", "01010002", "BANCA C/C", "D", 10, "", "", ""),
             more("P", "02010001", "MERCI C/VENDITE", "A", 10, "", "", ""),
             bookRow("00122", "10-03-2026", "FATTURA VENDITA", "C", "CLI00001", "ROSSI SPA", "D", 122, "000010",
                     "10-03-2026", "000001"),
             kNote,
             more("P", "02010001", "MERCI C/VENDITE", "A", 100, "000010", "10-03-2026", "000001"),
             kNote,
             more("P", "03010001", "ERARIO C/IVA", "A", 22, "000010", "10-03-2026", "000001"),
             kNote,
             bookRow("00123", "12-03-2026", "GIROCONTO", "P", "01010002", "BANCA C/C", "D", 5, "", "", ""),
             more("P", "77777777", "", "A", 5, "", "", ""),
             bookRow("00124", "15-03-2026", "NOTA CREDITO", "C", "CLI00001", "ROSSI SPA", "A", 24.4, "000011",
                     "15-03-2026", "000002"),
             more("P", "02010001", "MERCI C/VENDITE", "D", 20, "000011", "15-03-2026", "000002"),
             more("P", "03010001", "ERARIO C/IVA", "D", 4.4, "000011", "15-03-2026", "000002"),
             bookRow("00125", "20-03-2026", "FATTURA ACQUISTO", "F", "FOR00001", "BIANCHI SRL", "A", 61, "A55",
                     "18-03-2026", "000001"),
             more("P", "04010001", "MERCI C/ACQUISTI", "D", 50, "A55", "18-03-2026", "000001"),
             more("P", "03010001", "ERARIO C/IVA", "D", 11, "A55", "18-03-2026", "000001"),
             bookRow("00126", "31-03-2026", "PAGAMENTO", "P", "01010002", "BANCA C/C", "D", 97.6, "", "", ""),
             more("C", "CLI00001", "ROSSI SPA", "A", 97.6, "", "", ""),
             std::string(130, '-')})
        want.push_back(s);
    // Debit 299 + 10 + 122 + 5 + 20 + 4,40 + 50 + 11 + 97,60; credit the same.
    for (const std::string& s : {std::string(), bookTotals("Totali", 619, 619), std::string(),
                                 bookTotals("Totali Pagina", 619, 619)})
        want.push_back(s);
    // The whole range fits on one page, so the page total equals the grand total of 619.
    EXPECT_EQ(printFile(), printed(want));
}

TEST_F(VatRegistersTest, TheJournalBookClosesEachPageWithItsOwnTotalsAndAnEmptyRangePrintsZeros) {
    // Sets terminal 7 to print to the file with a page length of 26, so that a few entries are
    // enough to force breaks. The record has to be there before the program runs.
    appendRows("Z_PRINT", {{{"TERMINALE", 7}, {"STAMPANTE", "File"}, {"PORTA", "FILE007.TXT"}, {"PPLEN", 26}}});
    field("01032026", 8);
    field("31032026", 8);
    // Enter leaves the starting number as the dialog proposes it, and the entries are numbered
    // from 00001.
    keys({K_ENTER, K_PGDN, K_ESC});
    run(accounting::pr36);
    // 26 lines a page and a bottom margin of 5: an entry starts only with 19
    // lines left, a further row only with 15.
    const std::string rule(130, '-');
    std::vector<std::string> want = kBookHeading;
    // Appends to want by reference, so it keeps working after want is started afresh for the empty
    // range at the end.
    const auto page = [&](const std::vector<std::string>& lines) {
        for (const std::string& s : lines) want.push_back(s);
    };
    // The first invoice is split after its second row, so this page totals 122 in debit and 100 in
    // credit: page totals need not balance on their own.
    page({bookRow("00001", "10-03-2026", "FATTURA VENDITA", "C", "CLI00001", "ROSSI SPA", "D", 122, "000010",
                  "10-03-2026", "000001"),
          kNote, more("P", "02010001", "MERCI C/VENDITE", "A", 100, "000010", "10-03-2026", "000001"), kNote,
          kPrefix, rule, "", bookTotals("Totali Pagina", 122, 100)});
    page(kBookHeading);
    // The rest of the split entry: its number and date are not repeated, and the 22 in credit
    // brings the two pages together to 122 on both sides.
    page({more("P", "03010001", "ERARIO C/IVA", "A", 22, "000010", "10-03-2026", "000001"), kNote, rule, "", bookTotals("Totali Pagina", 0, 22)});
    page(kBookHeading);
    page({kPrefix,
          bookRow("00002", "15-03-2026", "NOTA CREDITO", "C", "CLI00001", "ROSSI SPA", "A", 24.4, "000011",
                  "15-03-2026", "000002"),
          more("P", "02010001", "MERCI C/VENDITE", "D", 20, "000011", "15-03-2026", "000002"),
          more("P", "03010001", "ERARIO C/IVA", "D", 4.4, "000011", "15-03-2026", "000002"), rule, "",
          bookTotals("Totali Pagina", 24.4, 24.4)});
    page(kBookHeading);
    page({kPrefix,
          bookRow("00003", "20-03-2026", "FATTURA ACQUISTO", "F", "FOR00001", "BIANCHI SRL", "A", 61, "A55",
                  "18-03-2026", "000001"),
          more("P", "04010001", "MERCI C/ACQUISTI", "D", 50, "A55", "18-03-2026", "000001"),
          more("P", "03010001", "ERARIO C/IVA", "D", 11, "A55", "18-03-2026", "000001"), rule, "",
          bookTotals("Totali Pagina", 61, 61)});
    page(kBookHeading);
    // The last page has the grand total before its own: 122 + 24,40 + 61 + 97,60 = 305.
    page({kPrefix,
          bookRow("00004", "31-03-2026", "PAGAMENTO", "P", "01010002", "BANCA C/C", "D", 97.6, "", "", ""),
          more("C", "CLI00001", "ROSSI SPA", "A", 97.6, "", "", ""), rule, "",
          bookTotals("Totali", 305, 305), "", bookTotals("Totali Pagina", 97.6, 97.6)});
    EXPECT_EQ(printFile(), printed(want));

    // No entry in the range: the heading, the rule and zero totals.
    field("01012027", 8);
    field("02012027", 8);
    keys({K_ENTER, K_PGDN, K_ESC});
    run(accounting::pr36);
    // Without entries the page holds no blank prefix line either: the rule comes right after the
    // heading.
    want = kBookHeading;
    page({rule, "", bookTotals("Totali", 0, 0), "", bookTotals("Totali Pagina", 0, 0)});
    EXPECT_EQ(printFile(), printed(want));
}

// ---------------------------------------------------------------- takings register

TEST_F(VatRegistersTest, TheTakingsRegisterListsTheTakingsOfBothYearsAndSumsEachCodeOnceAsAnAbsoluteNet) {
    // Both entries are numbered 000010, in different years, so rows joined by number alone would
    // mix. Their dates are the two ends of the range typed below, which must both be included.
    appendRows("Q_IVA", {header("2025", "000010", "05", "CORRISPETTIVI", d(2025, 12, 31),
                                {{"PROTIVA", "000010"}, {"DATA", d(2025, 12, 31)}}),
                         header("2026", "000010", "06", "CORRISPETTIVI REP.2", d(2026, 1, 2),
                                {{"PROTIVA", "000011"}, {"DATA", d(2026, 1, 2)}})});
    // The second entry balances with its refund: 104,40 + 10 in debit against 50 + 20 + 30 + 14,40
    // in credit, the last being 11 + 4,40 - 1 of VAT.
    appendRows("Q_MOVIVA", {row("2025", "000010", 1, "P", "01010002", "D", 122),
                            row("2025", "000010", 2, "P", "02010001", "A", 100, "22 ", 22),
                            row("2025", "000010", 3, "P", "03010001", "A", 22),
                            row("2026", "000010", 1, "P", "01010002", "D", 104.4),
                            row("2026", "000010", 2, "P", "02010001", "A", 50, "22 ", 11),
                            row("2026", "000010", 3, "P", "02010001", "D", 10, "10 ", 1),  // a refund
                            row("2026", "000010", 4, "P", "02010001", "A", 20, "X22", 4.4),
                            row("2026", "000010", 5, "P", "02010001", "A", 30, "Z99", 0),  // no such code
                            row("2026", "000010", 6, "P", "03010001", "A", 14.4)});
    field("31122025", 8);
    field("02012026", 8);
    keys({K_PGDN, K_ESC});
    run(accounting::pr39);
    // An entry's date here is the document's. The transfer of 31-12-2025 has none, so it appears
    // with an empty date and no protocol, although it was chosen by its registration date.
    const auto entry = [](const std::string& prot, const std::string& date, const std::string& causale) {
        return Line().at(0, pad(prot, 6)).at(7, date).at(18, pad(causale, 20)).s;
    };
    // Amounts are given without sign; the letter before them tells the side, "D" for the refund.
    // The last column is taxable plus VAT: 50 + 11 = 61.
    const auto vat = [](const std::string& segno, double imp, const std::string& code, double iva) {
        return Line().at(0, std::string(67, ' ')).at(67, segno).at(69, eur(imp, 12)).at(82, pad(code, 3))
            .at(86, eur(iva, 11)).at(98, eur(imp + iva, 12)).s;
    };
    // Hides the sum() of the registers within this test: this summary prints the code without a
    // description, and its figures stand at columns 19, 37 and 55.
    const auto sum = [](const std::string& code, const std::string& imp, const std::string& iva,
                        const std::string& tot) {
        return Line().at(0, "     " + pad(code, 3)).at(19, base::Padl(imp, 13)).at(37, base::Padl(iva, 13))
            .at(55, base::Padl(tot, 13)).s;
    };
    const std::string rule(122, '-');
    // 2025/000001 (an invoice) is neither printed nor summed; 2025/000006 has no VAT rows.
    const std::vector<std::string> want{
        "", "", "Stampa Corrispettivi", "",
        "Protoc.  Data    Descrizione                                    Segno  Imponib. Aliq.    Imposta      Totale",
        rule,
        entry("", "  -  -    ", "GIROCONTO"),
        entry("000010", "31-12-2025", "CORRISPETTIVI"),
        vat("A", 100, "22", 22),
        entry("000011", "02-01-2026", "CORRISPETTIVI REP.2"),
        vat("A", 50, "22", 11), vat("D", 10, "10", 1), vat("A", 20, "X22", 4.4), vat("A", 30, "Z99", 0),
        "", rule, "", "  Riepiloghi          Imponibile           Imposta            Totale", "",
        // 22: 100 + 50 and 22 + 11; 10: the refund, -10 and -1 printed absolute;
        // X22 in its live record only, the deleted one not listed; Z99, in
        // no record, on a line of its own after the table's codes.
        sum("22", "150.00", "33.00", "183.00"), sum("10", "10.00", "1.00", "11.00"),
        sum("X22", "20.00", "4.40", "24.40"), sum("Z99", "30.00", "0.00", "30.00")};
    EXPECT_EQ(printFile(), printed(want));
}

// ---------------------------------------------------------------- the VAT books of posted invoices

namespace {

// Two invoices posted by the invoice posting, over a VAT table whose codes
// are not the rates' digits: an invoice made from transport documents (rows
// without revenue account, a rate outside the usual ones, a non-taxable row,
// a transport charge) and a plain one; then a purchase entered by hand, and
// the first invoice posted again with one more row, so that the journal's
// rows stand interleaved. The registers and the settlement against figures
// worked by hand.
class VatBooksTest : public AccountingTest {
protected:
    // The order of the steps matters. The tables come first, as the postings read them; both
    // invoices are posted; the purchase is appended after their rows; then invoice 000001 gets a
    // fourth row and is posted again. That leaves its final rows behind those of the other
    // entries, so a program that expected an entry's rows to lie together would lose some.
    void SetUp() override {
        AccountingTest::SetUp();
        makeTable("Q_TABE03", {{{"COD_IVA", "V22"}, {"DES_IVA", "IVA 22%"}, {"ALI_IVA", 22}},
                               {{"COD_IVA", "OLD"}, {"DES_IVA", "IVA 20% SOPPRESSA"}, {"ALI_IVA", 20}},
                               {{"COD_IVA", "V10"}, {"DES_IVA", "IVA 10%"}, {"ALI_IVA", 10}},
                               {{"COD_IVA", "V07"}, {"DES_IVA", "IVA 7%"}, {"ALI_IVA", 7}},
                               {{"COD_IVA", "N8 "}, {"DES_IVA", "NON IMPONIBILE ART.8"}, {"ESENTE", "S"}}});
        ASSERT_EQ(table::use("Q_TABE03", table::OpenMode::Exclusive), table::OpenResult::Ok);
        // Record 2 is "OLD", which must not appear in a summary; as before, the deletion depends
        // on the order of the list above.
        table::current()->goTo(2);
        table::current()->deleteRecord();
        table::closeAll();
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"COD_CAU", "01"}, {"CODICE", "02010001"}}});
        // The article carries a revenue account and so does the sales causal, while the rows of
        // invoice 000001 carry none of their own.
        makeTable("Q_ARTICO", {{{"COD_ART", "VITE"}, {"CODICEP", "02010002"}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "B1"}, {"TIPOP", "B"}, {"NRIM", 1}, {"GG1", 30}}});
        appendRows("Q_CLIENT", {account("C", "CLI00002", "VERDI SNC", "P", "A", "", "01010001"),
                                account("P", "02010002", "VITERIA C/VENDITE", "E", "R")});
        table::use("Q_CLIENT", table::OpenMode::Exclusive);
        // Gives each account the code V22, one that this VAT table holds.
        for (table::current()->goTop(); !table::current()->eof(); table::current()->skip(1))
            table::current()->fieldPut("COD_IVA", Value(std::string("V22")));
        table::closeAll();
        const auto invoice = [](const char* num, const char* customer, Row more = {}) {
            Row h{{"ANNOFAT", "2026"}, {"NUM_FAT", num}, {"TIPO", "C"}, {"CODICE", customer},
                  {"DAT_FAT", d(2026, 3, 10)}, {"COD_VEN", "VE"}, {"COD_PAG", "B1"}};
            // Values passed in replace the defaults above, so an invoice can change a field as
            // well as add one.
            for (const auto& [k, v] : more) h[k] = v;
            return h;
        };
        // The header of 000001 has its final figures from the start: taxable 400 + 100 + 50 + 60 +
        // 10 of transport = 620, VAT 88 + 7 + 13,20 + 2,20 = 110,40. The row of 60 is added only
        // before the second posting.
        makeTable("Q_FATTUR", {invoice("000001", "CLI00001", {{"SPESETR", 10}, {"CODICEST", "02010001"},
                                                              {"IMPORTO", 620}, {"IVA", 110.4}}),
                               invoice("000002", "CLI00002", {{"IMPORTO", 200}, {"IVA", 20}})});
        const auto due = [](const char* num, double impo) {
            return Row{{"ANNOFAT", "2026"}, {"NUM_FAT", num}, {"ITEM", 1}, {"TIPODOC", "FT"}, {"TIPOP", "B"},
                       {"SCAD", d(2026, 4, 30)}, {"IMPO", impo}};
        };
        // One due row for each invoice, equal to its total: 620 + 110,40 = 730,40 and 200 + 20 =
        // 220. They stand in the opposite order to the invoices.
        makeTable("Q_SCARIG", {due("000002", 220), due("000001", 730.4)});
        // A row of the second invoice stands among those of the first. Quantity times price is the
        // taxable amount: 10 x 40 = 400 and 2 x 25 = 50.
        makeTable("Q_RIFATT", {sale("000001", 1, "VITE", "", 10, 40, "V22"), sale("000002", 1, "", "02010001", 1, 200, "V10"),
                               sale("000001", 2, "", "", 1, 100, "V07"), sale("000001", 3, "", "", 2, 25, "N8 ")});
        post("000001");
        post("000002");
        // The purchase is numbered 000003, and the balance check of the first test leaves it out
        // by that number.
        appendRows("Q_IVA", {header("2026", "000003", "03", "FATTURA ACQUISTO", d(2026, 3, 20),
                                    {{"PROTIVA", "000001"}, {"DATA", d(2026, 3, 18)}})});
        appendRows("Q_MOVIVA", {row("2026", "000003", 1, "F", "FOR00001", "A", 61),
                                row("2026", "000003", 2, "P", "04010001", "D", 50, "V22", 11),
                                row("2026", "000003", 3, "P", "03010001", "D", 11)});
        appendRows("Q_RIFATT", {sale("000001", 4, "", "", 1, 60, "V22")});
        // Posting again has to replace the earlier rows of the entry; if they stayed, the first
        // test would count more than ten.
        post("000001");
    }
    static Row sale(const char* num, int item, const char* art, const char* account, double q, double price,
                    const char* code) {
        return {{"ANNOFAT", "2026"}, {"NUM_FAT", num}, {"ITEM", item}, {"TIPOREG", "A"}, {"COD_ART", art},
                {"CODICEC", account}, {"QUANTIT", q}, {"PREZZO", price}, {"COD_IVA", code}, {"COD_CAU", "01"}};
    }
    // The invoice() used here is the fixture's, not the lambda local to SetUp. Tables are closed
    // after each posting so that the next one opens its own.
    void post(const std::string& num) {
        EXPECT_EQ(accounting::pr41_pp2(invoice("2026", num)), accounting::Posting::Done);
        table::closeAll();
    }
    template <class F>
    void run(F program) {
        EXPECT_TRUE(program());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
};

} // namespace

TEST_F(VatBooksTest, TheRegisterAndTheSettlementSumEveryPostedAmountUnderTheTablesCodes) {
    // The postings balance: invoice 1 is 400 + 100 + 50 + 60 taxable, VAT 88 +
    // 7 + 0 + 13,20, transport 10 + 2,20: 730,40; invoice 2 is 200 + 20.
    std::int64_t balance = 0;
    std::size_t rows = 0;
    for (const Row& r : rowsOf("Q_MOVIVA", {"ANN_IVA", "NUM_IVA", "SEGNO", "IMPORTO"})) {
        if (r.at("NUM_IVA").text() == "000003") continue;
        // Summed in whole cents: 730,40 and 110,40 have no exact binary form, and a sum of doubles
        // might miss zero by a hair. Debits add and credits subtract.
        balance += (r.at("SEGNO").text() == "D" ? 1 : -1) * std::llround(r.at("IMPORTO").number() * 100);
        ++rows;
    }
    EXPECT_EQ(balance, 0);
    EXPECT_EQ(rows, 10u);  // 1 + transport + 4 revenues + VAT; 1 + 1 revenue + VAT
    // The postings in SetUp must have gone through without asking or telling the user anything.
    EXPECT_TRUE(hl.messageBoxes().empty());

    field("C", 1);
    type("30122025");
    type("31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr37);
    const std::string out = printFile();
    // Invoice 1's block: taxable and VAT of every row under its own code
    // (the transport charge first), the document total on the first line.
    EXPECT_NE(out.find(first("000001", "10-03-2026", "FATTURA VENDITA", "ROSSI SPA", 10, "IVA 22%", 2.2, 730.4)),
              std::string::npos) << out;
    // Presence is checked here, not order: the further rows of the invoice may follow in whichever
    // sequence the reposting left them.
    for (const std::string& l : {later(60, "IVA 22%", 13.2), later(100, "IVA 7%", 7), later(50, "NON IMPONIBILE ART.8", 0),
                                 later(400, "IVA 22%", 88)})
        EXPECT_NE(out.find(l), std::string::npos) << l << "\n" << out;
    // Summary: V22 10 + 60 + 400 and 2,20 + 13,20 + 88; the deleted OLD is
    // not listed; taxable + VAT over all codes = 730,40 + 220.
    const std::string tail = out.substr(out.find("Riepilogo"));
    // Searched from "Riepilogo" on, so that a match can come from the summary and not from the
    // list of entries.
    for (const std::string& l : {sum("V22", "IVA 22%", "470.00", "103.40", "573.40"),
                                 sum("V10", "IVA 10%", "200.00", "20.00", "220.00"),
                                 sum("V07", "IVA 7%", "100.00", "7.00", "107.00"),
                                 sum("N8", "NON IMPONIBILE ART.8", "50.00", "0.00", "50.00")})
        EXPECT_NE(tail.find(l), std::string::npos) << l << "\n" << tail;
    EXPECT_EQ(tail.find("OLD"), std::string::npos) << tail;

    // The settlement: sales VAT of the deductible codes 103,40 + 20 + 7, less
    // the purchase's 11: 119,40 due, less the credit of 30 carried: 89,40 to
    // pay. Nothing is carried after a debit: the offer is to clear it.
    company({{"IVAPRE", -30}});
    // The register wrote to the same file; removing it makes sure that the page read below is the
    // settlement's.
    std::filesystem::remove(dir_ / "FILE007.TXT");
    field("30122025", 8);
    field("31122026", 8);
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    run(accounting::pr38);
    const std::string page = printFile();
    // Sales 470 + 200 + 100 + 50 = 820, with the exempt 50 counted as taxable but bearing no VAT;
    // VAT 103,40 + 20 + 7 = 130,40. Less 11 that is 119,40, and less the 30 carried 89,40.
    for (const std::string& l : {codeLine("V22", "IVA 22%", "470.00", "103.40"), codeLine("V10", "IVA 10%", "200.00", "20.00"),
                                 codeLine("V07", "IVA 7%", "100.00", "7.00"),
                                 codeLine("N8", "NON IMPONIBILE ART.8", "50.00", "0.00"), totals("820.00", "130.40"),
                                 codeLine("V22", "IVA 22%", "50.00", "11.00"), totals("50.00", "11.00"),
                                 Line().at(0, "I.v.a. (Vendita-Acquisti)  :").at(30, base::Padl("119.40", 13)).s,
                                 Line().at(0, "Totale Iva da Versare      :").at(30, base::Padl("89.40", 13)).s})
        EXPECT_NE(page.find(l), std::string::npos) << l << "\n" << page;
    EXPECT_EQ(page.find("OLD"), std::string::npos) << page;
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().text,
              "Nessun credito da riportare: azzero\r\ncome Saldo Iva Precedente della prossima liquidazione?");
    // Yes clears the old credit of 30. Left in place, it would be deducted again at the next
    // settlement.
    EXPECT_EQ(rowsOf("Q_TABE01", {"IVAPRE"}).at(0).at("IVAPRE").number(), 0);
}

// A purchase under a causal of the firm's own ("11"): the register takes it,
// the settlement's causals do not; the settlement prints it under its
// balance with its causal, VAT and total, so that its purchase VAT plus the
// entries it left out is the register's.
TEST_F(VatBooksTest, AnEntryOutsideTheSettlementsCausalsIsPrintedUnderItAndTheTwoReconcile) {
    appendRows("Q_IVA", {header("2026", "000004", "11", "ACQUISTO MERCI", d(2026, 3, 25),
                                {{"PROTIVA", "000002"}, {"DATA", d(2026, 3, 24)}})});
    // 1268,80 in credit against 1040 + 228,80 in debit, an ordinary 22% purchase: its causal alone
    // sets it apart.
    appendRows("Q_MOVIVA", {row("2026", "000004", 1, "F", "FOR00001", "A", 1268.8),
                            row("2026", "000004", 2, "P", "04010001", "D", 1040, "V22", 228.8),
                            row("2026", "000004", 3, "P", "03010001", "D", 228.8)});
    field("F", 1);
    type("30122025");
    type("31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr37);
    const std::string reg = printFile();
    // The register includes both purchases: 50 + 1040 = 1090 and 11 + 228,80 = 239,80, together
    // 1329,80.
    EXPECT_NE(reg.find(sum("V22", "IVA 22%", "1090.00", "239.80", "1329.80")), std::string::npos) << reg;

    std::filesystem::remove(dir_ / "FILE007.TXT");
    field("30122025", 8);
    field("31122026", 8);
    keys({K_PGDN});
    // No leaves the carried balance alone; this test is about the page.
    hl.answer(Answer::No);
    keys({K_ESC});
    run(accounting::pr38);
    const std::string page = printFile();
    // Cut at the balance line, so the entries left out have to be printed beneath it. If the
    // settlement did not end in a debit, the text would not be found and substr would throw.
    const std::string below = page.substr(page.find("Totale Iva da Versare"));
    // The settlement's own purchase sums must not include the entry under causal 11.
    for (const std::string& l : {codeLine("V22", "IVA 22%", "50.00", "11.00"), totals("50.00", "11.00")})
        EXPECT_NE(page.find(l), std::string::npos) << l << "\n" << page;
    // 11.00 + 228.80 = 239.80, the register's; the sales side adds nothing.
    for (const std::string& l :
         {std::string("Registrazioni protocollate non comprese nella liquidazione :"),
          Line().at(0, "  000002 25-03-2026 11    ACQUISTO MERCI       F").at(50, base::Padl("1040.00", 13))
              .at(65, base::Padl("228.80", 13)).s,
          Line().at(0, "Totali Vendite :").at(50, base::Padl("0.00", 13)).at(65, base::Padl("0.00", 13)).s,
          Line().at(0, "Totali Acquisti :").at(50, base::Padl("1040.00", 13)).at(65, base::Padl("228.80", 13)).s})
        EXPECT_NE(below.find(l), std::string::npos) << l << "\n" << below;
    // A sale under causal "01" and the entries without VAT rows are not listed.
    EXPECT_EQ(below.find("FATTURA VENDITA"), std::string::npos) << below;
}

// The carried balance is stored under the company record's lock: held at
// another workstation, the store is given up (the table service tells the
// user) and the balance stays; once it is let go, the next run stores it.
TEST_F(VatBooksTest, TheCarriedBalanceWaitsForTheCompanyRecordHeldElsewhere) {
    company({{"IVAPRE", -200}});
    // Queues input and runs nothing itself: both attempts use it, and the one under the lock adds
    // further keys and answers before its run. The Yes is for the offer to carry the balance.
    const auto settle = [this] {
        field("30122025", 8);
        field("31122026", 8);
        keys({K_PGDN});
        hl.answer(Answer::Yes);
    };
    {
        // Holds record 1 until the end of this block, so the first run meets the lock and the
        // second, outside the block, finds the record free.
        testsupport::LockHolder other("Q_TABE01", 1);
        ASSERT_TRUE(other.locked());
        settle();
        // Without this key the program would go on waiting for a lock that is not released during
        // the run. The Ok after it answers the table service's message.
        hl.script(K_ESC);   // the wait for the lock given up
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);  // told the balance was not stored
        keys({K_ESC});
        run(accounting::pr38);
    }
    // The Yes alone must not change the balance: it is still the 200 set at the start.
    EXPECT_EQ(rowsOf("Q_TABE01", {"IVAPRE"}).at(0).at("IVAPRE").number(), -200);
    EXPECT_NE(hl.messageBoxes().back().text.find("NON e' stato memorizzato"), std::string::npos);
    // 119,40 due less the 200 carried: a credit of 80,60, carried once the
    // record is free.
    settle();
    keys({K_ESC});
    run(accounting::pr38);
    // 119,40 - 200 = -80,60, reckoned again from the untouched balance. Had the failed attempt
    // stored its result, this run would have ended with 38,80 to pay and a balance of zero.
    EXPECT_EQ(rowsOf("Q_TABE01", {"IVAPRE"}).at(0).at("IVAPRE").number(), -80.6);
    // The books after it all: every entry balances and belongs to its invoice.
    const std::vector<std::string> findings = testsupport::booksFindings();
    // The report is attached so that a failure names the entries that disagree.
    EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
    EXPECT_EQ(hl.messageBoxes().back().text,
              "Riporto il credito di 80,60\r\ncome Saldo Iva Precedente della prossima liquidazione?");
}
