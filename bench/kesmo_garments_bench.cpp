// The release import over a generated data folder: one release file of
// 20,000 garments for customers (100 orders of 200 garments each, in five
// sizes) plus 2,000 accessories, every order row present in Q_RIORD, the
// season's production line in KS_LINEE. Figure: the whole import of the file
// (read, checked, written under the file locks, counted and moved), the mean
// of 3 runs, each on tables emptied again.
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/ril_imp.hpp"
#include "dictionary/z_load.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/dialogs.hpp"

namespace {

constexpr int kOrders = 100, kPerOrder = 200, kSizes = 5;
constexpr int kPress = 0x7fff0102;

std::string releaseFile() {
    std::string s = "2026\r\nMPA\r\n01/02/2026\r\n03/02/2026\r\n93015\r\n42\r\n";
    long serial = 0;
    for (int o = 1; o <= kOrders; ++o) {
        s += "C0001234\r\nN\r\nx\r\n" + std::to_string(o) + "\r\nx\r\n1\r\nM\r\nMOD" + std::to_string(o) + "\r\n";
        s += "@articolo@\r\nTES1\r\nx\r\nBL\r\nET000001\r\nx\r\n";
        for (int z = 0; z < kSizes; ++z) {
            s += "@misura@\r\n" + std::to_string(44 + 2 * z) + "\r\nx\r\n" + std::to_string(kPerOrder / kSizes) + "\r\n";
            for (int k = 0; k < kPerOrder / kSizes; ++k) s += base::StrZero(static_cast<double>(++serial), 10) + "\r\n";
        }
        s += "C0001234\r\nN\r\nx\r\n" + std::to_string(o) + "\r\nx\r\n1\r\nA\r\nBOTT\r\n";
        s += "@articolo@\r\nB10\r\nx\r\nNE\r\nET2\r\nx\r\n@misura@\r\n00\r\nx\r\n20\r\n";
        for (int k = 0; k < 20; ++k) s += base::StrZero(static_cast<double>(900000 + ++serial), 10) + "\r\n";
    }
    return s;
}

} // namespace

int main() {
    bench::Session session("kesmo_garments");
    if (!session.ok()) return 1;
    dict::z_load("");
    kesmo::setCurrentSeason("S26");
    bench::build("KS_LINEE", [](table::WorkArea& w) {
        w.appendBlank();
        w.fieldPut("STAG", base::Value(std::string("S26")));
        w.fieldPut("COD", base::Value(std::string("PA")));
        w.fieldPut("DROP", base::Value(std::string("6")));
    });
    bench::build("Q_RIORD", [](table::WorkArea& w) {
        for (int o = 1; o <= kOrders; ++o) {
            w.appendBlank();
            w.fieldPut("STAG", base::Value(std::string("S26")));
            w.fieldPut("SGL_ORDEXT", base::Value("2025-MPA-" + base::StrZero(o, 6) + "-0001"));
            w.fieldPut("PREZZO", base::Value(129.0));
        }
    });
    event::boundEvents().bind(kPress, [](const base::Value&, const base::Value&, event::EventTarget*) {
        event::PostAppEvent(event::K_ESC);
        return base::Value();
    });
    const std::string file = releaseFile();
    const std::filesystem::path master = std::filesystem::path(session.dir()) / "MASTER";
    std::filesystem::create_directories(master);
    double total = 0;
    const int runs = 3;
    for (int r = 0; r < runs; ++r) {
        for (const char* t : {"KS_T_BAR", "KS_R_BAR"}) bench::build(t, [](table::WorkArea& w) { w.zap(); });
        std::ofstream(master / "R1.ri", std::ios::binary) << file;
        session.screen().answer(window::Answer::Ok);
        session.screen().script(kPress);
        kesmo::applySeasonScope("S26");
        const auto t0 = bench::Clock::now();
        kesmo::ril_imp();
        total += bench::msSince(t0);
        table::closeAll();
    }
    bench::figure("release_import_20000_garments", total / runs, "ms");
    return 0;
}
