#pragma once
// The category transcoding towards the outside ERP (KS_CTRV, its screen and
// print) and the two-way conversion of season codes.
//
// The ERP writes a season as a year character and a season character: the
// year is a digit for the older seasons ("4" 2014 for spring, 2004 for
// winter; "5" to "9" 2005 to 2009, "0" to "3" 2010 to 2013) and a capital
// letter from W14 on ("A" 14 ... "Z" 39); the season characters of each kind
// are the second column of sys_aStag ("PQ" for S, "IL" for W).
#include <optional>
#include <string>

namespace kesmo {

// ConvAnnoKesmo(cQuivo, cSigla): pass exactly one. With cSigla (at least two
// characters; more play no part) this system's three-character code, whose
// letter is "-" when the season character belongs to no kind; with cQuivo the
// one year character of the ERP. Neither or both: a message and nullopt
// (NIL).
std::optional<std::string> ConvAnnoKesmo(const std::optional<std::string>& cQuivo,
                                         const std::optional<std::string>& cSigla);

// Cntrven: the cell-editing browse of KS_CTRV (editable at level 1 or
// below), F9 printing it. True.
bool Cntrven();
// controven_st: the print routine of KS_CTRV (every field, "Categorie
// Omogenee Sigla"), run through GStampa. True.
bool controven_st();

} // namespace kesmo
