#pragma once
// The production menu programs (menu "Produzione"), each a menu program
// without arguments, and the registration of them by name.
#include <string>
#include <vector>

#include "platform/base/date.hpp"

namespace production {

// Registers pr90, pr91, pr92, Pr93 (also as pr93), pr96, pr97, pr97_st, pr98,
// pr991, pr992 and pr993.
void registerPrograms();

// pr91: the requirements of a production order (COMPROD and its browse).
// False when COMPROD cannot be had exclusively.
bool pr91();
// The twelve months of the requirements from the start month: `from` the
// first day of the start date's month (the working month for an empty date),
// `to` a year later less one day.
struct RequirementWindow {
    explicit RequirementWindow(base::Date start);
    base::Date from, to;
    // The month of the window (1 to 12) of a due date, 0 outside it.
    int monthOf(base::Date d) const;
};

// Pr93: the explosion print and its posting. False when COMPROD cannot be
// had exclusively.
bool Pr93();
// pr98: the deletion of a production posting. False as Pr93.
bool pr98();

// pr97: the materials tree of a finished article, printed with F9 (pr97_st).
bool pr97();
bool pr97_st();
// The tree text of article `cod_art` as the screen shows it (lines ended by
// CR LF): the heading, the rule of 90 "=", the root line and a line per
// component; empty when no article has the code.
std::string treeText(const std::string& cod_art);

// pr90: the duplication of a bill of materials.
bool pr90();
// The duplication itself, once the form's checks are passed: the copy's rows
// deleted, the source's rows appended under the copy's code and the copy
// marked with a bill, under the copy's record lock and the bill table's file
// lock. False with nothing changed when a lock is given up, or when the copy
// would contain itself (told); an append refused part-way takes back the
// rows appended and puts the copy's old rows back.
// The duplication is recorded in the data folder before its first write and
// the record removed after its last (an action's record,
// shell/intent_record.hpp), so one cut short (a kill) is taken back whole by
// the next start, or by recoverInterruptedDuplications.
bool duplicateBill(const std::string& source, const std::string& copy);
// The duplications cut short taken back (the copy's old rows and flag put
// back), the user told of each, the records of the release before ("QDUPL_")
// too; run when pr90 and the explosion start. A record whose locks are given
// up waits for a later run. How many were.
int recoverInterruptedDuplications();
// Registers the recovery of the duplications' records, and the start's look
// for those of the release before.
void registerDuplicationRecovery();

// pr96: the where-used list.
bool pr96();
// pr991, pr992: the serial-number list and register.
bool pr991();
bool pr992();
// pr92, pr993: the placeholder entries.
bool pr92();
bool pr993();

} // namespace production
