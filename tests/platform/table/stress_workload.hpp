#pragma once
// The multi-process stress workload: workstations (processes) on one shared
// table with three tags, each running random mixed operations: appends, key
// changes to keys of random length with trailing blanks and empty dates,
// deletes and recalls, seeks, walks, and a counter every workstation bumps
// (half of them with a node cache small enough to keep leaves packed).
// Afterwards no update is lost, every tag matches a sort of the records, and
// the structural checker accepts the index file. QUIVO_STRESS_OPS sets the
// operations per process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cdx_checker.hpp"
#include "index_dump_reader.hpp"
#include "platform/base/numbers.hpp"
#include "platform/table/node_cache.hpp"
#include "platform/table/workspace.hpp"

namespace stress {

inline int opsPerProcess(int fallback) {
    const char* v = std::getenv("QUIVO_STRESS_OPS");
    return v ? std::max(1, std::atoi(v)) : fallback;
}

inline bool lockWithRetry(table::WorkArea& w) {
    for (int i = 0; i < 20000; ++i) {
        if (w.rlock()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

inline std::string randomName(std::mt19937& rng) {
    std::string s(1 + rng() % 20, 'A');
    for (auto& c : s) c = "ABC "[rng() % 4];
    return s;
}

inline base::Date randomDay(std::mt19937& rng) {
    return rng() % 4 ? base::Date::fromYmd(2020 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28))
                     : base::Date();
}

// Makes STRESS in the current folder: 200 records and the three tags.
inline void makeTable() {
    ASSERT_TRUE(table::create("STRESS", {{"CODE", 'C', 8, 0}, {"NAME", 'C', 20, 0}, {"DAY", 'D', 8, 0}, {"QTY", 'N', 10, 0}}));
    ASSERT_EQ(table::use("STRESS", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::WorkArea& x = *table::current();
    std::mt19937 rng(5);
    for (int i = 0; i < 200; ++i) {
        x.appendBlank();
        x.fieldPut("NAME", randomName(rng));
        x.fieldPut("DAY", randomDay(rng));
    }
    ASSERT_TRUE(x.createTags({{"NAME", "NAME"}, {"NAMEDAY", "NAME+DTOS(DAY)"}, {"DAY", "DAY"}}));
    table::closeAll();
}

// One workstation in the current folder; writes how many records it appended
// and how many times it bumped the counter into its report file. False on
// any failure.
inline bool workstation(int id, int ops, const std::string& report) {
    // Every other workstation keeps so small a node cache that the leaves its
    // seeks read stay packed while the others change them.
    if (id % 2) {
        table::CacheBounds small;
        small.sharedNodeBytes = 48u << 10;
        table::setCacheBounds(small);
    }
    if (table::use("STRESS") != table::OpenResult::Ok) return false;
    table::WorkArea& w = *table::current();
    std::mt19937 rng(1000 + static_cast<unsigned>(id));
    long appended = 0, bumps = 0;
    for (int i = 0; i < ops; ++i) {
        int op = static_cast<int>(rng() % 20);
        if (op < 5) {
            if (!w.appendBlank()) continue;  // another workstation holds the new record's lock
            ++appended;
            w.fieldPut("NAME", randomName(rng));
            w.fieldPut("DAY", randomDay(rng));
            w.fieldPut("CODE", base::StrZero(id * 100000 + i, 8));
            w.unlock();
        } else if (op < 11) {
            w.goTo(2 + rng() % (w.recCount() - 1));
            if (!lockWithRetry(w)) return false;
            if (rng() % 2) w.fieldPut("NAME", randomName(rng));
            else w.fieldPut("DAY", randomDay(rng));
            if (op == 10) {
                if (w.deleted()) w.recall();
                else w.deleteRecord();
            }
            w.unlock();
        } else if (op < 13) {
            w.goTo(1);
            if (!lockWithRetry(w)) return false;
            w.fieldPut("QTY", w.fieldGet("QTY").number() + 1);
            ++bumps;
            w.unlock();
        } else if (op < 17) {
            w.setOrder(1 + static_cast<int>(rng() % 3));
            if (w.order() == 3) w.seek(randomDay(rng), true);
            else w.seek(randomName(rng).substr(0, 3), true);
            w.skip(static_cast<long>(rng() % 20) - 10);
        } else {
            w.setOrder(static_cast<int>(rng() % 4));
            if (rng() % 2) w.goTop();
            else w.goBottom();
            w.skip(static_cast<long>(rng() % 30) - 15);
        }
    }
    table::closeAll();
    std::ofstream(report) << appended << ' ' << bumps << '\n';
    return true;
}

// Runs `processes` workstations of `ops` operations on STRESS, made first in
// folders[0]; workstations 2k and 2k+1 work in folders[k % folders.size()]
// (each a way to the same folder), so that every folder has workstations of
// both cache sizes; their reports go to `reports`. Then checks, from folders[0],
// that nothing was lost and the index is sound.
inline void run(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& reports, int processes, int ops) {
    std::filesystem::current_path(folders[0]);
    makeTable();
    if (::testing::Test::HasFatalFailure()) return;
    std::vector<pid_t> pids;
    for (int id = 0; id < processes; ++id) {
        pid_t pid = fork();
        if (pid == 0) {
            bool ok = false;
            try {
                std::filesystem::current_path(folders[static_cast<std::size_t>(id / 2) % folders.size()]);
                ok = workstation(id, ops, (reports / ("REPORT" + std::to_string(id))).string());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "workstation %d: %s\n", id, e.what());
            }
            _exit(ok ? 0 : 1);
        }
        pids.push_back(pid);
    }
    long appended = 0, bumps = 0;
    for (int id = 0; id < processes; ++id) {
        int status = 0;
        waitpid(pids[static_cast<std::size_t>(id)], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "workstation " << id;
        long a = 0, b = 0;
        std::ifstream(reports / ("REPORT" + std::to_string(id))) >> a >> b;
        appended += a;
        bumps += b;
    }
    ASSERT_EQ(table::use("STRESS", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    EXPECT_EQ(w.recCount(), 200u + static_cast<std::uint32_t>(appended)) << "appends lost";
    w.goTo(1);
    EXPECT_EQ(w.fieldGet("QTY").number(), static_cast<double>(bumps)) << "counter updates lost";
    EXPECT_TRUE(w.indexConsistent());
    std::uint32_t records = w.recCount();
    table::closeAll();
    cdxcheck::Report r = cdxcheck::check((folders[0] / "STRESS.CDX").string(), records, {"DAY"});
    EXPECT_TRUE(r.ok()) << r.text();
    indexdump::expectSameOrder((folders[0] / "STRESS").string());
    std::printf("stress: %d processes x %d operations, %ld appends, %ld counter bumps, %u records\n", processes, ops, appended, bumps, records);
}

} // namespace stress
