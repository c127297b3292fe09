#include "sales/prints/print_dialog.hpp"

#include <ctime>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/print_vars.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"

namespace sales::prints {

void HandOver::set(std::string_view name, base::Value value) {
    if (macro::variableExists(name)) macro::assignVariable(name, std::move(value));
    else scope_.declare(name, std::move(value));
}

std::string clockHhMm() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return base::StrZero(tm.tm_hour, 2) + ":" + base::StrZero(tm.tm_min, 2);
}

bool chooseTextPrinter() {
    print::put("sys_model", "printer");
    print::put("sys_prn", "lpt1");
    return print::sel_prn(base::Val(print::userNumber())) && print::controlla();
}

std::string fieldText(const table::WorkArea& w, const char* name) {
    const int p = w.fieldPos(name);
    return p > 0 && w.fieldGet(p).isText() ? w.fieldGet(p).text() : std::string();
}

DocumentKey lastDocument(const char* table, const char* yearField, const char* numberField) {
    DocumentKey k;
    if (!ui::GSelect(table)) return k;
    table::WorkArea& w = *table::current();
    table::KeepArea keep;
    keep.order(w);
    w.setOrder(1);
    w.goBottom();
    if (!w.eof()) {
        k.year = base::Padr(fieldText(w, yearField), 4);
        k.number = base::Padr(fieldText(w, numberField), 6);
    }
    return k;
}

void documentFields(get::GetList& list, const char* year, const char* number) {
    const auto bound = [](const char* var) { return std::string("m->") + var; };
    label(2, 18, "Documento");
    text(1, 19, "Anno");
    get::addGet(list, 2, 19, get::varByName(year), bound(year), "9999");
    ui::GetSet("...", list);
    text(1, 32, "Numero");
    get::addGet(list, 2, 32, get::varByName(number), bound(number), "@K 999999",
                [](get::Get&) { return ui::riempi(); });
    label(5, 18, "Inizio trasporto");
    text(4, 19, "Data");
    get::addGet(list, 5, 19, get::varByName("datax"), "m->datax", "");
    ui::GetSet("date", list);
    text(4, 32, " Ora");
    get::addGet(list, 5, 32, get::varByName("orax"), "m->orax", "99/99");
}

void emailField(get::GetList& list, int row) {
    label(row, 18, "Email");
    get::addGet(list, row, 19, get::varByName("xemail"), "m->xemail", "!");
    ui::GetSet("check", list);
    text(row, 22, "(Solo modulo 'G')");
}

void label(int row, int end, const char* t) { ui::GSay(row, end, base::Value(t), {.justy = 1}); }
void text(int row, int col, const char* t) { ui::GSay(row, col, base::Value(t)); }

} // namespace sales::prints
