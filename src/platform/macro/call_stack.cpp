#include "platform/macro/call_stack.hpp"

#include <exception>

#include "platform/base/strings.hpp"

namespace macro {
namespace {
std::vector<ProgramFrame>& stack() {
    static std::vector<ProgramFrame> s;
    return s;
}
std::vector<ProgramFrame>& failed() {
    static std::vector<ProgramFrame> f;
    return f;
}
} // namespace

RunningProgram::RunningProgram(std::string_view name, std::source_location where)
    : uncaught_(std::uncaught_exceptions()) {
    failed().clear();
    stack().push_back({std::string(name), static_cast<int>(where.line())});
}

RunningProgram::~RunningProgram() {
    if (std::uncaught_exceptions() > uncaught_) {
        // The first program an exception leaves sees the whole stack as it was.
        if (failed().empty()) failed() = {stack().rbegin(), stack().rend()};
    } else {
        failed().clear();
    }
    stack().pop_back();
}

void noteLine(std::source_location where) {
    if (!stack().empty()) stack().back().line = static_cast<int>(where.line());
}

bool isRunning(std::string_view name) {
    for (const ProgramFrame& s : stack())
        if (base::iequals(s.name, name)) return true;
    return false;
}

std::vector<std::string> runningPrograms() {
    std::vector<std::string> names;
    for (auto it = stack().rbegin(); it != stack().rend(); ++it) names.push_back(it->name);
    return names;
}

std::vector<ProgramFrame> programFrames() { return {stack().rbegin(), stack().rend()}; }

const std::vector<ProgramFrame>& failedFrames() { return failed(); }
void clearFailedFrames() { failed().clear(); }

} // namespace macro
