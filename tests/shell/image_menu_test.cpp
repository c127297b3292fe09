#include "dictionary/z_menu.hpp"
#include "platform/window/bitmap.hpp"
#include "shell/image_menu.hpp"
#include "shell/menu_draw.hpp"
#include "shell_fixture.hpp"

using headless::Op;

// Image menus on the headless screen: the screen surface measures every
// character half as wide as it is high, the console font 8 wide and 16 high.
class ImageMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        oldFolder_ = window::resourceFolder();
        window::setResourceFolder(dir_.path().string());
        // The header of a 16 x 16 picture is all a picture's size is read from.
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0", 29);
        testsupport::writeFile(dir_ / "905.png", png);
        setPublic("DEF_MENUCOLOR", base::Array{100.0, 150.0, 200.0});
        // The screen surface as a new process has it: measuring a menu-bar
        // item leaves the bar's font selected there.
        window::Font console;
        console.family = window::kConsoleFont;
        console.width = 8;
        console.height = 16;
        shell::screenSurface().setFont(console);
    }
    void TearDown() override {
        window::setResourceFolder(oldFolder_);
        ShellTest::TearDown();
    }
    shell::XbpImageMenu* menu(const std::string& barText) {
        auto* m = main->add<shell::XbpImageMenu>();
        m->BarText = barText;
        m->Create();
        return m;
    }
    window::Color fade(double p) { return shell::rgbOf(shell::FadeColor({100, 150, 200}, p)); }
    std::string oldFolder_;
};

TEST_F(ImageMenuTest, WithoutSideBarTextThereIsNoBarAndASeparatorMeasuredFirstIsZeroWide) {
    shell::XbpImageMenu* m = menu("");
    EXPECT_FALSE(m->barFont());
    EXPECT_EQ(m->barWidth(), 0);
    EXPECT_EQ(m->itemWidth(), 0);
    m->AddSeparator();
    m->AddItem("~Help", 0);
    m->AddItem("~Nulla");
    m->AddItem("~Aiuto", 905);
    window::Size d;
    m->MeasureItem(1, d);
    EXPECT_EQ(d, (window::Size{0, 5}));
    ASSERT_EQ(m->itemImages().size(), 4u);
    EXPECT_FALSE(m->itemImages()[1]);
    EXPECT_FALSE(m->itemImages()[2]);
    ASSERT_TRUE(m->itemImages()[3]);
    EXPECT_EQ(m->itemImages()[3]->size(), (window::Size{16, 16}));
    m->Destroy();
}

TEST_F(ImageMenuTest, ItemsAreMeasuredWithTheirShortcutJoinedAndTheWidestSetsTheSeparatorsWidth) {
    shell::XbpImageMenu* m = menu("Servizi");
    ASSERT_TRUE(m->barFont());
    EXPECT_EQ(m->barFont()->family, "Arial");
    EXPECT_TRUE(m->barFont()->bold);
    const double bar = m->barWidth();
    EXPECT_EQ(bar, 16);  // 12 points at 96 dots per inch
    // bar + "Servizi" in the console font (7 × 8) + 8 characters of 8 + 15
    EXPECT_EQ(m->itemWidth(), bar + 56 + 64 + 15);
    m->AddItem("~Esci\tAlt+X", 901);
    m->AddSeparator();
    window::Size d;
    m->MeasureItem(1, d);
    // "EsciAlt+X" in the menu font: 9 characters of 8.
    EXPECT_EQ(d, (window::Size{bar + 72 + 64 + 20, 16 + 10}));
    m->MeasureItem(2, d);
    EXPECT_EQ(d, (window::Size{bar + 72 + 64 + 20, 5}));  // the widest measured so far
}

