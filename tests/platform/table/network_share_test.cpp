// Workstations on two client machines: one GlusterFS volume of this machine
// (its performance translators off, as a site sets it up) mounted twice
// through FUSE, each mount a client with a cache of its own. First the two
// primitives the tables stand on, then the stress workload with half the
// workstations on each client. Needs root (the daemon, the FUSE mounts).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "glusterfs_volume.hpp"
#include "support/required_tool.hpp"
#include "platform/table/file_system.hpp"
#include "stress_workload.hpp"
#include "table_fixture.hpp"

namespace {

using table::LockKind;

constexpr std::uint64_t kLockByte = 1ULL << 40;

class NetworkShare : public TableTest {
protected:
    static void SetUpTestSuite() {
        volume_ = new GlusterVolume;
    }
    static void TearDownTestSuite() {
        delete volume_;
        volume_ = nullptr;
    }
    void SetUp() override {
        QUIVO_REQUIRE_TOOL(volume_->unavailable().empty(), "no GlusterFS volume on this machine: " << volume_->unavailable());
        ASSERT_TRUE(volume_->started()) << volume_->error();
        // A folder of its own on the volume, seen through each client.
        std::string name = dir_.path().filename().string();
        ASSERT_TRUE(std::filesystem::create_directory(volume_->mount(1) / name));
        folder_[0] = volume_->mount(1) / name;
        folder_[1] = volume_->mount(2) / name;
        for (int i = 0; i < 1500 && !std::filesystem::exists(folder_[1]); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void TearDown() override {
        std::filesystem::current_path(dir_.path());
        std::error_code ec;
        if (!folder_[0].empty()) std::filesystem::remove_all(folder_[0], ec);
    }
    static GlusterVolume* volume_;
    std::filesystem::path folder_[2];
};

GlusterVolume* NetworkShare::volume_ = nullptr;

std::uint32_t get32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A write through one client is read through the other once the lock has
// passed between them, also where it grew the file; a plain read of the
// second client's cache shows the two caches really are apart.
TEST_F(NetworkShare, AWriteOnOneClientIsReadOnTheOtherOnceTheLockPasses) {
    std::string p1 = (folder_[0] / "PROBE").string(), p2 = (folder_[1] / "PROBE").string();
    EXPECT_TRUE(table::onNetworkShare(p1));
    auto fs = table::posixFileSystem();
    auto a = fs->open(p1, true);
    ASSERT_TRUE(a);
    std::string page(4096, '\0');
    ASSERT_TRUE(a->write(0, page.data(), page.size()));
    auto b = fs->open(p2, false);
    ASSERT_TRUE(b);
    int plain = ::open(p2.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(plain, 0);
    char byte[4];
    ASSERT_EQ(::pread(plain, byte, 4, 16), 4);
    char seen[4];
    ASSERT_EQ(b->read(16, seen, 4), 4);
    int stale = 0, staleGrown = 0, plainStale = 0;
    for (std::uint32_t i = 1; i <= 50; ++i) {
        ASSERT_TRUE(a->lock(kLockByte, 1, LockKind::Exclusive, true));
        ASSERT_TRUE(a->write(16, &i, 4));
        // A block past the end, as an append writes.
        std::string grown(512, static_cast<char>('A' + i % 26));
        ASSERT_TRUE(a->write(4096 + 512 * (i - 1), grown.data(), grown.size()));
        a->unlock(kLockByte, 1);
        char got[4] = {};
        if (::pread(plain, got, 4, 16) != 4 || get32(got) != i) ++plainStale;
        ASSERT_TRUE(b->lock(kLockByte, 1, LockKind::Exclusive, true));
        ASSERT_EQ(b->read(16, got, 4), 4);
        if (get32(got) != i) ++stale;
        std::string back(512, ' ');
        if (b->read(4096 + 512 * (i - 1), back.data(), back.size()) != 512 || back != grown) ++staleGrown;
        EXPECT_EQ(b->size(), 4096u + 512 * i);
        b->unlock(kLockByte, 1);
        // The plain descriptor's cache holds this round's bytes again.
        ASSERT_EQ(::pread(plain, got, 4, 16), 4);
    }
    ::close(plain);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(staleGrown, 0);
    EXPECT_GT(plainStale, 0) << "the two mounts share one cache: this test proves nothing";
}

// A lock taken through one client is refused through the other, and two
// handles through one client refuse each other too; the lock of a process
// that dies holding it is released.
TEST_F(NetworkShare, LocksHoldAcrossClientsAndGoWithAProcessThatDies) {
    std::string p1 = (folder_[0] / "LOCKS").string(), p2 = (folder_[1] / "LOCKS").string();
    auto fs = table::posixFileSystem();
    auto a = fs->open(p1, true);
    ASSERT_TRUE(a);
    auto b = fs->open(p2, false), a2 = fs->open(p1, false);
    ASSERT_TRUE(b && a2);
    ASSERT_TRUE(a->lock(kLockByte + 16, 1, LockKind::Exclusive, false));
    EXPECT_FALSE(b->lock(kLockByte + 16, 1, LockKind::Exclusive, false));
    EXPECT_FALSE(a2->lock(kLockByte + 16, 1, LockKind::Shared, false));
    EXPECT_TRUE(b->lock(kLockByte + 17, 1, LockKind::Exclusive, false));
    a->unlock(kLockByte + 16, 1);
    EXPECT_TRUE(b->lock(kLockByte + 16, 1, LockKind::Exclusive, false));
    b->unlock(kLockByte + 16, 2);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0) {
        auto f = table::posixFileSystem()->open(p1, false);
        char ok = f && f->lock(kLockByte + 16, 1, LockKind::Exclusive, false) ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) _exit(1);
        for (;;) ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    EXPECT_FALSE(b->lock(kLockByte + 16, 1, LockKind::Exclusive, false));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    bool granted = false;
    for (int i = 0; i < 300 && !granted; ++i) {
        granted = b->lock(kLockByte + 16, 1, LockKind::Exclusive, false);
        if (!granted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(granted) << "the dead process's lock was never released";
    ::close(ready[0]);
    ::close(ready[1]);
}

// The stress workload with half the workstations on each client: no update
// or append lost, the index sound by the engine's check and the independent
// checker. The full-size runs are bench/table_share.sh.
TEST_F(NetworkShare, WorkstationsOnTwoClientsLoseNoUpdate) {
    stress::run({folder_[0], folder_[1]}, dir_.path(), 8, stress::opsPerProcess(300));
}

// A volume whose client caches are on (the performance translators left as
// the daemon sets them): the folder's tables are read, never written, and
// the message names the options to switch off; the volume set up as the
// README asks, and a local folder, show no caches.
TEST_F(NetworkShare, AFolderOnAShareWhoseClientCachesAreOnIsReadOnly) {
    EXPECT_TRUE(table::clientCaches(folder_[0].string()).empty());
    EXPECT_TRUE(table::clientCaches(dir_.path().string()).empty());
    EXPECT_EQ(table::guardSharedFolder(folder_[0].string()), "");
    GlusterVolume cached(true);
    ASSERT_TRUE(cached.started()) << cached.error();
    std::filesystem::path folder = cached.mount(1) / "data";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::filesystem::current_path(folder);
    sample({{"B", ""}, {"A", ""}});
    table::closeAll();
    const std::string before = testsupport::readFile(folder / "SAMPLE.DBF");

    std::vector<std::string> caches = table::clientCaches(folder.string());
    ASSERT_FALSE(caches.empty());
    EXPECT_NE(std::find(caches.begin(), caches.end(), "performance.write-behind"), caches.end());
    const std::string why = table::guardSharedFolder(folder.string());
    EXPECT_EQ(why.rfind("La cartella dei dati e' su una condivisione di rete con la cache del client attiva:;", 0), 0u) << why;
    for (const std::string& option : caches) EXPECT_NE(why.find(option), std::string::npos) << option;

    ASSERT_EQ(table::use("SAMPLE"), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    EXPECT_TRUE(w.readOnly());
    EXPECT_EQ(w.readOnlyReason(), why);
    w.setOrder(1);
    w.goTop();
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "A");
    try {
        w.appendBlank();
        ADD_FAILURE() << "written through the client's caches";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Errore di scrittura");
        EXPECT_EQ(e.operation(), why);
    }
    // Nor is a table created there, nor one replaced.
    for (const char* name : {"NUOVA", "SAMPLE"}) {
        try {
            table::create(name, {{"CODE", 'C', 4, 0}});
            ADD_FAILURE() << name << " created through the client's caches";
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(e.description(), "Errore di scrittura");
            EXPECT_EQ(e.operation(), why);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "NUOVA.DBF"));
    table::closeAll();
    table::setReadOnlyFolder(folder.string(), "");
    std::filesystem::current_path(dir_.path());
    EXPECT_EQ(testsupport::readFile(folder / "SAMPLE.DBF"), before);
}

} // namespace
