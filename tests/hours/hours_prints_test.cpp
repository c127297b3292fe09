// The ledger's prints from their dialog: the list of a range of codes and the
// cards, one page each, with the figures the card shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "hours_fixture.hpp"
#include "platform/headless/print_recorder.hpp"
#include "print/print_job.hpp"
#include "ui/table_access.hpp"

using base::Value;
using namespace event;
using window::Answer;

// Tests queue the keys and answers first and call run() last, which plays them through the dialog
// and the print; the pages are then read back from the recorder. The dialog stays open after a
// print, so each script ends with Esc.
class HoursPrintTest : public HoursTest {
protected:
    void SetUp() override {
        HoursTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
        // Replaces the settings table: 2026 is the year printed on the card, 1.2500 the factor on
        // maternity and nursing.
        settings("2026", " 1.2500");
    }
    // The print routine as the list runs it, over the keys scripted.
    void run() {
        ASSERT_TRUE(ui::GSelect("CONT_DIP"));
        table::current()->goTop();
        print::GStampa("cont_dip_st", 1, 2, 1, 1, 4);
        // A key left over means the dialog closed earlier than the script expected.
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // The range typed over the dialog's values, then confirmed.
    void range(const std::string& kind, const std::string& from, const std::string& to) {
        // The kind gets no Enter after it, so it must fill its field: LISTA carries a trailing
        // space to reach the six characters of SCHEDE. Codes shorter than eight need Enter to move
        // on; after a full to-code PgDn confirms instead.
        type(kind);
        type(from);
        if (from.size() < 8) keys({K_ENTER});
        type(to);
        if (to.size() < 8) keys({K_ENTER});
        else keys({K_PGDN});
        hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    }
    // Keeps the order of drawing, which lets a test find a value by the label before it. at()
    // throws on a page that does not exist.
    static std::vector<std::string> texts(const headless::PrintedJob& job, std::size_t page) {
        std::vector<std::string> out;
        for (const headless::DrawCall& c : job.pages.at(page))
            if (c.op == headless::Op::Text) out.push_back(c.text);
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(HoursPrintTest, TheListOfTheWholeRangeInCodeOrder) {
    // PgDn accepts the dialog's own values, which the heading shows as the list from A1 to B20.
    keys({K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(job.setup.orientation, prn::Orientation::Portrait);
    // The fixture stores B20, A1, B1, so the rows here prove the sort by code. Balances it left
    // out print as 0.00.
    const std::vector<std::string> expected{
        "Liste dipendenti dal A1       al B20       Pag. 1/1", "Cod.Dip.", "Cognome e Nome", "Ore", "Saldo PR,",
        "Saldo 13", "Saldo Re", "Saldo Ri",
        "A1      ", pad("ROSSI MARIO", 30), "  64.81", "  710.00", "    0.00", "    0.00", "    0.00",
        "B1      ", pad("BIANCHI LUCA", 30), "   0.00", "    0.00", "    0.00", "    0.00", "    0.00",
        "B20     ", pad("VERDI ANNA", 30), " -12.50", "    0.00", "    0.00", "    0.00", "    0.00",
        "Totale item: 3"};
    EXPECT_EQ(texts(job, 0), expected);
}

// Which employees each print takes for a range: the list compares whole
// codes, the cards the first characters as many as the to-code has.
TEST_F(HoursPrintTest, RangesOfBothPrints) {
    struct Case {
        const char* kind;
        const char* from;
        const char* to;
        std::vector<std::string> codes;
    };
    // B20 sorts after B2, so the list to B2 stops at B1. For the cards B20 is cut to the to-code's
    // length, becomes B2 and is printed; against B1 it is still B2 and stays out. A2 is no
    // employee's code: the range starts at the next one, B1.
    const Case cases[] = {
        {"LISTA ", "A1", "B", {"A1"}},
        {"SCHEDE", "A1", "B", {"A1", "B1", "B20"}},
        {"LISTA ", "A1", "B2", {"A1", "B1"}},
        {"SCHEDE", "A1", "B2", {"A1", "B1", "B20"}},
        {"SCHEDE", "B", "B1", {"B1"}},
        {"LISTA ", "A2", "B1", {"B1"}},
        {"SCHEDE", "A2", "B1", {"B1"}},
        {"LISTA ", "B1", "B1", {"B1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + c.from + "-" + c.to);
        // Jobs pile up over the rows, and the check below wants this row's alone.
        hl.prints().clearJobs();
        range(c.kind, c.from, c.to);
        keys({K_ESC});
        run();
        ASSERT_EQ(hl.prints().jobs().size(), 1u);
        const headless::PrintedJob& job = *hl.prints().jobs()[0];
        std::vector<std::string> codes;
        if (std::string(c.kind) == "SCHEDE") {
            EXPECT_EQ(job.setup.orientation, prn::Orientation::Landscape);
            for (std::size_t p = 0; p < job.pages.size(); ++p) {
                const std::vector<std::string> t = texts(job, p);
                const auto it = std::find(t.begin(), t.end(), "Dipendente.");
                ASSERT_NE(it, t.end());
                // The text drawn right after the label starts with the code padded to eight
                // characters, then the name.
                codes.push_back(base::Trim(it[1].substr(0, 8)));
            }
        } else {
            // Balances such as 710.00 are eight characters wide too, but start with a blank, and
            // the heading Cod.Dip. starts with C.
            for (const std::string& t : texts(job, 0))
                if (t.size() == 8 && (t[0] == 'A' || t[0] == 'B')) codes.push_back(base::Trim(t));
        }
        EXPECT_EQ(codes, c.codes);
    }
}

// Both ranges go into one run: after each message the dialog takes a fresh range, and Esc then
// leaves it with nothing printed.
TEST_F(HoursPrintTest, AWrongRangeIsToldAndTheDialogStays) {
    range("LISTA ", "C", "D");      // beyond every code
    hl.answer(Answer::Ok);
    range("LISTA ", "B1", "A1");    // to before from
    hl.answer(Answer::Ok);
    keys({K_ESC});
    hl.answerPrinter(std::nullopt);  // not asked
    run();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Errore: codici fuori intervallo.",
                                                   "Errore: verifica intervallo codici"}));
    EXPECT_TRUE(hl.prints().jobs().empty());
}

TEST_F(HoursPrintTest, TheCardShowsEachLineOfTheCalculation) {
    ASSERT_TRUE(ui::GSelect("CONT_DIP"));
    table::WorkArea& w = *table::current();
    // Record 2 is A1, in the order the fixture stores them.
    w.goTo(2);
    ASSERT_TRUE(w.rlock());
    // Twelve months at 100 make the ratio 1, so the 1000.00 expected below is the whole PR_PROD.
    for (const auto& [f, v] : std::vector<std::pair<const char*, double>>{
             {"FERIE_MAT", 6}, {"FERIE_VAL", 160}, {"MENINC_MAT", 8}, {"PR_PROD", 1000}, {"SCI_MAT", 8},
             {"RAPP1_MAT", 12}, {"RAPP1_VAL", 100}, {"AF_PR_MAT", 2}, {"AF_PR_VAL", 10}, {"ALL_MAT", 208}})
        w.fieldPut(f, Value(v));
    w.commit();
    table::closeAll();
    range("SCHEDE", "A1", "A1");
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    ASSERT_EQ(job.pages.size(), 1u);
    const std::vector<std::string> t = texts(job, 0);
    // Holidays 6/12 of 160, the absences' -0.95, strikes 1000 x 8 / 2080, the
    // maternity leave 2 x 10 x 0.8 x 1.25 and nursing 1000 x 1.25 x 208 / 2080.
    for (const char* s : {"  80.00", "  -0.95", "    3.85", "   20.00", "  125.00", " 1000.00", "2026",
                          "A1       - ROSSI MARIO                   ", "OPERAIO 3 LIV.                ",
                          "maternita'                                        "})
        EXPECT_TRUE(has(t, s)) << s;
    // The second period is left out; the advance labels come through the
    // conversion into the table code page, where the degree sign is 248.
    EXPECT_FALSE(has(t, "e di n."));
    // The degree sign may come out as the single byte F8 or as the UTF-8 pair C2 B0; either
    // passes.
    EXPECT_TRUE(has(t, "1\xF8 ACCONTO  (con stip. LUG)") || has(t, "1\xC2\xB0 ACCONTO  (con stip. LUG)"));
}
