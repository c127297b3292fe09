#pragma once
// The programs that are running, innermost last pushed: the error handler lists
// them, and menu programs refuse to start a second time while they run.
// Used from the GUI thread only.
#include <string>
#include <string_view>
#include <vector>

namespace macro {

// Marks `name` running for the life of the object.
class RunningProgram {
public:
    explicit RunningProgram(std::string_view name);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
};

// True when a program of this name (letter case ignored) is running.
bool isRunning(std::string_view name);
// The running programs' names as pushed, innermost first.
std::vector<std::string> runningPrograms();

} // namespace macro
