#include "accounting/work_table.hpp"

#include <filesystem>
#include <utility>
#include <vector>

#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace accounting {

std::string userWorkTable() { return "Q_TEMP" + ui::sysUtnr(); }

void putEntry(table::WorkArea& temp, const table::WorkArea& h, base::Date reg) {
    temp.fieldPut("CAUSALE", h.fieldGet("CAUSALE"));
    temp.fieldPut("DAT_REG", base::Value(reg));
    temp.fieldPut("PROTIVA", h.fieldGet("PROTIVA"));
    temp.fieldPut("NDOCUME", h.fieldGet("NDOCUME"));
    temp.fieldPut("DAT_DOC", h.fieldGet("DATA"));
    temp.fieldPut("NOTE", h.fieldGet("NOTE"));
}

WorkTable::WorkTable(std::string title) : name_(userWorkTable()), title_(std::move(title)), table_(name_) {}

WorkTable::~WorkTable() = default;

bool WorkTable::make() {
    std::vector<std::pair<std::string, std::string>> tags;
    if (const dict::FileEntry* fe = dict::z_file("Q_TEMP"))
        for (const auto& t : fe->tags) tags.emplace_back(t.name, t.key);
    return table_.make(dict::engineFields("Q_TEMP"), tags) || refused();
}

table::WorkArea& WorkTable::area() { return *table_.area(); }

bool WorkTable::refused() {
    ui::Msg(title_, "L'archivio di lavoro " + name_ + " non si puo' creare;nella cartella privata della postazione.",
            "K", "!");
    return false;
}

} // namespace accounting
