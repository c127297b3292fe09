/*
 * Reads the workstation's settings and the ODBC settings from INI files, keeps a small file of
 * marks, and blanks passwords out of text. Lookups go through iniSection(), which reads the file
 * anew at each call, and the user's file is asked before the system's. Programs and ports are
 * picked from the workstation's own entries, so a caller's choice selects an entry but does not
 * supply the command or device. Marks are changed by reading the whole list, altering it and
 * writing it back. Passwords met by odbcSetting() join a list shared across the process under
 * secretsLock, which maskSecrets() then uses.
 */
#include "platform/devices/registry.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <mutex>
#include <vector>

#include "platform/base/folder_open.hpp"
#include "platform/base/whole_file.hpp"

namespace devices {
namespace {

// The cast matters: std::isspace is undefined for a negative char, which a byte above 127 may be.
std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

bool same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::mutex secretsLock;
// Built at its first use, so it is there whatever the order in which other files' statics start.
// Callers hold secretsLock while they use the reference.
std::vector<std::string>& secrets() {
    static std::vector<std::string> s;
    return s;
}

bool isSecretKey(std::string_view key) { return same(key, "PWD") || same(key, "PASSWORD"); }

} // namespace

// The buffer starts zeroed and its last byte is not offered to gethostname, so the name is
// terminated even when cut short. "cassa2.negozio.lan" gives "cassa2"; a failed call gives "".
std::string computerName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    std::string name(buf);
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

namespace {

// The most a settings file of the workstation may hold.
constexpr std::size_t kSettingsBound = std::size_t{1} << 20;

// Every key of [section] of `path` with its value, in file order.
std::vector<std::pair<std::string, std::string>> iniSection(const std::string& path, std::string_view section) {
    std::vector<std::pair<std::string, std::string>> out;
    // A file that gives no content reads as an empty one, so callers see no entries and not an
    // error.
    std::istringstream in(base::readWholeFile(path, kSettingsBound).value_or(std::string()));
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        // Comments are known by the first character of the line alone: in "a = b ; c" the value is
        // "b ; c".
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            auto close = t.find(']');
            // A header with no "]" matches nothing, so the keys below it are skipped. A section
            // that appears twice gives the entries of both.
            inSection = close != std::string::npos && same(trim(t.substr(1, close - 1)), section);
            continue;
        }
        auto eq = t.find('=');
        if (!inSection || eq == std::string::npos) continue;
        // The split is at the first "=", so "pdf = viewer --page=1" keeps "viewer --page=1" as its
        // value.
        out.emplace_back(trim(t.substr(0, eq)), trim(t.substr(eq + 1)));
    }
    return out;
}

std::filesystem::path marksFile() { return std::filesystem::path(userStationIni()).parent_path() / "quivo.marks"; }

std::vector<std::string> marks() {
    std::vector<std::string> out;
    std::istringstream in(base::readWholeFile(marksFile(), kSettingsBound).value_or(std::string()));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

} // namespace

// The first entry of that name decides, even with an empty value; the caller cannot tell that from
// a missing key.
std::string iniValue(const std::string& path, std::string_view section, std::string_view key) {
    for (const auto& [name, value] : iniSection(path, section))
        if (same(name, key)) return value;
    return {};
}

std::string userOdbcIni() {
    if (const char* p = std::getenv("ODBCINI"); p && *p) return p;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.odbc.ini";
}

std::string systemOdbcIni() {
    if (const char* p = std::getenv("ODBCSYSINI"); p && *p) return std::string(p) + "/odbc.ini";
    return "/etc/odbc.ini";
}

// A variable that is set but empty counts as not set, and the next place is tried. The marks file
// stands in the folder of this path, so whatever moves the one moves the other.
std::string userStationIni() {
    if (const char* p = std::getenv("QUIVO_INI"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/quivo/quivo.ini";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/quivo/quivo.ini";
}

std::string systemStationIni() {
    if (const char* p = std::getenv("QUIVO_SYSINI"); p && *p) return std::string(p) + "/quivo.ini";
    return "/etc/quivo/quivo.ini";
}

// An empty value in the user's file does not hide the system's.
std::string stationSetting(std::string_view section, std::string_view key) {
    std::string v = iniValue(userStationIni(), section, key);
    return v.empty() ? iniValue(systemStationIni(), section, key) : v;
}

// The user's file is read first, so its entry hides a system entry of the same name in any letter
// case. Within one file, too, the first entry that has a value wins.
std::vector<std::pair<std::string, std::string>> stationSection(std::string_view section) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& file : {userStationIni(), systemStationIni()})
        for (auto& [key, value] : iniSection(file, section)) {
            if (value.empty()) continue;
            const bool known = std::any_of(out.begin(), out.end(), [&](const auto& kv) { return same(kv.first, key); });
            if (!known) out.emplace_back(std::move(key), std::move(value));
        }
    return out;
}

