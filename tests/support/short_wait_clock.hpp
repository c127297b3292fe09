#pragma once
// The queue's clock in a workstation process of a multi-process test: each
// wait of the lock retry passes a real moment, so a lock held by the other
// process is let go before the retries run out, while the retry counts stay
// those of the program.
#include <chrono>
#include <thread>

#include "platform/event/clock.hpp"

namespace testsupport {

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

} // namespace testsupport
