#pragma once
// The programs that are running, innermost last pushed: the error handler lists
// them, and menu programs refuse to start a second time while they run.
// Each program also carries its current source line: the line where it marked
// itself running, moved on by noteLine() as it goes.
// Used from the GUI thread only.
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace macro {

// Marks `name` running for the life of the object, at the line of `where`.
class RunningProgram {
public:
    explicit RunningProgram(std::string_view name, std::source_location where = std::source_location::current());
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

private:
    int uncaught_;
};

// Moves the innermost running program to the line of `where` (nothing when no
// program runs).
void noteLine(std::source_location where = std::source_location::current());

// True when a program of this name (letter case ignored) is running.
bool isRunning(std::string_view name);
// The running programs' names as pushed, innermost first.
std::vector<std::string> runningPrograms();

struct ProgramFrame {
    std::string name;
    int line = 0;
};
// The running programs with their current lines, innermost first.
std::vector<ProgramFrame> programFrames();

// The programs that were running when the last error left them: taken by the
// innermost program an exception unwinds, kept while the exception travels
// outward, and dropped as soon as a program starts or ends normally again.
// Empty when no error has left a program since.
const std::vector<ProgramFrame>& failedFrames();
void clearFailedFrames();

} // namespace macro
