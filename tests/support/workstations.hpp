#pragma once
// Workstations of a multi-process test: real processes forked from the test
// on its data folder (tables must be closed in the test process first, as on
// other machines), started together, each running its own part and ending
// with whether that part succeeded.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/event/clock.hpp"

namespace testsupport {

// The queue's clock in a workstation process: each wait of the lock retry
// passes a real moment, so a lock held by the other process is let go before
// the retries run out, while the retry counts stay those of the program.
class ShortWaitClock : public event::Clock {
public:
    double now() override { return now_; }
    void sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        now_ += seconds;
    }

private:
    double now_ = 0;
};

// Forks `n` workstations; each waits until all are forked, installs a
// ShortWaitClock and runs part(w) (w from 0), its result its exit status.
// Returns, per workstation, whether it ended successfully.
inline std::vector<bool> runWorkstations(int n, const std::function<bool(int)>& part) {
    int start[2];
    std::vector<bool> ok(static_cast<std::size_t>(n), false);
    if (pipe(start) != 0) return ok;
    std::vector<pid_t> pids;
    for (int w = 0; w < n; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(start[1]);
            ShortWaitClock clock;
            event::setClock(&clock);
            char c;
            (void)!read(start[0], &c, 1);
            _exit(part(w) ? 0 : 1);
        }
        pids.push_back(pid);
    }
    close(start[0]);
    const std::vector<char> go(static_cast<std::size_t>(n), 'g');
    (void)!write(start[1], go.data(), go.size());
    close(start[1]);
    for (std::size_t w = 0; w < pids.size(); ++w) {
        int status = 0;
        ok[w] = pids[w] > 0 && waitpid(pids[w], &status, 0) == pids[w] && WIFEXITED(status) &&
                WEXITSTATUS(status) == 0;
    }
    return ok;
}

} // namespace testsupport
