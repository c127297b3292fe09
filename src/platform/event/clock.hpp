#pragma once
// The clock the queue and its timers read. Production uses the steady system
// clock; tests install a FakeClock whose time only moves when told (or when
// the queue sleeps on it), so timer behaviour is exact and instant.
namespace event {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never goes back.
    virtual double now() = 0;
    // Blocks for about `seconds` (FakeClock: advances its time instead).
    virtual void sleep(double seconds) = 0;
};

class SystemClock : public Clock {
public:
    double now() override;
    void sleep(double seconds) override;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(double start = 0) : now_(start) {}
    double now() override { return now_; }
    void sleep(double seconds) override { if (seconds > 0) now_ += seconds; }
    void advance(double seconds) { sleep(seconds); }

private:
    double now_;
};

// The clock in use (a SystemClock until replaced).
Clock& clock();
// Replaces the clock; nullptr restores the system clock. The caller keeps
// ownership and must restore before the clock goes away.
void setClock(Clock* c);

} // namespace event
