#include "customers/kesmo/programs.hpp"

#include "customers/kesmo/base/programs.hpp"
#include "customers/kesmo/garments/programs.hpp"
#include "customers/kesmo/haberdashery/programs.hpp"
#include "customers/kesmo/packing/programs.hpp"

namespace kesmo {

void registerPrograms() {
    registerBasePrograms();
    registerGarmentPrograms();
    haberdashery::registerPrograms();
    packing::registerPrograms();
}

} // namespace kesmo
