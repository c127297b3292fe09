/*
 * Prints a range of supplier orders, on plain paper or in the graphic form, from a form that comes
 * back after each print. The two ends of the range become keys of year (4) plus number (6), and
 * ordersInRange collects the orders between them before printing starts. The print programs take
 * no arguments: each order is handed over by assigning the macro variables annofor and ordfor just
 * before the call. Those variables are private copies declared by ord_for_st, so the assignments
 * do not reach the caller's own.
 */
#include "customers/kesmo/repair/ord_for_st.hpp"

#include <filesystem>

#include "customers/kesmo/repair/tool_support.hpp"
#include "orders/prints/graphic.hpp"
#include "orders/prints/layouts.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::repair {

using base::Value;

namespace {

// Only the first letter, C or G, is used later to choose the print. Both texts have 15 characters,
// so the field keeps its width whichever is picked.
const std::vector<std::string>& printForms() {
    static const std::vector<std::string> f{"Carta comune   ", "Grafica Windows"};
    return f;
}

// A variable that is missing or not text reads as an empty string; the callers pad the result so
// that the keys built from it keep their length.
std::string var(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// The first and last order of `year` (blank numbers for a year with none).
std::pair<std::string, std::string> yearRange(const std::string& year) {
    std::pair<std::string, std::string> r{std::string(6, ' '), std::string(6, ' ')};
    table::WorkArea* o = openOn("ORDFOR", 1);
    if (!o || base::Trim(year).empty()) return r;
    // The year alone is the beginning of the year + number key. The first seek stops at its first
    // order, the second, with the last argument true, at its last: a year holding 000001 to 000357
    // gives those two numbers. A seek that fails leaves its number blank.
    if (o->seek(Value(year), false)) r.first = base::Padr(raw(*o, "ORDFOR"), 6);
    if (o->seek(Value(year), false, true)) r.second = base::Padr(raw(*o, "ORDFOR"), 6);
    return r;
}

// The text print of the orders: the printer chosen and checked once, then
// each order its own job. A print into the user's file keeps every order
// (each job would replace the one before).
void printPlain(const std::vector<std::pair<std::string, std::string>>& orders) {
    print::put("sys_model", Value(std::string("printer")));
    print::put("sys_prn", Value(std::string("lpt1")));
    // A printer choice given up or a failed check returns before any order is touched.
    if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) return;
    // Read only now because sel_prn may have replaced the value put above.
    const std::string target = print::text("sys_prn");
    // The prefix is compared in upper case, so "file12.txt" counts as a file just as "FILE12.txt"
    // does.
    const bool toFile = base::Upper(base::Left(target, 4)) == "FILE";
    std::string whole;
    ui::StincON();
    for (const auto& [year, number] : orders) {
        macro::assignVariable("annofor", Value(year));
        macro::assignVariable("ordfor", Value(number));
        orders::prints::pr95c();
        print::PrnEject();
        print::PrintOff();
        print::closePrintOutput();
        // Read back only after the output is closed, when the job is wholly in the file, and
        // before the next job replaces it. A file that cannot be read adds nothing.
        if (toFile)
            if (const auto path = base::resolveDataPath(target)) whole += base::readWholeFile(*path).value_or(std::string());
    }
    ui::StincOFF();
    // With one order the file is already complete. After three it holds just the third, and this
    // write puts all three back in printing order.
    if (toFile && orders.size() > 1) {
        const auto path = base::resolveDataPath(target);
        if (!path || !base::writeWholeFile(*path, whole))
            ui::Msg("Printer", "Impossibile scrivere il file di stampa;" + target, "K", "X");
    }
}

} // namespace

std::vector<std::pair<std::string, std::string>> ordersInRange(const std::string& fromKey, const std::string& toKey) {
    std::vector<std::pair<std::string, std::string>> out;
    // The keys compare as text, which works because both parts have a fixed width; a caller must
    // pass them padded to 10 characters.
    if (fromKey > toKey) return out;
    table::WorkArea* o = openOn("ORDFOR", 1);
    if (!o) return out;
    // The soft seek lets the range start at a number that does not exist: with orders 000003,
    // 000007 and 000009, a range from 000005 to 000008 gives 000007 alone.
    for (o->seek(Value(fromKey), true); !o->eof(); o->skip(1)) {
        const std::string year = base::Padr(raw(*o, "ANNOFOR"), 4), number = base::Padr(raw(*o, "ORDFOR"), 6);
        // The walk is in key order, so the first key past the end closes the range.
        if (year + number > toKey) break;
        out.emplace_back(year, number);
    }
    return out;
}

