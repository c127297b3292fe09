#include "sales/prints/print_dialog.hpp"

#include <ctime>

#include "platform/base/numbers.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/gsay.hpp"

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

void label(int row, int end, const char* t) { ui::GSay(row, end, base::Value(t), {.justy = 1}); }
void text(int row, int col, const char* t) { ui::GSay(row, col, base::Value(t)); }

} // namespace sales::prints
