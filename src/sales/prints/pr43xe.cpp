#include "sales/prints/pr43xe.hpp"

#include <string>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "sales/prints/layouts.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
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

const std::vector<std::string> kLetters{"G", "C", "E", "U", "L", "H", "B", "V", "W", "2"};

struct TextLayout {
    const char* letter;
    void (*print)(InvoiceRange&);
};
constexpr TextLayout kTextLayouts[] = {{"B", pr43axe}, {"C", pr43bxe}, {"E", pr43e},
                                       {"V", pr43v},   {"U", pr43uxe}, {"L", pr43l}};

struct PagedLayout {
    const char* letter;
    const char* program;
};
constexpr PagedLayout kPagedLayouts[] = {{"H", "pr43hxe"}, {"W", "pr43wxe"}, {"G", "pr43xxe"}, {"2", "pr432xe"}};

std::string textOf(const table::WorkArea& w, const char* field) {
    const int p = w.fieldPos(field);
    return p > 0 ? w.fieldGet(p).text() : std::string();
}

void paint(get::GetList& list) {
    const auto label = [](int row, int end, const char* text) { ui::GSay(row, end, Value(text), {.justy = 1}); };
    const auto help = [](int row, int col, const char* text) { ui::GSay(row, col, Value(text)); };
    label(2, 12, "Anno");
    get::addGet(list, 2, 13, get::varByName("annofat"), "m->annofat", "9999");
    ui::GetSet("...", list);
    label(4, 12, "Da numero");
    get::addGet(list, 4, 13, get::varByName("num_fat"), "m->num_fat", "@K!", [](get::Get&) { return ui::riempi(); });
    label(4, 36, "A numero");
    get::addGet(list, 4, 37, get::varByName("num_faz"), "m->num_faz", "@K!", [](get::Get&) { return ui::riempi(); });
    label(6, 12, "Modulo");
    get::addGet(list, 6, 13, get::varByName("modulo"), "m->modulo", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(kLetters); });
    help(6, 18, "B=Buffetti");
    help(7, 18, "U=Modello Unico Buffetti");
    help(8, 18, "H=Stampa su HTML (A4)");
    help(9, 18, "C=Carta comune");
    help(10, 18, "G/W=Grafica Windows");
    label(12, 12, "Email");
    get::addGet(list, 12, 13, get::varByName("xemail"), "m->xemail", "!");
    ui::GetSet("check", list);
    help(12, 16, "(Solo modulo 'G')");
    ui::PBUTT("exit");
    ui::PBUTT("ok");
}

// The range of the selection variables, and num_fat back from a layout.
InvoiceRange rangeOfVariables() { return {print::text("annofat"), print::text("num_fat"), print::text("num_faz")}; }

void printText(const std::string& letter) {
    print::put("sys_model", "printer");
    print::put("sys_prn", "lpt1");
    if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) return;
    ui::StincON();
    for (const TextLayout& l : kTextLayouts)
        if (letter == l.letter) {
            InvoiceRange range = rangeOfVariables();
            l.print(range);
            macro::assignVariable("num_fat", range.num_fat);
            break;
        }
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

void printPaged(const PagedLayout& l) {
    if (!macro::findFunction(l.program)) {
        ui::Msg("Stampa fatture", std::string("Il modulo di stampa \"") + l.letter + "\" non e' disponibile.", "K", "!");
        return;
    }
    ui::ElincON();
    std::vector<Value> args;
    if (std::string(l.letter) == "G" && !base::Trim(print::text("xemail")).empty()) args.emplace_back("QuivoPDF");
    macro::callFunction(l.program, args);
    ui::setSysOPS(nullptr);
    ui::Elincoff();
}

// "E" prints in euro the amounts of invoices stored in lire, dividing each by
// the exchange rate: on an invoice of the euro years it would print amounts
// nearly two thousand times too small, so it is refused there.
bool lireYear(const std::string& annofat) { return base::Val(annofat) > 0 && base::Val(annofat) < 2002; }

void printStep() {
    if (ui::GSelect("Q_FATTUR")) table::current()->goTop();
    const std::string letter = base::Padr(print::text("modulo"), 1);
    if (letter == "E" && !lireYear(print::text("annofat"))) {
        ui::Msg("Stampa fatture",
                "Il modulo \"E\" converte in euro le fatture emesse in lire;e vale solo per gli anni fino al 2001.",
                "K", "!");
        return;
    }
    for (const PagedLayout& l : kPagedLayouts)
        if (letter == l.letter) return printPaged(l);
    printText(letter);
}

} // namespace

void pr43xe_menu() {
    macro::PrivateScope scope;
    scope.declare("sfflg", false);
    pr43xe();
}

void pr43xe() {
    macro::RunningProgram running("pr43xe");
    if (ui::ProcLoop("pr43xe")) return;
    // The selection is the dialog's own: a caller's annofat and num_fat (the
    // invoice entry's, with sfflg) stay as they are.
    macro::PrivateScope scope;
    std::string modulo = " ", stlogo = " ", serieft = " ";
    if (ui::GSelect("Q_TABE01")) {
        table::WorkArea& c = *table::current();
        c.goTop();
        modulo = textOf(c, "MODSTA");
        stlogo = textOf(c, "STLOGO");
        serieft = textOf(c, "SERIEFT");
    }
    if (ui::GSelect("Q_RIFATT")) table::current()->goTop();
    std::string annofat(4, ' '), num_fat(6, ' ');
    if (ui::GSelect("Q_FATTUR")) {
        // The highest invoice of the latest year whose number begins with the series.
        table::WorkArea& w = *table::current();
        table::KeepArea keep;
        keep.order(w);
        w.setOrder(1);
        w.goTop();
        w.goBottom();
        const std::string year = textOf(w, "ANNOFAT");
        w.seekIn(1, Value(year + base::Trim(serieft)), false, true);
        annofat = base::Padr(textOf(w, "ANNOFAT"), 4);
        num_fat = base::Padr(textOf(w, "NUM_FAT"), 6);
        w.goTop();
    }
    scope.declare("annofat", annofat);
    scope.declare("num_fat", num_fat);
    scope.declare("num_faz", num_fat);
    scope.declare("modulo", base::Padr(modulo, 1));
    scope.declare("stlogo", base::Padr(stlogo, 1));
    scope.declare("serieft", base::Padr(serieft, 1));
    scope.declare("xemail", std::string(" "));

    ui::GForm("Stampa fatture", 17, 60, "C");
    for (bool leave = false; !leave;) {
        ui::GSelect("Q_FATTUR");
        ui::Puli("DN");
        get::GetList list;
        paint(list);
        const int key = ui::GRead(list);
        list.clear();
        if (key == event::K_ESC) leave = true;
        else if (key == event::K_PGDN) printStep();
    }
    ui::GForm();
    if (ui::GSelect("Q_FATTUR")) table::current()->setOrder(1);
}

} // namespace sales::prints
