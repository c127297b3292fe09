#pragma once
// Forwarding names for callers written before the run-time settings moved to
// base (platform/base/settings.hpp): the failed-seek mode and whether deleted
// records are hidden. New code uses base's names.
#include "platform/base/settings.hpp"

namespace table {

using FailedSeek = base::SeekMiss;
inline void setFailedSeek(FailedSeek mode) { base::setSeekMiss(mode); }
inline FailedSeek failedSeek() { return base::seekMiss(); }
inline void setDeletedHidden(bool hidden) { base::setDeletedHidden(hidden); }
inline bool deletedHidden() { return base::deletedHidden(); }

} // namespace table
