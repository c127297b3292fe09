/*
 * Edits the current season's rows of the conversion table in a browse. stock_conv limits the table
 * to the season and runs the read; the two callbacks fill in the season and check fields, then
 * repaint through convBrowse, which is set only while that read runs.
 */
#include "customers/kesmo/stock/stock_conv.hpp"

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/stock/stock_parts.hpp"
#include "customers/kesmo/stock/web_stock.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace kesmo::stock {

using base::Value;

namespace {

ui::TableBrowse* convBrowse = nullptr;

// Outside the read there is no browse, and the callbacks still do their table work.
void redraw() {
    if (!convBrowse) return;
    convBrowse->refreshAll();
    convBrowse->forceStable();
}

} // namespace

Value stock_conv_ins() {
    // Without the season the row would lie outside the scope set by stock_conv and not show in the
    // browse.
    if (table::WorkArea* c = table::area(kWebConversion)) c->fieldPut("STAG", Value(currentSeason()));
    redraw();
    return Value(true);
}

Value stock_conv_v() {
    table::WorkArea* c = table::area(kWebConversion);
    const get::GetPtr g = get::GETACTIVE();
    bool result = true;
    const std::string name = g ? base::Lower(g->name()) : std::string();
    if (name == "cosa") {
        // Only the three kinds are offered, and the list's answer decides whether the field is
        // accepted.
        result = ui::CmdList({kKindArticle, kKindColour, kKindModel});
    } else if (name == "descriz" && c && raw(*c, "COSA") != kKindColour) {
        // Codes are kept in capitals; a colour row is left alone because its text is a
        // description.
        c->fieldPut("DESCRIZ", Value(base::Upper(raw(*c, "DESCRIZ"))));
        c->commit();
    }
    redraw();
    return Value(result);
}

Value stock_conv() {
    table::KeepArea keep;
    const std::string season = currentSeason();
    ui::GSelect(kWebConversion);
    table::WorkArea& c = *table::current();
    c.setOrder(1);
    c.setScope(Value(season), Value(season));
    c.goTop();
    ui::GForm(std::string_view(season + " - WEB Conversione"), 30, 48, std::string_view("C"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    // Put back after the read, so that a nested call returns the outer browse to its callbacks.
    ui::TableBrowse* before = convBrowse;
    convBrowse = ui::GetBrowse(list, 1, 1, f.MaxRow() - 3, f.MaxCol() - 4, Value(std::string("stock_conv")),
                               Value(std::string("C")));
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    convBrowse = before;
    ui::GForm();
    c.setScope(std::nullopt, std::nullopt);
    return Value(true);
}

} // namespace kesmo::stock
