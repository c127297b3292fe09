#pragma once
// bar_ass: the assignment screen (menu "~Assegnazioni"): the action, the
// release and customer filters and the short-information option, the
// operations memo; each confirmation runs a reading session (Bar_ass_lettore)
// and leaving the screen recomputes the stock of every article its sessions
// moved, once each.
#include "platform/base/value.hpp"

namespace kesmo::readers {

base::Value bar_ass();

// bar_ass_v: the customer field's post-validation: a code that no customer
// ("C") has opens the customer lookup; a blank code or a customer's passes.
bool bar_ass_v();

} // namespace kesmo::readers
