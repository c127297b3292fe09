#pragma once
// The agenda's records as the agenda screens read them, and the small rules
// they share: the visibility of an entry, its time slot, the date as the
// agenda writes it.
#include <string>
#include <utility>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"

namespace table {
class WorkArea;
}

namespace admin {

// The text of field `name` of the current record; "" when it holds no text.
std::string fieldText(const table::WorkArea& w, const char* name);

// One AGENDA record, texts as stored (padded to their widths).
struct Entry {
    std::string n_evento, ora, utn_da, utn_a, descriz, stato, codice, cod_age, interlo;
    base::Date data;
};
// The current record of an AGENDA work area (blank at end of file).
Entry readEntry(const table::WorkArea& w);

// Whether user `utnr` is addressed by, or wrote, the entry (kVisibleFilter).
bool visibleTo(const Entry& e, const std::string& utnr);
// The visibility rule as the filter of an AGENDA work area, for user `utnr`
// (its text kVisibleFilter). It reads the fields of the area current when it
// runs, as a filter does.
base::BlockPtr visibilityFilter(std::string utnr);

// Whether user `utnr` at level `liv` may open the entry from the list: level
// 1, the author, the addressee, or an entry for every user.
bool mayOpen(const Entry& e, const std::string& utnr, int liv);
// Whether the user may change or delete it: level 1, the author or the
// addressee (an entry for every user gives nobody that right).
bool mayChange(const Entry& e, const std::string& utnr, int liv);

// "dd/mm/yyyy", blanks for the empty date, whatever the date format.
std::string slashDate(base::Date d);

// The time slots {start hour, end hour} of the setting "orari" of category
// "AGENDA", read as the list of pairs it spells between braces; empty when
// the text is blank or spells no such list.
std::vector<std::pair<int, int>> parseTimeSlots(const std::string& text);
// The default slots and their setting text.
std::vector<std::pair<int, int>> defaultTimeSlots();
inline const std::string kDefaultSlots = "{00,07},{07,13},{13,19},{19,24}";
// The 1-based slot of a time "hh:mm": the first whose start is at most and
// whose end is above its hour; 0 when none holds it.
int slotOf(const std::vector<std::pair<int, int>>& slots, const std::string& ora);

} // namespace admin
