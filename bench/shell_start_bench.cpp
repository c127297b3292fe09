// The program's start on the offscreen Qt screen and a filled data folder:
// from the process's start (fork and exec) to the desktop ready for the login
// form, and the peak resident memory of that start. The splash's two-second
// pause is left out: it is a wait, not work.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/z_stru_install.hpp"
#include "platform/qt/qt_application.hpp"
#include "platform/table/workspace.hpp"
#include "shell/startup.hpp"

namespace {

namespace fs = std::filesystem;

// The child: the start-up up to the login's door, then the figures on `fd`.
int child(const char* folder, int fd, int argc, char** argv) {
    fs::current_path(folder);
    qtui::Application app(argc, argv);
    shell::StartOptions o;
    o.splashSeconds = 0;
    o.readyForLogin = [fd] {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        const std::string line = std::to_string(ru.ru_maxrss) + "\n";
        (void)!write(fd, line.data(), line.size());
        std::fflush(nullptr);
        _exit(0);
    };
    shell::startUp(o);
    return 1;
}

struct Run {
    double ms = 0;
    long rssKb = 0;
};

Run runChild(const std::string& self, const std::string& folder) {
    int p[2];
    if (pipe(p) != 0) std::exit(1);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        const std::string fd = std::to_string(p[1]);
        execl(self.c_str(), self.c_str(), "--child", folder.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(p[1]);
    char buf[64] = {};
    const ssize_t n = read(p[0], buf, sizeof buf - 1);
    const auto t1 = std::chrono::steady_clock::now();
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n <= 0) {
        std::fprintf(stderr, "start-up failed\n");
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), std::atol(buf)};
}

// A data folder as it is after some use: every table with its index (the first
// start rebuilt them), the two users, and rows in the tables the start reads.
void fill(const std::string& folder) {
    const fs::path back = fs::current_path();
    fs::current_path(folder);
    auto append = [](const char* name, int n, auto put) {
        if (table::use(name, table::OpenMode::Exclusive) != table::OpenResult::Ok) {
            std::fprintf(stderr, "cannot open %s\n", name);
            std::exit(1);
        }
        table::WorkArea& w = *table::current();
        for (int i = 0; i < n; ++i) {
            w.appendBlank();
            put(w, i);
        }
        table::closeAll();
    };
    append("LOGFILE", 20000, [](table::WorkArea& w, int i) {
        w.fieldPut("COSA", "logIN  da PC" + std::to_string(i % 20));
    });
    append("Z_INI", 60, [](table::WorkArea& w, int i) {
        w.fieldPut("CATEG", std::string("SYSTEM"));
        w.fieldPut("COD", "key" + std::to_string(i));
    });
    append("Z_GRUPPI", 250, [](table::WorkArea& w, int i) {
        w.fieldPut("VALORE", "VOCE " + std::to_string(i));
        w.fieldPut("G1", 1.0);
    });
    fs::current_path(back);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        int qtArgc = 1;
        return child(argv[2], std::atoi(argv[3]), qtArgc, argv);
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path folder = fs::temp_directory_path() / ("quivo_start_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    dict::createMissingTables(folder);
    runChild(self, folder.string());  // the first start: every index built, the users made
    fill(folder.string());
    std::vector<Run> runs;
    for (int i = 0; i < 7; ++i) runs.push_back(runChild(self, folder.string()));
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    long rss = 0;
    for (const Run& r : runs) rss = std::max(rss, r.rssKb);
    std::printf("start_to_login_ready_offscreen_filled: %.1f ms\n", runs[runs.size() / 2].ms);
    std::printf("start_peak_rss: %.1f MB\n", rss / 1024.0);
    fs::remove_all(folder);
    return 0;
}
