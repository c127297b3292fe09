#include "accounting/programs.hpp"

namespace accounting {

void registerPrograms() {}

} // namespace accounting
