#pragma once
// The code conversion table of the web stock (KS_STO_C): per season, the
// colour description of a fabric and colour, and the codes of earlier
// seasons' fabrics and colours, and models, that count under this season's.
#include "platform/base/value.hpp"

namespace kesmo::stock {

base::Value stock_conv();
base::Value stock_conv_ins();
base::Value stock_conv_v();

} // namespace kesmo::stock
