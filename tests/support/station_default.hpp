#pragma once
// The workstation's own settings of a test program (devices/registry.hpp): a
// folder of the run's own, empty unless a test writes there
// (support/station_ini.hpp), so that no test reads the machine's /etc/quivo or
// the user's ~/.config/quivo, nor leaves marks there. A variable already set
// takes precedence. Included once, by sanitizer_options.hpp.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

struct StationDefault {
    StationDefault() {
        if (std::getenv("QUIVO_INI")) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "quivo-station-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        folder = pattern;
        owner = ::getpid();
        ::setenv("QUIVO_INI", (folder + "/quivo.ini").c_str(), 1);
        ::setenv("QUIVO_SYSINI", folder.c_str(), 1);
    }
    ~StationDefault() {
        // Children of a fork leave the folder to the program that made it.
        std::error_code ec;
        if (!folder.empty() && ::getpid() == owner) std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    pid_t owner = 0;
};

inline StationDefault stationDefault;

} // namespace testsupport
