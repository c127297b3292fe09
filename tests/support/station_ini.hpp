#pragma once
// The workstation's own settings for one test: a quivo.ini in a folder of its
// own, which both of the workstation's files point at while the object lives
// (nothing is read from the machine's /etc/quivo or from the user's home).
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "support/temp_dir.hpp"

namespace testsupport {

class StationIni {
public:
    StationIni()
        : user_("QUIVO_INI", (dir_ / "quivo.ini").c_str()), system_("QUIVO_SYSINI", (dir_ / "sistema").c_str()) {
        write();
    }
    // Sets `key` of [section] (an empty value removes it) and writes the file.
    StationIni& set(const std::string& section, const std::string& key, const std::string& value) {
        if (value.empty()) sections_[section].erase(key);
        else sections_[section][key] = value;
        write();
        return *this;
    }
    std::filesystem::path file() const { return dir_ / "quivo.ini"; }
    // The folder of the file, where the workstation keeps its marks too.
    const std::filesystem::path& folder() const { return dir_.path(); }

private:
    void write() {
        std::string text;
        for (const auto& [section, keys] : sections_) {
            text += "[" + section + "]\n";
            for (const auto& [key, value] : keys) text += key + " = " + value + "\n";
        }
        writeFile(file(), text);
    }

    TempDir dir_;
    ScopedEnv user_, system_;
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

} // namespace testsupport
