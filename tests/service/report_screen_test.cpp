// The service-report screen at work: the filter typed into its row, the
// listed reports and the totals bar, the invoicing marks on the list, the
// customers to invoice, and the report form's insert, edit and delete.
#include <algorithm>

#include "platform/event/codes.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "service_fixture.hpp"
#include "support/workstations.hpp"
#include "ui/table_browse.hpp"

using namespace event;
using window::Answer;

namespace {

std::string text(const char* name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

} // namespace

class ReportScreenTest : public ServiceTest {
protected:
    // From the browse, where the read starts, back to the customer fields.
    void toCustomer() { keys({K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB}); }
    void filterRossi() {
        toCustomer();
        type("C");   // one character fills the type: the cursor moves on
        type("ROSSI");
        keys({K_ENTER});
    }
    // The listed reports as the browse shows them: type, code and date.
    static std::vector<std::string> listed() {
        std::vector<std::string> out;
        table::WorkArea& w = service::reports();
        const std::uint32_t at = w.recNo();
        for (w.goTop(); !w.eof(); w.skip(1))
            out.push_back(service::textField(w, "TIPO") + base::Trim(service::textField(w, "CODICE")) + " " +
                          w.fieldGet("DATA").date().dtos());
        w.goTo(at);
        return out;
    }
};

TEST_F(ReportScreenTest, TheFilterListsTheCustomersReportsOfTheYearWithTheAmountAtItsRates) {
    probe([] {
        // The start: every report of the year up to the working date.
        EXPECT_EQ(listed(), (std::vector<std::string>{"CROSSI 20260303", "CVERDI 20260305", "CROSSI 20260310",
                                                      "CROSSI 20260312", "CVERDI 20260320", "FROSSI 20260401"}));
        const service::ReportScreen* s = service::reportScreen();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->totals.righe, 5);
        EXPECT_EQ(s->totals.annullate, 1);
        EXPECT_FALSE(s->totale.has_value());
    });
    filterRossi();
    probe([] {
        EXPECT_EQ(listed(), (std::vector<std::string>{"CROSSI 20260303", "CROSSI 20260310", "CROSSI 20260312"}));
        const service::ReportScreen* s = service::reportScreen();
        EXPECT_EQ(s->totals.righe, 2);
        EXPECT_EQ(s->totals.annullate, 1);
        EXPECT_EQ(s->totals.oreLavoro, 5);
        EXPECT_EQ(s->totals.oreViaggio, 2);
        EXPECT_EQ(s->totals.spese, 15);
        ASSERT_TRUE(s->totale.has_value());
        EXPECT_DOUBLE_EQ(*s->totale, (5 + 2) * 40 + 60 * 1 + 15);
        // The cancelled report is listed in pink, the one with articles in green.
        const auto& colors = s->browse->visibleColors();
        ASSERT_GE(colors.size(), 3u);
        EXPECT_EQ(colors[1][0].first, window::Color::index(12));
        EXPECT_EQ(colors[2][0].first, window::Color::index(3));
    });
    // Only the reports to invoice; a date range before the reports' own.
    keys({K_ENTER, K_ENTER});
    type("X");
    probe([] {
        EXPECT_EQ(listed(), (std::vector<std::string>{"CROSSI 20260303", "CROSSI 20260310"}));
    });
    keys({K_SH_TAB, K_SH_TAB, K_SH_TAB});
    type("01012025");
    keys({K_ENTER});
    probe([] {
        EXPECT_EQ(listed(), (std::vector<std::string>{"CROSSI 20251220", "CROSSI 20260303", "CROSSI 20260310"}));
    });
    keys({K_ESC});
    runProgram("tovq_cli");
}

