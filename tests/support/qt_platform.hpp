#pragma once
// The window system a Qt test draws on: the offscreen one unless the caller
// names another (QT_QPA_PLATFORM), so that a test program runs alone on a
// machine without a display and draws the same pictures with one.
#include <cstdlib>

namespace testsupport {

inline void pickQtPlatform() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

} // namespace testsupport
