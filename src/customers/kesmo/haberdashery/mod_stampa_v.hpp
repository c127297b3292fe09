#pragma once
// mod_stampa_v, the model sheets of a range of the season's models on a
// graphic printer: half a page each, with the model's band, its picture and
// the table of its components.
#include "platform/base/value.hpp"

namespace kesmo::haberdashery {

// Run through GStampa from the model screen's key screen (KS_MOD current).
// .F. when nothing is printed (empty table, Esc, an inverted range, no model
// from the first code on, the print not opened); .T. after a print. The
// model table's order and record come back.
base::Value mod_stampa_v();

} // namespace kesmo::haberdashery
