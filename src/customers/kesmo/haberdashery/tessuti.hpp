#pragma once
// The fabrics of the season and, per fabric, its colour table: one row per
// fabric colour with one cell per component category (the column the
// category owns), holding the colour that category's component takes.
#include "platform/base/value.hpp"

namespace kesmo::haberdashery {

// The screen: key screen, then the fabric with its colour rows.
base::Value Tessuti();
// Insert call of the colour browse: the new row gets the season and the
// open fabric.
bool tess_r_ins();
// Delete call: the deleted row loses its colour code, so no seek of a fabric
// colour reaches it.
bool tess_r_del();

} // namespace kesmo::haberdashery
