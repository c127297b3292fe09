// The Qt tests need the application object for the whole run.
#include <gtest/gtest.h>

#include "platform/qt/qt_application.hpp"
#include "support/qt_platform.hpp"
#include "support/sanitizer_options.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::pickQtPlatform();
    qtui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
