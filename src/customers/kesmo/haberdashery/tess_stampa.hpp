#pragma once
// The colour tables of a range of fabrics on the graphic printer: per fabric
// one table per group of categories, cut into blocks of the category columns
// that fit across the page.
#include "platform/base/value.hpp"

namespace kesmo::haberdashery {

// Runs under GStampa from the fabric screen; false when nothing was printed.
base::Value tess_stampa();

} // namespace kesmo::haberdashery
