#pragma once
// The record of a change of stock that writes more than one record (a
// movement and its article's figures): written before the first write, gone
// once the last is done, kept when a write was given up, so the next start
// finishes the change. The stock engine sits below the records' keeper, so
// the start-up hands in the way to write them.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace stock {

// A record's lines: a name and a text each, in order.
using ChangeLines = std::vector<std::pair<std::string, std::string>>;

// One change's record while it stands.
class ChangeRecord {
public:
    virtual ~ChangeRecord() = default;
    // The lines written over the record: the lines begun with and more.
    virtual void lines(const ChangeLines& lines) = 0;
    // Done: the record goes.
    virtual void end() = 0;
    // A write was given up: the record stays for the next start.
    virtual void keep() = 0;
};

// Writes the record of a change of `program` holding `lines`; null when it
// cannot be written (nothing was recorded).
using ChangeRecorder = std::function<std::unique_ptr<ChangeRecord>(const std::string& program, const ChangeLines& lines)>;

// The program of the record of one movement's change (the movement form's
// entry, a movement posted on its own): lines NUOVO, MOVIMENTO, RECORD,
// ARTICOLO and SALVATO, finished at the next start by finishMovementEntry. An
// article posted on its own with its bill's components has a MOVIMENTO and
// RECORD pair for each movement.
inline constexpr const char* kMovementRecord = "pr51";

// Sets (or with an empty function clears) the recorder.
void setChangeRecorder(ChangeRecorder f);
// Runs it; with none set, a record that keeps nothing.
std::unique_ptr<ChangeRecord> recordChange(const std::string& program, const ChangeLines& lines);

} // namespace stock
