// The ERP categories' screen: F9 prints the whole table and the browse stays
// on its row.
#include <gtest/gtest.h>

#include <algorithm>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "kesmo_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/print_recorder.hpp"

using base::Value;
using namespace event;

class CntrvenTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
        // GIACCHE is stored first, yet the browse lists ABITI above it, so file order and screen
        // order differ: one K_DOWN from the top lands on the first record of the file.
        makeTable("KS_CTRV", {{{"CONTROVEN", "GIACCHE"}, {"CATEGOR", "GIA"}, {"DESCRIZ", "Giacche"}},
                              {{"CONTROVEN", "ABITI"}, {"CATEGOR", "ABI"}, {"DESCRIZ", "Abiti"}}});
    }
};

TEST_F(CntrvenTest, F9PrintsTheTableAndTheBrowseStaysOnItsRow) {
    std::vector<std::string> rows;
    // Notes the work area's row whenever the script sends kAct, once before F9 and once after it,
    // so that rows holds the position on both sides of the print.
    screen::bindAction(screen::kAct, [&] { rows.push_back(table::area("KS_CTRV")->fieldGet("CONTROVEN").text()); });
    hl.script(K_DOWN);
    hl.script(screen::kAct);
    hl.script(K_F9);
    // The name must be that of the printer added in SetUp.
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    hl.script(screen::kAct);
    hl.script(K_ESC);
    EXPECT_TRUE(kesmo::fpr_Kesmo("controven", "CN"));
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    // The print passes over both records; a pointer left on ABITI or at the end of the file would
    // show in the second value.
    EXPECT_EQ(rows, (std::vector<std::string>{pad("GIACCHE", 8), pad("GIACCHE", 8)}));
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    std::vector<std::string> texts;
    // Text calls are kept in drawing order, which puts the heading first and the total last.
    for (const headless::DrawCall& c : hl.prints().jobs()[0]->pages.at(0))
        if (c.op == headless::Op::Text) texts.push_back(c.text);
    EXPECT_EQ(texts.front(), "Categorie Omogenee Sigla  Pag. 1/1");
    EXPECT_EQ(texts.back(), "Totale item: 2");
    EXPECT_NE(std::find(texts.begin(), texts.end(), pad("ABITI", 8)), texts.end());
}
