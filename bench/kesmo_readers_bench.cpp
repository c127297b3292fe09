// The loading of the outlets' day files over a generated data folder: ten
// files of 1,000 lines each (two outlets, five days, movements of two years)
// into a movement table already holding 20,000 movements of those years.
// Figure: the whole load (listed, locked, read, checked, appended with the
// numbers of each year, copied to OLD and removed), the mean of 3 runs, each
// on the files written again and the table brought back to its 20,000 rows.
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.hpp"
#include "customers/kesmo/garments/exchange_lines.hpp"
#include "customers/kesmo/readers/outlet_files.hpp"
#include "dictionary/z_load.hpp"
#include "platform/base/numbers.hpp"
#include "platform/window/dialogs.hpp"

namespace {

constexpr int kFiles = 10, kLines = 1000, kStored = 20000;

std::string dayFile(int f) {
    std::string s;
    for (int k = 0; k < kLines; ++k) {
        kesmo::DayLine l;
        l.year = k % 5 == 0 ? "2027" : "2026";
        l.number = base::StrZero(static_cast<double>(f * kLines + k), 6);
        l.date = base::Date::fromYmd(2026, 12, 1 + f);
        l.article = "GIACCA TES1BL";
        l.causal = kesmo::dayCausal(l.year, l.number);
        l.quantity = k % 7 == 0 ? 1 : -1;
        l.cost = 40;
        l.price = 129;
        l.takings = 99.5;
        l.discount = 20;
        l.outlet = f % 2 ? "11" : "10";
        l.movementCode = k % 7 == 0 ? "RE" : "VE";
        l.barcode = "26PA" + base::StrZero(static_cast<double>(f * kLines + k), 8);
        l.season = "S26";
        s += kesmo::formatDayLine(l);
    }
    return s;
}

void stored(table::WorkArea& w) {
    w.zap();
    for (int n = 1; n <= kStored; ++n) {
        w.appendBlank();
        w.fieldPut("ANNOMAG", base::Value(std::string(n % 2 ? "2026" : "2027")));
        w.fieldPut("NUM_MAG", base::Value(base::StrZero(n / 2 + 1, 6)));
        w.fieldPut("COD_ART", base::Value(std::string("GIACCA TES1BL")));
        w.fieldPut("QUANTIT", base::Value(1.0));
    }
}

} // namespace

int main() {
    bench::Session session("kesmo_readers");
    if (!session.ok()) return 1;
    dict::z_load("");
    const std::filesystem::path folder = std::filesystem::path(session.dir()) / "KSM" / "SPC";
    std::filesystem::create_directories(folder);
    std::vector<std::string> files;
    for (int f = 0; f < kFiles; ++f) files.push_back(dayFile(f));
    double total = 0;
    const int runs = 3;
    for (int r = 0; r < runs; ++r) {
        bench::build("Q_MOVMAG", stored);
        // The article the lines move, whose stock the load sums.
        bench::build("Q_ARTICO", [](table::WorkArea& w) {
            w.zap();
            w.appendBlank();
            w.fieldPut("COD_ART", base::Value(std::string("GIACCA TES1BL")));
        });
        for (int f = 0; f < kFiles; ++f)
            std::ofstream(folder / ("202612" + base::StrZero(f + 1, 2) + (f % 2 ? ".11R" : ".10R")), std::ios::binary)
                << files[static_cast<std::size_t>(f)];
        session.screen().answer(window::Answer::Ok);   // confirmed
        session.screen().answer(window::Answer::Ok);   // done
        const auto t0 = bench::Clock::now();
        kesmo::readers::bar_mag_da_spc();
        total += bench::msSince(t0);
        table::closeAll();
    }
    bench::figure("day_files_load_10000_lines", total / runs, "ms");
    return 0;
}
