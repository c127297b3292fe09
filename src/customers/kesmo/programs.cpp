/*
 * Registers the clothing maker's programs by calling one routine for each group in turn.
 */
#include "customers/kesmo/programs.hpp"

#include "customers/kesmo/base/programs.hpp"
#include "customers/kesmo/garments/programs.hpp"
#include "customers/kesmo/haberdashery/programs.hpp"
#include "customers/kesmo/transfer/programs.hpp"
#include "customers/kesmo/production/programs.hpp"
#include "customers/kesmo/packing/programs.hpp"
#include "customers/kesmo/readers/programs.hpp"
#include "customers/kesmo/outlets/programs.hpp"
#include "customers/kesmo/stock/programs.hpp"
#include "customers/kesmo/repair/programs.hpp"

namespace kesmo {

void registerPrograms() {
    registerBasePrograms();
    registerGarmentPrograms();
    // The namespace must stay on this and the following calls: inside kesmo a bare
    // registerPrograms() would name this very function, which would then call itself without end.
    haberdashery::registerPrograms();
    transfer::registerPrograms();
    production::registerPrograms();
    packing::registerPrograms();
    readers::registerPrograms();
    outlets::registerPrograms();
    stock::registerPrograms();
    repair::registerPrograms();
}

} // namespace kesmo
