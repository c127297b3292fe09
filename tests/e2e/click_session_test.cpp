// Sessions of the real program under a virtual X display, as a clerk uses
// it with the mouse: a number field reached by a click takes the digits
// typed as one reached by Return does.
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

constexpr const char* kVatForm = ".*Tabella Aliquote IVA";

// Opens the menu entry `caption`, giving each menu the moment it needs.
void openEntry(Screen& s, const std::string& caption) {
    const std::vector<std::string> way = menuKeys(caption);
    ASSERT_FALSE(way.empty()) << caption;
    ASSERT_TRUE(s.window("Quivo v\\..*", 30s)) << s.titles();
    s.keys({way[0]});
    for (std::size_t k = 1; k < way.size(); ++k) {
        std::this_thread::sleep_for(300ms);
        s.keys({way[k]}, 40);
    }
}

} // namespace

// Tabella IVA: code 22 edited with Return down to "Indetraibilita' %",
// code 10 with a click on it; 4 typed into each stores 4.00, not 40.00.
TEST_F(SessionTest, ANumberReachedByAClickTakesTheDigitsAsOneReachedByReturn) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_TABE03", {{"COD_IVA", Value("10")}, {"DES_IVA", Value("Iva 10%")}, {"ALI_IVA", Value(10)}});
    });
    start("e2e_click_vat.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openEntry(*screen_, "Tabella Iva"));
    ASSERT_TRUE(window(kVatForm)) << titles();
    type("22");
    keys({"Return"});
    std::this_thread::sleep_for(800ms);
    keys({"Return", "Return"});  // description, rate
    type("4");
    screenshot("e2e_click_vat_return.png");
    keys({"Next"});  // kept from the field itself
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(window(kVatForm)) << titles();
    type("10");
    keys({"Return"});
    std::this_thread::sleep_for(800ms);
    // The form is 15 x 56 cells; the field stands on row 8 from column 18.
    screen_->clickCell(windows(kVatForm).back(), 15, 56, 8, 19);
    std::this_thread::sleep_for(500ms);
    type("4");
    screenshot("e2e_click_vat_click.png");
    keys({"Next"});
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(escapeFrom(kVatForm)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> rows;
    inData([&] { rows = readTable("Q_TABE03", {"COD_IVA", "INDETRA"}); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"22 ", "4"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"10 ", "4"}));
}
