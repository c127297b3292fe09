#include "documents/record_form.hpp"

#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"

namespace documents {

bool escaped(int key) { return key == event::K_ESC || key == event::E_CLOSE; }

int recordForm(const std::string& alias, const std::string& title, int rows, int cols, const char* position,
               const std::vector<masters::RecordInput>& inputs) {
    ui::GForm(title, rows, cols, position);
    ui::Puli("DN");
    get::GetList list;
    masters::placeInputs(alias, inputs, list);
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    ui::GForm();
    table::select(alias);
    return key;
}

bool recordFormKeeping(const std::string& alias, const std::string& title, int rows, int cols, const char* position,
                       const std::vector<masters::RecordInput>& inputs) {
    table::select(alias);
    const base::Value snapshot = ui::SaveRecord();
    if (!escaped(recordForm(alias, title, rows, cols, position, inputs))) return true;
    table::select(alias);
    ui::RestRecord(snapshot);
    return false;
}

} // namespace documents
