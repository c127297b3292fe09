/*
 * Binds the names by which the stock functions are called as text to the functions themselves. It
 * must run before such a name is used, for instance when stock_lista hands "stock_stampa" to the
 * print engine.
 */
#include "customers/kesmo/stock/programs.hpp"

#include "customers/kesmo/stock/app_lista.hpp"
#include "customers/kesmo/stock/bar_ord_lista.hpp"
#include "customers/kesmo/stock/movstock_lista.hpp"
#include "customers/kesmo/stock/order_page.hpp"
#include "customers/kesmo/stock/order_prints.hpp"
#include "customers/kesmo/stock/stock_conv.hpp"
#include "customers/kesmo/stock/stock_lista.hpp"
#include "customers/kesmo/stock/web_stock.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::stock {

void registerPrograms() {
    using macro::noArgs;
    // The text is the contract, not the function's spelling: "bar_ordini_st1" leads to
    // Bar_ordini_st1. Renaming a function needs no change of its text, but changing a text breaks
    // the callers that use it. Each entry takes no arguments, so the functions find their data in
    // the state of the running screen.
    macro::registerFunctions({
        {"stock_lista", noArgs(stock_lista)},
        {"stock_memo", noArgs(stock_memo)},
        {"stock_filtro", noArgs(stock_filtro)},
        {"stock_stampa", noArgs(stock_stampa)},
        {"movstock_lista", noArgs(movstock_lista)},
        {"app_lista", noArgs(app_lista)},
        {"app_l_valid", noArgs(app_l_valid)},
        {"app_stampa", noArgs(app_stampa)},
        {"Bar_ord_lista", noArgs(Bar_ord_lista)},
        {"bar_ordini_scheda", noArgs(bar_ordini_scheda)},
        {"bar_ordini_scheda1", noArgs(bar_ordini_scheda1)},
        {"Bar_ordini_scheda2", noArgs(Bar_ordini_scheda2)},
        {"bar_ordini_st1", noArgs(Bar_ordini_st1)},
        {"bar_ordini_st2", noArgs(Bar_ordini_st2)},
        {"Stock_web", noArgs(Stock_web)},
        {"stock_tot", noArgs(stock_tot)},
        {"Stock_web_v", noArgs(Stock_web_v)},
        {"stock_web_ins", noArgs(stock_web_ins)},
        {"stock_conv", noArgs(stock_conv)},
        {"stock_conv_ins", noArgs(stock_conv_ins)},
        {"stock_conv_v", noArgs(stock_conv_v)},
    });
}

} // namespace kesmo::stock
