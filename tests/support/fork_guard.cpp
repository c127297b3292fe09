// Every test program refuses a fork made while another thread of it is
// alive. The child of such a fork is a copy of the forking thread alone: a
// lock another thread held at that moment (the allocator's, a table's)
// stays taken there for ever, and the child hangs at its first use, more
// often the more the machine is loaded. A test's second process is forked
// from a process of one thread (the table engine ends its own thread before
// a fork), or it is started by exec. The check runs as the last fork
// handler to prepare, after the engine's has ended its thread.
#include <dirent.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void refuseForkBesideThreads() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return;  // no /proc: nothing to count with
    const long self = static_cast<long>(gettid());
    int others = 0;
    char names[512] = "";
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
    if (others == 0) return;
    std::fprintf(stderr,
                 "fork() with %d other thread(s) alive: %s. The child would be a copy of this thread "
                 "alone, and a lock one of them holds would never be let go there. End every other "
                 "thread before forking, or start the second process by exec.\n",
                 others, names);
    std::abort();
}

// Registered before any handler of the program's own (those are registered
// at first use), so that it prepares last.
const bool registered = pthread_atfork(refuseForkBesideThreads, nullptr, nullptr) == 0;

} // namespace
