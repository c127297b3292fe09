// A lookup list over a filled table and a numbered-rows browse on real
// (offscreen) Qt windows, looked at in their PNGs: the heading line, the
// cursor bar, the scroll bar's thumb and the frozen number column.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>

#include "dictionary/z_stru_install.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_match.hpp"
#include "dictionary/z_stru.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/backend.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "support/temp_dir.hpp"
#include "ui/form_stack.hpp"
#include "ui/match_list.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace {

void makeTable(const std::string& name, const std::function<void(table::WorkArea&)>& fill) {
    const dict::StruEntry* s = dict::z_stru(name);
    ASSERT_TRUE(table::create(name, dict::engineFields(*s)));
    ASSERT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok);
    fill(*table::current());
    std::vector<std::pair<std::string, std::string>> tags;
    for (const auto& t : dict::z_file(name)->tags) tags.emplace_back(t.name, t.key);
    ASSERT_TRUE(table::current()->createTags(tags));
    table::closeAll();
}

QImage shot(window::Form& f, const testsupport::TempDir& dir, const std::string& name) {
    event::AppEvent(0.05);  // let the windows show
    // QUIVO_SHOTS keeps the pictures in that folder for a look.
    const char* keep = std::getenv("QUIVO_SHOTS");
    const std::string path = keep ? std::string(keep) + "/" + name : (dir / name).string();
    EXPECT_TRUE(window::SavePng(f, path));
    return QImage(QString::fromStdString(path));
}

// Pixel of a point given in a part's bottom-left pixels, within its form's image.
QColor at(const QImage& img, const window::Window& part, double x, double y) {
    const window::Rect r = part.rect();
    return img.pixelColor(int(r.x + x), img.height() - 1 - int(r.y + y));
}

QColor qcolor(window::Color c) {
    const window::Rgb rgb = c.kind() == window::Color::Kind::System ? window::systemRgb(c.code())
                            : c.kind() == window::Color::Kind::Rgb  ? c.rgbValue()
                                                                    : window::paletteRgb(c.code());
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Rows of the scroll bar (a column near its middle) that differ between two shots.
std::pair<int, int> differingRows(const QImage& a, const QImage& b, const window::Window& browse) {
    const window::Rect r = browse.rect();
    const int x = int(r.x + r.w - 10);
    int first = -1, last = -1;
    for (int y = 0; y < int(r.h); ++y) {
        const int iy = a.height() - 1 - int(r.y + y);
        if (a.pixelColor(x, iy) != b.pixelColor(x, iy)) {
            if (first < 0) first = y;
            last = y;
        }
    }
    return {first, last};
}

class ListShot : public ::testing::Test {
protected:
    ListShot() : cwd_(dir_.path()) {
        base::setDataFolder(dir_.path());
        base::setDeletedHidden(true);
    }
    ~ListShot() override {
        while (ui::formStackDepth() > 0) ui::GForm();
        table::closeAll();
        base::setDataFolder({});
    }
    testsupport::TempDir dir_;
    testsupport::CurrentDir cwd_;
};

} // namespace

TEST_F(ListShot, LookupListShowsHeadingCursorBarAndScrollThumb) {
    makeTable("COMUNI", [](table::WorkArea& w) {
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("COMUNE", "COMUNE " + std::to_string(1000 + i));
            w.fieldPut("PR", "MI");
        }
    });
    const dict::MatchEntry* citta = dict::z_match("citta");
    ASSERT_NE(citta, nullptr);
    ui::GForm("Scheda", 30, 80, "L");
    ui::TableBrowse* b = ui::openMatchList(*citta);
    ASSERT_NE(b, nullptr);
    window::Form& f = *b->form;
    EXPECT_EQ(f.title(), "match comuni");
    ui::BrowseIN(*b);
    testsupport::TempDir shots;
    const QImage top = shot(f, shots, "top.png");
    ASSERT_FALSE(top.isNull());

    const double rh = b->rowHeight();
    const double h = b->size().h;
    // The heading line: the heading colour with the dark text of "Comune".
    EXPECT_EQ(at(top, *b, 60, h - 2), qcolor(window::Color::system(-25)));
    int dark = 0;
    for (int x = 0; x < 50; ++x)
        for (int y = int(h - rh); y < int(h); ++y)
            if (qGray(at(top, *b, x, y).rgb()) < 80) ++dark;
    EXPECT_GT(dark, 15);
    // The cursor bar on the first row across the whole row, not on the second.
    EXPECT_EQ(at(top, *b, 120, h - rh - rh / 2), QColor(0, 0, 128));
    EXPECT_EQ(at(top, *b, 1, h - rh - rh / 2), QColor(0, 0, 128));  // before the text
    EXPECT_NE(at(top, *b, 120, h - 2 * rh - rh / 2), QColor(0, 0, 128));

    // At the bottom of the table the thumb stands at the bottom of the bar.
    b->navigate(window::NAV_LAST_ROW);
    const QImage bottom = shot(f, shots, "bottom.png");
    const auto [first, last] = differingRows(top, bottom, *b);
    ASSERT_GE(first, 0) << "the scroll bar did not change";
    EXPECT_LT(first, h / 3);       // the thumb left the bottom end ...
    EXPECT_GT(last, 2 * h / 3);    // ... and the top end changed too
    EXPECT_EQ(b->scrollPosition(), 100);
    ui::GForm();
}

TEST_F(ListShot, NumberedRowsShowTheFrozenNumberColumnInItsOwnColours) {
    makeTable("RUBR_R", [](table::WorkArea& w) {
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("COD_RUBR", "A");
            w.fieldPut("ITEM", i);
            w.fieldPut("DESCRIZ", "riga " + std::to_string(i));
        }
    });
    macro::setPublic("sys_liv", 1);
    ui::GForm("Rubrica", 24, 80, "L");
    ASSERT_TRUE(ui::GSelect("RUBR_R"));
    ui::TableBrowse* b = ui::makeTableBrowse({}, {}, {}, {}, std::string("rubr_righe"), std::string("I"));
    ASSERT_NE(b, nullptr);
    ui::BrowseIN(*b);
    testsupport::TempDir shots;
    const QImage img = shot(*b->form, shots, "rows.png");
    const double rh = b->rowHeight(), h = b->size().h;
    const window::Rect c1 = b->cellRect(3, 1), c2 = b->cellRect(3, 2);
    // Row 3 (no cursor there): the number column in the frozen colours, the next in the browse's.
    EXPECT_EQ(at(img, *b, c1.x + c1.w - 3, c1.y + 2), qcolor(window::Color::system(-34)));
    EXPECT_EQ(at(img, *b, c2.x + c2.w - 3, c2.y + 2), qcolor(window::Color::system(-20)));
    // The cell cursor stands on column 2 of row 1 only.
    const window::Rect cur = b->cellRect(1, 2);
    EXPECT_EQ(at(img, *b, cur.x + cur.w - 3, cur.y + 2), QColor(0, 0, 128));
    EXPECT_NE(at(img, *b, c1.x + 3, h - rh - 2), QColor(0, 0, 128));
    ui::GForm();
}
