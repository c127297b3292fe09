#include "platform/devices/registry.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

namespace devices {
namespace {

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
std::vector<std::string>& secrets() {
    static std::vector<std::string> s;
    return s;
}

bool isSecretKey(std::string_view key) { return same(key, "PWD") || same(key, "PASSWORD"); }

} // namespace

std::string computerName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    std::string name(buf);
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name;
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

std::string iniValue(const std::string& path, std::string_view section, std::string_view key) {
    std::ifstream in(path);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            auto close = t.find(']');
            inSection = close != std::string::npos && same(trim(t.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection) continue;
        auto eq = t.find('=');
        if (eq == std::string::npos || !same(trim(t.substr(0, eq)), key)) continue;
        return trim(t.substr(eq + 1));
    }
    return {};
}

std::string odbcSetting(std::string_view dsn, std::string_view key) {
    std::string v = iniValue(userOdbcIni(), dsn, key);
    if (v.empty()) v = iniValue(systemOdbcIni(), dsn, key);
    if (isSecretKey(key)) rememberSecret(v);
    return v;
}

void rememberSecret(std::string_view secret) {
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
