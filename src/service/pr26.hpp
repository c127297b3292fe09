#pragma once
// pr26, the text print of the installed services' expiries.
#include <string>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"

namespace macro {
class PrivateScope;
}

namespace service {

// The form's choices: customer codes from codice1 to codice2, the customer's
// two categories (blank: any), one article (blank: any) and the stored
// expiries from datada to dataal.
struct ExpiryFilter {
    std::string codice1, codice2, catst1, catst2, cod_art;
    base::Date datada, dataal;
};

// Prints the services that pass `f` on the terminal's text printer, its
// page heading declared in `scope`; nothing when no printer is chosen.
void printExpiries(const ExpiryFilter& f, macro::PrivateScope& scope);

base::Value pr26();

} // namespace service
