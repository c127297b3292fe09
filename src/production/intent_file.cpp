#include "production/intent_file.hpp"

#include <fstream>

#include "dictionary/z_file.hpp"
#include "platform/base/data_path.hpp"
#include "platform/table/workspace.hpp"
#include "shell/index_rebuild.hpp"

namespace production {

bool writeIntentFile(const std::filesystem::path& p, const std::vector<std::string>& lines) {
    std::filesystem::path tmp = p;
    tmp.replace_extension(".TMP");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << "\r\n";
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, p, ec);
    return !ec;
}

std::vector<std::string> readIntentFile(const std::filesystem::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void removeIntentFile(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
}

std::vector<std::filesystem::path> intentFiles(const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(base::dataFolder(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 4) continue;
        const std::string ext = name.substr(name.size() - 4);
        if (ext == ".TMP") removeIntentFile(e.path());
        if (ext == ".TXT") found.push_back(e.path());
    }
    return found;
}

bool soundIndex(const char* name) {
    if (table::area(name)) return true;
    const int area = table::currentArea();
    table::select(0);
    table::OpenResult r = table::use(name, table::OpenMode::Shared);
    bool ok = r == table::OpenResult::Ok;
    if (r == table::OpenResult::IndexDamaged) table::closeArea();
    if (!ok && (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged)) {
        table::select(0);
        r = table::use(name, table::OpenMode::Exclusive);
        if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) {
            try {
                ok = dict::z_file(name) && shell::rebuildTableIndex(*dict::z_file(name), shell::TableReset::None);
            } catch (const std::exception&) {
                ok = false;
            }
        }
    }
    if (table::area(name)) {
        table::select(name);
        table::closeArea();
    }
    table::select(area);
    return ok;
}

} // namespace production
