#pragma once
// What the system reads from the host's configuration by name: the computer's
// name, and the settings of the ODBC data sources as the ODBC driver manager
// keeps them (its user file, then its system file). Nothing is ever written.
//
// Passwords read here are secrets: every one handed out is remembered for the
// life of the process, so that logs and error reports can blank it out
// (maskSecrets) before they write or show a text.
#include <string>
#include <string_view>

namespace devices {

// The host's name as the network knows it (short form, without domain); "" when
// the system does not say.
std::string computerName();

// Where the ODBC configuration files are: the user file ($ODBCINI, else
// ~/.odbc.ini) and the system file ($ODBCSYSINI/odbc.ini, else /etc/odbc.ini).
std::string userOdbcIni();
std::string systemOdbcIni();

// The value of `key` in the section [dsn] of the user ODBC file, else of the
// system file (section and key compared without letter case, blanks around
// names and values dropped); "" when neither has it or the files cannot be read.
// A key named PWD or PASSWORD is a secret (see above).
std::string odbcSetting(std::string_view dsn, std::string_view key);

// The same lookup in one file, for readers of a given file.
std::string iniValue(const std::string& path, std::string_view section, std::string_view key);

// Remembers `secret` (ignored when empty) as a text never to be written or shown.
void rememberSecret(std::string_view secret);
// `text` with every remembered secret, and every "PWD=" value of a connection
// text (up to the next ";"), replaced by asterisks.
std::string maskSecrets(std::string_view text);

} // namespace devices
