/*
 * Gives the local time of day as text or as seconds since midnight. Both readers first look, under
 * one mutex, at the fixed text that setComputerTime stores, and turn to the system clock when it
 * is empty.
 */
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

double secondsSinceMidnight() {
    {
        std::lock_guard lock(fixedMutex);
        int h = 0, m = 0, sec = 0;
        // A fixed text that does not scan as three numbers falls through to the real clock here,
        // although computerTime() still returns it unchanged.
        if (!fixedTime.empty() && std::sscanf(fixedTime.c_str(), "%d:%d:%d", &h, &m, &sec) == 3)
            return h * 3600.0 + m * 60.0 + sec;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    // Integer division cuts rather than rounds: 987654321 ns gives 98, so 0.98.
    const double hundredths = static_cast<double>(ts.tv_nsec / 10000000) / 100.0;
    return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + hundredths;
}

void setComputerTime(std::string fixed) {
    std::lock_guard lock(fixedMutex);
    fixedTime = std::move(fixed);
}

} // namespace shell
