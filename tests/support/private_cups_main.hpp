#pragma once
// The main of a test program that prints through Qt: a private print service
// for the whole run, started before Qt's print support first asks for
// printers, then the Qt application object, then the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/qt/qt_application.hpp"
#include "support/private_cups.hpp"
#include "support/qt_platform.hpp"

inline PrivateCups*& privateCupsSlot() {
    static PrivateCups* cups = nullptr;
    return cups;
}
// The scheduler of this test run.
inline PrivateCups& privateCups() { return *privateCupsSlot(); }

inline int runWithPrivateCups(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PrivateCups scheduler;
    privateCupsSlot() = &scheduler;
    testsupport::pickQtPlatform();
    qtui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}

// The output of a command line made of fixed words and file names of the
// test's own temporary folder.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}
