#include "shell/registry.hpp"

#include "platform/base/strings.hpp"
#include "platform/devices/registry.hpp"

namespace shell {
namespace {

struct Key {
    std::string_view name;
    int root;
    std::string_view path;
    std::string_view value;
};

constexpr Key kKeys[] = {
    {"COMPUTERNAME", HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\ComputerName\\ComputerName", "ComputerName"},
    {"WINTHEMES", HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", "ColorName"},
    {"RAPPO_DBNAME", HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\rappo_tovq", "DATABASE"},
    {"RAPPO_DBUID", HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\rappo_tovq", "UID"},
    {"RAPPO_DBPWD", HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\rappo_tovq", "PWD"},
    {"STOCK_DBNAME", HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\kesmo_stock", "DATABASE"},
    {"STOCK_DBUID", HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\kesmo_stock", "UID"},
    {"STOCK_DBPWD", HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\kesmo_stock", "PWD"},
};

constexpr std::string_view kOdbcPrefix = "SOFTWARE\\ODBC\\ODBC.INI\\";

} // namespace

std::string RegSeek(std::string_view cValue) {
    const std::string key = base::Upper(cValue);
    for (const Key& k : kKeys)
        if (k.name == key) return QueryRegistry(k.root, k.path, k.value);
    return {};
}

std::string QueryRegistry(int nHKEY, std::string_view cKey, std::string_view cEntry) {
    const std::string path = base::Upper(cKey);
    if (nHKEY == HKEY_LOCAL_MACHINE && path == base::Upper(kKeys[0].path) && base::iequals(cEntry, "ComputerName"))
        return devices::computerName();
    if (nHKEY == HKEY_CURRENT_USER && path.size() > kOdbcPrefix.size() && path.starts_with(kOdbcPrefix))
        return devices::odbcSetting(cKey.substr(kOdbcPrefix.size()), cEntry);
    return {};
}

} // namespace shell
