/*
 * Runs the production form: it takes KS_CIC_R exclusively, builds the gets, the cart list and the
 * buttons, then repeats a read and acts on the key that ended it. The two side buttons post a key
 * instead of acting, and the loop then opens the cycle table or the model cycles; other keys empty
 * the list or go to the labels. The total label and the list are kept in a shared Screen, where
 * cicli_prod_calc and the list's calls find them.
 */
#include "customers/kesmo/production/cicli_prod.hpp"

#include <array>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/production/cicli_cod.hpp"
#include "customers/kesmo/production/cicli_mod.hpp"
#include "customers/kesmo/production/cycles.hpp"
#include "customers/kesmo/production/labels.hpp"
#include "customers/kesmo/production/prints.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;

namespace {

// Posted by the two buttons, bound in cicli_prod to end the read, then compared with the key it
// returns.
constexpr int K_ALT_C = 327747;
constexpr int K_ALT_M = 327757;

// What the list's calls share with the screen (oTotCapi, nTotCapi, oEBrowse).
struct Screen {
    window::StaticText* total = nullptr;
    double garments = 0;
    ui::TableBrowse* list = nullptr;
};
Screen& screen() {
    static Screen s;
    return s;
}

// Made hidden with a placeholder; cicli_prod_calc sets the caption and shows it. Positions are
// multiples of the cell size: with cells 8 wide it starts at 32 and is 96 wide.
window::StaticText* totalLabel(window::Form& f) {
    const double cw = f.cellWidth(), ch = f.cellHeight();
    const window::Rect r{4 * cw, (f.MaxRow() - 7) * ch, 12 * cw, ch};
    auto* l = f.add<window::StaticText>(r, window::StaticType::Text, std::string("---"));
    l->setFont(window::parseCompoundFont(ui::defCompHead()));
    l->setColors(window::Color::black(), ui::defClrBg());
    l->hide();
    return l;
}

// Posts the key instead of calling the screen, so the read can end before another form opens. The
// button sits two rows below `row`: 10 gives 12.
void button(double row, const char* caption, int key, window::Form& f) {
    std::array<double, 2> at{row + 2, 4};
    ui::PushButton(at, window::Size{f.cellWidth() * 12.5, f.cellHeight() * 2}, std::string(caption),
                   [key] { event::PostAppEvent(key); });
}

void emptyList() {
    table::WorkArea& w = selectArea("KS_CIC_R");
    if (ui::Msg("Etichette", "Confermi cancellazione?", "SN", "!", 2) != "S") return;
    // Emptying the table in one go needs the exclusive use that cicli_prod took before building
    // the form.
    w.zap();
    if (ui::TableBrowse* b = screen().list) {
        b->goTop();
        b->refreshAll();
        b->setHilite(false);
    }
    cicli_prod_calc();
}

} // namespace

std::string totalCaption(double garments) { return "Tot. Capi: " + base::Str(garments, 4, 0); }

Value cicli_prod() {
    macro::RunningProgram program("cicli_prod");
    macro::PrivateScope scope;
    // cicli_mod declares a private cod_mciclo of its own, an array, so opening it from here leaves
    // this text value alone.
    scope.declare("cod_mciclo", Value(std::string(kCode, ' ')));
    scope.declare("dispo", Value(std::string(10, ' ')));
    for (const char* t : {"Q_CICLI", "Q_DCICLI", "KS_CICMT", "KS_CICMR"}) {
        table::WorkArea& w = selectArea(t);
        w.setOrder(1);
    }
    // One workstation at a time prepares the carts.
    if (!ui::NetFunz("XUSE KS_CIC_R")) return Value(false);
    // Restored at the end, so an outer run of the screen gets its pointers back and none is left
    // to a closed form.
    const Screen saved = screen();
    const int level = ui::sysLiv();
    ui::GForm(std::string_view("Cicli Produzione"), 32, 86, std::string_view("L"));
    ui::Puli("LT_DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::GSay(1, 4, Value(std::string("Modello")));
    get::addGet(list, 2, 4, get::varByName("cod_mciclo"), "m->cod_mciclo", "@K!");
    ui::GetSet("...", list);
    ui::GSay(4, 4, Value(std::string("Disposizione")));
    get::addGet(list, 5, 4, get::varByName("dispo"), "m->dispo", "@K!");
    screen().total = totalLabel(f);
    button(10, "~Cicli", K_ALT_C, f);
    button(12, "~Modelli", K_ALT_M, f);
    ui::GSay(1, 22, Value(std::string("Lista")));
    selectArea("KS_CIC_R");
    screen().list = ui::GetBrowse(list, 2, 22, f.MaxRow() - 4, f.MaxCol() - 4, Value(std::string("ks_cicliprod")),
                                  Value(std::string("C")));
    ui::PBUTT("exit");
    if (level <= 2) {
        ui::PBUTT("canc");
        ui::PBUTT("ok");
    }
    cicli_prod_calc();
    if (screen().list) screen().list->setHilite(false);
    for (;;) {
        int key;
        {
            // The bindings end with this block, so they are gone before the loop opens another
            // screen. PgUp is bound under the same level test as its branch below.
            event::ScopedBinding c(K_ALT_C, ui::endReadAction);
            event::ScopedBinding m(K_ALT_M, ui::endReadAction);
            std::optional<event::ScopedBinding> up;
            if (level <= 2) up.emplace(event::K_PGUP, ui::endReadAction);
            selectArea("KS_CIC_R");
            key = ui::GRead(list, level <= 2 ? 0 : -1);
        }
        // Keys typed ahead of the form's end (an Enter right after PgDn)
        // answer none of the dialogs its key opens.
        event::ClearTypeahead();
        // Esc is the way out; a key with no branch below just starts the read again.
        if (haberdashery::isEsc(key)) break;
        if (key == event::K_PGUP && level <= 2) emptyList();
        else if (key == K_ALT_C) cicli_cod();
        else if (key == K_ALT_M) cicli_mod();
        else if (key == event::K_PGDN) cicli_prod_st();
    }
    ui::GForm();
    screen() = saved;
    return Value(true);
}

// Counts from the stored carts instead of keeping a running sum, so callers pass no figures.
// Without a form the pointers are null and just garments is updated.
bool cicli_prod_calc() {
    table::KeepArea keep;
    screen().garments = garmentCount(cartRows());
    if (window::StaticText* l = screen().total) {
        l->setCaption(totalCaption(screen().garments));
        l->show();
    }
    if (ui::TableBrowse* b = screen().list) b->refreshAll();
    return true;
}

// Puts the list on its last row, first column. Unlike cicli_prod_r_del, it does not recompute the
// total.
bool cicli_prod_r_ins() {
    if (ui::TableBrowse* b = screen().list) {
        b->goBottom();
        b->pan(window::PAN_LEFT_EDGE);
        b->setColPos(1);
        b->refreshAll();
    }
    return true;
}

bool cicli_prod_r_del() {
    if (ui::TableBrowse* b = screen().list) {
        b->goBottom();
        b->setColPos(1);
    }
    return cicli_prod_calc();
}

} // namespace kesmo::production
