// The accompanying-invoice print dialog "Stampa fatture Acc.".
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
#include "sales/prints/page_engine.hpp"
#include "sales/prints/print_dialog.hpp"
#include "sales/prints/transport_prints.hpp"
#include "ui/cmd_list.hpp"
#include "platform/window/form.hpp"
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

constexpr const char* kTitle = "Stampa fatture Acc.";
const std::vector<std::string> kLetters{"G", "T"};

void paint(get::GetList& list) {
    documentFields(list, "annofac", "num_fac");
    label(7, 18, "Modulo");
    get::addGet(list, 7, 19, get::varByName("modulo"), "m->modulo", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(kLetters); });
    // The legends two columns after where the field and its button leave the cursor.
    const int legend = ui::currentForm()->cursorCol() + 2;
    text(7, legend, "G=Grafica Windows");
    text(8, legend, "T=Testo");
    emailField(list, 9);
    ui::PBUTT("exit");
    ui::PBUTT("ok");
}

void printStep() {
    if (!ui::GSelect("Q_FATACC")) return;
    table::WorkArea& w = *table::current();
    w.seekIn(1, Value(base::Padr(print::text("annofac"), 4) + base::Padr(print::text("num_fac"), 6)), false);
    if (!w.found()) {
        ui::Msg(kTitle, "Fattura Inesistente", "K", "X");
        return;
    }
    if (print::text("modulo") == "T") {
        if (!chooseTextPrinter()) return;
        if (print::text("sys_prn") == "HTML") {
            ui::Msg(kTitle, "Stampa HTML non disponibile", "K", "X");
            return;
        }
        ui::StincON();
        pr47txe(accompanyingSelection());
        ui::StincOFF();
        return;
    }
    ui::ElincON();
    const bool mail = !base::Trim(print::text("xemail")).empty();
    pr47xxe(accompanyingSelection(), mail ? std::optional<std::string>(kPdfPrinterName) : std::nullopt, mail);
    ui::setSysOPS(nullptr);
    ui::Elincoff();
}

} // namespace

AccompanyingSelection accompanyingSelection() {
    AccompanyingSelection sel{print::text("annofac"), print::text("num_fac"), {}, print::text("orax"),
                              print::text("stlogo")};
    const Value d = macro::variable("datax");
    if (d.isDate()) sel.datax = d.date();
    return sel;
}

void pr47xe_menu() {
    macro::PrivateScope scope;
    scope.declare("sfflg", false);
    pr47xe();
}

void pr47xe() {
    macro::RunningProgram running("pr47xe");
    if (ui::ProcLoop("pr47xe")) return;
    const Value sfflg = macro::variableExists("sfflg") ? macro::variable("sfflg") : Value();
    const bool fromEntry = sfflg.isLogical() && sfflg.logical();
    const auto current = [](const char* name) { return macro::variableExists(name) ? macro::variable(name) : Value(); };
    const Value keptYear = fromEntry ? current("annofac") : Value(), keptNumber = fromEntry ? current("num_fac") : Value();
    HandOver vars;
    std::string modsta, stlogo;
    if (ui::GSelect("Q_TABE01")) {
        table::WorkArea& c = *table::current();
        c.goTop();
        stlogo = fieldText(c, "STLOGO");
        modsta = fieldText(c, "MODSTA");
    }
    vars.set("stlogo", base::Padr(stlogo, 1));
    const std::string m = base::Trim(modsta);
    vars.set("modulo", std::string(m.size() == 1 && std::string("GWX").find(m) != std::string::npos ? "G" : "T"));
    vars.set("xemail", std::string(" "));
    std::string annofac(4, ' '), num_fac(6, ' ');
    if (ui::GSelect("Q_FATACC")) {
        table::WorkArea& w = *table::current();
        w.goBottom();
        annofac = base::Padr(fieldText(w, "ANNOFAC"), 4);
        num_fac = base::Padr(fieldText(w, "NUM_FAC"), 6);
    }
    vars.set("num_fac", num_fac);
    vars.set("annofac", annofac);
    vars.set("datax", ui::sysData());
    vars.set("orax", clockHhMm());

    ui::GForm(kTitle, 15, 50, "C");
    for (;;) {
        ui::GSelect("Q_FATACC");
        ui::Puli("DN");
        get::GetList list;
        paint(list);
        const int key = ui::GRead(list);
        list.clear();
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        if (key == event::K_PGDN) printStep();
    }
    ui::GForm();
    if (ui::GSelect("Q_FATACC")) table::current()->setOrder(1);
    if (fromEntry) {
        macro::assignVariable("annofac", keptYear);
        macro::assignVariable("num_fac", keptNumber);
    }
}

} // namespace sales::prints
