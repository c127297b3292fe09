#include "stock/stock_settings.hpp"

#include "ui/toolkit_settings.hpp"

namespace stock {

base::Date sysData() { return ui::sysData(); }

} // namespace stock
