#include "shell/computer_time.hpp"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace shell {
namespace {

std::mutex fixedMutex;
std::string fixedTime;

} // namespace

std::string computerTime() {
    {
        std::lock_guard lock(fixedMutex);
        if (!fixedTime.empty()) return fixedTime;
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

void setComputerTime(std::string fixed) {
    std::lock_guard lock(fixedMutex);
    fixedTime = std::move(fixed);
}

} // namespace shell
