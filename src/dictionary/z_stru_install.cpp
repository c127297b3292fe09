#include "dictionary/z_stru_install.hpp"

#include <cerrno>
#include <system_error>

#include "dictionary/z_stru.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/table/workspace.hpp"

namespace dict {

std::vector<table::FieldDef> engineFields(const StruEntry& e) {
    std::vector<table::FieldDef> out;
    out.reserve(e.fields.size());
    for (const auto& f : e.fields) out.push_back({f.name, f.type, f.len, f.dec});
    return out;
}

std::vector<table::FieldDef> engineFields(std::string_view name) {
    if (const StruEntry* e = z_stru(name)) return engineFields(*e);
    for (const auto& e : siteStru())
        if (e.file == name) return engineFields(e);
    return {};
}

InstallReport createMissingTables(const std::filesystem::path& folder) {
    InstallReport report;
    auto install = [&](const StruEntry& e) {
        const std::string base = (folder / e.file).string();
        if (base::fileExists(table::resolveFile(base, ".DBF"))) {
            ++report.kept;
            return;
        }
        // Made only while still missing: one another workstation made
        // meanwhile is kept as it is.
        if (table::create(base, engineFields(e), table::Replace::Missing))
            report.created.push_back(e.file);
        else if (errno == EEXIST)
            ++report.kept;
        else
            report.failed.push_back(e.file);
    };
    for (const auto& e : sys_zStru()) install(e);
    for (const auto& e : siteStru()) install(e);
    return report;
}

} // namespace dict
