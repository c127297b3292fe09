/*
 * Maps names in the outlet's exchange folder to paths on this system and looks there for the link
 * marker and for files by extension. The marker check and the file listing both build their path
 * through exchangePath.
 */
#include "customers/kesmo/outlets/exchange_folder.hpp"

#include <algorithm>
#include <system_error>

#include "platform/base/folder_open.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "shell/session_settings.hpp"
#include "ui/table_access.hpp"

namespace kesmo::outlets {
namespace fs = std::filesystem;

std::string exchangeName() { return shell::sysText("sys_v_spc"); }

fs::path exchangePath(const std::string& name) {
    // Joined without a separator, so callers pass "\\VPN.TXT" with its own backslash; a name that
    // cannot be resolved gives an empty path.
    const std::optional<fs::path> p = base::resolveDataPath(exchangeName() + name, base::Parent::Allow);
    return p ? *p : fs::path();
}

bool linkUp() {
    std::error_code ec;
    const fs::path p = exchangePath("\\VPN.TXT");
    return !p.empty() && base::isPlainFile(p);
}

std::string outletCode() {
    if (!ui::GSelect("Q_TABE01")) return "  ";
    table::WorkArea& c = *table::current();
    c.goTop();
    return base::Padr(c.eof() ? std::string() : c.fieldGet("NMAG").text(), 2);
}

std::vector<fs::path> filesWithExtension(const std::string& extension) {
    std::vector<fs::path> out;
    for (const base::FolderEntry& e : base::listFolder(exchangePath(""))) {
        if (e.kind != base::FileKind::Regular) continue;
        const std::string ext = e.path.extension().string();
        // The extension keeps its dot, hence the + 1: for "01", ".01" matches and ".01R" does not.
        if (ext.size() == extension.size() + 1 && base::Upper(ext.substr(1)) == base::Upper(extension))
            out.push_back(e.path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace kesmo::outlets
