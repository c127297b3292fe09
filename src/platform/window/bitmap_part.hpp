#pragma once
// A part that shows a picture in its rectangle.
#include <optional>

#include "platform/window/bitmap.hpp"
#include "platform/window/pres_space.hpp"
#include "platform/window/window.hpp"

namespace window {

class BitmapPart : public Window {
public:
    BitmapPart(Window* parent, Rect rect) : Window(parent, rect) {}
    Kind kind() const override { return Kind::BitmapPart; }

    const std::optional<Bitmap>& bitmap() const { return bitmap_; }
    BitmapFit fit() const { return fit_; }
    void setBitmap(std::optional<Bitmap> bm, BitmapFit fit = BitmapFit::Stretch) {
        bitmap_ = std::move(bm); fit_ = fit; changed(Change::Content);
    }

private:
    std::optional<Bitmap> bitmap_;
    BitmapFit fit_ = BitmapFit::Stretch;
};

} // namespace window
