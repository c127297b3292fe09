#include "screen_fixture.hpp"

#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/bitmap.hpp"
#include "platform/window/push_button.hpp"
#include "support/temp_dir.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"

using headless::Op;
using window::Point;

namespace {

// The theme's pictures: the header of a 1 x 1 PNG is all the toolkit reads.
void writePicture(const testsupport::TempDir& dir, int id) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01", 16);
    testsupport::writeFile(dir / (std::to_string(id) + ".png"), png);
}

std::vector<window::PushButton*> buttons(window::Form& f) {
    std::vector<window::PushButton*> out;
    for (const auto& c : f.children())
        if (c->kind() == window::Kind::PushButton)
            out.push_back(static_cast<window::PushButton*>(c.get()));
    return out;
}

} // namespace

TEST_F(ScreenTest, PuliWipesAndPaintsBandsWatermarkAndPanels) {
    testsupport::TempDir res;
    for (int id : {11, 21})
        writePicture(res, id);
    const std::string oldFolder = window::resourceFolder();
    window::setResourceFolder(res.str());

    ui::GForm("F", 25, 80, "L");  // last row 24, last column 79
    form().add<window::PushButton>(window::Rect{0, 0, 10, 10});
    form().writeAt(5, 5, "old");
    drawn().clearCalls();
    ui::Puli("up_dn_new");
    EXPECT_TRUE(form().children().empty());
    EXPECT_EQ(form().cellRow(5).substr(5, 3), "   ");
    auto bm = drawn().callsOf(Op::Bitmap);
    ASSERT_EQ(bm.size(), 2u);  // band and top-right picture; no bottom picture in this theme
    EXPECT_EQ(bm[0].rect, (window::Rect{0, 16 * 22 - 4, 79 * 8 + 4, 16 * 25 - 1 - (16 * 22 - 4)}));
    EXPECT_EQ(bm[1].rect.x, 59 * 8);
    auto texts = drawn().callsOf(Op::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "NUOVO");
    EXPECT_EQ(texts[0].attrs.textColor, window::Color::index(1));  // the shadow first
    EXPECT_EQ(texts[0].points[0], (Point{78.3 * 8, (24 - 1.5) * 16 + 2}));
    EXPECT_EQ(texts[1].points[0], (Point{78 * 8, (24 - 1.35) * 16 + 2}));
    EXPECT_EQ(texts[1].attrs.font.height, 32);
    // DEF_BMP_DN 0: the bottom band is a shadow box
    bool shadowBand = false;
    for (const auto& b : drawn().callsOf(Op::Box))
        shadowBand |= b.points[0] == Point{4, 0} && b.attrs.fillColor == ui::defClrSh();
    EXPECT_TRUE(shadowBand);
    EXPECT_EQ(form().ps().attrs().lineColor, ui::defClrFg());

    drawn().clearCalls();
    ui::Puli("RT_UP_NEW");
    EXPECT_EQ(drawn().callsOf(Op::Bitmap).size(), 1u);  // no top-right picture beside a panel
    drawn().clearCalls();
    ui::Puli("EDIT");
    EXPECT_TRUE(drawn().callsOf(Op::Text).empty());      // the watermark belongs to the band
    EXPECT_TRUE(drawn().callsOf(Op::Bitmap).empty());
    drawn().clearCalls();
    ui::Puli();
    EXPECT_EQ(drawn().calls().size(), 1u);               // only the background
    window::setResourceFolder(oldFolder);

    drawn().clearCalls();
    ui::tipo(2);
    ui::tipo(1, 5);
    auto t = drawn().callsOf(Op::Text);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1].text, "Creazione");
    EXPECT_EQ(t[1].points[0], (Point{79 * 8, (24 - 1.2) * 16 + 2}));
    EXPECT_EQ(t[1].attrs.halign, window::HAlign::Right);
    EXPECT_EQ(t[3].points[0], t[1].points[0]);
}

