#include "ui/numbering_lock.hpp"

#include "platform/table/file_system.hpp"

namespace ui {

NumberingLock::NumberingLock(const std::string& path) : file_(table::fileSystem().open(path, false)) {
    held_ = file_ && file_->lock(kByte, 1, table::LockKind::Exclusive, true);
}

NumberingLock::~NumberingLock() { release(); }

void NumberingLock::release() {
    if (held_) file_->unlock(kByte, 1);
    held_ = false;
}

} // namespace ui
