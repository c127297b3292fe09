/*
 * Opens and closes forms stacked over a main window and checks what each step leaves behind.
 * ui::GForm with arguments pushes a form, and without arguments it pops the top one, giving back
 * the window, focus and status bar captions that were current before. Captions and keys come from
 * ui::GInfo and from public variables, so the tests set those before opening a form. Expected
 * positions are in pixels with y growing upwards, on a 1024 x 768 desktop with cells of 8 x 16.
 */
#include "screen_fixture.hpp"

#include "platform/macro/variables.hpp"
#include "platform/window/push_button.hpp"

using headless::Op;

TEST_F(ScreenTest, OpenPlacesPaintsAndInheritsTheOpenersKeys) {
    macro::setPublic("sys_utnr", std::string("001"));
    macro::setPublic("sys_ditta", std::string("Rossi srl      "));
    ui::GInfo("pr21", "Fatture");

    ASSERT_TRUE(ui::GForm("Clienti", 10, 40, "C"));
    window::Form& f = form();
    EXPECT_NE(&f, main);
    EXPECT_EQ(ui::topForm(), &f);
    EXPECT_EQ(window::AppFocus(), &f);
    EXPECT_EQ(f.title(), "Clienti");
    EXPECT_EQ(f.rows(), 10);
    EXPECT_EQ(f.cols(), 40);
    EXPECT_EQ(f.modal(), window::ModalState::ApplicationModal);
    // Centred: 10 rows start at row (43.5 - 10) / 2 = 16.75 and 40 columns at (128 - 40 - 3) / 2 =
    // 42.5, plus one column, which gives x = 348 and y = 290.
    EXPECT_EQ(f.pos(), (window::Point{43.5 * 8, 768 - 26.75 * 16 - 50}));
    EXPECT_EQ(f.colorSet(), "N/W, W+/B, B/W, R/W, N/W*");
    // the whole client area filled with the background, then fg on bg left for drawing
    auto boxes = drawn().callsOf(Op::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fill, window::FillMode::Fill);
    // 40 columns of 8 pixels by 10 rows of 16.
    EXPECT_EQ(boxes[0].points[1], (window::Point{320, 160}));
    EXPECT_EQ(boxes[0].attrs.fillColor, ui::defClrBg());
    EXPECT_EQ(f.ps().attrs().lineColor, ui::defClrFg());

    EXPECT_EQ(ui::windowKey(1), "pr21");
    EXPECT_EQ(ui::windowKey(2), "Fatture");
    // GInfo was given two values only, so the third key reads as the "n/d" placeholder.
    EXPECT_EQ(ui::windowKey(3), "n/d");
    EXPECT_EQ(user->caption(), " Utente: 001");
    EXPECT_EQ(info->caption(), " Fatture");
    // The padding blanks of sys_ditta are dropped before " -" is appended.
    EXPECT_EQ(company->caption(), " in uso a: Rossi srl -");

    // An empty first argument keeps the key already set, here "pr21", while the other two are
    // replaced.
    ui::GInfo({}, "Anagrafica", "CLIENTI");
    EXPECT_EQ(ui::windowKey(1), "pr21");
    EXPECT_EQ(ui::windowKey(3), "CLIENTI");
    EXPECT_EQ(info->caption(), " Anagrafica");
}

TEST_F(ScreenTest, CloseRestoresWindowFocusAndCaptionsAndDestroysLateChildren) {
    ui::GInfo("pr21", "Fatture");
    ui::GForm("Uno", 20, 60, "L");
    window::Form* first = &form();
    auto* field = first->add<window::PushButton>(window::Rect{0, 0, 10, 10});
    // Focus goes to a control rather than the form, so the close below must bring back this very
    // control.
    window::SetAppFocus(field);
    ui::GInfo({}, "Righe");

    ui::GForm("Due", 5, 20, "M");
    window::Form* second = &form();
    // One column and one row inside the opener: its last row is 19, and 19 - 1 = 18 rows up, less
    // the 5 rows of the new form. With the first form at (16, 350) this is (24, 558).
    EXPECT_EQ(second->pos(), (window::Point{8 + first->pos().x, 18 * 16 - 5 * 16 + first->pos().y}));
    second->add<window::PushButton>(window::Rect{0, 0, 10, 10});  // after painting
    EXPECT_EQ(ui::formStackDepth(), 2u);
    EXPECT_FALSE(first->acceptsInput());

    window::SetAppWindow(main);  // closing works on the top form, whatever is current
    ASSERT_TRUE(ui::GForm());
    EXPECT_EQ(ui::formStackDepth(), 1u);
    EXPECT_EQ(window::AppWindow(), first);
    EXPECT_EQ(window::AppFocus(), field);
    // "Righe" was set while the first form was on top, so it returns here; "Fatture", set before
    // that form opened, returns only when it closes too.
    EXPECT_EQ(info->caption(), " Righe");
    EXPECT_TRUE(first->acceptsInput());

    ASSERT_TRUE(ui::GForm());
    EXPECT_EQ(window::AppWindow(), main);
    EXPECT_EQ(info->caption(), " Fatture");
    EXPECT_EQ(window::Desktop().children().size(), 1u);  // only the main window is left
    EXPECT_FALSE(ui::GForm());                           // nothing to close
}

