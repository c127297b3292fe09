#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/qt/qt_widgets.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"

using namespace window;

namespace {

// A table of 991 rows (ten to a percent) with a record pointer and a relative
// position in percent, as a table reports it; it counts the rows skipped, so a
// browse that walked the table to place its scroll bar would show.
struct Table {
    int n = 991, cur = 1, skipped = 0;
    int positionOverride = 0;  // when set, the position the table reports
    std::vector<int> wentTo;
    int percent() const { return positionOverride ? positionOverride : 1 + (cur - 1) * 99 / (n - 1); }
    BrowseSource source() {
        return {[this] { cur = 1; },
                [this] { cur = n; },
                [this](int k) {
                    int to = std::clamp(cur + k, 1, n);
                    skipped += std::abs(to - cur);
                    std::swap(to, cur);
                    return cur - to;
                },
                [this] { return percent(); },
                [this](int p) {
                    wentTo.push_back(p);
                    cur = 1 + (p - 1) * (n - 1) / 99;
                }};
    }
};

struct BrowseForm {
    Table table;
    Form* form;
    BrowseSurface* browse;
    QScrollBar* bar;
    BrowseForm() {
        FormSetup s;
        s.rows = 20;
        s.cols = 40;
        form = CreateForm(s);
        // A heading and 10 rows of 16 pixels.
        browse = form->add<BrowseSurface>(form->cellRect(2, 2, 11, 30));
        browse->addColumn({"N.", 60, [this] { return std::to_string(table.cur); }, {}});
        browse->setSource(table.source());
        browse->refreshAll();
        QCoreApplication::processEvents();
        bar = qtui::widgetOf(*browse)->findChild<QScrollBar*>();
    }
    ~BrowseForm() { form->destroy(); }
    std::string topRow() const { return browse->visibleRows().front()[0]; }
};

} // namespace

TEST(QtBrowse, ScrollBarShowsThePercentPositionOfTheSource) {
    BrowseForm f;
    ASSERT_NE(f.bar, nullptr);
    EXPECT_TRUE(f.bar->isVisible());
    EXPECT_EQ(f.bar->orientation(), Qt::Vertical);
    EXPECT_EQ(f.bar->geometry(), QRect(240 - 21, 0, 21, 176));  // along the right edge
    EXPECT_EQ(f.bar->minimum(), 1);
    EXPECT_EQ(f.bar->maximum(), 100);
    EXPECT_EQ(f.bar->value(), 1);

    f.browse->goBottom();
    EXPECT_EQ(f.bar->value(), 100);
    // What the table reports is what shows, whatever row the browse is on.
    f.table.positionOverride = 37;
    f.browse->up();
    EXPECT_EQ(f.bar->value(), 37);
    EXPECT_LT(f.table.skipped, 100);  // the table was never walked to find it

    // A source without positions leaves the bar shown but idle.
    f.browse->setSource({f.table.source().goTop, f.table.source().goBottom, f.table.source().skip, {}, {}});
    f.browse->refreshAll();
    EXPECT_FALSE(f.bar->isEnabled());
}

TEST(QtBrowse, DraggingAndClickingTheScrollBarMoveTheBrowse) {
    BrowseForm f;
    ASSERT_NE(f.bar, nullptr);
    // Dragging: the rows stay until the thumb is let go, then go to that percent.
    f.bar->setSliderDown(true);
    f.bar->setSliderPosition(50);
    EXPECT_TRUE(f.table.wentTo.empty());
    EXPECT_EQ(f.topRow(), "1");
    f.bar->setSliderDown(false);
    ASSERT_EQ(f.table.wentTo, std::vector<int>{50});
    EXPECT_EQ(f.topRow(), "491");
    EXPECT_EQ(f.bar->value(), 50);

    // Clicks on the arrows and page areas move by rows; the bar then shows the
    // table's own position, not the step it took.
    struct Case { QAbstractSlider::SliderAction action; int cur; int value; };
    const Case cases[] = {
        {QAbstractSlider::SliderPageStepAdd, 501, 51},
        {QAbstractSlider::SliderSingleStepAdd, 502, 51},
        {QAbstractSlider::SliderPageStepSub, 492, 50},
        {QAbstractSlider::SliderSingleStepSub, 491, 50},
        {QAbstractSlider::SliderToMaximum, 991, 100},
        {QAbstractSlider::SliderToMinimum, 1, 1},
    };
    for (const Case& c : cases) {
        f.bar->triggerAction(c.action);
        EXPECT_EQ(f.table.cur, c.cur) << c.action;
        EXPECT_EQ(f.bar->value(), c.value) << c.action;
    }
    EXPECT_EQ(f.table.wentTo.size(), 1u);

    // A real click in the page area under the thumb.
    QStyleOptionSlider opt;
    opt.initFrom(f.bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = Qt::Vertical;
    opt.minimum = f.bar->minimum();
    opt.maximum = f.bar->maximum();
    opt.sliderPosition = f.bar->sliderPosition();
    opt.sliderValue = f.bar->value();
    opt.singleStep = f.bar->singleStep();
    opt.pageStep = f.bar->pageStep();
    QPoint at = f.bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddPage, f.bar).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, f.bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, f.bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.bar, &press);
    QApplication::sendEvent(f.bar, &release);
    EXPECT_EQ(f.table.cur, 11);
    EXPECT_EQ(f.topRow(), "11");
}
