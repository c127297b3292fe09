#include "ui/proc_loop.hpp"

#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"

namespace ui {

bool ProcLoop(std::string_view cProc) {
    const std::string name = base::Alltrim(cProc);
    const auto running = macro::runningPrograms();  // innermost first: the caller itself
    for (std::size_t i = 1; i < running.size(); ++i)
        if (base::iequals(base::Alltrim(running[i]), name))
            return true;
    return false;
}

} // namespace ui
