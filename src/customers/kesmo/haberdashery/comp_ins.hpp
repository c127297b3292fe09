#pragma once
// comp_ins, the haberdashery components of the season: kind, unit, the flags
// of the requirement calculations and the care labels, the alternative
// component, the models that use the component, its accounting details
// (Alt+D) and the component list (F9 on the key screen).
#include "platform/base/value.hpp"

namespace ui {
class TableBrowse;
}

namespace kesmo::haberdashery {

// The component screen, run from the menu, from the requirement calculation
// and as the maintaining program of KS_COMP. It runs with its own level (the
// lower of the running entry's and the rights row "Componenti"'s), gives
// sys_liv back on return and leaves KS_MOD_R on its order and record. .T.
base::Value comp_ins();
// Post-validation of "Cod.Alt.": empty, or a component of the season (a code
// not found opens the components' pick list near it).
bool comp_alt();
// A row chosen in the models browse: that model's screen. .T.
bool comp_in_mod(ui::TableBrowse* oTB);

} // namespace kesmo::haberdashery
