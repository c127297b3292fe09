#pragma once
// The state of the outlet movement screen that its companions (the scan, the
// price edit) read and change: the open movement, the fields of the movement
// form and the day figures taken when the movement was opened.
#include <string>

#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "platform/base/value.hpp"

namespace kesmo::outlets {

struct OutletScreen {
    base::Value annosco{std::string(4, ' ')};
    base::Value num_sco{std::string(6, ' ')};
    base::Value dat_sco;
    base::Value tipoazi{std::string("AGGIUNGI")};
    base::Value xReso{std::string(" ")};
    base::Value barcode{std::string(12, ' ')};
    base::Value sconto{0.0};
    base::Value sconto1{0.0};
    Movement type = Movement::Sale;  // of the open movement
    bool lNew = false;
    // The day's sold pieces and takings outside the open movement.
    double nCapiGiorn = 0, nIncassoGiorn = 0;

    MovementKey key() const;
    base::Date date() const;
    bool adding() const;  // the action is "AGGIUNGI"
    bool reso() const;    // the "Reso" box is ticked
    // A sale or return movement (not a load or unload).
    bool sales() const { return type == Movement::Sale || type == Movement::Return; }
};

} // namespace kesmo::outlets
