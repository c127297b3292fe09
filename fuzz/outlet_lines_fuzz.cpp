// The two line layouts of the outlet exchange folder: any bytes as a day file
// or a shipment file. Every line a reader accepts is written back by its
// writer and read again to the same values; a line refused says why. Never a
// crash, a read past the end or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "customers/kesmo/garments/exchange_lines.hpp"

namespace {

template <class Line, class Parse, class Format>
void roundTrip(std::string_view text, Parse parse, Format format, std::size_t width) {
    const kesmo::LineRead<Line> first = parse(text);
    if (!first) {
        if (first.error.empty()) std::abort();
        return;
    }
    const std::string bytes = format(*first.line);
    if (bytes.size() != width + 2 || bytes.substr(width) != "\r\n") std::abort();
    const kesmo::LineRead<Line> again = parse(std::string_view(bytes).substr(0, width));
    if (!again || !(*again.line == *first.line) || format(*again.line) != bytes) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::string_view line : kesmo::exchangeLines(bytes)) {
        roundTrip<kesmo::DayLine>(line, kesmo::parseDayLine, kesmo::formatDayLine, kesmo::kDayLineWidth);
        roundTrip<kesmo::ShipmentLine>(line, kesmo::parseShipmentLine, kesmo::formatShipmentLine,
                                       kesmo::kShipmentLineWidth);
    }
    return 0;
}
