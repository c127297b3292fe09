/*
 * Turns the bytes of a release file into one record per barcode. The text is cut into lines, and a
 * single forward pass then recognises each block by its first line and checks its length before
 * reading it. Order and article blocks only update the values in force; a size block copies them
 * into each of its barcodes. The first wrong block ends the reading with no barcodes.
 */
#include "customers/kesmo/garments/release_file.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace kesmo {
namespace {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Empty lines between separators are kept, since blocks are read by fixed offsets and errors
    // are told by line number.
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", from)) {
        lines.emplace_back(text.substr(from, at - from));
        from = at + 2;
    }
    // The piece after the last separator is a line only when it holds text.
    if (from < text.size()) lines.emplace_back(text.substr(from));
    return lines;
}

// A count or number of the file; one no line of a real file holds (past
// fifteen digits) reads as -1, which every check refuses.
long number(const std::string& s) {
    const double v = base::Val(base::Trim(s));
    return v > -1e15 && v < 1e15 ? static_cast<long>(v) : -1;
}

bool startsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

} // namespace

long releaseNumber(const ReleaseFile& f) { return number(f.number); }

ReleaseFile readReleaseFile(std::string_view bytes) {
    ReleaseFile f;
    const std::vector<std::string> lines = splitLines(bytes);
    const std::size_t n = lines.size();
    // line(k): line k counted from 1.
    const auto line = [&](std::size_t k) -> const std::string& { return lines[k - 1]; };
    // The header values and lastAction read so far stay in the result. An empty file gives k = 0,
    // hence the range test before line(k).
    const auto invalid = [&](std::size_t k) {
        f.valid = false;
        f.badLineNo = static_cast<int>(k);
        f.badLine = k >= 1 && k <= n ? line(k) : std::string();
        f.barcodes.clear();
        return f;
    };
    if (n < 6) return invalid(n);
    f.year = line(1);
    f.lineSeason = line(2);
    f.date1 = line(3);
    f.date2 = line(4);
    f.time = line(5);
    f.number = line(6);
    ReleaseBarcode now;
    // Set by the first order block; a size block before it is refused, as its barcodes would have
    // no customer or order.
    bool ordered = false;
    for (std::size_t pos = 7; pos <= n;) {
        const std::string& first = line(pos);
        if (startsWith(first, "@articolo@")) {
            if (pos + 5 > n) return invalid(pos);
            now.fabric = line(pos + 1);
            now.colour = line(pos + 3);
            now.label = line(pos + 4);
            now.size.clear();
            pos += 6;
        } else if (startsWith(first, "@misura@")) {
            // With the count line past the end, the marker line is read in its place so that
            // line() stays in range; the next test refuses the block anyway. That test also
            // rejects a negative count before its conversion to an unsigned size.
            const long count = number(line(pos + 3 <= n ? pos + 3 : pos));
            if (pos + 3 > n || count < 0 || pos + 3 + static_cast<std::size_t>(count) > n || !ordered)
                return invalid(pos);
            now.size = line(pos + 1);
            for (long k = 1; k <= count; ++k) {
                ReleaseBarcode b = now;
                b.barcode = base::Right(line(pos + 3 + static_cast<std::size_t>(k)), 6);
                f.barcodes.push_back(std::move(b));
            }
            pos += 4 + static_cast<std::size_t>(count);
        } else if (!first.empty() && first[0] != '@' && !base::Trim(first).empty()) {
            if (pos + 7 > n) return invalid(pos);
            const std::string& kind = line(pos + 6);
            if (!startsWith(kind, "M") && kind != "A") return invalid(pos + 6);
            now = ReleaseBarcode{};
            now.customer = line(pos);
            now.action = line(pos + 1);
            now.order = number(line(pos + 3));
            now.orderRow = number(line(pos + 5));
            if (now.order < 0 || now.orderRow < 0) return invalid(now.order < 0 ? pos + 3 : pos + 5);
            // Cut to one letter because the import compares the kind with exactly "M" or "A".
            now.kind = kind.substr(0, 1);
            now.model = line(pos + 7);
            f.lastAction = now.action;
            ordered = true;
            pos += 8;
        } else {
            return invalid(pos);
        }
    }
    return f;
}

} // namespace kesmo
