/*
 * Ties the purchase invoice to two registries, the save kinds and the functions called by name; a
 * callback is found under the string given here, so "pr59_R_valid" runs pr59_R_Valid despite the
 * different capitals.
 */
#include "purchases/programs.hpp"

#include "documents/save_intent.hpp"
#include "platform/macro/functions.hpp"
#include "purchases/pr59.hpp"
#include "purchases/pr59_screen.hpp"

namespace purchases {

void registerPrograms() {
    documents::registerSaveKind(purchaseScreenKind());  // its interrupted saves finished at the start
    using macro::noArgs;
    macro::registerFunctions({
        {"pr59", noArgs(pr59)},
        {"pr59_R_valid", noArgs(pr59_R_Valid)},
        {"pr59_R_ins", noArgs(pr59_R_ins)},
        {"pr59_R_del", noArgs(pr59_R_del)},
        {"pr59_viscad", noArgs(pr59_viscad)},
        {"pr59_pagam", noArgs(pr59_pagam)},
    });
}

} // namespace purchases
