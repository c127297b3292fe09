// The program information box (InfoProg).
#include "shell/info_prog.hpp"

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/form.hpp"
#include "shell/desktop.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

// A variable that is missing or holds no text reads as empty, so the box still opens: without
// sys_version the title just ends in " v.".
std::string text(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

} // namespace

bool InfoProg() {
    ui::GForm("Info Programma", 14, 60, "C");
    ui::Puli("DN");
    window::Form* f = ui::currentForm();
    const double cw = f->cellWidth(), ch = f->cellHeight();
    ui::G_Frame(8, 2, 5, 10, ui::defVga());
    // The picture takes cell sizes multiplied out, not rows and columns: x is two cell widths, and
    // y counts back from MaxRow(), so row 8 becomes (MaxRow() - 8) cell heights.
    drawPicture(f->ps(), 16384, {2 * cw, (f->MaxRow() - 8) * ch, 80, 80});
    ui::SayStyle title;
    title.justy = 0;
    title.gr = ui::defFontHeight() * 1.5;
    ui::GSay(1, f->MaxCol() / 2.0, text("sys_prog") + " v." + text("sys_version"), title);
    ui::GSay(4, 15, std::string("In uso a: "));
    ui::SayStyle bold;
    bold.cType = "B";
    ui::GSay(5, 15, text("sys_ditta"), bold);
    ui::GSay(7, 15, "Developed by: " + text("sys_brand"));
    ui::GSay(8, 15, "info: " + text("sys_email"));
    ui::PBUTT("exit");
    // View only: nothing to read, the box waits for the way out.
    for (;;) {
        const event::Event e = event::AppEvent();
        // Tested before the dispatch below, so the event that ends the loop is not handled by the
        // form as well.
        if (e.code == event::K_ESC || e.code == event::K_PGDN || e.code == event::E_CLOSE) break;
        event::HandleAppEvent(e);
    }
    // Without arguments this pairs with the opening GForm; break is the loop's one normal way out,
    // so it leads here.
    ui::GForm();
    return true;
}

} // namespace shell
