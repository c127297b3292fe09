// The print tests that need Qt: the application object for painting and
// Qt's print support, and a private print service for the whole run.
#include <gtest/gtest.h>

#include "platform/qt/qt_application.hpp"
#include "private_cups.hpp"

namespace {
PrivateCups* cups = nullptr;
}

PrivateCups& privateCups() { return *cups; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PrivateCups scheduler;  // before Qt's print support first asks for printers
    cups = &scheduler;
    qtui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
