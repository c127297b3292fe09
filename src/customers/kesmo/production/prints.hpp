#pragma once
// The three plain-text prints of the production screens, each written to the
// user's text print file and then printed on the port, shown, or left.
#include <string>

namespace kesmo::production {

// The card of the cycle open on the cycle table (Q_CICLI current): header
// and sub-cycles, 64 columns. Nothing when another table is current. True.
bool cicli_cod_st();
// The cycle of the model open on the model cycles (KS_CICMT current): its
// heading, each row and the sub-cycles of composites, 70 columns. Nothing
// when another table is current. True.
bool Cicli_mod_st();
// The cart labels of the run on the production-by-cart screen (cod_mciclo,
// dispo and KS_CIC_R). False when it stops with a message.
bool cicli_prod_st();

// The texts the prints write, for the open cycle, the open model and the
// labels of carts first..last.
std::string cycleCardText();
std::string modelCycleText();

} // namespace kesmo::production
