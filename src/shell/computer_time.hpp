#pragma once
// The computer's time of day as the system writes it in its records.
#include <string>

namespace shell {

// "HH:MM:SS" from the local clock (see setComputerTime for tests).
std::string computerTime();
// Makes computerTime() return a fixed "HH:MM:SS"; an empty text gives the real
// clock back.
void setComputerTime(std::string fixed);
// Seconds since midnight of the same clock (a fixed time counts whole seconds;
// the real clock has its hundredths).
double secondsSinceMidnight();

} // namespace shell
