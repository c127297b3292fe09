#include "accounting/programs.hpp"

#include "accounting/due_programs.hpp"

namespace accounting {

void registerPrograms() { registerDueDatePrograms(); }

} // namespace accounting
