#pragma once
// The main of a test program that needs the Qt application object: the
// window system picked (support/qt_platform.hpp), the application, the
// tests, then the leak check while the toolkit is still idle
// (platform/base/leak_check.hpp).
#include <gtest/gtest.h>

#include "platform/base/leak_check.hpp"
#include "platform/qt/qt_application.hpp"
#include "support/qt_platform.hpp"

inline int runQtTests(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::pickQtPlatform();
    qtui::Application app(argc, argv);
    const int result = RUN_ALL_TESTS();
    base::checkLeaksNow();
    return result;
}
