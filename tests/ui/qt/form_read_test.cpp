// A form read on a real (offscreen) Qt window: the typed buffer and the caret
// in its PNG, taken while the field is being read.
#include <gtest/gtest.h>

#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/window/backend.hpp"
#include "platform/window/form.hpp"
#include "platform/window/pres_space.hpp"
#include "platform/window/toolkit.hpp"
#include "png_pixels.hpp"
#include "support/temp_dir.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/puli.hpp"
#include "ui/read_engine.hpp"

namespace {

// Pixels of a cell (row, col) lighter than grey, counted from the image's top.
int lightPixels(const PngPixels& img, int row, int col, int cw, int ch) {
    int n = 0;
    for (int x = col * cw; x < (col + 1) * cw; ++x)
        for (int y = row * ch; y < (row + 1) * ch - 3; ++y)
            if (img.at(x, y) > 200) ++n;
    return n;
}

// Pixels of a cell darker than grey, above its last three rows (the caret's).
int darkPixels(const PngPixels& img, int row, int col, int cw, int ch) {
    int n = 0;
    for (int x = col * cw; x < (col + 1) * cw; ++x)
        for (int y = row * ch; y < (row + 1) * ch - 3; ++y)
            if (img.at(x, y) < 100) ++n;
    return n;
}

} // namespace

TEST(FormRead, TypedBufferAndCaretShowInThePng) {
    ui::GForm("Lettura", 10, 40, "C");
    window::Form& f = *ui::topForm();
    ui::Puli();
    base::Value code(std::string(8, ' '));
    get::GetList list;
    get::addGet(list, 3, 10, get::varOf(code), "codice");

    testsupport::TempDir dir;
    const std::string path = (dir / "read.png").string();
    bool saved = false;
    event::hotKeys().bind(event::K_F11, [&](const base::Value&, const base::Value&, event::EventTarget*) {
        saved = window::SavePng(f, path);
        return base::Value();
    });
    for (int k : {int('A'), int('B'), event::K_F11, event::K_PGDN}) event::PostAppEvent(k, {}, {}, &f);
    EXPECT_EQ(ui::GRead(list), event::K_PGDN);
    event::hotKeys().unbind(event::K_F11);
    EXPECT_EQ(code, base::Value("AB      "));
    ASSERT_TRUE(saved);

    const PngPixels img = readPng(path);
    const int cw = static_cast<int>(f.cellWidth()), ch = static_cast<int>(f.cellHeight());
    ASSERT_EQ(img.width, 40 * cw);
    // typed in, the field is no longer drawn selected: the letters stand in
    // dark text on the field's own light colour, the cell after them is empty
    EXPECT_GT(darkPixels(img, 3, 10, cw, ch), 3);
    EXPECT_GT(darkPixels(img, 3, 11, cw, ch), 3);
    EXPECT_EQ(darkPixels(img, 3, 12, cw, ch), 0);
    EXPECT_GT(lightPixels(img, 3, 12, cw, ch), 3 * cw);
    // the caret: the overstrike cursor at the bottom of the cell after them
    EXPECT_EQ(img.at(12 * cw + cw / 2, 4 * ch - 1), 0);
    EXPECT_NE(img.at(13 * cw + cw / 2, 4 * ch - 1), 0);
    ui::GForm();
}

// The desktop with no form open, at the start and after a form was read and
// left, shows no caret in its top-left cell (where its text cursor stands).
TEST(FormRead, TheDesktopWithNoFormOpenDrawsNoCaret) {
    window::FormSetup s;
    s.title = "Scrivania";
    s.rows = 10;
    s.cols = 40;
    window::Form* desk = window::CreateForm(s);
    desk->menuBar();
    window::PresSpace& ps = desk->ps();
    ps.setFillColor(window::Color::rgb(255, 255, 255));
    ps.box({0, 0}, {desk->size().w, desk->size().h}, window::FillMode::Fill);
    desk->setCursor(0, 0);
    window::SetAppWindow(desk);
    window::SetAppFocus(desk);

    testsupport::TempDir dir;
    const std::string path = (dir / "desk.png").string();
    for (const bool afterForm : {false, true}) {
        SCOPED_TRACE(afterForm ? "after a form" : "at the start");
        if (afterForm) {
            ui::GForm("Lettura", 10, 40, "C");
            base::Value code(std::string(8, ' '));
            get::GetList list;
            get::addGet(list, 3, 10, get::varOf(code), "codice");
            for (int k : {int('A'), event::K_PGDN}) event::PostAppEvent(k, {}, {}, ui::topForm());
            EXPECT_EQ(ui::GRead(list), event::K_PGDN);
            ui::GForm();
            ASSERT_EQ(window::AppFocus(), desk);
        }
        EXPECT_EQ(desk->cursorShape(), 0);
        ASSERT_TRUE(window::SavePng(*desk, path));
        const PngPixels img = readPng(path);
        const int cw = static_cast<int>(desk->cellWidth()), ch = static_cast<int>(desk->cellHeight());
        int dark = 0;  // the caret's rows at the bottom of the cell
        for (int x = 0; x < cw; ++x)
            for (int y = ch - 3; y < ch; ++y) dark += img.at(x, y) < 100;
        EXPECT_EQ(dark, 0);
    }
    desk->destroy();
}
