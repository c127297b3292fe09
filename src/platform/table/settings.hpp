#pragma once
// The two program-wide switches of the table engine that start-up sets once.
namespace table {

// Where a seek that finds no exact key leaves the record pointer when the
// caller does not say: at the end of the table (the default) or on the next
// greater key.
enum class FailedSeek { EndOfFile, NextGreater };
void setFailedSeek(FailedSeek mode);
FailedSeek failedSeek();

// Records marked deleted are hidden from every navigation (still reachable
// by record number) when on. Off by default.
void setDeletedHidden(bool hidden);
bool deletedHidden();

} // namespace table
