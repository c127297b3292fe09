#pragma once
// The state of a screen that the routines it runs by name (its field checks,
// its prints) reach while it runs: `slot` points at it for the life of this
// guard, and at the state of the screen that called it afterwards.

namespace kesmo::production {

template <class T>
class RunningScreen {
public:
    RunningScreen(T*& slot, T& now) : slot_(slot), before_(slot) { slot_ = &now; }
    ~RunningScreen() { slot_ = before_; }
    RunningScreen(const RunningScreen&) = delete;
    RunningScreen& operator=(const RunningScreen&) = delete;

private:
    T*& slot_;
    T* before_;
};

} // namespace kesmo::production
