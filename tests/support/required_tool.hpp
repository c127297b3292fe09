#pragma once
// A test that needs an outside program skips without it on a developer's
// machine; in CI (QUIVO_CI set, as .ci/run does), where the setup script has
// installed every such program, its absence fails the test instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool inCi() {
    const char* v = std::getenv("QUIVO_CI");
    return v && *v && std::string_view(v) != "0";
}

} // namespace testsupport

// Returns from the calling SetUp or test body, skipped (or failed in CI)
// with `why`, unless `present` holds.
#define QUIVO_REQUIRE_TOOL(present, why)                                     \
    if (present) {                                                           \
    } else if (testsupport::inCi()) {                                        \
        GTEST_FAIL() << why << " (required in CI)";                          \
    } else                                                                   \
        GTEST_SKIP() << why
