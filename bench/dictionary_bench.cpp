// Start-up cost of the dictionaries: every one is built from its constants once
// per process, so the figure is the time of one full build of each.
#include <chrono>
#include <cstdio>

#include "dictionary/z_file.hpp"
#include "dictionary/z_match.hpp"
#include "dictionary/z_menu.hpp"
#include "dictionary/z_print.hpp"

namespace {

template <class F>
double bestMs(F&& build) {
    double best = 1e300;
    for (int run = 0; run < 20; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        build();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

} // namespace

int main() {
    std::size_t sink = 0;
    double file = bestMs([&] { sink += dict::z_file().size(); });
    double match = bestMs([&] { sink += dict::z_match().size(); });
    double print = bestMs([&] { sink += dict::z_print().size(); });
    double menu = bestMs([&] { sink += dict::z_menu().size(); });
    std::printf("dict_build_zfile: %.3f ms\n", file);
    std::printf("dict_build_zmatch: %.3f ms\n", match);
    std::printf("dict_build_zprint: %.3f ms\n", print);
    std::printf("dict_build_zmenu: %.3f ms\n", menu);
    std::printf("dict_build_all: %.3f ms\n", file + match + print + menu);
    return sink == 0;
}
