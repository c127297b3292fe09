// The print options dialog "Opzioni Stampa" (Stampa_opt).
#include "shell/print_options.hpp"

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"

namespace shell {
namespace {

void label(double row, std::string_view text) { ui::labelTo(row, 20, std::string(text)); }

// A pick-list field of `choices` over `value` at the cursor.
void pickField(get::GetList& list, base::Value& value, const char* name, std::vector<std::string> choices) {
    get::addGetAtCursor(list, get::varOf(value), name, "@K");
    // The lambda owns its copy of the choices, because it runs after this function has returned.
    ui::GetSet("list", list, [choices = std::move(choices)](get::Get&) { return ui::CmdList(choices); });
}

} // namespace

bool Stampa_opt() {
    if (base::Upper(ui::windowKey(1)) == "STAMPA_OPT") return true;
    // Remembered before the form opens, so that the focus can go back to this window afterwards.
    window::Window* focus = window::AppFocus();
    PrintChoices c = printChoices();
    // The fields edit these values, not the print state, which is why Esc can drop the changes.
    base::Value device(c.device), orient(c.orient), size(c.size), color(c.color), fill(c.fill);

    ui::GForm(std::string_view("Opzioni Stampa"), 20, 50, std::string_view("M"));
    ui::GInfo(std::string_view("stampa_opt"),
              std::string_view("Modifica le opzioni di stampa tra quelle previste per il documento"));
    ui::Puli("DN");
    get::GetList list;
    // The fields carry no coordinates: each is placed at the cursor, so a label must come directly
    // before its own field.
    label(2, "Tipo Stampante");
    pickField(list, device, "cDevice", c.devices);
    label(4, "Orientamento foglio");
    pickField(list, orient, "cOrient", c.orients);
    label(6, "Dim. caratteri");
    pickField(list, size, "cSize", c.sizes);
    label(8, "Colore griglie");
    pickField(list, color, "cColor", c.colors);
    label(10, "Riempi riquadri");
    get::addGetAtCursor(list, get::varOf(fill), "cFill", "@K");
    ui::GetSet("check", list);
    label(12, "Numero Copie");
    // Bound to the variable by name, with no copy between, so a changed number stays even after
    // Esc. The minimum of 1 is applied only in applyPrintChoices.
    get::addGetAtCursor(list, get::varByName("prn_copies"), "prn_copies", "@S 99");
    ui::GetSet("spin", list);
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    const int key = ui::GRead(list);
    ui::GForm();
    if (focus) window::SetAppFocus(focus);
    // Only Esc discards; whatever other key ends GRead, the choices are applied.
    if (key == event::K_ESC) return false;
    c.device = device.text();
    c.orient = orient.text();
    c.size = size.text();
    c.color = color.text();
    c.fill = fill.text();
    // Only the five texts were replaced in c; its lists are still those offered, and
    // applyPrintChoices does not read them.
    applyPrintChoices(c);
    return true;
}

} // namespace shell
