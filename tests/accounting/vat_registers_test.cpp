// The VAT registers run from their dialogs by keys over a journal of two
// years (an invoice of each year with the same number, a credit note, a
// purchase, a gap in the numbers) and a VAT code table holding a code that
// was deleted and added again; the print file checked byte for byte.
#include "accounting/accounting_fixture.hpp"
#include "accounting/book_headings.hpp"
#include "accounting/vat_registers.hpp"
#include "accounting/vat_settlement.hpp"

#include <filesystem>
#include <tuple>
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

class VatRegistersTest : public AccountingTest {
protected:
    void SetUp() override {
        AccountingTest::SetUp();
        journal();
        // An invoice of 2025 numbered as the first one of 2026, with two VAT codes.
        appendRows("Q_IVA", {header("2025", "000001", "01", "FATTURA VENDITA", d(2025, 12, 30),
                                    {{"PROTIVA", "000009"}, {"NDOCUME", "000099"}, {"DATA", d(2025, 12, 29)}})});
        appendRows("Q_MOVIVA", {row("2025", "000001", 1, "C", "CLI00001", "D", 299),
                                row("2025", "000001", 2, "P", "02010001", "A", 200, "22 ", 44),
                                row("2025", "000001", 3, "P", "02010001", "A", 50, "10 ", 5),
                                row("2025", "000001", 4, "P", "03010001", "A", 49)});
        // A sale under the margin scheme.
        appendRows("Q_IVA", {header("2026", "000008", "40", "VENDITA DL41", d(2026, 6, 1),
                                    {{"PROTIVA", "000003"}, {"NDOCUME", "000012"}, {"DATA", d(2026, 6, 1)}})});
        appendRows("Q_MOVIVA", {row("2026", "000008", 1, "C", "CLI00001", "D", 122),
                                row("2026", "000008", 2, "P", "02010001", "A", 100, "22 ", 22),
                                row("2026", "000008", 3, "P", "03010001", "A", 22)});
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"DES_IVA", "IVA 22%"}},
                               {{"COD_IVA", "10 "}, {"DES_IVA", "IVA 10% RIDOTTA"}},
                               {{"COD_IVA", "X22"}, {"DES_IVA", "IVA 22% VECCHIA"}},
                               {{"COD_IVA", "X22"}, {"DES_IVA", "IVA 22% ACQUISTI DETRAIBILE TOTALE"}}});
        // The first X22 was deleted before the second was added.
        ASSERT_EQ(table::use("Q_TABE03", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->goTo(3);
        table::current()->deleteRecord();
        table::closeAll();
    }
    template <class F>
    void run(F program) {
        EXPECT_TRUE(program());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    void dialog(const std::string& type, const std::string& from, const std::string& to) {
        field(type, 1);
        this->type(from);
        this->type(to);
    }
};

const std::string kColumns1 =
    "Prot.   Data Doc.    Descrizione                                      Imponibile  Aliquota Iva"
    "                 Imposta      Totale";
const std::string kColumns2 = "        Data Regis.  Numero documento";
const std::string kRule(131, '-');
const std::string kPeriod = "Da Data 30-12-2025 A Data 31-12-2026";

std::vector<std::string> heading(const std::string& title) {
    return {"", "", title, kPeriod, kColumns1, kColumns2, kRule};
}

// The first line of an entry and its first VAT row, in the ordinary layout.
std::string first(const std::string& prot, const std::string& date, const std::string& causale,
                  const std::string& name, double imp, const std::string& des, double iva, double tot) {
    using T = AccountingTest;
    return T::Line().at(0, prot).at(7, date).at(18, T::pad(causale, 11)).at(30, T::pad(name, 37))
        .at(67, T::eur(imp)).at(82, T::pad(des, 23)).at(105, T::eur(iva)).at(119, T::eur(tot)).s;
}
std::string later(double imp, const std::string& des, double iva) {
    using T = AccountingTest;
    return T::Line().at(0, std::string(67, ' ')).at(67, T::eur(imp)).at(82, T::pad(des, 23)).at(105, T::eur(iva)).s;
}
std::string second(const std::string& date, const std::string& ndoc) {
    return AccountingTest::Line().at(0, std::string(6, ' ')).at(7, date).at(18, AccountingTest::pad(ndoc, 6)).s;
}
// A summary line: the three figures in the print engine's plain form.
std::string sum(const std::string& code, const std::string& des, const std::string& imp, const std::string& iva,
                const std::string& tot) {
    using T = AccountingTest;
    return T::Line().at(0, "     " + T::pad(code, 3) + " " + T::pad(des, 35)).at(52, base::Padl(imp, 13))
        .at(66, base::Padl(iva, 13)).at(80, base::Padl(tot, 13)).s;
}
std::vector<std::string> summary(const std::vector<std::string>& lines) {
    std::vector<std::string> out{"", kRule, "", "", "Riepilogo Totali del periodo ", kPeriod, "", "", kRule,
                                 "", kRule, "",
                                 "       Descrizione                                     Imponibile       Imposta        Totale",
                                 ""};
    out.insert(out.end(), lines.begin(), lines.end());
    return out;
}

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
                                         sum("X22", "IVA 22% VECCHIA", "0.00", "0.00", "0.00"),
                                         sum("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "0.00", "0.00", "0.00")}))
        want.push_back(s);
    EXPECT_EQ(printFile(), printed(want));
}

TEST_F(VatRegistersTest, ThePurchaseRegisterSumsADeletedAndReaddedCodeOnceAsAnAbsoluteNet) {
    dialog("F", "30122025", "31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr37);
    std::vector<std::string> want = heading("Registro Acquisti");
    for (const std::string& s :
         {first("000001", "18-03-2026", "FATTURA ACQUISTO", "BIANCHI SRL", 50, "IVA 22% ACQUISTI DETRAI", 11, 61),
          second("20-03-2026", "A55")})
        want.push_back(s);
    for (const std::string& s : summary({sum("22", "IVA 22%", "0.00", "0.00", "0.00"),
                                         sum("10", "IVA 10% RIDOTTA", "0.00", "0.00", "0.00"),
                                         sum("X22", "IVA 22% VECCHIA", "0.00", "0.00", "0.00"),
                                         sum("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "50.00", "11.00", "61.00")}))
        want.push_back(s);
    EXPECT_EQ(printFile(), printed(want));
}

TEST_F(VatRegistersTest, TheIntraEuAndMarginRegistersLeaveOutTheOrdinaryCausalsAndAnEndBeforeTheStartPrintsNothing) {
    dialog("C", "30122025", "31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr371);
    std::vector<std::string> want{"", "", "Registro Vendite INTRACEE", kPeriod, kColumns1, kColumns2, kRule};
    for (const std::string& s : summary({sum("22", "IVA 22%", "0.00", "0.00", "0.00"),
                                         sum("10", "IVA 10% RIDOTTA", "0.00", "0.00", "0.00"),
                                         sum("X22", "IVA 22% VECCHIA", "0.00", "0.00", "0.00"),
                                         sum("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "0.00", "0.00", "0.00")}))
        want.push_back(s);
    EXPECT_EQ(printFile(), printed(want));

    // The margin-scheme register: only causals 40 and 41, its own columns,
    // no second line, the summary still condensed.
    dialog("C", "30122025", "31122026");
    keys({K_PGDN, K_ESC});
    run(accounting::pr393);
    const std::string rule122(122, '-');
    want = {"", "", "Registro Vendite DL.41", kPeriod,
            "Protoc.  Data    Descrizione                                      Imponibile  Aliquota Iva          Imposta"
            "      Totale",
            rule122,
            Line().at(0, "000003").at(7, "01-06-2026").at(18, "VENDITA DL4").at(30, pad("ROSSI SPA", 37))
                .at(68, eur(100, 12)).at(81, pad("IVA 22%", 20)).at(102, eur(22, 12)).at(115, eur(122, 13)).s,
            "", rule122, "", "", "Riepilogo Totali del periodo ", kPeriod, "", rule122, "", rule122, "",
            "       Descrizione                                     Imponibile       Imposta        Totale", ""};
    for (const auto& [code, des, imp, iva, tot] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>>{
             {"22", "IVA 22%", "100.00", "22.00", "122.00"},
             {"10", "IVA 10% RIDOTTA", "0.00", "0.00", "0.00"},
             {"X22", "IVA 22% VECCHIA", "0.00", "0.00", "0.00"},
             {"X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "0.00", "0.00", "0.00"}})
        want.push_back(Line().at(0, "     " + pad(code, 3) + " " + pad(des, 35)).at(55, base::Padl(imp, 13))
                           .at(73, base::Padl(iva, 13)).at(91, base::Padl(tot, 13)).s);
    EXPECT_EQ(printFile(), printed(want));

    // The ordinary register: an end before the start prints nothing on PgDn.
    ASSERT_TRUE(std::filesystem::remove(dir_ / "FILE007.TXT"));
    dialog("C", "31122026", "30122025");
    keys({K_PGDN, K_ESC});
    run(accounting::pr37);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
}

// ---------------------------------------------------------------- settlement

std::string codeLine(const std::string& code, const std::string& des, const std::string& imp,
                     const std::string& iva) {
    return AccountingTest::Line().at(0, "     " + AccountingTest::pad(code, 3) + " " + AccountingTest::pad(des, 35))
        .at(46, base::Padl(imp, 13)).at(62, base::Padl(iva, 13)).s;
}
std::string totals(const std::string& imp, const std::string& iva) {
    return AccountingTest::Line().at(0, "Totali :      ").at(46, base::Padl(imp, 13)).at(62, base::Padl(iva, 13)).s;
}

TEST_F(VatRegistersTest, TheSettlementNetsDeductibleVatWithTheCarriedCreditAndStoresItOnlyWhenConfirmed) {
    appendRows("Q_TABE03", {{{"COD_IVA", "E00"}, {"DES_IVA", "ESENTE"}, {"ESENTE", "S"}}});
    appendRows("Q_IVA", {header("2026", "000009", "03", "FATTURA ACQUISTO", d(2026, 12, 31),
                                {{"PROTIVA", "000002"}, {"NDOCUME", "B7"}, {"DATA", d(2026, 12, 31)}})});
    appendRows("Q_MOVIVA", {row("2026", "000009", 1, "F", "FOR00001", "A", 40),
                            row("2026", "000009", 2, "P", "04010001", "D", 30, "E00", 3),
                            row("2026", "000009", 3, "P", "03010001", "D", 7, "10 ", 0.7)});
    company({{"IVAPRE", -60}});
    field("30122025", 8);  // typed full: the field is left
    field("31122026", 8);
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
                                  codeLine("X22", "IVA 22% VECCHIA", "0.00", "0.00"),
                                  codeLine("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "0.00", "0.00"),
                                  codeLine("E00", "ESENTE", "0.00", "0.00"),
                                  "", totals("330.00", "66.60"),
                                  "", "Acquisti  :", "",
                                  "  Aliquota  Descrizione                          Imponibile        Imposta", "",
                                  codeLine("22", "IVA 22%", "0.00", "0.00"),
                                  codeLine("10", "IVA 10% RIDOTTA", "7.00", "0.70"),
                                  codeLine("X22", "IVA 22% VECCHIA", "0.00", "0.00"),
                                  codeLine("X22", "IVA 22% ACQUISTI DETRAIBILE TOTALE", "50.00", "11.00"),
                                  codeLine("E00", "ESENTE", "30.00", "3.00"),
                                  "", totals("87.00", "14.70"),
                                  "", Line().at(0, "I.v.a. (Vendita-Acquisti)  :").at(30, base::Padl("54.90", 13)).s,
                                  Line().at(0, "Credito Precedente         :").at(31, base::Padl("-60.00", 12)).s,
                                  Line().at(0, "Totale Iva a Credito       :").at(30, base::Padl("5.10", 13)).s};
    EXPECT_EQ(printFile(), printed(page));  // the second run printed the same page
    const auto c = rowsOf("Q_TABE01", {"IVAPRE"});
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].at("IVAPRE").number(), -5.10);  // the first run's result; the reprint stored nothing
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Memorizzo il saldo di -5,10\r\ncome Saldo Iva Precedente della prossima liquidazione?");
}

// ---------------------------------------------------------------- book headings

TEST_F(VatRegistersTest, TheBookHeadingsPrintAPageNumberAndTheDescriptionOnEachSheetOfTheRange) {
    type("LIBRO GIORNALE DITTA ROSSI");
    keys({K_ENTER});
    field("2017", 4);
    field("5", 4);
    field("7", 4);
    keys({K_PGDN, K_ESC});
    run(accounting::pr391);
    std::vector<std::string> want;
    for (const char* page : {"0005", "0006", "0007"}) {
        want.push_back(std::string(50, ' ') + "Pag.N. " + page + "/2017");
        want.push_back(pad("LIBRO GIORNALE DITTA ROSSI", 130));
    }
    EXPECT_EQ(printFile(), printed(want));

    // The year-end carry-over only says it is not operative.
    hl.answer(Answer::Ok);
    EXPECT_TRUE(accounting::pr392());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Passaggio saldi anno successivo");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Funzione non operativa.");
}

} // namespace
