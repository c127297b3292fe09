// The release list and card: the switches as a table of cases, the
// additional data stored right-aligned or put back with Esc, and the card's
// customer filter printed as the garment list.
#include <gtest/gtest.h>

#include "customers/kesmo/garments/ril_lista.hpp"
#include "garments_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/print_recorder.hpp"

using base::Value;
using window::Answer;
using namespace event;

TEST(ReleaseSwitches, EachSwitchTestsItsPositionOfTheCode) {
    struct Case {
        const char* code;
        const char* flag;
        bool stock, riass, unprinted, shown;
    };
    const Case cases[] = {
        {"PA00000042", " ", false, false, false, true}, {"PA0S000042", "X", false, false, false, true},
        {"PA0S000042", " ", true, false, false, true},  {"PA00000042", " ", true, false, false, false},
        {"PAR0100001", " ", false, true, false, true},  {"PAR0100001", " ", true, true, false, false},
        {"PARS100001", " ", true, true, false, true},   {"PARS100001", "X", true, true, true, false},
        {"PA00000042", "X", false, false, true, false}, {"PA00000042", " ", false, false, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kesmo::releaseShown(c.code, c.flag, c.stock, c.riass, c.unprinted), c.shown)
            << c.code << " '" << c.flag << "' " << c.stock << c.riass << c.unprinted;
}

class ReleaseListTest : public GarmentsTest {
protected:
    void SetUp() override {
        GarmentsTest::SetUp();
        makeTable("KS_T_BAR", {{{"STAG", "S26"}, {"COD_RIL", "PA00000042"}, {"DISP", "    "}, {"COD_STAB", "  "}},
                               {{"STAG", "W26"}, {"COD_RIL", "PA00000041"}},
                               {{"STAG", "S26"}, {"COD_RIL", "PB0S000007"}, {"DISP", "   5"}}});
        makeTable("KS_R_BAR", {garment("S26", "26PA00000002", "GIACCA TES1BL", "ASS", "C0007777"),
                               garment("S26", "26PB0S000001", "ABITO  TES2RS", "   ", "C0000000", 0, 0, "PB0S000007"),
                               garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234"),
                               garment("S26", "26PA00000003", "BOTT   B10 NE", "   ", "C0001234", 0, 0, "PA00000042", "A")});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"RAG_SOC", "Boutique Rossi"}}});
        makeTable("KS_TAG", {{{"NAZ", "IT"}, {"DROP", "6"}, {"T01", "46"}}});
        kesmo::setCurrentSeason("S26");
        table::closeAll();
        setPublic("prn_pdf", "");
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920}, true);
    }
    void run() {
        kesmo::applySeasonScope("S26");
        EXPECT_EQ(kesmo::ril_lista(), Value(true));
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    Fields header(const std::string& stag, const std::string& code) {
        for (const Fields& f : rows("KS_T_BAR"))
            if (f.at("STAG") == stag && f.at("COD_RIL") == code) return f;
        return {};
    }
};

TEST_F(ReleaseListTest, ABlankDispositionAsksTheAdditionalDataBeforeTheCard) {
    // The first release of the season: its card asks for its data first.
    keys({K_PGDN});
    type("12");
    keys({K_ENTER});
    type("01");
    keys({K_PGDN});
    keys({K_ESC});     // the card
    // Alt+D from the card of the same release: changed, then Esc puts back.
    keys({K_PGDN, 327748});   // Alt+D
    type("99");
    keys({K_ESC});
    keys({K_ESC, K_ESC});
    run();
    const Fields h = header("S26", "PA00000042");
    EXPECT_EQ(h.at("DISP") + "|" + h.at("COD_STAB"), "  12|01");
    EXPECT_EQ(header("W26", "PA00000041").at("DISP"), "    ");
}

TEST_F(ReleaseListTest, TheCardsCustomerFilterIsWhatItsListPrintsAndEndsWithTheCard) {
    // The release has no disposition: the form comes first, left with Esc.
    keys({K_PGDN, K_ESC});
    type("C0001234");                        // the card's customer: filled, so the field ends by itself
    keys({K_ALT_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});                           // the card
    keys({K_F9, K_PGDN});                    // the labels of the whole release, options as they are
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.prints().jobs().size(), 2u);
    std::string list;
    for (const auto& page : hl.prints().jobs()[0]->pages)
        for (const headless::DrawCall& c : page)
            if (c.op == headless::Op::Text) list += c.text + "|";
    EXPECT_NE(list.find("26PA00000001"), std::string::npos) << list;
    EXPECT_NE(list.find("26PA00000003"), std::string::npos) << list;
    EXPECT_EQ(list.find("26PA00000002"), std::string::npos) << list;
    EXPECT_EQ(hl.prints().jobs()[1]->pages.size(), 2u);   // every garment of the release, the filter gone
    EXPECT_EQ(header("S26", "PA00000042").at("FLAG_ST"), "X");
}

TEST_F(ReleaseListTest, ALineTypedNarrowsTheListAndConfirmOpensItsFirstRelease) {
    type("PB");                 // filled: the line's scope is set as the field is left
    keys({K_PGDN});             // PB0S000007 has its disposition: the card at once
    keys({K_ALT_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC, K_ESC});
    run();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    std::string list;
    for (const headless::DrawCall& c : hl.prints().jobs()[0]->pages.at(0))
        if (c.op == headless::Op::Text) list += c.text + "|";
    EXPECT_NE(list.find("S26 Rilascio n. PB0S000007"), std::string::npos) << list;
    EXPECT_NE(list.find("26PB0S000001"), std::string::npos) << list;
    EXPECT_NE(list.find("Totale item: 1"), std::string::npos) << list;
}