// Splits at white space and knows no quotes: a path with a space in it becomes two words, and
// quote marks stay part of their words.
std::vector<std::string> commandWords(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at) out.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

std::vector<std::string> stationProgram(std::string_view key) {
    return commandWords(stationSetting(kProgramsSection, key));
}

// With "testo = /usr/bin/less -R" listed, both "TESTO" and "/usr/bin/less" give the words
// "/usr/bin/less" and "-R". Names are tried over the whole list before commands, so a name further
// down wins over an earlier entry's command. The command must match exactly, letter case included.
std::vector<std::string> listedProgram(std::string_view section, std::string_view choice) {
    const std::string wanted = trim(choice);
    if (wanted.empty()) return {};
    const auto listed = stationSection(section);
    for (const auto& [name, command] : listed)
        if (same(name, wanted)) return commandWords(command);
    for (const auto& [name, command] : listed) {
        std::vector<std::string> words = commandWords(command);
        if (!words.empty() && words.front() == wanted) return words;
    }
    return {};
}

std::string listedPort(std::string_view choice) {
    const std::string wanted = trim(choice);
    if (wanted.empty()) return {};
    const auto listed = stationSection(kPortsSection);
    for (const auto& [name, device] : listed)
        if (same(name, wanted)) return device;
    // Compares the whole value, spaces inside it included, since a device is not split into words
    // as a command is.
    for (const auto& [name, device] : listed)
        if (device == wanted) return device;
    return {};
}

bool stationMarked(std::string_view mark) {
    const std::vector<std::string> all = marks();
    return std::find(all.begin(), all.end(), mark) != all.end();
}

namespace {

bool writeMarks(const std::vector<std::string>& all) {
    std::string text;
    for (const std::string& m : all) text += m + "\n";
    const std::filesystem::path file = marksFile();
    // On a workstation with no settings of its own yet the folder may be missing, so it is made
    // before the write.
    base::makeFolders(file.parent_path());
    return static_cast<bool>(base::writeWholeFile(file, text, base::WholeFileOptions{0600, {}}));
}

} // namespace

bool markStation(std::string_view mark) {
    // The file holds one mark a line: a line break inside a mark would read back as two marks, and
    // marks() skips an empty line.
    if (mark.empty() || mark.find_first_of("\r\n") != std::string_view::npos) return false;
    std::vector<std::string> all = marks();
    // A mark already there is a success without a write, which also keeps the list free of
    // duplicates.
    if (std::find(all.begin(), all.end(), mark) != all.end()) return true;
    all.emplace_back(mark);
    return writeMarks(all);
}

// The result tells whether the mark is gone, so one that was not there gives true and the file is
// left alone.
bool unmarkStation(std::string_view mark) {
    std::vector<std::string> all = marks();
    const auto it = std::find(all.begin(), all.end(), mark);
    if (it == all.end()) return true;
    all.erase(it);
    return writeMarks(all);
}

std::vector<std::string> stationMarks(std::string_view prefix) {
    std::vector<std::string> out;
    for (std::string& m : marks())
        if (m.compare(0, prefix.size(), prefix) == 0) out.push_back(std::move(m));
    return out;
}

std::string odbcSetting(std::string_view dsn, std::string_view key) {
    std::string v = iniValue(userOdbcIni(), dsn, key);
    if (v.empty()) v = iniValue(systemOdbcIni(), dsn, key);
    // Done as the password is read, so that text masked later has it blanked even outside a "PWD="
    // pair.
    if (isSecretKey(key)) rememberSecret(v);
    return v;
}

void rememberSecret(std::string_view secret) {
    // An empty secret must stay out of the list: maskSecrets() would find it at every position
    // and, moving on by its length of zero, would not end.
    if (secret.empty()) return;
    std::lock_guard g(secretsLock);
    auto& s = secrets();
    if (std::find(s.begin(), s.end(), secret) == s.end()) s.emplace_back(secret);
}

std::string maskSecrets(std::string_view text) {
    std::string out(text);
    // A connection text's password, whatever it is.
    for (std::size_t at = 0; at + 4 <= out.size(); ++at) {
        if (!same(std::string_view(out).substr(at, 4), "PWD=")) continue;
        std::size_t end = out.find(';', at + 4);
        if (end == std::string::npos) end = out.size();
        // As many stars as characters go in, so the text keeps its length and `end` still points
        // at the ";": "PWD=abc;UID=x" becomes "PWD=***;UID=x".
        out.replace(at + 4, end - at - 4, std::string(end - at - 4, '*'));
        at = end;
    }
    std::lock_guard g(secretsLock);
    for (const std::string& s : secrets())
        for (std::size_t at = out.find(s); at != std::string::npos; at = out.find(s, at + s.size()))
            out.replace(at, s.size(), std::string(s.size(), '*'));
    return out;
}

} // namespace devices
