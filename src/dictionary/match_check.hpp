#pragma once
// A lookup copies its return fields out of the table it searched. A few entries
// name a return field their table does not have; the entry is kept as it stands,
// and the lookup asks here first, so it can tell the user instead of failing
// while it reads the record.
#include <string>

#include "dictionary/z_match.hpp"

namespace dict {

// Empty when every return field of the entry (the first, and the second when it
// is not empty) is a field of the entry's table as the structure dictionary (or,
// for USER, the site tables) gives it. Otherwise the message to show, in the form
// "Il campo RIF_X non esiste nell'archivio Q_TAB.;Ricerca non disponibile."
// An entry whose table has no known structure gives a message as well.
std::string lookupFieldsProblem(const MatchEntry& entry);

} // namespace dict
