// Every test program refuses a fork made while another thread of it is
// alive, and stops a forked copy of itself that comes back into the test
// framework. The child of such a fork is a copy of the forking thread alone: a
// lock another thread held at that moment (the allocator's, a table's)
// stays taken there for ever, and the child hangs at its first use, more
// often the more the machine is loaded. A test's second process is forked
// from a process of one thread (the table engine ends its own thread before
// a fork), or it is started by exec. The check runs as the last fork
// handler to prepare, after the engine's has ended its thread.
//
// A forked branch ends with _exit. One that an error or a failed assertion
// takes out of it, or that returns, would otherwise go on as a second run of
// the test program beside its parent: tearing down the parent's folders,
// running the next tests on the same machine-wide names. Its first failure,
// or the end of its test, ends it with a word of why.
#include <dirent.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The other threads of the process: how many, and their ids and names in
// `names`.
int otherThreads(char (&names)[512]) {
    names[0] = '\0';
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 0;  // no /proc: nothing to count with
    const long self = static_cast<long>(gettid());
    int others = 0;
    while (const dirent* e = readdir(tasks)) {
        if (e->d_name[0] == '.' || std::atol(e->d_name) == self) continue;
        ++others;
        char path[300], name[32] = "?";
        std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", e->d_name);
        if (FILE* f = std::fopen(path, "r")) {
            if (std::fgets(name, sizeof name, f)) name[std::strcspn(name, "\n")] = '\0';
            std::fclose(f);
        }
        const std::size_t used = std::strlen(names);
        std::snprintf(names + used, sizeof names - used, "%s%s (%s)", used ? ", " : "", e->d_name, name);
    }
    closedir(tasks);
    return others;
}

void refuseForkBesideThreads() {
    char names[512];
    int others = otherThreads(names);
    // A thread just joined may still be listed while the kernel ends it: a
    // second is given for it to go.
    for (int tries = 0; others > 0 && tries < 1000; ++tries) {
        usleep(1000);
        others = otherThreads(names);
    }
    if (others == 0) return;
    std::fprintf(stderr,
                 "fork() with %d other thread(s) alive: %s. The child would be a copy of this thread "
                 "alone, and a lock one of them holds would never be let go there. End every other "
                 "thread before forking, or start the second process by exec.\n",
                 others, names);
    std::abort();
}

const pid_t testProgram = getpid();

class ForkedCopyStop : public testing::EmptyTestEventListener {
    static void stop(const char* what, const char* detail) {
        if (getpid() == testProgram) return;
        std::fprintf(stderr,
                     "a forked process of the test came back into the test framework (%s%s%s): it ends here; "
                     "a forked branch must end with _exit, its errors caught\n",
                     what, *detail ? ": " : "", detail);
        std::fflush(stderr);
        _exit(3);
    }
    void OnTestPartResult(const testing::TestPartResult& r) override {
        if (r.failed()) stop("a failure", r.summary());
    }
    void OnTestEnd(const testing::TestInfo& t) override { stop("the end of", t.name()); }
};

// Registered before any handler of the program's own (those are registered
// at first use), so that it prepares last.
const bool registered = pthread_atfork(refuseForkBesideThreads, nullptr, nullptr) == 0 &&
                        (testing::UnitTest::GetInstance()->listeners().Append(new ForkedCopyStop), true);

} // namespace
