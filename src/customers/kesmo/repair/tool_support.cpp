/*
 * Gives the repair tools their common steps: tolerant field reads, tables opened in a known state,
 * log lines, the list viewer and the scan cycle of a barcode screen. openOn also makes its table
 * the current area, so the order of several openOn calls decides which one later calls without a
 * table name act on.
 */
#include "customers/kesmo/repair/tool_support.hpp"

#include "platform/base/whole_file.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "shell/log_add.hpp"
#include "ui/form_stack.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::repair {

using base::Value;

std::string raw(const table::WorkArea& w, const char* field) {
    // A position of zero or less means the table has no such field; fieldGet is then not called.
    if (w.fieldPos(field) <= 0) return {};
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

double num(const table::WorkArea& w, const char* field) {
    if (w.fieldPos(field) <= 0) return 0;
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

table::WorkArea* openOn(const char* name, int order) {
    if (!ui::GSelect(name)) return nullptr;
    table::WorkArea* w = table::current();
    w->setOrder(order);
    // A table that was already open may carry a scope or filter from earlier use, which would hide
    // records from a tool's walk.
    w->setScope(std::nullopt, std::nullopt);
    w->setFilter(nullptr);
    return w;
}

void logChange(std::string_view tool, const std::string& what) {
    shell::LogAdd(Value(std::string(tool) + " " + what), true);
}

void showUserText(const std::string& text, std::string_view title) {
    const std::string path = print::userPrintPath();
    if (!base::writeWholeFile(path, text)) {
        ui::Msg(title, "Impossibile scrivere il file di stampa;" + print::userPrintFile(), "K", "X");
        return;
    }
    // pr73 is given no text or path, so the file must be written before it.
    print::pr73();
}

void ScanLog::place(std::vector<std::shared_ptr<get::Get>>& list, int row0, int bottom) {
    window::Form* f = ui::currentForm();
    // The pointer is kept but not owned: drop() has to clear it when the form goes, or show()
    // would use an area that no longer exists.
    part_ = ui::GetMemo(list, row0, 1, f ? f->MaxRow() - bottom : 20, f ? f->MaxCol() - 2 : 40, text, "N");
}

void ScanLog::show() {
    if (part_) part_->setText(text);
}

bool handleScan(get::Get& g, ScanLog& log, bool wait, const std::function<void(const std::string&)>& handle) {
    if (g.exitState != get::GE_ENTER) return true;
    const Value v = g.varGet();
    if (wait) ui::ElincON();
    handle(v.isText() ? v.text() : std::string());
    if (wait) ui::Elincoff();
    log.show();
    return false;
}

void releaseLocks(const char* alias) {
    if (table::WorkArea* w = table::area(alias)) w->unlock();
}

} // namespace kesmo::repair
