#include "platform/base/whole_file.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace base {

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path side = file.string() + ".part";
    std::error_code ec;
    {
        std::ofstream out(side, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(side, ec);
            return false;
        }
    }
    std::filesystem::rename(side, file, ec);
    if (ec) {
        std::filesystem::remove(side, ec);
        return false;
    }
    return std::filesystem::file_size(file, ec) == bytes.size() && !ec;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

} // namespace base
