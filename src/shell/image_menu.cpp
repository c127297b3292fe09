// The self-drawn pop-up menus of the menu bar.
#include "shell/image_menu.hpp"

#include "dictionary/z_menu.hpp"
#include "platform/base/strings.hpp"
#include "platform/window/pres_space.hpp"
#include "shell/menu_bar.hpp"
#include "shell/menu_draw.hpp"

namespace shell {
namespace {

const std::optional<window::Bitmap> kNoImage;

double charWidth(const window::Font& f) { return f.width > 0 ? f.width : f.pixelHeight() / 2; }

} // namespace

XbpImageMenu::XbpImageMenu(window::Window* parent) : window::Menu(parent) {}

void XbpImageMenu::Create() {
    window::PresSpace& ps = screenSurface();
    fontWidth_ = charWidth(ps.attrs().font);
    fontHeight_ = ps.attrs().font.pixelHeight();
    if (!BarText.empty()) {
        barFont_ = window::parseCompoundFont("12.Arial Bold");
        barWidth_ = barFont_->pixelHeight();
        const double w = ps.textExtent(BarText).w;  // measured in the surface's own font
        itemWidth_ = barWidth_ + w + fontWidth_ * 8 + 15;
    }
    setMeasureCallback([this](int pos, window::Size& dims, window::Menu&) { MeasureItem(pos, dims); });
    setDrawCallback([this](window::PresSpace& p, const window::DrawItemInfo& info, window::Menu&) { DrawItem(p, info); });
}

void XbpImageMenu::addImage(std::optional<int> nResId) {
    // Items the plain builder added count as items without a picture.
    itemImages_.resize(static_cast<std::size_t>(itemCount()));
    std::optional<window::Bitmap> bm;
    if (nResId)
        if (auto loaded = window::Bitmap::resource(*nResId); loaded && loaded->size().w > 0) bm = loaded;
    itemImages_.push_back(std::move(bm));
}

int XbpImageMenu::AddItem(const std::string& caption, std::optional<int> nResId) {
    addImage(nResId);
    return addItem(caption, {}, nResId.value_or(0), true);
}

int XbpImageMenu::AddSeparator(std::optional<int> nResId) {
    addImage(nResId);
    return addSeparator(true);
}

int XbpImageMenu::AddSubmenu(window::Menu* submenu, std::optional<int> nResId) {
    addImage(nResId);
    return addSubmenu(submenu, nResId.value_or(0), true);
}

const std::optional<window::Bitmap>& XbpImageMenu::image(int n) const {
    return n >= 1 && n <= static_cast<int>(itemImages_.size()) ? itemImages_[n - 1] : kNoImage;
}

void XbpImageMenu::MeasureItem(int nItem, window::Size& aDims) {
    const window::MenuItem& it = item(nItem);
    if (it.kind == window::ItemKind::Separator) {
        aDims = {itemWidth_, 5};
        return;
    }
    const std::string text = it.kind == window::ItemKind::Submenu && it.submenu ? it.submenu->title() : it.caption;
    window::PresSpace& ps = screenSurface();
    const window::Font before = ps.setFont(MenuFont());
    const double w = ps.textExtent(base::Strtran(base::Strtran(text, "~"), "\t")).w;
    ps.setFont(before);
    aDims = {barWidth_ + w + fontWidth_ * 8 + 20, fontHeight_ + 10};
    if (aDims.w > itemWidth_) itemWidth_ = aDims.w;
}

void XbpImageMenu::DrawItem(window::PresSpace& oPS, window::DrawItemInfo aInfo) {
    const double x1 = aInfo.rect.x, y1 = aInfo.rect.y, x2 = aInfo.rect.right(), y2 = aInfo.rect.top();
    const double W = barWidth_;
    const double textLeft = x1 + W + 31, textRight = x2 - 5, middle = y1 + (y2 - 1 - y1) / 2;
    double boxLeft = x1 + W + 5;
    const double boxRight = x2 - 5;
    const ColorTriple menu = defMenuColor();
    const window::MenuItem& it = item(aInfo.item);
    const auto& img = image(aInfo.item);

    if ((aInfo.action & 1) && aInfo.item == 1) {
        const window::Size page = oPS.pageSize();
        const window::Color fill = oPS.setFillColor(rgbOf(FadeColor(menu, 10)));
        oPS.box({0, 0}, {page.w, page.h}, window::FillMode::Fill);
        oPS.setFillColor(rgbOf(FadeColor(menu, 90)));
        oPS.box({0, 0}, {W, page.h}, window::FillMode::Fill);
        oPS.setFillColor(fill);
        if (!BarText.empty() && barFont_) {
            oPS.save();
            oPS.setFont(*barFont_);
            oPS.setTextColor(rgbOf(FadeColor(menu, 10)));
            oPS.setTextAngle(90);
            oPS.setTextAlign(window::HAlign::Left, window::VAlign::Base);
            oPS.text({W - 1, 5}, BarText);
            oPS.restore();
        }
        aInfo.action |= 2;
    }
    if (img) {
        const double y = (y2 - 1 - y1 - img->size().h) / 2 + y1;
        oPS.bitmap(*img, {x1 + W + 10, y, img->size().w, img->size().h}, window::BitmapFit::Natural);
    }
    if (aInfo.action & 2) {
        const bool selected = aInfo.state & 1;
        const window::Color line = oPS.setLineColor(rgbOf(FadeColor(menu, selected ? 100 : 10)));
        if (img) {
            oPS.box({x1 + W + 5, y1}, {x1 + W + 31, y2 - 1}, window::FillMode::Outline);
            boxLeft += 26;
        }
        const window::Color fill = oPS.setFillColor(rgbOf(FadeColor(menu, selected ? 50 : 10)));
        oPS.box({boxLeft, y1}, {boxRight, y2 - 1}, selected ? window::FillMode::Both : window::FillMode::Fill);
        oPS.setFillColor(fill);
        oPS.setLineColor(line);
    }
    const std::string text = it.kind == window::ItemKind::Submenu && it.submenu ? it.submenu->title()
                             : it.kind == window::ItemKind::Action         ? it.caption
                                                                            : std::string();
    if (!text.empty()) {
        std::string caption = text;
        if (auto tab = text.find('\t'); tab != std::string::npos) {
            caption = text.substr(0, tab);
            oPS.save();
            oPS.setTextColor(window::Color::system(-17));
            oPS.setTextAlign(window::HAlign::Right, window::VAlign::Half);
            oPS.text({textRight - 5, middle}, text.substr(tab + 1));
            oPS.restore();
        }
        oPS.save();
        oPS.setFont(MenuFont());
        oPS.setTextAlign(window::HAlign::Left, window::VAlign::Half);
        if (aInfo.state & 4) oPS.setTextColor(window::Color::index(15));
        oPS.caption({textLeft + 5, y1, textRight - textLeft - 5, y2 - 1 - y1}, caption);
        oPS.restore();
    } else {
        const window::Color line = oPS.setLineColor(rgbOf(FadeColor(menu)));
        oPS.line({boxLeft + 5, middle}, {boxRight - 10, middle});
        oPS.setLineColor(line);
    }
}

void XbpImageMenu::Destroy() {
    barFont_.reset();
    itemImages_.clear();
    destroy();
}

int CreaMenu_new(int nItem0, int nDepth0, window::Menu& oMenu0) {
    const auto& tree = dict::sys_zMenu();
    const int size = static_cast<int>(tree.size());
    auto* images = dynamic_cast<XbpImageMenu*>(&oMenu0);
    for (int n = nItem0; n <= size; ++n) {
        const dict::MenuEntry& e = tree[n - 1];
        const int depth = e.depth();
        if (depth < nDepth0) return n - 1;
        if (e.isSeparator()) {
            images ? images->AddSeparator() : oMenu0.addSeparator(true);
        } else if (e.isItem()) {
            images ? images->AddItem(e.caption, e.image) : oMenu0.addItem(e.caption, {}, e.image, true);
        } else {
            auto* pop = oMenu0.add<XbpImageMenu>();
            pop->setTitle(e.caption);
            pop->BarText = e.barText;
            pop->setSelectCallback(menuSelected);
            pop->Create();
            n = CreaMenu(n + 1, depth + 1, *pop);
            images ? images->AddSubmenu(pop, e.image) : oMenu0.addSubmenu(pop, e.image, true);
        }
    }
    return size + 1;
}

} // namespace shell
