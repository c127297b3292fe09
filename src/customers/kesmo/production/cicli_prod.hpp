#pragma once
// cicli_prod, "Cicli Produzione": the model and disposition of a production
// run, the list of its carts (rows of carts of the same number of garments)
// with the total of garments, and the buttons to the cycle table, the model
// cycles and the cart labels.
#include <string>

#include "platform/base/value.hpp"

namespace kesmo::production {

// The screen; .F. without a form when KS_CIC_R cannot be had exclusively.
base::Value cicli_prod();
// Recomputes and shows the total of garments. True.
bool cicli_prod_calc();
// Calls of the carts list: a row appended, a row deleted.
bool cicli_prod_r_ins();
bool cicli_prod_r_del();

// The total label's caption for `garments`: "Tot. Capi: " and the number in
// four positions (four asterisks above 9999).
std::string totalCaption(double garments);

} // namespace kesmo::production
