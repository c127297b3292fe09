#pragma once
// Re-entry guard: whether a routine is already running further up the chain.
#include <string_view>

namespace ui {

// ProcLoop(cProc): true when a routine named cProc (trimmed, letter case
// ignored) is running above the caller. The caller marks itself running
// (macro::RunningProgram) before it asks, so a routine entered a second time
// from within itself, say through a hot key, finds its first run and can refuse.
bool ProcLoop(std::string_view cProc);

} // namespace ui
