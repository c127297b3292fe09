// The supplier order print of the repair module: the range preset from the
// caller's year, every order of the range printed, the caller's values back.
#include <gtest/gtest.h>

#include "customers/kesmo/repair/ord_for_st.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/macro/variables.hpp"
#include "repair_fixture.hpp"

namespace {

// Drives the supplier order print through its range form and checks which orders come out, and
// where. The caller's variable annofor presets the year, the form's fields give a first and a last
// key, and the orders between them are printed one by one. The text form ends in FILE007.TXT,
// which printed() reads, while the graphic form leaves jobs in the recorder. Queued answers and
// keys must match the order in which the screens ask for them.
class SupplierOrderPrintTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        const auto o = [](const char* y, const char* n) {
            return Row{{"ANNOFOR", y}, {"ORDFOR", n}, {"DAT_ORD", base::Date::fromYmd(2026, 2, 1)}, {"TIPO", "F"},
                       {"CODICE", "F0000001"}, {"RAG_SOC", "Tessitura Alpina"}};
        };
        for (const char* t : {"CCPCO", "Q_TABE02", "Q_TABE03"}) makeTable(t);
        // Stored out of key order, with 2025 and 2027 around the three orders of 2026, so neither
        // file order nor a missing year limit could pass.
        makeTable("ORDFOR", {o("2026", "000003"), o("2025", "000001"), o("2026", "000012"), o("2027", "000001"),
                             o("2026", "000007")});
        table::closeAll();
    }
    std::string printed() { return testsupport::readFile(dir_.path() / "FILE007.TXT"); }
};

TEST_F(SupplierOrderPrintTest, TheOrdersOfARangeAreFoundInKeyOrder) {
    using V = std::vector<std::pair<std::string, std::string>>;
    // A key is the four-digit year followed by the six-digit number, and both ends belong to the
    // range.
    EXPECT_EQ(kesmo::repair::ordersInRange("2026000003", "2026000012"),
              (V{{"2026", "000003"}, {"2026", "000007"}, {"2026", "000012"}}));
    // The lower end need not exist: from 2026000004 the first order found is 000007, and the range
    // runs on into 2027.
    EXPECT_EQ(kesmo::repair::ordersInRange("2026000004", "2027000001"),
              (V{{"2026", "000007"}, {"2026", "000012"}, {"2027", "000001"}}));
    EXPECT_TRUE(kesmo::repair::ordersInRange("2026000012", "2026000003").empty());
    EXPECT_TRUE(kesmo::repair::ordersInRange("2027000002", "2027999999").empty());
}

TEST_F(SupplierOrderPrintTest, EveryOrderOfTheRangeIsPrintedAndTheCallersValuesComeBack) {
    macro::PrivateScope caller;
    caller.declare("annofor", base::Value(std::string("2026")));
    // No order has the number 000099, so finding it again afterwards cannot be a value left over
    // from the range.
    caller.declare("ordfor", base::Value(std::string("000099")));
    hl.answer(Answer::Ok);           // "Funzione di stampa in costruzione"
    keys({K_ENTER});                 // the year as preset
    type("7");
    keys({K_ENTER});                 // 7 reads 000007
    keys({K_PGDN});                  // to 000012, the year's last: preset
    keys({K_ESC});
    // On an exception the boxes shown so far are added to the output, since they tell how far the
    // screens had come; the rethrow keeps the original error.
    try {
        EXPECT_EQ(kesmo::repair::ord_for_st(), base::Value(true));
    } catch (...) {
        ADD_FAILURE() << testing::PrintToString(boxTexts());
        throw;
    }
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().front().text, "Funzione di stampa in costruzione");
    const std::string out = printed();
    // Order 000003 is the first of the year, so its absence shows that the typed 7 replaced the
    // preset.
    EXPECT_EQ(out.find("000003"), std::string::npos) << out;
    EXPECT_NE(out.find("000007"), std::string::npos) << out;
    EXPECT_NE(out.find("000012"), std::string::npos) << out;
    // Read while the caller's scope is still alive, so these are the caller's own variables after
    // the print.
    EXPECT_EQ(macro::findVariable("annofor")->text(), "2026");
    EXPECT_EQ(macro::findVariable("ordfor")->text(), "000099");
}

TEST_F(SupplierOrderPrintTest, TheGraphicFormPrintsEachOrderOnThePrinterItsDialogChooses) {
    for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
        setPublic(v, 0);
    setPublic("prn_pdf", "");
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920}, true);
    macro::PrivateScope caller;
    caller.declare("annofor", base::Value(std::string("2026")));
    hl.answer(Answer::Ok);
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER});   // the preset range, to the print form
    type("Grafica Windows");
    keys({K_PGDN});
    // One dialog for each order: the preset range covers 000003, 000007 and 000012, hence three
    // choices and three jobs.
    for (int i = 0; i < 3; ++i) hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});
    EXPECT_EQ(kesmo::repair::ord_for_st(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(hl.printerDialogs().size(), 3u);
    EXPECT_EQ(hl.prints().jobs().size(), 3u);
    // The graphic form leaves nothing in the text file.
    EXPECT_TRUE(printed().empty());
}

TEST_F(SupplierOrderPrintTest, AnInvertedRangeOrAYearWithoutOrdersClosesTheDialog) {
    macro::PrivateScope caller;
    caller.declare("annofor", base::Value(std::string("2026")));
    hl.answer(Answer::Ok);
    keys({K_ENTER});
    type("12");
    // The first Enter leaves the number 12, the second passes the field between the two numbers;
    // the range then runs from 12 back to 3.
    keys({K_ENTER, K_ENTER});
    type("3");
    keys({K_PGDN});
    EXPECT_EQ(kesmo::repair::ord_for_st(), base::Value(true));
    // No Esc was queued, unlike in the runs that print: the form closes by itself on an empty
    // range.
    EXPECT_EQ(hl.scripted(), 0u);
    // A year with no order: both numbers blank, and nothing lies at or after them.
    caller.declare("annofor", base::Value(std::string("2028")));
    hl.answer(Answer::Ok);
    keys({K_PGDN});
    EXPECT_EQ(kesmo::repair::ord_for_st(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    // Checked once at the end, for both runs.
    EXPECT_TRUE(printed().empty());
}

} // namespace
