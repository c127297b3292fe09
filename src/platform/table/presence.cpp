#include "platform/table/presence.hpp"

#include "platform/table/table_lock.hpp"

namespace table {

PresenceMark::PresenceMark(const std::string& path, std::uint32_t rec) : file_(fileSystem().open(path, false)) {
    if (file_ && !locks::markPresence(*file_, rec)) file_.reset();
}

bool PresenceMark::markedElsewhere(const std::string& path, std::uint32_t rec) {
    std::unique_ptr<File> probe = fileSystem().open(path, false);
    return probe && !locks::presenceFree(*probe, rec);
}

} // namespace table
