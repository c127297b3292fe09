/*
 * Keeps one process-wide flag, of a type that a signal handler may set while other code polls it.
 */
#include "platform/event/stop.hpp"

#include <csignal>

namespace event {
namespace {

volatile std::sig_atomic_t stopAsked = 0;

} // namespace

void requestStop() noexcept { stopAsked = 1; }
bool stopRequested() noexcept { return stopAsked != 0; }
void clearStopRequest() noexcept { stopAsked = 0; }

} // namespace event
