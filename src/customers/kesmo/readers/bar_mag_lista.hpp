#pragma once
// The movement documents of the season (menu "~Movimenti Merce"): the list
// with its type, customer and status filters, a new document, its deletion
// and its changes of status; closing a document of an outlet customer writes
// the outlet's shipment file first.
#include "platform/base/value.hpp"

namespace ui {
class TableBrowse;
}

namespace kesmo::readers {

base::Value Bar_mag_lista();
// The post-validation of a filter field: a changed value filters again.
bool bar_mag_l_valid(ui::TableBrowse* oBrowse);
// The new document: true when it was created and confirmed (KS_T_MAG then
// stands on it, locked). Its number is drawn under the numbering lock.
bool bar_mag_ins();
// The customer field of the new document: the code must be a customer's.
bool bar_mag_i_valid();
// Deletes the current document (the last of the season) or cancels it (any
// other); refused while it has garments.
bool Bar_mag_del();
// The status change Alt+A / Alt+C / Alt+S asks for.
bool Bar_mag_status(int Tasto, ui::TableBrowse* oBrowse);

} // namespace kesmo::readers
