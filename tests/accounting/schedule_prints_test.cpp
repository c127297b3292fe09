// The customer and supplier schedule prints, byte for byte, through their
// forms and with chosen filters.
#include "accounting/schedule_prints.hpp"
#include "due_fixture.hpp"
#include "platform/macro/functions.hpp"
#include "stock/report.hpp"

using namespace event;
using testsupport::crlf;
using accounting::ScheduleSide;

// Prints the customer and supplier schedules over a small set of due rows and compares the print
// file with text written out in the tests. SetUp fills Q_SCARIG for the customer side and Q_SCAFOR
// for the supplier side. A test then hands a filter to printed(), or queues keys and calls the
// form's function by name. Both ways close the tables before the file is read.
class SchedulePrintTest : public DueDateTest {
protected:
    void SetUp() override {
        DueDateTest::SetUp();
        // The rows go in out of document order (000002 first, 000001/2 before 000001/1), so the
        // order on paper has to come from the print. 000004 has TIPO "F" and is due on the working
        // day: the customer totals stay right just as long as its 70 is left out.
        makeTable("Q_SCARIG",
                  {due("000002", 1, "CLI2", workingDay(), 300, {{"TIPOP", "B"}, {"DESCRIZ", "Bonifico 30 gg"}}),
                   due("000001", 2, "CLI1", day(2027, 2, 28), 200, {{"PAGATO", "N"}}),
                   due("000001", 1, "CLI1", workingDay(), 100, {{"PAGATO", "S"}, {"DESCRIZ", "Rata 1"}}),
                   due("000003", 1, "CLI1", day(2027, 1, 15), 50, {{"TIPOP", "A"}, {"PAGATO", "S"}}),
                   due("000004", 1, "F001", workingDay(), 70, {{"TIPO", "F"}})});
        documentsOfDueRows();
        makeTable("Q_SCAFOR",
                  {due("000010", 1, "F001", workingDay(), 1500.5, {{"TIPO", "F"}, {"RAG_SOC", "Ferro Spa"}}),
                   due("000011", 1, "F002", day(2027, 1, 10), 99.9, {{"TIPO", "F"}, {"TIPOP", "B"}})});
    }
    // The range spans two calendar years, so that rows due on 19/12/2026 and on 28/02/2027 both
    // fall inside; the other filter fields keep their defaults.
    static accounting::SchedulePrintFilter wholeYear() {
        accounting::SchedulePrintFilter f;
        f.datada = day(2026, 1, 1);
        f.dataa = day(2027, 12, 31);
        return f;
    }
    std::string printed(ScheduleSide side, const accounting::SchedulePrintFilter& f) {
        EXPECT_TRUE(stock::report::choosePrinter());
        accounting::printSchedule(side, f);
        table::closeAll();
        return printFile();
    }
    static std::string heading() {
        return "\nStampa Scadenziario\n" + sp(54) + "pag.0001 Data 19/12/2026\n"
               "Anno Documento Pag.       Cliente                    Scadenza      Importo  Tot.Docum.   Descrizione\n" +
               std::string(120, '-') + "\n";
    }
};

// Total 650 = 100 + 200 + 300 + 50. Paid 150 = 100 + 50, the rows marked "S"; open 500 = 200
// marked "N" + 300 with a blank mark, so blank counts as unpaid.
TEST_F(SchedulePrintTest, TheCustomerPrintListsByDocumentWithTheInvoiceTotalAndThePaidAndOpenSums) {
    // The blanks that end the lines inside the raw string are part of the expected bytes; an
    // editor that strips them breaks the comparison.
    EXPECT_EQ(printed(ScheduleSide::Customers, wholeYear()), crlf(heading() + R"(2026 FT 000001 R Cliente CLI1                       19/12/2026      100,00      300,00 S Rata 1                            
2026 FT 000001 R Cliente CLI1                       28/02/2027      200,00      300,00 N                                   
2026 FT 000002 B Cliente CLI2                       19/12/2026      300,00      300,00   Bonifico 30 gg                    
2026 FT 000003 A Cliente CLI1                       15/01/2027       50,00       50,00 S                                   
)" + std::string(120, '-') + R"(
  Totale :         650.00       Pagato :         150.00       Sospeso:         500.00)"));
}

TEST_F(SchedulePrintTest, ByPartyAndKindTheRowsComeInCodeAndDueDateOrder) {
    accounting::SchedulePrintFilter f = wholeYear();
    f.byParty = true;
    // Kind "R" leaves the two rows of 000001: 100 paid + 200 open = 300.
    f.tipop = "R";
    const std::string out = printed(ScheduleSide::Customers, f);
    const std::size_t first = out.find("19/12/2026      100,00"), second = out.find("28/02/2027      200,00");
    EXPECT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(out.find("000002"), std::string::npos);   // transfer
    EXPECT_EQ(out.find("000003"), std::string::npos);   // advance row, kind "A"
    EXPECT_NE(out.find("  Totale :         300.00       Pagato :         100.00       Sospeso:         200.00"),
              std::string::npos);
}

TEST_F(SchedulePrintTest, TheFormsDefaultsListWhatIsDueTodayForCustomersAndTheSupplierPrintHasItsOwnLayout) {
    // No date is typed, so the form's own range applies and the rows due on 19/12/2026 remain: 100
    // + 300 = 400. Document 000001 still shows 300,00 as its total, although its second row is
    // outside the range.
    keys({K_PGDN, K_ESC});
    macro::callFunction("pr495");
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    EXPECT_EQ(printFile(), crlf(heading() + R"(2026 FT 000001 R Cliente CLI1                       19/12/2026      100,00      300,00 S Rata 1                            
2026 FT 000002 B Cliente CLI2                       19/12/2026      300,00      300,00   Bonifico 30 gg                    
)" + std::string(120, '-') + R"(
  Totale :         400.00       Pagato :         100.00       Sospeso:         300.00)"));

    // The supplier print: the document date, no invoice total, no text.
    keys({K_PGDN, K_ESC});
    // 000011 falls due on 10/01/2027 and is left out, so the total is the single 1500,50.
    macro::callFunction("pr4951");
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    EXPECT_EQ(printFile(), crlf("\nStampa Scadenziario Fornitori\n" + sp(54) + "pag.0001 Data 19/12/2026\n" +
                                "Anno Documento    Data    Pag.       Fornitore                  Scadenza     Importo\n" +
                                std::string(84, '-') + R"(
2026 FT 000010 19/12/2026 R Ferro Spa                          19/12/2026    1500,50  
)" + std::string(84, '-') + R"(
  Totale :          1500.50)"));
}

TEST_F(SchedulePrintTest, AnEmptySelectionStillPrintsTheHeadingAndZeroTotals) {
    accounting::SchedulePrintFilter f;
    f.datada = f.dataa = day(2030, 1, 1);
    EXPECT_EQ(printed(ScheduleSide::Customers, f),
              crlf(heading() + std::string(120, '-') + "\n  Totale :           0.00       Pagato :           0.00"
                                                       "       Sospeso:           0.00"));
}
