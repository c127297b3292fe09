#pragma once
// What the system reads from the host's configuration by name: the computer's
// name, the settings of the ODBC data sources as the ODBC driver manager
// keeps them (its user file, then its system file), and the workstation's own
// settings (below). Nothing of them is ever written but the workstation's
// marks.
//
// Passwords read here are secrets: every one handed out is remembered for the
// life of the process, so that logs and error reports can blank it out
// (maskSecrets) before they write or show a text.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The workstation's own settings: what each machine keeps of itself and never
// reads from the shared folder, where every user can write (the outside
// programs it starts, the fiscal-printer drivers it has). Two files of the
// layout above: the user's ($QUIVO_INI, else $XDG_CONFIG_HOME/quivo/quivo.ini,
// else ~/.config/quivo/quivo.ini), then the machine's ($QUIVO_SYSINI/quivo.ini,
// else /etc/quivo/quivo.ini); a key the user's file gives wins.
std::string userStationIni();
std::string systemStationIni();

// The value of `key` in section [section] of the workstation's settings; ""
// when neither file gives it.
std::string stationSetting(std::string_view section, std::string_view key);

// Every key of [section] with its value (the user's file first, then the keys
// of the machine's it does not give; names compared without letter case), in
// the order the files hold them; keys without a value left out.
std::vector<std::pair<std::string, std::string>> stationSection(std::string_view section);

// A command as the settings write it: words split at blanks, program first.
std::vector<std::string> commandWords(std::string_view text);

// The section of the outside programs and its keys: the calculator, the
// sound player, the viewer of text prints, the browser of HTML pages and PDF
// files, the spreadsheet program and the mail client.
inline constexpr std::string_view kProgramsSection = "programmi";
// The command of program `key` of [programmi]; empty when none is set.
std::vector<std::string> stationProgram(std::string_view key);

// The command that `choice` (a value read from the shared folder) picks in
// [section]: the entry named `choice` (without letter case), else the one
// whose program, its first word, is `choice` exactly. Empty when the section
// lists no such program: a choice is a name, never a command of its own.
std::vector<std::string> listedProgram(std::string_view section, std::string_view choice);

// The section of the printer ports this workstation has, each a name and
// the device (or queue file) it stands for: "LPT1 = /dev/usb/lp0".
inline constexpr std::string_view kPortsSection = "porte";
// The device that `choice` (a printer's port as the shared folder gives it)
// picks in [porte]: the entry named `choice` (without letter case), else the
// entry whose device is `choice` exactly; "" when the workstation lists no
// such port.
std::string listedPort(std::string_view choice);

// Marks the workstation keeps of what it has seen (a line of text each, in
// the file quivo.marks beside the user's settings file, written whole).
bool stationMarked(std::string_view mark);
// Adds `mark` (one line, no line break); false when it could not be written.
bool markStation(std::string_view mark);
// Takes `mark` away; false when the marks could not be written.
bool unmarkStation(std::string_view mark);
// Every mark beginning with `prefix`, in the order they were made.
std::vector<std::string> stationMarks(std::string_view prefix);

// Remembers `secret` (ignored when empty) as a text never to be written or shown.
void rememberSecret(std::string_view secret);
// `text` with every remembered secret, and every "PWD=" value of a connection
// text (up to the next ";"), replaced by asterisks.
std::string maskSecrets(std::string_view text);

} // namespace devices
