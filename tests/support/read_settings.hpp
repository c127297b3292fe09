#pragma once
// The read settings as a new process has them: bell, confirm, insert and exit
// off, escape and the handing of events to their windows on. A fixture puts
// them back so that a setting one test changed (a confirm mode a loaded
// configuration put in force, say) does not reach the next.
#include "platform/get/read.hpp"

namespace testsupport {

inline void defaultReadSettings() {
    using get::ReadSet;
    for (ReadSet s : {ReadSet::Bell, ReadSet::Confirm, ReadSet::Insert, ReadSet::Exit}) get::setReadSetting(s, false);
    for (ReadSet s : {ReadSet::Escape, ReadSet::HandleEvent}) get::setReadSetting(s, true);
}

} // namespace testsupport
