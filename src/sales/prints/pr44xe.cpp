// The transport-document print dialog "Stampa documento di trasporto".
#include <string>
#include <vector>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "sales/prints/print_dialog.hpp"
#include "sales/prints/transport_prints.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales::prints {
namespace {

using base::Value;

// Runs the dialog that picks a document and a layout letter, then starts the matching print
// program by name. pr44xe fills named variables with defaults, paint binds the screen fields to
// them and printStep reads them back, so the names must agree in all three. These letters feed the
// pick list and kLayouts maps them to programs; a new layout has to be entered in both.
const std::vector<std::string> kLetters{"G", "B", "C", "U", "L", "W"};

struct Layout {
    const char* letter;
    const char* program;
    // Graphic programs open their own print job; the others write to the text printer that
    // printStep opens and closes around them.
    bool graphic;
};
constexpr Layout kLayouts[] = {{"B", "pr44axe", false}, {"L", "pr44lxe", false}, {"C", "pr44bxe", false},
                               {"U", "pr44uxe", false}, {"W", "pr44wxe", true},  {"G", "pr44xxe", true}};

void paint(get::GetList& list) {
    documentFields(list, "annobol", "num_bol");
    label(8, 18, "Modulo");
    // The picture "!" turns input into capitals, which the case-sensitive comparison with kLayouts
    // relies on.
    get::addGet(list, 8, 19, get::varByName("modulo"), "m->modulo", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(kLetters); });
    text(8, 24, "B=Mod.Buffetti");
    text(9, 24, "C=Carta comune");
    text(10, 24, "U=Mod.Unico Buffetti");
    text(11, 24, "G/W=Grafica Windows");
    emailField(list, 13);
    ui::PBUTT("exit");
    ui::PBUTT("ok");
}

// Looked up before a printer is chosen, so a program that is not registered ends in a message with
// no output started.
bool available(const Layout& l) {
    if (macro::findFunction(l.program)) return true;
    ui::Msg("Stampa documento di trasporto",
            std::string("Il modulo di stampa \"") + l.letter + "\" non e' disponibile.", "K", "!");
    return false;
}

void printStep() {
    // Cut or padded to one character; an empty choice becomes a blank, which matches no layout.
    const std::string letter = base::Padr(print::text("modulo"), 1);
    const Layout* layout = nullptr;
    for (const Layout& l : kLayouts)
        if (letter == l.letter) layout = &l;
    if (layout && !available(*layout)) return;
    if (layout && layout->graphic) {
        ui::ElincON();
        std::vector<Value> args;
        // Just "G" takes a printer name as argument, and it gets one when an e-mail address was
        // entered. The address must be trimmed because pr44xe presets it to a blank.
        if (letter == "G" && !base::Trim(print::text("xemail")).empty()) args.emplace_back("QuivoPDF");
        macro::callFunction(layout->program, args);
        ui::setSysOPS(nullptr);
        ui::Elincoff();
        return;
    }
    // A text letter, or one of none of the layouts: the printer is chosen,
    // tested and closed all the same.
    if (!chooseTextPrinter()) return;
    ui::StincON();
    if (layout) macro::callFunction(layout->program);
    // ddtTextPages leaves its last page in the printer, so it is ejected here before printing is
    // switched off and the output closed.
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

} // namespace

void pr44xe() {
    macro::RunningProgram running("pr44xe");
    if (ui::ProcLoop("pr44xe")) return;
    HandOver vars;
    std::string przddt, modulo, stlogo;
    if (ui::GSelect("Q_TABE01")) {
        table::WorkArea& c = *table::current();
        c.goTop();
        przddt = fieldText(c, "PRZDDT");
        modulo = fieldText(c, "MODSTA");
        stlogo = fieldText(c, "STLOGO");
    }
    // If the settings table cannot be selected these strings are empty; padding still gives each
    // field one character to edit.
    vars.set("przddt", base::Padr(przddt, 1));
    vars.set("modulo", base::Padr(modulo, 1));
    vars.set("stlogo", base::Padr(stlogo, 1));
    vars.set("xemail", std::string(" "));
    const DocumentKey last = lastDocument("Q_BOLLE", "ANNOBOL", "NUM_BOL");
    vars.set("num_bol", last.number);
    vars.set("annobol", last.year);
    vars.set("datax", ui::sysData());
    vars.set("orax", clockHhMm());

    ui::GForm("Stampa documento di trasporto", 18, 60, "C");
    // After printing, the dialog is painted again with the values still in place, ready for
    // another document. Escape or closing the window ends the loop, and other keys just repaint.
    for (bool leave = false; !leave;) {
        ui::Puli("DN");
        get::GetList list;
        paint(list);
        const int key = ui::GRead(list);
        list.clear();
        if (key == event::K_ESC || key == event::E_CLOSE) leave = true;
        else if (key == event::K_PGDN) printStep();
    }
    ui::GForm();
    if (table::WorkArea* w = table::current()) w->setOrder(1);
}

} // namespace sales::prints
