#pragma once
// The captions of the order confirmations in the customer's language: the
// table KS_LANG holds one record per caption key (COD) with a text column per
// language (IT, DE, GB, US); dates are written in the language's own format.
#include <string>

#include "platform/base/date.hpp"

namespace kesmo::transfer {

// The language of an order by its customer's nation code (KS_COD_NAZ,
// compared exactly): "000" IT, "001" US, "003" DE, anything else GB.
std::string languageOf(const std::string& nationCode);

// The text of caption key `cod` in language `lang` (default "IT"), trailing
// blanks removed. The key is found only as a whole key ("DEL" never finds
// "DELIVERY"): a key that KS_LANG lacks (or a missing KS_LANG) gives the key
// itself, so a missing caption shows on the page instead of another one. A
// language that is no column of KS_LANG gives the Italian text. A text left
// blank gives "". Leaves the current work area as it was.
std::string Localize(const std::string& cod, const std::string& lang = "IT");

// A date in the format of `lang` with the century: IT "dd-mm-yyyy", DE
// "dd.mm.yyyy", GB "dd/mm/yyyy", US "mm/dd/yyyy"; an empty date gives the
// format's empty form ("  -  -    "); any other language the program's own
// date format.
std::string Localize(const base::Date& date, const std::string& lang = "IT");

} // namespace kesmo::transfer
