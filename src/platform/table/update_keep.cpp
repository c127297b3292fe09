// The update bytes of this process: taken, or kept between two writes (see
// table_lock.hpp).
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/table/table_lock.hpp"

namespace table::locks {
namespace {

using Clock = std::chrono::steady_clock;

// The longest a byte stays with one process while others may wait: counted
// from its taking, it is given back at the first write's end past it, or by
// the keeper (which looks as often) when no write comes.
constexpr auto kKeepFor = std::chrono::milliseconds(5);

struct Held {
    File* file;
    Clock::time_point since;  // taken from the others
    bool kept;                // between two writes (else in a write)
};

struct Keeper {
    std::mutex m;
    std::condition_variable wake;
    std::vector<Held> held;
    std::atomic<std::size_t> kept{0};  // how many of held are kept
    std::thread thread;                // the keeper's, while it runs
    bool stop = false;                 // ... told to end
    bool idle = false;                 // ... waiting for a byte to be kept

    std::vector<Held>::iterator find(File& f) {
        return std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.file == &f; });
    }
    void drop(std::vector<Held>::iterator it, bool unlock) {
        if (unlock) it->file->unlock(kUpdateByte, 1);
        if (it->kept) kept.fetch_sub(1, std::memory_order_relaxed);
        held.erase(it);
    }
    void giveBackAll() {
        for (auto it = held.begin(); it != held.end();)
            if (it->kept) {
                drop(it, true);
            } else {
                ++it;
            }
    }

    void run() {
        std::unique_lock<std::mutex> lock(m);
        while (!stop) {
            if (!kept.load(std::memory_order_relaxed)) {
                idle = true;
                wake.wait(lock, [this] { return stop || kept.load(std::memory_order_relaxed) != 0; });
                idle = false;
                continue;
            }
            wake.wait_for(lock, kKeepFor, [this] { return stop; });
            auto now = Clock::now();
            for (auto it = held.begin(); it != held.end();)
                if (it->kept && now - it->since >= kKeepFor) {
                    drop(it, true);
                } else {
                    ++it;
                }
        }
    }

    // Before a fork: the keeper's thread ended and every kept byte given
    // back, so the child is the copy of a process with no thread of ours (a
    // lock some thread held at the fork, the allocator's say, would stay
    // taken there for ever). m stays held across the fork; the next byte
    // kept on either side starts the thread again.
    void beforeFork() {
        m.lock();
        while (thread.joinable()) {
            std::thread t = std::move(thread);
            stop = true;
            m.unlock();
            wake.notify_all();
            t.join();
            m.lock();
            stop = false;
        }
        giveBackAll();
    }
};

Keeper& keeper() {
    // Never destroyed: a table closed by a destructor at exit still finds it.
    static Keeper* k = [] {
        auto* made = new Keeper;
        pthread_atfork([] { keeper().beforeFork(); }, [] { keeper().m.unlock(); },
                       [] {
                           // What the parent holds (taken in a write under
                           // way) is not the child's to give back.
                           Keeper& c = keeper();
                           c.held.clear();
                           c.idle = false;
                           c.m.unlock();
                       });
        return made;
    }();
    return *k;
}

} // namespace

bool lockUpdate(File& f, LockKind kind) {
    Keeper& k = keeper();
    {
        std::lock_guard<std::mutex> lock(k.m);
        if (auto it = k.find(f); it != k.held.end() && it->kept) {
            it->kept = false;
            k.kept.fetch_sub(1, std::memory_order_relaxed);
            return true;
        }
    }
    if (!f.lock(kUpdateByte, 1, kind, false)) {
        {
            std::lock_guard<std::mutex> lock(k.m);
            k.giveBackAll();
        }
        if (!f.lock(kUpdateByte, 1, kind, true)) return false;
    }
    std::lock_guard<std::mutex> lock(k.m);
    k.held.push_back({&f, Clock::now(), false});
    return true;
}

void unlockUpdate(File& f) {
    Keeper& k = keeper();
    std::lock_guard<std::mutex> lock(k.m);
    if (auto it = k.find(f); it != k.held.end()) k.drop(it, false);
    f.unlock(kUpdateByte, 1);
}

void keepUpdate(File& f) {
    Keeper& k = keeper();
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(k.m);
        auto it = k.find(f);
        if (it == k.held.end() || Clock::now() - it->since >= kKeepFor) {
            if (it != k.held.end()) k.drop(it, false);
            f.unlock(kUpdateByte, 1);
            return;
        }
        it->kept = true;
        k.kept.fetch_add(1, std::memory_order_relaxed);
        if (!k.thread.joinable()) k.thread = std::thread([&k] { k.run(); });
        wake = k.idle;
    }
    if (wake) k.wake.notify_one();
}

void giveBackKept() {
    Keeper& k = keeper();
    if (!k.kept.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(k.m);
    k.giveBackAll();
}

void forgetKept(File& f) {
    Keeper& k = keeper();
    std::lock_guard<std::mutex> lock(k.m);
    if (auto it = k.find(f); it != k.held.end()) k.drop(it, true);
}

} // namespace table::locks
