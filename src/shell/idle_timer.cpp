#include "platform/event/queue.hpp"
#include "platform/macro/functions.hpp"
#include "shell/app_quit.hpp"
#include "shell/session_settings.hpp"

namespace shell {
namespace {

constexpr double kIdleTick = 600;
int idleTimer = 0;

} // namespace

void startIdleTimer() {
    stopIdleTimer();
    idleTimer = event::SetTimer(kIdleTick, [] { 
        const base::Value args[] = {sysNumber("sys_timer"), sysNumber("sys_maxIdle")};
        macro::callFunction("UserAlive", args);
     });
}

void stopIdleTimer() {
    if (idleTimer) event::KillTimer(idleTimer);
    idleTimer = 0;
}

bool idleTimerRunning() { return idleTimer != 0; }

} // namespace shell
