/*
 * Checks what can be read back from a form that was drawn without a screen. The first test draws
 * through the form's presentation space and reads the ordered list of recorded calls, each with
 * the attributes in force when it was made. The second mixes drawn text and child controls on one
 * form and reads them back through a FormView as text in rows and columns. Both need a live
 * Headless before the form is created, and both destroy the form while it still exists.
 */
#include <gtest/gtest.h>

#include "platform/headless/form_view.hpp"
#include "platform/headless/headless.hpp"
#include "platform/window/edit_surface.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"
#include "support/temp_dir.hpp"

using namespace window;
using namespace headless;

namespace {

// The parameter is not read, but a caller can pass it only if a Headless exists. The caller
// destroys the form itself, as there is no fixture here to do it.
Form* form20x80(Headless&) {
    FormSetup s;
    s.title = "Prova";
    s.rows = 20;
    s.cols = 80;
    s.pos = {8, 50};
    return CreateForm(s);
}

} // namespace

// Drawing calls are recorded and setters are not: line, box, arc, polyline, path, text, caption
// and bitmap make eight entries, numbered 0 to 7. A setter shows up in the attributes of the calls
// that come after it.
TEST(RecordingPresSpace, EachPrimitiveIsRecordedWithItsAttributes) {
    Headless hl;
    Form* f = form20x80(hl);
    PresSpace& ps = f->ps();
    ps.setColor(Color::index(1), Color::index(0));
    ps.line({0, 0}, {10, 5});
    ps.box({1, 2}, {30, 40}, FillMode::Both, 16, 16);
    ps.arc({50, 50}, 20, 90, 45, ArcShape::Pie, FillMode::Fill);
    ps.polyline({{0, 0}, {1, 1}, {2, 0}});
    ps.setFillColor(Color::rgb(200, 100, 50));
    ps.path({{0, 0}, {5, 5}, {10, 0}}, FillMode::Fill);
    Font fnt{"Verdana", 14, 0, 0, true, false};
    // setFont returns the font it replaces. Putting that back after the text lets the caption,
    // entry 6, show the default font while the text, entry 5, keeps the one set here.
    Font before = ps.setFont(fnt);
    ps.setTextAlign(HAlign::Right, VAlign::Base);
    ps.setTextAngle(90);
    ps.text({160, 274}, "Codice:");
    ps.setFont(before);
    ps.caption({10, 10, 90, 18}, "~Fatture");
    Matrix3 rot = Matrix3::identity().rotated(90, {3, 4});
    ps.setTransform(rot);
    ps.setViewPort({5, 6, 640, 320});
    testsupport::TempDir dir;
    // The length 16 is given because the literal starts with a zero byte; without it the added
    // part would be an empty string.
    std::string png = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 16);
    testsupport::writeFile(dir / "p.png", png);
    ps.bitmap(*Bitmap::load((dir / "p.png").string()), {0, 0, 512, 336}, BitmapFit::Fit);

    auto& calls = Headless::recording(*f).calls();
    // An ASSERT, since the lines below index up to entry 7 and a shorter list would be read past
    // its end.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].op, Op::Line);
    EXPECT_EQ(calls[0].points[1], (Point{10, 5}));
    EXPECT_EQ(calls[0].attrs.lineColor, Color::index(1));
    EXPECT_EQ(calls[1].fill, FillMode::Both);
    EXPECT_EQ(calls[1].rx, 16);
    EXPECT_EQ(calls[2].shape, ArcShape::Pie);
    EXPECT_EQ(calls[2].sweep, 45);
    EXPECT_EQ(calls[3].points.size(), 3u);
    EXPECT_EQ(calls[4].attrs.fillColor, Color::rgb(200, 100, 50));
    EXPECT_EQ(calls[5].text, "Codice:");
    EXPECT_EQ(calls[5].attrs.font, fnt);
    EXPECT_EQ(calls[5].attrs.halign, HAlign::Right);
    EXPECT_EQ(calls[5].attrs.textAngle, 90);
    EXPECT_EQ(calls[6].op, Op::Caption);
    EXPECT_EQ(calls[6].attrs.font, Font{});
    EXPECT_EQ(calls[7].op, Op::Bitmap);
    EXPECT_EQ(calls[7].fit, BitmapFit::Fit);
    EXPECT_EQ(calls[7].transform, rot);
    EXPECT_EQ(calls[7].viewPort, (Rect{5, 6, 640, 320}));
    EXPECT_EQ(ps.textExtent("abcd").w, 28);  // 4 characters, half of the default height 14
    f->destroy();
}

// Drawing coordinates grow upwards from the bottom while rows count downwards, so row r has its
// base at (M - r) * fh, and column c starts at c * fw. The extra 2 lifts the text's base a little
// inside its row.
TEST(FormView, TextAtCellsWipedByFilledBoxesAndPartsWithFocus) {
    Headless hl;
    Form* f = form20x80(hl);
    const double fh = f->cellHeight(), fw = f->cellWidth();
    const int M = f->MaxRow();
    PresSpace& ps = f->ps();
    // A label at row 2, column 5; a right-aligned one ending at column 20.
    ps.text({5 * fw, (M - 2) * fh + 2}, "Codice");
    // From here on x is the right end of the text: "Totale:" has 7 characters and ends at column
    // 20, so it fills columns 13 to 19 and is read back from 13.
    ps.setTextAlign(HAlign::Right, VAlign::Base);
    ps.text({20 * fw, (M - 4) * fh + 2}, "Totale:");
    ps.text({30 * fw, (M - 6) * fh + 2}, "Sparito");
    // Must come after the text it covers, because the view follows painting order. "Sparito" ends
    // at column 30 with 7 characters, so the box spans exactly its cells and row 6 reads as empty.
    ps.box(f->cellPoint(6, 23), {30 * fw, (M - 6 + 1) * fh - 1}, FillMode::Fill);  // wipes row 6, columns 23-29
    // Takes row and column, unlike the x, y points of the calls above.
    f->writeAt(8, 1, "celle");

    auto* label = f->add<StaticText>(f->cellRect(10, 2, 1, 12), StaticType::Text, "Etichetta");
    auto* edit = f->add<EditSurface>(f->cellRect(12, 10, 1, 8));
    edit->setText("ABC");
    f->add<PushButton>(f->cellRect(18, 53, 1.5, 12.5), "OK");
    // Set before the view is built, so that the view can name the edit as the focused part.
    SetAppFocus(edit);

    FormView v(*f);
    EXPECT_EQ(v.at(2, 5, 6), "Codice");
    EXPECT_EQ(v.at(4, 13, 7), "Totale:");
    EXPECT_EQ(v.line(6), "");
    EXPECT_EQ(v.at(8, 1, 5), "celle");
    const PartView* p = v.find("Etichetta");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, Kind::Static);
    EXPECT_EQ(p->row, 10);
    EXPECT_EQ(p->col, 2);
    EXPECT_EQ(p->cols, 12);
    ASSERT_TRUE(v.focused());
    EXPECT_EQ(v.focused()->text, "ABC");
    EXPECT_EQ(v.focused()->row, 12);
    const PartView* ok = v.find("OK");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->row, 18);  // top-left cell; 1.5 rows tall downwards
    EXPECT_EQ(ok->col, 53);
    (void)label;
    // The focused edit is a child of the form, so the focus is taken off it before the form is
    // destroyed.
    SetAppFocus(nullptr);
    f->destroy();
}