TEST_F(ScreenTest, StandardButtonsPostTheirEvents) {
    ui::GForm("F", 20, 80, "L");
    drawn().clearCalls();
    EXPECT_FALSE(ui::PBUTT("Esci"));
    EXPECT_TRUE(form().children().empty());
    ASSERT_TRUE(ui::PBUTT("ok"));
    auto b = buttons(form());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->rect(), (window::Rect{53 * 8, 0.5 * 16, 100, 24}));
    EXPECT_EQ(b[0]->pictureId(), 110);
    // With no picture file the screen shows what the picture says.
    EXPECT_FALSE(b[0]->picture());
    EXPECT_EQ(b[0]->pictureWords(), "Conferma F10");
    EXPECT_EQ(b[0]->caption(), "");
    EXPECT_FALSE(b[0]->pointerFocus());
    EXPECT_TRUE(b[0]->visible());
    EXPECT_EQ(b[0]->font().family, "Helv");
    b[0]->press();
    EXPECT_TRUE(event::HandleAppEvent(event::AppEvent(0)));
    EXPECT_EQ(event::AppEvent(0).code, event::K_PGDN);

    // a picker behind the third field: shadow frame, its own event number
    form().setCursor(5, 30);
    ASSERT_TRUE(ui::PBUTT("date", 3));
    window::PushButton* picker = buttons(form()).back();
    EXPECT_EQ(picker->rect().x, 30.4 * 8);
    EXPECT_EQ(picker->font().family, "Webdings");
    EXPECT_EQ(drawn().callsOf(Op::Box).size(), 1u);  // the DEF_VGA frame
    picker->press();
    event::HandleAppEvent(event::AppEvent(0));
    EXPECT_EQ(event::AppEvent(0).code, event::E_PICK_LIST + 3);

    int confirmed = 0;
    macro::registerFunction("Conferma", [&](std::span<const base::Value>) {
        ++confirmed;
        return base::Value(true);
    });
    ASSERT_TRUE(ui::PBUTT("OK"));
    buttons(form()).back()->press();
    event::HandleAppEvent(event::AppEvent(0));
    EXPECT_EQ(confirmed, 1);
}

TEST_F(ScreenTest, PushButtonShadowMovesTheCallersPosition) {
    ui::GForm("F", 20, 80, "L");
    drawn().clearCalls();
    std::array<double, 2> pos{5, 10};
    auto* b = ui::PushButton(pos, {100, 24}, std::string("Ins."), [] {}, std::nullopt, true);
    EXPECT_EQ(pos[1], 10.4);
    EXPECT_EQ(b->caption(), "Ins.");
    EXPECT_EQ(b->rect(), (window::Rect{10.4 * 8, 14 * 16, 100, 24}));
    auto frame = drawn().callsOf(Op::Box);
    ASSERT_EQ(frame.size(), 1u);  // style 2: 12.5 columns by 1.5 rows at row 5, column 10.4
    EXPECT_EQ(frame[0].points[0], (Point{10.4 * 8 - 1, 14 * 16 - 1}));
    EXPECT_EQ(frame[0].points[1], (Point{(10.4 + 12.5) * 8, 15.5 * 16}));
}

TEST_F(ScreenTest, PrintCuesSetThePointerAndOpenThePrintFile) {
    int viewed = 0;
    macro::registerFunction("pr73", [&](std::span<const base::Value>) {
        ++viewed;
        return base::Value();
    });
    ui::GForm("F", 20, 80, "L");
    ui::StincON();
    ui::StincON();
    EXPECT_EQ(form().pointer(), window::Pointer::Wait);
    struct Case { const char* prn; int views; };
    for (const Case& c : {Case{"FILE001.TXT", 1}, Case{"lpt1", 0}, Case{"file001.txt", 0}}) {
        viewed = 0;
        macro::setPublic("sys_prn", std::string(c.prn));
        ui::StincOFF();
        EXPECT_EQ(viewed, c.views) << c.prn;
        EXPECT_EQ(form().pointer(), window::Pointer::Arrow);
    }
}
