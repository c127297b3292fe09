/*
 * Gives the fuzz targets a scratch folder, input files, index cache bounds and one fixed tour of a
 * table's reading calls. enterFolder has to run first, because writeFile and the targets use names
 * relative to the current directory. Folder and bounds belong to the whole process and carry over
 * from one input to the next.
 */
#include "fuzz_folder.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/base/settings.hpp"
#include "platform/table/node_cache.hpp"

namespace fuzzing {

void enterFolder() {
    static bool done = false;
    if (done) return;
    done = true;
    // In memory where the system has such a folder: every run writes files.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto dir = base / ("quivo_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    // Static because atexit takes a plain function, which can capture nothing; built before the
    // handler is registered, it outlives the handler's run.
    static std::filesystem::path made = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
    base::setDeletedHidden(true);
}

const std::vector<std::size_t>& nodeBounds() {
    static const std::vector<std::size_t> bounds{table::CacheBounds::kLeastNodeBytes, 8192, table::CacheBounds{}.sharedNodeBytes};
    return bounds;
}

void setNodeBound(std::size_t bytes) {
    table::CacheBounds b;
    // Zero keeps the defaults, so setNodeBound(0) undoes an earlier bound.
    if (bytes) b.nodeBytes = b.sharedNodeBytes = bytes;
    table::setCacheBounds(b);
}

void writeFile(const std::string& name, const unsigned char* data, std::size_t size) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void exercise(table::WorkArea& w) {
    for (int order = 0; order <= w.orderCount(); ++order) {
        if (!w.setOrder(order)) continue;
        int n = 0;
        // The cap of 60 ends the walk even if a damaged index leads round in a circle.
        for (w.goTop(); !w.eof() && n < 60; w.skip(), ++n)
            for (int f = 1; f <= w.fieldCount(); ++f) (void)w.fieldGet(f);
        n = 0;
        for (w.goBottom(); !w.bof() && n < 60; w.skip(-1), ++n) {
        }
        w.skip(-5);
        w.skip(7);
        (void)w.keyPosition();
        w.setKeyPosition(37);
        // Order 0 gets no seeks; the others get text and a number alike, whatever their key type.
        if (order > 0) {
            w.seek(std::string("B"), true);
            w.skip(3);
            w.skip(-1);
            w.seek(std::string("000"), false, true);
            w.seek(42.0, true);
        }
    }
    w.goTo(3);
    w.goTo(0xFFFFFFF0u);
    (void)w.recCount();
}

} // namespace fuzzing
