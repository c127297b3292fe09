#pragma once
// What the repair tools share: field reads that never throw, the tables
// opened on an order, the line each irreversible change leaves in the
// activity log, and the user's text print file the lists are written to.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace table {
class WorkArea;
}
namespace get {
class Get;
}
namespace window {
class Mle;
}

namespace kesmo::repair {

inline constexpr const char* kCrlf = "\r\n";

// A field as stored: text as it is, a number as a number (0 for anything else).
std::string raw(const table::WorkArea& w, const char* field);
double num(const table::WorkArea& w, const char* field);

// `name` selected (opened shared when it is not open) on order `order`, its
// scope and filter cleared; nullptr when the open was given up.
table::WorkArea* openOn(const char* name, int order);

// The line of an irreversible change: the activity log and its file (when the
// log file setting is on), the tool's name and what it did, which
// fits the log's 50 characters.
void logChange(std::string_view tool, const std::string& what);

// Writes `text` as the whole user's text print file ("FILE" + user number +
// ".txt" in the data folder) and opens it in the print viewer; a file that
// cannot be written is told and nothing is shown.
void showUserText(const std::string& text, std::string_view title);

// Every record lock held on the work area of `alias` let go (nothing when it
// is not open).
void releaseLocks(const char* alias);

// The log of a barcode screen: its text and the read-only area that shows
// it, from row `row0`, column 1, to `bottom` rows and 2 columns short of the
// current form's last row and column.
class ScanLog {
public:
    std::string text;
    void place(std::vector<std::shared_ptr<get::Get>>& list, int row0, int bottom);
    // The area shows the text again.
    void show();
    // The area goes with its form.
    void drop() { part_ = nullptr; }

private:
    window::Mle* part_ = nullptr;
};

// A scan handled in a barcode field's validation: with the field left by
// Enter (its value, trailing blanks included), under the wait notice when
// `wait`, then the log shown again; false so that the cursor stays. True,
// with nothing done, for any other way out of the field.
bool handleScan(get::Get& g, ScanLog& log, bool wait, const std::function<void(const std::string&)>& handle);

} // namespace kesmo::repair