Value ord_for_st() {
    macro::RunningProgram program("ord_for_st");
    table::KeepArea keep;
    // Must be read before the scope below declares its own annofor, which hides the caller's.
    const std::string callerYear = base::Padr(var("annofor"), 4);
    ui::Msg("system", "Funzione di stampa in costruzione", "K");
    // One blank each is what remains when Q_TABE01 cannot be opened.
    std::string stlogo = " ", stampsn = " ";
    if (table::WorkArea* c = openOn("Q_TABE01", 1)) {
        c->goTop();
        stlogo = base::Padr(raw(*c, "STLOGO"), 1);
        stampsn = base::Padr(raw(*c, "STAMPSN"), 1);
    }
    const auto [first, last] = yearRange(callerYear);
    macro::PrivateScope scope;
    scope.declare("annofor", Value(callerYear));
    scope.declare("ordfor", Value(first));
    scope.declare("annofor_a", Value(callerYear));
    scope.declare("ordfor_a", Value(last));
    scope.declare("stlogo", Value(stlogo));
    scope.declare("stampsn", Value(stampsn));
    scope.declare("modulo", Value(std::string("C")));
    Value form(printForms().front());
    ui::GForm(std::string_view("Stampa Ordini Fornitori"), 15, 41, std::string_view("C"));
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        ui::labelTo(2, 12, "da Ordine");
        get::addGet(list, 2, 13, get::varByName("annofor"), "annofor", "9999");
        ui::GetSet("...", list);
        get::addGet(list, 2, 20, get::varByName("ordfor"), "ordfor", "@K 999999", [](get::Get&) { return ui::riempi(); });
        ui::labelTo(4, 12, "a Ordine");
        get::addGet(list, 4, 13, get::varByName("annofor_a"), "annofor_a", "9999");
        ui::GetSet("...", list);
        get::addGet(list, 4, 20, get::varByName("ordfor_a"), "ordfor_a", "@K 999999",
                    [](get::Get&) { return ui::riempi(); });
        ui::labelTo(7, 12, "Modulo");
        get::addGet(list, 7, 13, get::varOf(form), "cModulo", "@K");
        ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(printForms()); });
        ui::labelTo(9, 12, "Intestazione");
        get::addGet(list, 9, 13, get::varByName("stampsn"), "stampsn", "!");
        ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({" ", "S", "N"}); });
        ui::PBUTT("F2");
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        const int key = ui::GRead(list, 0);
        list.clear();
        const std::string modulo = base::Left(form.isText() ? form.text() : std::string(), 1);
        macro::assignVariable("modulo", Value(modulo));
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        const std::string fromYear = base::Padr(var("annofor"), 4), fromNumber = base::Padr(var("ordfor"), 6);
        const std::string fromKey = fromYear + fromNumber;
        const std::string toKey = base::Padr(var("annofor_a"), 4) + base::Padr(var("ordfor_a"), 6);
        if (fromKey > toKey) break;
        const auto orders = ordersInRange(fromKey, toKey);
        table::WorkArea* o = openOn("ORDFOR", 1);
        // The comma makes the soft seek run first and its end-of-table test decide. A range that
        // falls in a gap between orders is not past the end: its list is empty, no order is
        // printed and the form comes back.
        if (!o || (o->seek(Value(fromKey), true), o->eof())) break;
        if (modulo == "C") {
            printPlain(orders);
        } else if (modulo == "G") {
            for (const auto& [year, number] : orders) {
                macro::assignVariable("annofor", Value(year));
                macro::assignVariable("ordfor", Value(number));
                ui::ElincON();
                orders::prints::pr95w();
                ui::Elincoff();
            }
        }
        // The range stays on the form as it was typed.
        macro::assignVariable("annofor", Value(fromYear));
        // The print loops assign only the variables of the lower end, so the upper end needs no
        // restoring.
        macro::assignVariable("ordfor", Value(fromNumber));
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::repair
