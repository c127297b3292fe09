// The reader of the cutting-marker files the CAD leaves in the exchange
// folder: any bytes as a marker file. The reading ends with a level and rows
// whose texts fit their fields; a quantity of any size costs no more than the
// sizes the field can show. Never a crash, a read past the end or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "customers/kesmo/production/piazz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kesmo::production::MarkerRun run;
    const kesmo::production::MarkerFile f =
        kesmo::production::readMarkers(bytes, "F.mkx", base::Date::fromYmd(2026, 12, 19), run);
    if (f.level < 0 || f.level > 3 || f.line < 0 || static_cast<std::size_t>(f.line) > size / 2 + 1) std::abort();
    for (const kesmo::production::MarkerRow& r : f.rows)
        if (r.size.size() > kesmo::production::kMarkerSizeWidth + 1 || r.cod.size() > size + 20) std::abort();
    if (kesmo::production::markerResult("F.mkx", f, true).empty()) std::abort();
    return 0;
}
