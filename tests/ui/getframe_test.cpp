#include "screen_fixture.hpp"

#include "platform/window/push_button.hpp"
#include "ui/getframe.hpp"

using headless::Op;

namespace {

struct Field : ui::FramedField {
    Field(base::Value v, std::string pic, base::Value cargo, int r, int c, std::string buf = {}, int p = 1)
        : v_(std::move(v)), pic_(std::move(pic)), cargo_(std::move(cargo)), r_(r), c_(c), buf_(std::move(buf)),
          pos_(p) {}
    base::Value value() const override { return v_; }
    std::string picture() const override { return pic_; }
    base::Value cargo() const override { return cargo_; }
    int row() const override { return r_; }
    int col() const override { return c_; }
    std::string buffer() const override { return buf_; }
    int pos() const override { return pos_; }
    void display() override { ++displayed; }

    base::Value v_;
    std::string pic_;
    base::Value cargo_;
    int r_, c_;
    std::string buf_;
    int pos_;
    int displayed = 0;
};

} // namespace

TEST_F(ScreenTest, GetframeFramesByWidthAndMasksPasswords) {
    ui::GForm("F", 20, 80, "L");
    auto* button = form().add<window::PushButton>(window::Rect{0, 0, 10, 10});
    drawn().clearCalls();
    Field name(std::string(60, 'x'), "@S30", {}, 3, 10);
    Field memo(base::Array{}, "", {}, 4, 10);
    Field pwd(std::string(10, ' '), "", std::string("_pwd_false"), 5, 10, "segreto   ", 4);
    ui::FramedField* list[] = {&name, &memo, &pwd};
    ui::Getframe(list);

    auto boxes = drawn().callsOf(Op::Box);
    ASSERT_EQ(boxes.size(), 4u);  // frame and clearing of two fields; none for the array
    EXPECT_EQ(boxes[0].points[1].x, (10 + 30) * 8);
    EXPECT_EQ(boxes[1].fill, window::FillMode::Fill);
    EXPECT_EQ(boxes[3].points[1].x, (10 + 10) * 8 - 1);
    EXPECT_TRUE(button->visible());
    EXPECT_EQ(name.displayed, 1);
    EXPECT_EQ(memo.displayed, 1);
    EXPECT_EQ(pwd.displayed, 0);
    EXPECT_EQ(form().cellRow(5).substr(10, 10), "*******   ");
    EXPECT_EQ(form().cursorRow(), 5);
    EXPECT_EQ(form().cursorCol(), 13);
}