TEST_F(ReportScreenTest, MarksSetAndTakenBackOnTheListKeepTheCancelledReport) {
    filterRossi();
    keys({altLetter('F')});
    hl.answer(Answer::Ok);           // "Confermi fatturazione lista rapportini?"
    probe([] { EXPECT_EQ(service::reports().lockList().size(), 0u); });
    keys({K_ESC});
    runProgram("tovq_cli");
    EXPECT_EQ(marks(), (std::vector<std::string>{"20251220 CROSSI [ ]", "20260303 CROSSI [*]", "20260305 CVERDI [ ]",
                                                 "20260310 CROSSI [*]", "20260312 CROSSI [A]", "20260320 CVERDI [*]",
                                                 "20260401 FROSSI [*]"}));
    filterRossi();
    keys({altLetter('A')});
    hl.answer(Answer::Ok);
    // Cancel at the question changes nothing.
    keys({altLetter('F')});
    hl.answer(Answer::Cancel);
    keys({K_ESC});
    runProgram("tovq_cli");
    EXPECT_EQ(marks(), (std::vector<std::string>{"20251220 CROSSI [ ]", "20260303 CROSSI [ ]", "20260305 CVERDI [ ]",
                                                 "20260310 CROSSI [ ]", "20260312 CROSSI [A]", "20260320 CVERDI [*]",
                                                 "20260401 FROSSI [*]"}));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Fattura Lista rapportini: Confermi fatturazione lista rapportini?",
                              "Azzera fatturazione Lista rapportini: Confermi Azzeramento fatturazione lista rapportini?",
                              "Fattura Lista rapportini: Confermi fatturazione lista rapportini?"}));
}

TEST_F(ReportScreenTest, MarksAreRefusedWithoutACustomerAndAnEmptyListSaysSo) {
    const std::vector<std::string> before = marks();
    keys({altLetter('F')});
    hl.answer(Answer::Ok);
    // A customer with no report: the list is empty.
    toCustomer();
    type("C");
    type("BIANCHI");
    keys({K_ENTER, altLetter('A')});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("tovq_cli");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Fattura Lista rapportini: Per sicurezza, non puoi FATTURARE la lista rapportini\r\nse "
                              "il filtro tipo/cliente e' vuoto.",
                              "Azzera fatturazione Lista rapportini: Lista vuota"}));
    EXPECT_EQ(marks(), before);
}

TEST_F(ReportScreenTest, AReportHeldElsewhereLeavesTheWholeListUnmarked) {
    const std::vector<std::string> before = marks();
    table::closeAll();
    testsupport::LockHolder other("RAPPO", 1);   // the ROSSI report of 10 March
    ASSERT_TRUE(other.locked());
    filterRossi();
    keys({altLetter('F')});
    hl.answer(Answer::Ok);    // the question
    keys({K_ESC});            // the retries given up
    hl.answer(Answer::Ok);    // the interruption
    probe([] { EXPECT_EQ(service::reports().lockList().size(), 0u); });
    keys({K_ESC});
    runProgram("tovq_cli");
    EXPECT_EQ(marks(), before);
}

TEST_F(ReportScreenTest, TheCustomersToInvoicePutTheirPeriodIntoTheFilter) {
    keys({altLetter('L')});
    probe([] {
        window::Form* f = ui::currentForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->title(), "Rapportini da fatturare per Cliente");
    });
    keys({K_ENTER});   // the first row, the oldest
    probe([] {
        EXPECT_EQ(text("tipo"), "C");
        EXPECT_EQ(text("codice"), "ROSSI   ");
        EXPECT_EQ(macro::findVariable("datada")->date(), base::Date::fromYmd(2025, 12, 20));
        EXPECT_EQ(macro::findVariable("dataa")->date(), base::Date::fromYmd(2026, 3, 10));
        EXPECT_EQ(text("dafatt"), " ");
        EXPECT_EQ(listed(), (std::vector<std::string>{"CROSSI 20251220", "CROSSI 20260303", "CROSSI 20260310"}));
    });
    keys({K_ESC});
    runProgram("tovq_cli");
}
