#include "platform/window/pres_space.hpp"

namespace window {

Rgb PresSpace::rgbOf(Color c) const {
    switch (c.kind()) {
    case Color::Kind::Rgb: return c.rgbValue();
    case Color::Kind::System: return systemRgb(c.code());
    case Color::Kind::Index: {
        auto it = indexes_.find(c.code());
        return it != indexes_.end() ? it->second : paletteRgb(c.code());
    }
    }
    return {};
}

Point PresSpace::toDevice(Point p) const {
    Point t = transform_.map(p);
    double sx = page_.w > 0 ? viewPort_.w / page_.w : 1;
    double sy = page_.h > 0 ? viewPort_.h / page_.h : 1;
    return {viewPort_.x + t.x * sx, viewPort_.y + t.y * sy};
}

void PresSpace::restore() {
    if (saved_.empty()) return;
    a_ = saved_.back().a;
    viewPort_ = saved_.back().viewPort;
    transform_ = saved_.back().transform;
    saved_.pop_back();
}

Size approximateExtent(const Font& f, std::string_view text) {
    double h = f.pixelHeight() > 0 ? f.pixelHeight() : 14;
    double w = f.width > 0 ? f.width : h / 2;
    return {w * static_cast<double>(text.size()), h};
}

std::string stripTilde(std::string_view caption) {
    std::string out;
    for (char c : caption)
        if (c != '~') out += c;
    return out;
}

} // namespace window
