#pragma once
// The read settings as a new process has them: bell, confirm, insert and exit
// off, escape and the handing of events to their windows on. A fixture puts
// them back so that a setting one test changed (a confirm mode a loaded
// configuration put in force, say) does not reach the next.
#include <string>
#include <vector>

#include "platform/get/read.hpp"

namespace testsupport {

// The words the fields tell the clerk gathered into `words` while it lives;
// the handler before it put back however the test ends.
class NoticesTo {
public:
    explicit NoticesTo(std::vector<std::string>& words)
        : before_(get::setNoticeHandler([&words](const std::string& w) { words.push_back(w); })) {}
    ~NoticesTo() { get::setNoticeHandler(std::move(before_)); }
    NoticesTo(const NoticesTo&) = delete;
    NoticesTo& operator=(const NoticesTo&) = delete;

private:
    get::NoticeHandler before_;
};

inline void defaultReadSettings() {
    using get::ReadSet;
    for (ReadSet s : {ReadSet::Bell, ReadSet::Confirm, ReadSet::Insert, ReadSet::Exit}) get::setReadSetting(s, false);
    for (ReadSet s : {ReadSet::Escape, ReadSet::HandleEvent}) get::setReadSetting(s, true);
}

} // namespace testsupport