TEST_F(ScreenTest, EmptyArgumentsTakeEveryDefault) {
    ui::GForm(std::nullopt);
    EXPECT_EQ(form().title(), "GForm");
    EXPECT_EQ(form().rows(), 41);   // INT((768 - 76) / 16) - 2
    EXPECT_EQ(form().cols(), 124);  // 1024 / 8 - 4
    // Unlifted, row 3 plus 41 rows would put y at 768 - 44 * 16 - 50 = 14, below the bar's top
    // edge at 60 + 18 = 78.
    EXPECT_EQ(form().pos(), (window::Point{16, 78}));  // "L", lifted onto the status bar (main at 60, bar 18)
}

TEST_F(ScreenTest, WaitFormStaysOnTopWhileTheCallerKeepsDrawing) {
    ui::GForm("Stampa", 10, 40, "C");
    window::Form* own = &form();
    ui::ElincON();
    // The wait form is on top of the stack, yet the current window is still the caller's, so its
    // drawing does not land on the wait form.
    EXPECT_EQ(window::AppWindow(), own);
    window::Form* wait = ui::topForm();
    ASSERT_NE(wait, own);
    EXPECT_EQ(wait->title(), "ATTENDERE!");
    EXPECT_EQ(wait->pos(), (window::Point{8, 78}));  // "D": lifted onto the status bar
    EXPECT_EQ(wait->pointer(), window::Pointer::Wait);
    auto texts = headless::Headless::recording(*wait).callsOf(Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Elaborazione in corso");
    EXPECT_EQ(texts[0].attrs.font.family, "impact");
    EXPECT_FALSE(own->acceptsInput());
    ui::Elincoff();
    EXPECT_EQ(ui::topForm(), own);
    EXPECT_EQ(window::AppWindow(), own);
}

TEST_F(ScreenTest, ASeasonScreensTitleNamesTheSeasonElseTheFirm) {
    struct Case {
        const char* stag;
        const char* ditta;
        const char* title;
    };
    // A season of blanks counts as none, and with no firm either the leading " - " goes as well.
    for (const Case& c : {Case{"", "Rossi srl      ", "Rossi srl - Ordini Clienti"},
                          Case{"24E", "Rossi srl", "24E - Ordini Clienti"},
                          Case{"   ", "", "Ordini Clienti"}}) {
        macro::setPublic("sys_stag", std::string(c.stag));
        macro::setPublic("sys_ditta", std::string(c.ditta));
        ASSERT_TRUE(ui::GForm(ui::seasonTitle(" - Ordini Clienti"), 10, 40, "C"));
        EXPECT_EQ(form().title(), c.title) << c.stag << "/" << c.ditta;
        ui::GForm();
    }
}

TEST_F(ScreenTest, AFormNeverCoversTheStatusBarNorPassesTheScreensTop) {
    // The main window stands at y = 60: its status bar reaches 78.
    ASSERT_TRUE(ui::GForm("Ordini", 60, 100, "L"));
    EXPECT_EQ(form().pos().y, 78);
    // 664 / 16 = 41.5, cut to 41 of the 60 rows asked; 78 + 656 + 26 for the title bar ends at
    // 760, within 768.
    EXPECT_EQ(form().rows(), 41);  // INT((768 - 78 - 26) / 16)
    ui::GForm();
}
