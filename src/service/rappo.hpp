#pragma once
// The service report (RAPPO) as the customer-service programs share it: the
// invoicing marks, the work hours from the times and the break, the record
// filter of the report screen, and the totals of a list of reports.
#include <string>
#include <string_view>

#include "platform/base/date.hpp"

namespace table {
class WorkArea;
}

namespace service {

inline constexpr const char* kRappo = "RAPPO";
inline constexpr int kByDay = 1;    // RAPPOK1: DTOS(DATA)+DALLE+COD_AGE
inline constexpr int kBySource = 2; // ID_MYSQL: STR(ID_MYSQL,11,0)

// FATTSN: to invoice, invoiced, cancelled.
inline constexpr const char* kDaFatturare = " ";
inline constexpr const char* kFatturato = "*";
inline constexpr const char* kAnnullato = "A";

// Minutes since midnight of a time "hh:mm" as typed (leading digits of each
// part; blanks are 0).
int minutesOf(std::string_view hhmm);

// Worked minutes from start to end less the break: an end before the start
// runs past midnight; a break longer than the visit gives 0, never a day.
int workedMinutes(std::string_view dalle, std::string_view alle, double pausa);

// ORE: the worked minutes in whole hours, halves upward.
double oreLavoro(std::string_view dalle, std::string_view alle, double pausa);

// The record filter of the report screen over its variables m->tipo,
// m->codice and m->dafatt (evaluated against their values at each record);
// "" when nothing filters.
std::string reportFilterText(std::string_view tipo, std::string_view codice, std::string_view dafatt);

// The totals of the reports visible in `w` (its scope and filter), from its
// top; cancelled reports are counted apart and add nothing else. The record
// pointer is left at the end.
struct ReportTotals {
    int righe = 0;
    int annullate = 0;
    double oreLavoro = 0, oreViaggio = 0, km = 0, spese = 0;
    // The amount at the customer's rates: work and travel hours at the hourly
    // rate, kilometres at the rate per kilometre, plus every expense.
    double totale(double lora, double lkm) const { return (oreLavoro + oreViaggio) * lora + km * lkm + spese; }
};
ReportTotals reportTotals(table::WorkArea& w);

// A text or date variable of the running screen (tipo, codice, datada ...):
// "" or the empty date when none is visible or it holds another type.
std::string screenText(std::string_view name);
base::Date screenDate(std::string_view name);

// A date as day/month/year with the century ("  /  /    " when empty), as
// the reminder and the expiry print show it whatever the date format.
std::string centuryDate(base::Date d);

// Field text helpers.
std::string textField(const table::WorkArea& w, std::string_view name);
double numberField(const table::WorkArea& w, std::string_view name);

} // namespace service
