#pragma once
// Categ_comp, the component categories of the season: each owns one column
// of the season's colour tables and lists its components in a row browse.
#include "platform/base/value.hpp"

namespace kesmo::haberdashery {

// The menu program (key "categ_comp"): key screen, then the category's edit
// screen with its components. .T.
base::Value Categ_comp();
// The check of the Nome field: every value is accepted.
bool cat_c_s1();
// Insert call of the browse "cat_c_righe": the new component's season,
// category and kind "AC".
bool cat_c_s2();
// Valid call of the browse "cat_c_righe", by the edited cell's name.
bool cat_c_valid();
// Delete call of the browse: a component that a model uses is put back.
bool cat_c_del();
// The component code of the active cell is no other component's in the
// season; a code in use is told and blanked.
bool cod_comp_2();

} // namespace kesmo::haberdashery
