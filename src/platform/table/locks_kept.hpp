#pragma once
// The locks the process holds, kept through a step run under them: while a
// LocksKept stands, an unlock of a work area open at its making lets go only
// of the locks taken since (a recovery run under an action's locks locks what
// it writes and lets go of it; the action's own locks stay held). Nested
// guards keep what each found.
#include <cstdint>
#include <vector>

namespace table {

class WorkArea;

class LocksKept {
public:
    LocksKept();
    ~LocksKept();
    LocksKept(const LocksKept&) = delete;
    LocksKept& operator=(const LocksKept&) = delete;
};

namespace inner {
// What the standing guards keep of area `w`: its file lock, its records
// (sorted). Gathered once as each guard is made; good until a guard goes.
struct Kept {
    bool file = false;
    std::vector<std::uint32_t> records;
};
const Kept& keptOf(const WorkArea& w);
} // namespace inner

} // namespace table
