/*
 * Answers small questions for the form screens from state kept elsewhere (the current form's text
 * cursor, the last application event, the main window, the VAT table), so each result holds only
 * for the moment of the call.
 */
#include "masters/form_parts.hpp"

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {

int pastLast(const get::GetList& list) {
    window::Form* f = ui::currentForm();
    if (!f || list.empty()) return 0;
    const get::Get& g = *list.back();
    f->setCursor(g.row(), g.col() + g.width());
    return g.col() + g.width();
}

int cursorCol() {
    window::Form* f = ui::currentForm();
    return f ? f->cursorCol() : 0;
}

int lastKey() {
    const int k = event::LastAppEvent().code;
    return k == event::E_CLOSE ? event::K_ESC : k;
}

double vatRate(const base::Value& cod_iva) {
    table::KeepArea keep;
    // The key is built three characters wide: "4" is sought as "4" and two blanks, and a code that
    // is not text as three blanks.
    const std::string code = base::Padr(cod_iva.isText() ? cod_iva.text() : std::string(), 3);
    // The rate is read before `keep` goes out of scope, while Q_TABE03 is still the current table.
    if (ui::GSelect("Q_TABE03") && ui::GSeek(base::Value(code), false, 1))
        return table::current()->fieldGet("ALI_IVA").number();
    return 0;
}

int mainWindowColumns() {
    if (auto* f = dynamic_cast<window::Form*>(ui::sysWindow().main)) return f->MaxCol() + 1;
    return 120;
}

base::Value f4CliArt(const base::Value&, const base::Value&, event::EventTarget*) {
    if (macro::functionExists("prcomm_F4CliArt")) return macro::callFunction("prcomm_F4CliArt");
    return {};
}

} // namespace masters
