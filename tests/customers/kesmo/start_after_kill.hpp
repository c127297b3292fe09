#pragma once
// An action killed at the last of its writes where `recorded` holds (say:
// its record left, some of its writes done), then the start after it killed
// at each of its writes, then a third start, `check` after each round: the
// two steps of every test of a kill and the starts after it, on one fixture
// folder. Header-only, as the steps it joins.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "support/start_kills.hpp"
#include "support/workstations.hpp"

namespace kesmotest {

// `what` names the kill in the test's output, with how many starts were
// killed; none killed fails the test (the kill left the start nothing).
inline testsupport::StartKills startKilledAfterTheAction(const std::string& what, const std::filesystem::path& folder,
                                                         const std::function<void()>& action,
                                                         const std::function<bool()>& recorded,
                                                         const std::function<void()>& check, long stride = 4) {
    SCOPED_TRACE(what);
    long n = 0;
    {
        const testsupport::FolderSnapshot fresh(folder, "fresh");
        n = testsupport::killAtLastRecordedStep(fresh, action, recorded, stride);
    }
    EXPECT_GT(n, 0) << "no kill of the action left what it was to leave";
    if (n == 0) return {};
    const testsupport::FolderSnapshot killed(folder, "killed");
    const testsupport::StartKills run = testsupport::startKilledAtEachWrite(killed, check);
    std::printf("%s: the start killed at %d writes\n", what.c_str(), run.kills);
    EXPECT_GT(run.kills, 0);
    return run;
}

} // namespace kesmotest
