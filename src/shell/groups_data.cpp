#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/table/workspace.hpp"
#include "shell/groups.hpp"
#include "shell/settings_store.hpp"
#include "shell/users.hpp"

namespace shell {
namespace {

constexpr int kNameWidth = 20;

// The field name of the cell being left: the active field's name without an
// alias ("Z_GRUPPI->G1" is "G1"); "" when no field is active.
std::string editedField() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return {};
    std::string name = base::Upper(g->name());
    const std::size_t arrow = name.rfind("->");
    if (arrow != std::string::npos) name = name.substr(arrow + 2);
    return base::Alltrim(name);
}

} // namespace

std::vector<std::string> groupNames() {
    std::vector<std::string> names;
    for (int k = 0; k <= 9; ++k) {
        std::string name = ReadIni("MENU_GRP", std::to_string(k), kNameWidth);
        if (base::Trim(name).empty()) name = freeGroupName();
        names.push_back(name);
    }
    names[0] = base::Padr("DISABILITATO", kNameWidth);
    names[1] = base::Padr("Amministratore", kNameWidth);
    return names;
}

bool saveGroupNames(const std::vector<std::string>& names) {
    bool ok = true;
    for (int k = 0; k <= 9 && k < static_cast<int>(names.size()); ++k)
        ok = SaveIni("MENU_GRP", std::to_string(k), names[k]) && ok;
    return ok;
}

bool gruppi_R_ins() {
    if (table::WorkArea* wa = table::area("Z_GRUPPI")) wa->fieldPut("G1", 1.0);
    return true;
}

bool Gruppi_R_Valid() {
    table::WorkArea* wa = table::area("Z_GRUPPI");
    if (!wa || wa->eof()) return true;
    const std::string cell = editedField();
    const get::GetPtr g = get::GETACTIVE();
    const auto force = [&](const char* name, double level) {
        if (!cell.empty() && cell != name) return;
        wa->fieldPut(name, level);
        if (g && cell == name) {  // the cell shows the level it keeps
            g->varPut(level);
            g->updateBuffer();
        }
    };
    force("G1", 1);
    force("G0", 0);
    return true;
}

} // namespace shell
