#pragma once
// The main of a test program that prints through Qt: a private print service
// for the whole run, started before Qt's print support first asks for
// printers, then the Qt tests' own main (support/qt_test_main.hpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/private_cups.hpp"
#include "support/qt_test_main.hpp"

inline PrivateCups*& privateCupsSlot() {
    static PrivateCups* cups = nullptr;
    return cups;
}
// The scheduler of this test run.
inline PrivateCups& privateCups() { return *privateCupsSlot(); }

inline int runWithPrivateCups(int argc, char** argv) {
    PrivateCups scheduler;
    privateCupsSlot() = &scheduler;
    return runQtTests(argc, argv);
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
