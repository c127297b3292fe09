#pragma once
// The values the system reads by symbolic name from the host's configuration:
// the computer name for the log lines, and the database, user and password of
// the two ODBC data sources of the service-report import and the web stock.
#include <string>
#include <string_view>

namespace shell {

// The two roots the table of keys names.
inline constexpr int HKEY_CURRENT_USER = 1;
inline constexpr int HKEY_LOCAL_MACHINE = 2;

// RegSeek(cValue): the value of a symbolic key in any letter case
// ("COMPUTERNAME", "WINTHEMES", "RAPPO_DBNAME", "RAPPO_DBUID", "RAPPO_DBPWD",
// "STOCK_DBNAME", "STOCK_DBUID", "STOCK_DBPWD"); "" for any other key and for
// a value that is missing. The passwords are secrets: never logged or shown.
std::string RegSeek(std::string_view cValue);

// QueryRegistry(nHKEY, cKey, cEntry): one value by its location. The computer
// name's key gives the host's name; a key "Software\ODBC\ODBC.INI\<dsn>" gives
// the value cEntry of that data source from the ODBC configuration (the
// user's file first, then the system's); anything else, "".
std::string QueryRegistry(int nHKEY, std::string_view cKey, std::string_view cEntry);

} // namespace shell
