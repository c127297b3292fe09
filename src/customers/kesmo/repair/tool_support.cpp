#include "customers/kesmo/repair/tool_support.hpp"

#include <fstream>

#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "shell/log_add.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::repair {

using base::Value;

std::string raw(const table::WorkArea& w, const char* field) {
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
    w->setScope(std::nullopt, std::nullopt);
    w->setFilter(nullptr);
    return w;
}

void logChange(std::string_view tool, const std::string& what) {
    shell::LogAdd(Value(std::string(tool) + " " + what), true);
}

void showUserText(const std::string& text, std::string_view title) {
    const std::string path = print::userPrintPath();
    bool written = false;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        written = static_cast<bool>(out);
    }
    if (!written) {
        ui::Msg(title, "Impossibile scrivere il file di stampa;" + print::userPrintFile(), "K", "X");
        return;
    }
    print::pr73();
}

void releaseLocks(const char* alias) {
    if (table::WorkArea* w = table::area(alias)) w->unlock();
}

} // namespace kesmo::repair
