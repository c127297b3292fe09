#pragma once
// The start that follows a killed action, itself killed at each of its
// writes, then a third start: the folder a kill of the action left (a
// snapshot) is put back before each round, the start runs at another
// workstation (a fresh process) whose file system kills it at write m, and
// the start after it runs here. After each round no action record is left,
// every table opens with its index, the books agree, and `check` looks at
// the action's own records. And the action itself cut by the power at each
// of its writes, under each way a cut loses the folder's names, then the
// start. Header-only: the test program links the shell and the check of the
// books.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/base/whole_file.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/workstations.hpp"

namespace testsupport {

// One start as the program makes it: every record left finished or taken
// back, with every step around them, nobody told.
inline void startOnce() {
    shell::recoverIntents({}, {}, false);
    table::closeAll();
}

// A start here after a round's kill or cut, and what it must leave: no
// action record, every table with its index, books that agree, and what
// `check` asks of the action's own records.
inline void startLeavesItWhole(const std::string& round, const std::function<void()>& check) {
    startOnce();
    EXPECT_EQ(recordsLeft("QSAVE_"), 0);
    EXPECT_TRUE(shell::indexesSound());
    table::closeAll();
    expectBooksAgreeAfter(round);
    check();
    table::closeAll();
}

struct StartKills {
    int kills = 0;       // rounds whose start was killed
    bool ended = false;  // a start reached its end by itself
};

// Runs the rounds until a start ends by itself (or `most` writes), `lay`
// laying the killed folder before each: a record that proves its files by
// inode needs them as the kill made them (the action killed again, or its
// record written with the inodes a restore gave them).
inline StartKills startKilledAtEachWrite(const std::function<void()>& lay, const std::function<void()>& check,
                                         long most = 2000) {
    StartKills out;
    for (long m = 1; m <= most && !out.ended; ++m) {
        SCOPED_TRACE("the start killed at its write " + std::to_string(m));
        lay();
        if (::testing::Test::HasFatalFailure()) break;
        const bool died = runKilledAt(m, startOnce);
        table::closeAll();
        out.ended = !died;
        out.kills += died;
        startLeavesItWhole("the start after a start killed at its write " + std::to_string(m), check);
        if (::testing::Test::HasFatalFailure()) break;
    }
    EXPECT_TRUE(out.ended) << "no start ended by itself within " << most << " writes";
    return out;
}

// The rounds on the folder a kill left, put back from `killed` each time.
inline StartKills startKilledAtEachWrite(const FolderSnapshot& killed, const std::function<void()>& check,
                                         long most = 2000) {
    return startKilledAtEachWrite([&] { killed.restore(); }, check, most);
}

// An action killed at the last of its writes where `recorded` holds (say:
// its record left, some of its writes done), then the start after it killed
// at each of its writes, then a third start, `check` after each round: the
// two steps of a test of a kill and the starts after it, on one fixture
// folder. `what` names the kill in the test's output, with how many starts
// were killed; none killed fails the test (the kill left the start nothing).
inline StartKills startKilledAfterTheAction(const std::string& what, const std::filesystem::path& folder,
                                            const std::function<void()>& action, const std::function<bool()>& recorded,
                                            const std::function<void()>& check, long stride = 4) {
    SCOPED_TRACE(what);
    long n = 0;
    {
        const FolderSnapshot fresh(folder, "fresh");
        n = killAtLastRecordedStep(fresh, action, recorded, stride);
    }
    EXPECT_GT(n, 0) << "no kill of the action left what it was to leave";
    if (n == 0) return {};
    const FolderSnapshot killed(folder, "killed");
    const StartKills run = startKilledAtEachWrite(killed, check);
    std::printf("%s: the start killed at %d writes\n", what.c_str(), run.kills);
    EXPECT_GT(run.kills, 0);
    return run;
}

// `action` at another workstation (a fresh process) with the power going at
// its write n, for n from 1 a write in `stride` at a time until the action
// ends by itself, under each way a cut loses the folder's names; the folder
// put back from `before` first. After each cut the start runs here, then no
// action record is left, every table opens with its index, the books agree,
// and `check` looks at the action's own records. Returns the cuts made.
inline int powerCutAtEachWrite(const FolderSnapshot& before, const std::function<void()>& action,
                               const std::function<void()>& check, long stride = 1, long most = 3000) {
    using Names = PowerCut::Names;
    int cuts = 0;
    for (const Names names : {Names::Kept, Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names: " + std::to_string(static_cast<int>(names)));
        bool ended = false;
        for (long n = 1; n <= most && !ended; n += stride) {
            SCOPED_TRACE("the power cut at write " + std::to_string(n));
            before.restore();
            ended = !runUntilKilled([&](KillingFileSystem&) {
                PowerCut power(names);
                power.cutAtWrite(n);
                action();
            });
            cuts += !ended;
            table::closeAll();
            startLeavesItWhole("the start after the power cut at write " + std::to_string(n), check);
            EXPECT_EQ(recordsLeft("QSAVW_"), 0);  // nor one the cut left being made
            if (::testing::Test::HasFatalFailure()) return cuts;
        }
        EXPECT_TRUE(ended) << "the action did not end by itself within " << most << " writes";
    }
    return cuts;
}

} // namespace testsupport
