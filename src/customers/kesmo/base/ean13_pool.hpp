#pragma once
// The pool of the firm's EAN-13 codes (Q_EAN13): one record per code issued,
// tied to an article and to the extension naming its variant (season, "-",
// drop, "-", size: "S14-6-46"). A code is the 7-digit company prefix of
// sys_aEan and a 5-digit item number, 00001 to 99999, without its check digit
// (ui/ean13.hpp adds it when a label prints it). No code is ever changed,
// reused or deleted.
#include <string>

namespace kesmo {

// Ean13_ins(cArt, cExt): the code of article cArt (20 characters, as COD_ART
// fields hold it) and extension cExt, issuing the next free one when there is
// none: under the first prefix of sys_aEan that is not full, its highest item
// number plus one ("00001" for a prefix not used yet). The search for an
// issued code, the highest item number and the append happen under the
// pool's numbering lock, so two workstations never issue one code twice nor
// two codes to one variant. DESCRIZ is the article's description in Q_ARTICO
// (blank for a missing article), DATA_PROD the working date. "" when every
// prefix is full or the append was given up; nothing is written then. The
// caller's work area and its Q_ARTICO record are as they were.
std::string Ean13_ins(const std::string& cArt, const std::string& cExt);

// The low-pool test of the callers: whether the last code under the last
// prefix of sys_aEan has an item number of 90000 or more.
bool ean13PoolLow();
// The callers' warning before their work: when ean13PoolLow(), "Codici
// Ean13 in esaurimento:; Contattare il programmatore!". True when it warned.
bool ean13WarnLow();

} // namespace kesmo
