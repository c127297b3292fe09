#include "customers/kesmo/programs.hpp"

#include "customers/kesmo/base/programs.hpp"
#include "customers/kesmo/garments/programs.hpp"

namespace kesmo {

void registerPrograms() {
    registerBasePrograms();
    registerGarmentPrograms();
}

} // namespace kesmo
