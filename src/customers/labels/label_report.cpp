// The fixed-column text report of a production disposition, as the label
// job's import reads it (apart from the import, so that it can be read alone).
#include "customers/labels/label_import.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "ui/memo_text.hpp"

namespace labels {

namespace {

constexpr int kWidth = 120;

std::string columns(const std::string& line, std::size_t from, std::size_t count) {
    return line.substr(from - 1, count);
}

bool dropped(const std::string& line) {
    const char c = line.empty() ? ' ' : line[0];
    return c == ' ' || c == '-' || c == '\r' || line.starts_with("Stampa") || line.starts_with("MODELLO");
}

} // namespace

Report parseReport(const std::string& text) {
    std::vector<std::string> lines = ui::Memo2array(text, kWidth);
    for (std::string& l : lines) l = base::Padr(l, kWidth);
    Report r;
    const std::string second = lines.size() >= 2 ? lines[1] : std::string(kWidth, ' ');
    r.season = second[39];
    r.dispo = columns(second, 41, 4);
    for (const std::string& l : lines) {
        if (dropped(l)) continue;
        r.rows.push_back({columns(l, 1, 7), columns(l, 11, 2), columns(l, 21, 1), columns(l, 22, 2), columns(l, 64, 13),
                          base::Val(columns(l, 41, 3))});
    }
    return r;
}

} // namespace labels
