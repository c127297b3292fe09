#pragma once
// The settings store Z_INI, shared by every workstation: text values filed under
// a category and a key, both matched exactly (case and blanks count) after being
// padded or cut to 10 characters. The table must exist in the data folder; it is
// opened shared in its own work area on first use and stays open.
#include <string>
#include <string_view>

namespace shell {

// ReadIni(cCatIni, cCodIni): the stored value without its trailing blanks, ""
// when the row is missing or the store cannot be opened. Takes no lock, never
// writes; the caller's work area is current again on return.
std::string ReadIni(std::string_view cCatIni, std::string_view cCodIni);
// ReadIni(cCatIni, cCodIni, nLen): the value padded with blanks or cut to exactly
// nLen characters (nLen blanks when the row is missing).
std::string ReadIni(std::string_view cCatIni, std::string_view cCodIni, int nLen);

// SaveIni: stores cValore (padded or cut to 100 characters) as the value of the
// key, creating the row when it is missing. An existing row is written under its
// record lock; a new one is appended under the file lock, taken before the store
// is searched a second time, so two workstations saving the same new key at once
// make one row. The locks wait with NetFunz's retries; when the user gives up,
// nothing is written and the result is false. Every lock of the store is
// released and the caller's work area is current again on return.
bool SaveIni(std::string_view cCatIni, std::string_view cCodIni, std::string_view cValore);

} // namespace shell
