#include "ui/form_stack.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_placement.hpp"
#include "ui/gsay.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {
namespace {

struct StackEntry {
    window::Window* previous = nullptr;
    window::Window* previousFocus = nullptr;
    window::Form* form = nullptr;
};

std::vector<StackEntry>& stack() {
    static std::vector<StackEntry> s;
    return s;
}

window::Form* asForm(window::Window* w) {
    return w && w->kind() == window::Kind::Form ? static_cast<window::Form*>(w) : nullptr;
}

WindowFrame frameOf(window::Window* w, double fallbackCellHeight) {
    WindowFrame f;
    if (!w)
        return f;
    const window::Point p = w->desktopPos();
    f.x = p.x;
    f.y = p.y;
    if (window::Form* form = asForm(w)) {
        f.maxRow = form->MaxRow();
        f.maxCol = form->MaxCol();
        f.cellHeight = form->cellHeight();
    } else {
        f.cellHeight = fallbackCellHeight;
        f.maxRow = static_cast<int>(w->size().h / fallbackCellHeight) - 1;
        f.maxCol = static_cast<int>(w->size().w / defFontWidth()) - 1;
    }
    return f;
}

// A window remembered on the stack may have gone meanwhile (a pop-up closed by
// its own code): only a window still in the tree is given the focus back.
bool inTree(const window::Window* target, const window::Window& from) {
    if (&from == target)
        return true;
    for (const auto& c : from.children())
        if (inTree(target, *c))
            return true;
    return false;
}

window::Window* alive(window::Window* w) { return w && inTree(w, window::Desktop()) ? w : nullptr; }

base::Value cargoText(const base::Value& cargo, int n) {
    if (cargo.isArray() && cargo.array().size() >= static_cast<std::size_t>(n) &&
        cargo.array()[n - 1].isText())
        return cargo.array()[n - 1];
    return std::string();
}

} // namespace

std::string windowKey(int n) {
    window::Window* w = window::AppWindow();
    return w ? cargoText(w->cargo(), n).text() : std::string();
}

bool GInfo(std::optional<std::string_view> cProc, std::optional<std::string_view> cInfo,
           std::optional<std::string_view> cStampa) {
    const std::string proc = cProc ? std::string(*cProc) : windowKey(1);
    const std::string info = cInfo ? std::string(*cInfo) : windowKey(2);
    const std::string print = cStampa ? std::string(*cStampa) : windowKey(3);
    // The maker's build links the window to a compiled help page here; this
    // build serves F1 from the help table, so there is nothing to link.
    const StatusPanels& panels = sysWindow();
    if (panels.user)
        panels.user->setCaption(" Utente: " + sysUtnr());
    if (panels.info)
        panels.info->setCaption(" " + info);
    if (panels.company)
        panels.company->setCaption(" in uso a: " + base::Trim(sysDitta()) + " -");
    if (window::Window* w = window::AppWindow())
        w->setCargo(base::Array{proc, info, print});
    return true;
}

std::string seasonTitle(std::string_view tail) {
    const base::Value* stag = macro::findVariable("sys_stag");
    std::string head = base::Trim(stag && stag->isText() ? stag->text() : std::string());
    if (head.empty()) head = base::Alltrim(sysDitta());
    if (!head.empty()) return head + std::string(tail);
    std::string_view rest = tail;
    if (rest.substr(0, 3) == " - ") rest.remove_prefix(3);
    return std::string(rest);
}

bool GForm(std::optional<std::string_view> cTitle, std::optional<int> alt, std::optional<int> larg,
           std::optional<std::string_view> cPosiz) {
    window::Window* w = window::AppWindow();
    const std::string colors = defColor();
    const window::Size desk = window::DesktopSize();
    FormLayout layout{desk.w, desk.h, defFontWidth(), defFontHeight()};
    if (const window::Window* main = sysWindow().main)
        layout.lowestBottom = std::max(layout.lowestBottom, main->pos().y + kStatusBarHeight);

    const std::string title = cTitle ? std::string(*cTitle) : "GForm";
    const int rows = std::min(alt ? *alt : defaultFormRows(layout), maxFormRows(layout));
    const int cols = larg ? *larg : defaultFormCols(layout);
    const std::string code = cPosiz ? std::string(*cPosiz) : "L";

    stack().push_back({w, window::AppFocus(), nullptr});

    OpenerFrame opener;
    opener.self = frameOf(w, layout.cellHeight);
    if (window::Form* wf = asForm(w)) {
        opener.hasTitleBar = wf->titleBar();
        opener.owner = frameOf(wf->owner(), layout.cellHeight);
    }
    const FormPoint at = formPosition(code, rows, cols, layout, opener);

    window::FormSetup setup;
    setup.title = title;
    setup.rows = rows;
    setup.cols = cols;
    setup.cellWidth = layout.cellWidth;
    setup.cellHeight = layout.cellHeight;
    setup.pos = {at.x, at.y};
    setup.titleBar = true;
    setup.border = window::Border::Dialog;
    setup.minMaxButtons = false;
    setup.sysMenu = true;
    setup.closeable = true;
    setup.font = {defFontName(), layout.cellHeight, layout.cellWidth};
    setup.owner = w;
    window::Form* form = window::CreateForm(setup);

    form->setModal(window::ModalState::ApplicationModal);
    window::SetAppWindow(form);
    window::SetAppFocus(form);
    stack().back().form = form;
    form->setColorSet(colors);

    window::PresSpace& ps = form->ps();
    ps.setColor(defClrBg(), defClrBg());
    ps.box({0, 0}, {form->size().w, form->size().h}, window::FillMode::Fill);
    ps.setColor(defClrFg(), defClrBg());

    const base::Value below = w ? w->cargo() : base::Value();
    form->setCargo(base::Array{cargoText(below, 1), cargoText(below, 2), std::string("n/d")});
    GInfo();
    return true;
}

bool GForm() {
    if (stack().empty())
        return false;
    const StackEntry top = stack().back();
    window::SetAppWindow(top.form);
    while (!top.form->children().empty())
        top.form->destroyChildren();
    top.form->setModal(window::ModalState::Modeless);
    top.form->destroy();
    window::SetAppWindow(alive(top.previous));
    window::SetAppFocus(alive(top.previousFocus));
    stack().pop_back();
    GInfo();
    return true;
}

window::Form* currentForm() { return asForm(window::AppWindow()); }

void setCurrentPointer(bool wait) {
    if (window::Form* f = currentForm())
        f->setPointer(wait ? window::Pointer::Wait : window::Pointer::Arrow);
}

std::size_t formStackDepth() { return stack().size(); }

window::Form* topForm() { return stack().empty() ? nullptr : stack().back().form; }

bool ElincON() {
    window::Window* old = window::AppWindow();
    GForm("ATTENDERE!", 4, 30, "D");
    topForm()->setPointer(window::Pointer::Wait);
    GSay(1, 3, "Elaborazione in corso", {.clr = 1, .sfont = "impact", .gr = 28});
    window::SetAppWindow(old);
    return true;
}

bool Elincoff() { return GForm(); }

} // namespace ui
