#include "support/interleaved.hpp"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <random>
#include <string>

namespace testsupport {
namespace {

constexpr std::uint32_t kDefaultSeed = 57;

constexpr const char* kInterleaved[] = {
    "Q_FATTUR", "Q_RIFATT", "Q_BOLLE", "Q_RIBOLL", "Q_FATACC", "Q_RIFFAC", "Q_RICEVU", "Q_RIRICE",
    "Q_PREV",   "Q_RIPRE",  "Q_ORDINI", "Q_RIORD", "ORDFOR",  "ORDRIG",   "Q_FTACQ",  "Q_RIACQ",
    "Q_FATBOL", "Q_SCARIG", "Q_IVA",    "Q_MOVIVA", "Q_MOVMAG", "SCONTRI", "PIAORD",   "RIPIAORD",
    "KS_R_EXT"};

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

std::uint32_t fixtureSeed() {
    static const std::uint32_t seed = [] {
        std::uint32_t s = kDefaultSeed;
        if (const char* env = std::getenv("QUIVO_FIXTURE_SEED")) {
            std::uint32_t v = 0;
            const std::string_view t(env);
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (ec == std::errc() && end == t.data() + t.size() && v != 0) s = v;
        }
        std::cerr << "fixture records stored interleaved with seed " << s << " (replay: QUIVO_FIXTURE_SEED=" << s
                  << ")\n";
        return s;
    }();
    return seed;
}

bool storedInterleaved(std::string_view table) {
    std::string name = upper(table);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    for (const char* t : kInterleaved)
        if (name == t) return true;
    return false;
}

std::vector<std::size_t> storageOrder(std::string_view table, std::size_t n) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (n < 2 || !storedInterleaved(table)) return order;
    // The engine's output is fixed by the standard; the draw below is ours,
    // so the order is the same with every library.
    std::uint32_t salt = fixtureSeed();
    for (char c : upper(table)) salt = salt * 31 + static_cast<unsigned char>(c);
    std::mt19937 rng(salt);
    for (std::size_t i = n - 1; i > 0; --i) std::swap(order[i], order[rng() % (i + 1)]);
    // A shuffle may leave the rows as they came: they would test nothing.
    bool same = true;
    for (std::size_t i = 0; i < n && same; ++i) same = order[i] == i;
    if (same) std::swap(order[0], order[n - 1]);
    return order;
}

} // namespace testsupport
