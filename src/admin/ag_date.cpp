// The small date form of the agenda.
#include "admin/agenda.hpp"

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"

namespace admin {

base::Date Ag_Date(base::Date d_data) {
    base::Value chosen(d_data);
    ui::GForm(std::string_view("Calendario"), 7, 32, std::string_view("L"));
    ui::Puli("FR_RT");
    get::GetList list;
    ui::GSay(1, 2, base::Value(std::string("Nuova data")));
    get::addGetAtCursor(list, get::varOf(chosen), "d_data");
    ui::GetSet("date", list);
    ui::PBUTT("ESCI");
    ui::PBUTT("OK");
    const int key = ui::GRead(list, 0);
    if (key == event::K_ESC || key == event::E_CLOSE || !chosen.isDate()) chosen = base::Value(d_data);
    ui::GForm();
    event::ClearTypeahead();
    return chosen.date();
}

} // namespace admin
