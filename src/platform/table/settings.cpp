#include "platform/table/settings.hpp"

namespace table {
namespace {
FailedSeek seekMode = FailedSeek::EndOfFile;
bool hideDeleted = false;
} // namespace

void setFailedSeek(FailedSeek mode) { seekMode = mode; }
FailedSeek failedSeek() { return seekMode; }
void setDeletedHidden(bool hidden) { hideDeleted = hidden; }
bool deletedHidden() { return hideDeleted; }

} // namespace table