TEST_F(ImageMenuTest, TheFirstItemPaintsTheBackgroundAndBarAndASelectedItemFramesItsImage) {
    shell::XbpImageMenu* m = menu("Servizi");
    m->AddItem("~Aiuto\tF1", 905);
    m->AddSeparator();
    headless::RecordingPresSpace ps({200, 60});
    const double W = m->barWidth();
    m->DrawItem(ps, {1, 1, 1, {0, 30, 200, 30}});
    const auto boxes = ps.callsOf(Op::Box);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].points[1], (window::Point{200, 60}));        // the whole surface
    EXPECT_EQ(boxes[0].attrs.fillColor, fade(10));
    EXPECT_EQ(boxes[1].points[1], (window::Point{W, 60}));          // the side bar
    EXPECT_EQ(boxes[1].attrs.fillColor, fade(90));
    EXPECT_EQ(boxes[2].points[0], (window::Point{W + 5, 30}));      // the image square, framed
    EXPECT_EQ(boxes[2].points[1], (window::Point{W + 31, 59}));
    EXPECT_EQ(boxes[2].attrs.lineColor, fade(100));
    EXPECT_EQ(boxes[3].points[0], (window::Point{W + 31, 30}));     // the highlight after it
    EXPECT_EQ(boxes[3].fill, window::FillMode::Both);
    EXPECT_EQ(boxes[3].attrs.fillColor, fade(50));
    const auto texts = ps.callsOf(Op::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Servizi");                             // reading upward in the bar
    EXPECT_EQ(texts[0].attrs.textAngle, 90);
    EXPECT_EQ(texts[1].text, "F1");                                  // ends 5 inside the text box
    EXPECT_EQ(texts[1].points[0].x, 200 - 5 - 5);
    EXPECT_EQ(texts[1].attrs.halign, window::HAlign::Right);
    ASSERT_EQ(ps.callsOf(Op::Caption).size(), 1u);
    EXPECT_EQ(ps.callsOf(Op::Caption)[0].text, "~Aiuto");
    ASSERT_EQ(ps.callsOf(Op::Bitmap).size(), 1u);
    EXPECT_EQ(ps.callsOf(Op::Bitmap)[0].rect, (window::Rect{W + 10, 30 + 6.5, 16, 16}));

    // A separator is a line at its middle; a disabled caption is pale grey.
    ps.clearCalls();
    m->DrawItem(ps, {2, 1, 0, {0, 25, 200, 5}});
    ASSERT_EQ(ps.callsOf(Op::Line).size(), 1u);
    EXPECT_EQ(ps.callsOf(Op::Line)[0].points[0], (window::Point{W + 10, 27}));
    EXPECT_EQ(ps.callsOf(Op::Line)[0].points[1], (window::Point{200 - 15, 27}));
    ps.clearCalls();
    m->DrawItem(ps, {1, 2, 4, {0, 30, 200, 30}});
    EXPECT_EQ(ps.callsOf(Op::Caption)[0].attrs.textColor, window::Color::index(15));
    EXPECT_EQ(ps.callsOf(Op::Box).size(), 2u);  // no background this time: the image square and the box
}

TEST_F(ImageMenuTest, CreaMenuNewBuildsImagePopUpsOnlyAtItsFirstLevel) {
    window::Menu& bar = main->menuBar();
    EXPECT_EQ(shell::CreaMenu_new(1, 1, bar), static_cast<int>(dict::sys_zMenu().size()) + 1);
    ASSERT_GT(bar.itemCount(), 0);
    auto* first = dynamic_cast<shell::XbpImageMenu*>(bar.item(1).submenu);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), "~Archivi/Tabelle");
    EXPECT_EQ(first->BarText, "Archivi / Tabelle");
    EXPECT_TRUE(bar.item(1).ownerDrawn);
    EXPECT_TRUE(first->drawsItems());
    // Inside: the plain builder's items and plain submenus titled with a blank.
    bool plainSub = false;
    for (int i = 1; i <= first->itemCount(); ++i) {
        EXPECT_FALSE(first->item(i).ownerDrawn);
        if (auto* s = first->item(i).submenu) {
            EXPECT_EQ(dynamic_cast<shell::XbpImageMenu*>(s), nullptr);
            EXPECT_EQ(s->title().back(), ' ');
            plainSub = true;
        }
    }
    EXPECT_TRUE(plainSub);
}

TEST_F(ImageMenuTest, BarItemsMeasureTheirTitleAndPaintTheirState) {
    window::Menu& bar = main->menuBar();
    auto* pop = bar.add<window::Menu>();
    pop->setTitle("~Vendite ");
    bar.addSubmenu(pop);
    window::Size d;
    shell::MeasureMenubarItem(main, bar, 1, d);
    // "Vendite " in the bar font (8 characters of 8) + 10; the height from the
    // width of the font the surface held before (8) + 10.
    EXPECT_EQ(d, (window::Size{74, 18}));

    headless::RecordingPresSpace ps({300, 18});
    shell::DrawMenubarItem(main, bar, ps, {1, 1, 1 | 4, {10, 0, 74, 18}});
    const auto boxes = ps.callsOf(Op::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].points[0], (window::Point{10, 1}));
    EXPECT_EQ(boxes[0].attrs.fillColor, fade(90));
    const auto caps = ps.callsOf(Op::Caption);
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0].text, "~Vendite ");
    EXPECT_EQ(caps[0].rect.x, 15);
    EXPECT_EQ(caps[0].attrs.textColor, window::Color::index(15));  // disabled wins over selected
    ps.clearCalls();
    shell::DrawMenubarItem(main, bar, ps, {1, 1, 0, {10, 0, 74, 18}});
    EXPECT_EQ(ps.callsOf(Op::Box)[0].attrs.fillColor, window::Color::system(-53));
    EXPECT_EQ(ps.callsOf(Op::Caption)[0].attrs.textColor, ps.attrs().textColor);
}
