#pragma once
// The weekly standing orders of customers: the plans of articles and
// quantities per weekday (PIAORD, RIPIAORD) kept by pr65, their explosion into
// the orders of one date (ESPRIORD) by pr67, the print of the exploded orders
// per customer (pr66), their editing per customer (pr68) and their labels
// (pr69), with the routines the row browses run by name.
#include <string>
#include <vector>

#include "platform/base/date.hpp"

namespace orders {

// "LUN" .. "DOM": position 1 is Monday, 7 Sunday, as a plan row's NGIORNO.
const std::vector<std::string>& weekdayCodes();
// The weekday number of a date, Monday 1 .. Sunday 7; 0 for the empty date.
int weekdayNumber(base::Date d);

// Explodes the plans into the orders of `d`: under the file lock of
// ESPRIORD every row of that date goes and the rows of the date's weekday of
// every plan not suspended on it take their place (in the old rows' records
// first). All or nothing: when the lock or an append is refused nothing
// changes and the user is told. Whether it ran.
bool explodeDate(base::Date d);

// pr65: the plans; the row browse's valid and insert calls; the quick insert
// ("Carica", Alt+C); the weekday and description helpers no screen binds.
bool pr65();
bool pr65_R_valid();
bool pr65_R_ins();
bool pr65_auto();
bool pr65_giorn();
bool pr65_des();
// pr67: the date form of the explosion.
bool pr67();
// pr66: the print of the exploded orders for a customer and date range.
bool pr66();
// pr68: the exploded orders of one customer in a row browse, and its calls.
bool pr68();
bool pr68_R_valid();
bool pr68_R_ins();
bool pr68_des();
void puli68();
// pr69: the labels of the exploded orders.
bool pr69();

} // namespace orders
