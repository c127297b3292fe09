/*
 * Makes the order programs reachable from outside in two ways: as macro functions called by name,
 * and as save kinds the documents module uses to finish interrupted saves. Everything happens in
 * one call, which has to run before a menu or browse calls any of these names.
 */
#include "orders/programs.hpp"

#include "documents/save_intent.hpp"

#include "orders/order_entry.hpp"
#include "orders/pr61.hpp"
#include "orders/standing_orders.hpp"
#include "platform/macro/functions.hpp"

namespace orders {

void registerPrograms() {
    using macro::noArgs;
    // The strings are what callers use and the compiler does not check them against those callers,
    // so a renamed function must keep its key here.
    macro::registerFunctions({
        {"pr61", noArgs(pr61)},
        {"pr61_R_valid", noArgs(pr61_R_valid)},
        {"pr61_R_ins", noArgs(pr61_R_ins)},
        {"pr61_R_del", noArgs(pr61_R_del)},
        {"pr63", noArgs(pr63)},
        {"pr63_R_valid", noArgs(pr63_R_valid)},
        {"pr63_R_ins", noArgs(pr63_R_ins)},
        {"pr63_F6", noArgs(pr63_F6)},
        {"pr63_tot", noArgs(pr63_tot)},
        {"pr94", noArgs(pr94)},
        {"pr94_R_valid", noArgs(pr94_R_valid)},
        {"pr94_R_ins", noArgs(pr94_R_ins)},
        {"pr94_F6", noArgs(pr94_F6)},
        {"pr94_tot", noArgs(pr94_tot)},
        {"pr65", noArgs(pr65)},
        {"pr65_R_valid", noArgs(pr65_R_valid)},
        {"pr65_R_ins", noArgs(pr65_R_ins)},
        {"pr65_auto", noArgs(pr65_auto)},
        {"pr65_giorn", noArgs(pr65_giorn)},
        {"pr65_des", noArgs(pr65_des)},
        {"pr66", noArgs(pr66)},
        {"pr67", noArgs(pr67)},
        {"pr68", noArgs(pr68)},
        {"pr68_R_valid", noArgs(pr68_R_valid)},
        {"pr68_R_ins", noArgs(pr68_R_ins)},
        {"pr68_des", noArgs(pr68_des)},
        {"puli68", noArgs(puli68)},
        {"pr69", noArgs(pr69)},
    });
    // Their interrupted saves finished at the start.
    for (const OrderKind* k : {&customerOrders(), &supplierOrders()}) documents::registerSaveKind(orderScreenKind(*k));
    // The quote has its own screen kind, not one made from an OrderKind, so it is registered
    // outside the loop.
    documents::registerSaveKind(quoteScreenKind());
}

} // namespace orders
