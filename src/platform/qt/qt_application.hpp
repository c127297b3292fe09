#pragma once
// The Qt screen: makes the Qt application object and installs the Qt backend
// and event pump for as long as it lives. Forms become real windows placed by
// the toolkit's pixel coordinates; keys, clicks and menu choices are turned
// into the toolkit's codes and posted to the application queue; waiting on the
// queue runs Qt's event processing. This header shows no Qt type, so the
// program's main can use it.
#include <memory>
#include <string>

namespace qtui {

class Application {
public:
    // argc/argv as main received them (Qt reads its own options from them).
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qtui
