// The workbook reader on the small packages that cost it the most for their
// size (tests/platform/devices/hostile_workbooks.hpp), on a package of the
// largest size that may be opened holding 700,000 parts, and on a price list
// of 30,000 articles by 20 columns. Each package is read by a fresh process of
// its own (this program run again), so its figures are that read's alone:
// the package's size, the time of the read and its peak resident memory. What
// each read came to (the rows read, or the message of the refusal) goes to
// the standard error.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench_support.hpp"
#include "platform/devices/hostile_workbooks.hpp"
#include "platform/devices/workbook_reader.hpp"

namespace {

// The peak resident memory of this process in MB (its own since it started:
// the figure of the process's rusage would include the parent's before the
// exec).
double peakMb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::string_view(line).rfind("VmHWM:", 0) == 0) kb = std::strtod(line + 6, nullptr);
    std::fclose(f);
    return kb / 1024.0;
}

// The read of one package, as a process of its own: its figures, and what it
// came to.
int readOne(const std::string& name, const char* path) {
    const auto t0 = bench::Clock::now();
    std::string error;
    const auto sheet = devices::WorkbookSheet::openFirst(path, &error);
    const double ms = bench::msSince(t0);
    if (sheet) std::fprintf(stderr, "%s: letto, %d righe\n", name.c_str(), sheet->lastRow());
    else std::fprintf(stderr, "%s: rifiutato, %s\n", name.c_str(), error.c_str());
    bench::figure((name + "_time").c_str(), ms / 1000.0, "s");
    bench::figure((name + "_peak_rss").c_str(), peakMb(), "MB");
    return 0;
}

bool measure(const std::string& self, const std::string& name, const std::string& path) {
    bench::figure((name + "_package").c_str(), static_cast<double>(std::filesystem::file_size(path)) / 1024.0, "KB");
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        execl(self.c_str(), self.c_str(), "read", name.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "read") return readOne(argv[2], argv[3]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string dir = (std::filesystem::temp_directory_path() / "workbook_reader_bench.XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    bool ok = true;
    const std::string path = dir + "/cartella.xlsx";
    for (const char* name : testsupport::hostileWorkbookNames()) {
        testsupport::writeZip(path, testsupport::hostileWorkbook(name));
        ok = measure(self, name, path) && ok;
    }
    // A package as large as may be opened, of as many parts as it holds.
    testsupport::writeZip(path, testsupport::manyEntriesWorkbook(700000));
    ok = measure(self, "many_entries", path) && ok;
    const int rows = bench::sized(30000);
    testsupport::writePriceList(path, rows);
    ok = measure(self, "price_list_" + std::to_string(rows) + "_rows", path) && ok;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok ? 0 : 1;
}
