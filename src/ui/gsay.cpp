#include "ui/gsay.hpp"

#include <cmath>

#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

namespace {

// The font GSay draws a text in: on the page, unless a print dispatcher runs,
// characters are INT(gr / 2) wide and "Courier New" is bold.
window::Font sayFont(const SayStyle& style, bool onPage, double gr) {
    const std::string sfont = style.sfont.value_or("Verdana");
    const std::string cType = style.cType.value_or("");
    window::Font font;
    font.family = sfont;
    font.height = gr;
    font.bold = cType.find('B') != std::string::npos;
    font.italic = cType.find('I') != std::string::npos;
    if (onPage && !printDispatcherRunning()) {
        font.width = std::floor(gr / 2);
        if (sfont == "Courier New")
            font.bold = true;
    }
    return font;
}

} // namespace

double GSayWidth(const base::Value& testo, const SayStyle& style) {
    window::Form* form = currentForm();
    window::PresSpace* page = sysOPS();
    window::PresSpace* ps = page ? page : form ? &form->ps() : nullptr;
    if (!ps)
        return 0;
    const double gr = style.gr ? *style.gr : page ? sysAlt() : form->cellHeight() - 2;
    ps->save();
    ps->setFont(sayFont(style, page != nullptr, gr));
    const double w = ps->textExtent(base::Transform(testo, "")).w;
    ps->restore();
    return w;
}

void GSay(double r0, double c0, const base::Value& testo, const SayStyle& style) {
    window::Form* form = currentForm();
    window::PresSpace* page = sysOPS();
    window::PresSpace* ps = page ? page : form ? &form->ps() : nullptr;
    if (!ps)
        return;

    const double clr = style.clr.value_or(-1);
    const int justy = style.justy.value_or(-1);
    const double angle = style.nAngle.value_or(0);
    const double gr = style.gr ? *style.gr : page ? sysAlt() : form->cellHeight() - 2;

    if (form) {
        const int r = static_cast<int>(std::floor(r0)), c = static_cast<int>(std::floor(c0));
        if (justy == -1)
            form->setCursor(r + 1, c);
        else if (justy == 0)
            form->setCursor(r, c);
        else if (justy == 1)
            form->setCursor(r, static_cast<int>(std::floor(c0 + 1)));
    }

    ps->save();
    ps->setFont(sayFont(style, page != nullptr, gr));
    ps->setTextColor(window::Color::fromNumber(clr));
    ps->setTextAlign(justy == -1 ? window::HAlign::Left : justy == 0 ? window::HAlign::Center : window::HAlign::Right,
                     window::VAlign::Base);

    const std::string text = base::Transform(testo, "");
    if (angle == 0) {
        window::Point at = page ? window::Point{c0 * sysLarg(), ps->pageSize().h - r0 * sysAlt()}
                                : window::Point{c0 * form->cellWidth(), (form->MaxRow() - r0) * form->cellHeight() + 2};
        ps->text(at, text);
        if (!page && !base::Trim(text).empty()) {
            const double w = ps->textExtent(text).w;
            const double left = justy == -1 ? at.x : justy == 0 ? at.x - w / 2 : at.x - w;
            form->addLabel({r0, left, left + w});
        }
    } else {
        const double n = page ? prnMaxRow() : form->MaxRow();
        const double c = page ? prnMaxCol() : form->MaxCol();
        const double h = page ? sysAlt() : defFontHeight();
        const window::Rect vp = ps->viewPort();
        // The origin moves to the cell's point; the view port keeps its size.
        const double x1 = vp.right() * (c0 - 0.3) / c;
        const double y1 = vp.top() * (n - r0 + 0.2) / n;
        ps->setViewPort({x1, y1, vp.w, vp.h});
        ps->setTransform(window::Matrix3::identity().rotated(angle, {0, 0}));
        ps->text({0, -(h * 0.6)}, text);
    }
    ps->restore();
}

void labelTo(double row, double endCol, const std::string& text, bool bold) {
    SayStyle s;
    s.justy = 1;
    if (bold) s.cType = "B";
    GSay(row, endCol, text, s);
}

} // namespace ui
