#include "customers/kesmo/garments/programs.hpp"

namespace kesmo {

void registerGarmentPrograms() {}

} // namespace kesmo
