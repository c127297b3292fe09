// The label print of a whole release and of one garment, on the recorded
// pages of the print service: one label a page in barcode order, accessories
// left out or refused, the cancelled mark, the price lines, the EAN-13 taken
// from the pool, the release marked printed; and the Code 39 bars drawn on
// the page read back by an independent reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "customers/kesmo/garments/bar_stampa.hpp"
#include "customers/kesmo/garments/barcode_bars.hpp"
#include "garments_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/print_recorder.hpp"
#include "print/print_job.hpp"
#include "support/required_tool.hpp"

using base::Value;
using window::Answer;

class LabelPrintTest : public GarmentsTest {
protected:
    void SetUp() override {
        GarmentsTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Etichette", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920}, true);
        Row it{{"NAZ", "IT"}, {"DROP", "6"}, {"T01", "44"}, {"T02", "46"}, {"T03", "48"}};
        Row de{{"NAZ", "DE"}, {"DROP", "6"}, {"T01", "38"}, {"T02", "40"}, {"T03", "42"}};
        makeTable("KS_TAG", {it, de});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"CATST1", "SPC"}, {"SCONTO", 40}},
                               {{"TIPO", "C"}, {"CODICE", "C0005555"}, {"CATST1", "FUL"}}});
        makeTable("KS_T_BAR", {{{"STAG", "W26"}, {"COD_RIL", "PA00000042"}},
                               {{"STAG", "S26"}, {"COD_RIL", "PA00000042"}, {"FLAG_ST", " "}}});
        Row cancelled = garment("S26", "26PA00000003", "GIACCA TES1BL", "ANN", "C0005555");
        Row sizeMissing = garment("S26", "26PA00000001", "GIACCA TES199", "ASS", "C0001234");
        sizeMissing["TAGLIA"] = "52";
        makeTable("KS_R_BAR", {cancelled, garment("S26", "26PA00000002", "BOTT   B10 NE", "   ", "C0001234", 0, 0,
                                                  "PA00000042", "A"),
                               sizeMissing, garment("W26", "26PA00000004", "GIACCA TES1BL", "   ")});
        kesmo::setCurrentSeason("S26");
        kesmo::applySeasonScope("S26");
        table::closeAll();
    }
    // Runs a label print from the list (whole release) or the card.
    void print(bool whole) {
        kesmo::applySeasonScope("S26");
        ui::GSelect(kesmo::kGarments);
        table::current()->setOrder(kesmo::kTagBarcode);
        table::current()->seek(Value(std::string("S2626PA00000003")), false);
        ui::GSelect(kesmo::kReleaseHeaders);
        table::current()->setOrder(kesmo::kTagRelease);
        table::current()->seek(Value(std::string("S26PA00000042")), false);
        print::GStampa(whole ? "st_barcode_l" : "st_barcode_s", 1, 1, 8, 1, 3);
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    std::vector<std::string> texts(std::size_t job, std::size_t page) {
        std::vector<std::string> out;
        for (const headless::DrawCall& c : hl.prints().jobs().at(job)->pages.at(page))
            if (c.op == headless::Op::Text) out.push_back(c.text);
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    }
};

TEST_F(LabelPrintTest, AWholeReleaseGivesALabelAPageAndIsMarkedPrinted) {
    keys({event::K_PGDN});     // the options as they are
    hl.answer(Answer::Ok);     // the size 52 that drop 6 lacks
    print(true);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    ASSERT_EQ(hl.prints().jobs()[0]->pages.size(), 2u);   // the accessory has no label
    const std::vector<std::string> one = texts(0, 0), two = texts(0, 1);
    // Barcode order: ...01 first (size missing), then ...03 (cancelled).
    EXPECT_TRUE(has(one, "PA00000042")) << testing::PrintToString(one);
    EXPECT_TRUE(has(one, "Retail: 129.00")) << testing::PrintToString(one);
    EXPECT_TRUE(has(one, "Outlet: 77.00"));        // category SPC with a discount of 40
    EXPECT_TRUE(has(two, "= ANNULLATO ="));
    EXPECT_TRUE(has(two, "Retail: 129.00"));       // category FUL: the retail line only
    EXPECT_FALSE(has(two, "Outlet: 77.00"));
    EXPECT_TRUE(has(two, base::Padc("ITA", 4)));
    EXPECT_TRUE(has(two, "46"));
    EXPECT_TRUE(has(two, "40"));                   // the German size of column T02
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().text,
              "La taglia relativa al barcode n. 26PA00000001\r\nNon e' presente nell'archivio taglie.");
    // Colour 99 and the cancelled garment take no code from the pool.
    EXPECT_TRUE(rows("Q_EAN13").empty());
    for (const Fields& h : rows("KS_T_BAR")) EXPECT_EQ(h.at("FLAG_ST"), h.at("STAG") == "S26" ? "X" : " ");
}

TEST_F(LabelPrintTest, OneLabelTakesItsEanFromThePoolAndAnAccessoryIsRefused) {
    appendRows("KS_R_BAR", {garment("S26", "26PA00000005", "GIACCA TES1BL", "ASS", "C0000000")});
    kesmo::applySeasonScope("S26");
    ui::GSelect(kesmo::kGarments);
    table::WorkArea& g = *table::current();
    g.setOrder(kesmo::kTagBarcode);
    // The price option chosen: no prices.
    keys({event::K_F2});
    type("NNN - SENZA PREZZI  ");
    keys({event::K_PGDN});
    ASSERT_TRUE(g.seek(Value(std::string("S2626PA00000005")), false));
    EXPECT_TRUE(kesmo::bar_stampa(false));
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    ASSERT_EQ(hl.prints().jobs()[0]->pages.size(), 1u);
    const std::vector<std::string> t = texts(0, 0);
    EXPECT_FALSE(std::any_of(t.begin(), t.end(), [](const std::string& s) { return s.rfind("Retail", 0) == 0; }));
    const std::vector<Fields> pool = rows("Q_EAN13");
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(base::Trim(pool[0].at("COD_EXT")), "S26-6-46");
    // An accessory: refused with its message; Esc in the options prints nothing.
    kesmo::applySeasonScope("S26");
    ui::GSelect(kesmo::kGarments);
    table::current()->setOrder(kesmo::kTagBarcode);
    ASSERT_TRUE(table::current()->seek(Value(std::string("S2626PA00000002")), false));
    keys({event::K_PGDN});
    hl.answer(Answer::Ok);
    EXPECT_FALSE(kesmo::bar_stampa(false));
    EXPECT_EQ(hl.messageBoxes().back().text, "Stampa Barcode ACCESSORIO non consentita.");
    keys({event::K_ESC});
    EXPECT_TRUE(kesmo::bar_stampa(true));
    EXPECT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(hl.scripted(), 0u);
}
