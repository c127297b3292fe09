#include "platform/macro/call_stack.hpp"

#include "platform/base/strings.hpp"

namespace macro {
namespace {
std::vector<std::string>& stack() {
    static std::vector<std::string> s;
    return s;
}
} // namespace

RunningProgram::RunningProgram(std::string_view name) { stack().emplace_back(name); }
RunningProgram::~RunningProgram() { stack().pop_back(); }

bool isRunning(std::string_view name) {
    for (const std::string& s : stack())
        if (base::iequals(s, name)) return true;
    return false;
}

std::vector<std::string> runningPrograms() { return {stack().rbegin(), stack().rend()}; }

} // namespace macro
