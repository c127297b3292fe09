#include "customers/kesmo/outlets/exchange_folder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "shell/session_settings.hpp"
#include "ui/table_access.hpp"

namespace kesmo::outlets {
namespace fs = std::filesystem;

std::string exchangeName() { return shell::sysText("sys_v_spc"); }

fs::path exchangePath(const std::string& name) {
    const std::optional<fs::path> p = base::resolveDataPath(exchangeName() + name, base::Parent::Allow);
    return p ? *p : fs::path();
}

bool linkUp() {
    std::error_code ec;
    const fs::path p = exchangePath("\\VPN.TXT");
    return !p.empty() && fs::is_regular_file(p, ec);
}

std::string outletCode() {
    if (!ui::GSelect("Q_TABE01")) return "  ";
    table::WorkArea& c = *table::current();
    c.goTop();
    return base::Padr(c.eof() ? std::string() : c.fieldGet("NMAG").text(), 2);
}

std::vector<fs::path> filesWithExtension(const std::string& extension) {
    std::vector<fs::path> out;
    std::error_code ec;
    const fs::path folder = exchangePath("");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        if (ext.size() == extension.size() + 1 && base::Upper(ext.substr(1)) == base::Upper(extension))
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> readWhole(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool writeWholeFile(const fs::path& path, const std::string& bytes) {
    const fs::path temp = path.parent_path() / ("~" + path.filename().string());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temp, ec);
    return ok;
}

} // namespace kesmo::outlets
