#pragma once
// pr25, the services installed at each customer (table APPARECC): the
// customer screen with the browse of its services and the service form.
#include <string_view>

#include "platform/base/value.hpp"

namespace ui {
class TableBrowse;
}

namespace service {

base::Value pr25();
// "ins", "edit" or "del" on the service under the browse cursor; false when
// the action did not start (empty list, lock or append refused). A new
// service left with Esc is taken away again.
bool pr25_ed(ui::TableBrowse* oBrowse, std::string_view azione);
bool pr25_UBrowse(int nKey, ui::TableBrowse& b, const base::Value& aMpos = {});
// The article code's validation: a changed code fills the descriptions and
// the price from the article, when it is on file.
bool pr25_des();

} // namespace service
