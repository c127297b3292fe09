#pragma once
// The sanitizers' options of a test program, so that it runs alone as the
// test command runs it: leaks fail it, the system libraries' own leaks at
// exit (scripts/lsan.supp) excepted. Variables of the same names still take
// precedence. Included once, by the file that holds a test program's main().

// (The sessions give the real program they start the same, tests/e2e/session.hpp.)

// A test program also keeps to a workstation of its own.
#include "support/station_default.hpp"

extern "C" const char* __lsan_default_options() {
    return "suppressions=" QUIVO_SOURCE_ROOT "/scripts/lsan.supp:print_suppressions=0";
}
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
