#include "ui/memo_text.hpp"

#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"

namespace ui {

std::vector<std::string> memoSlices(std::string_view text, int width) {
    std::vector<std::string> slices;
    const std::string t = base::Trim(text);
    for (std::size_t p = 0; p < t.size(); p += static_cast<std::size_t>(width))
        slices.push_back(t.substr(p, static_cast<std::size_t>(width)));
    return slices;
}

std::vector<std::string> Memo2array(std::string_view text, int columns) {
    std::vector<std::string> lines;
    const std::size_t n = static_cast<std::size_t>(columns);
    const std::size_t len = text.size();
    std::size_t p = 0;  // 0-based start of the next line
    while (p < len) {
        // A line break counts when the whole pair lies within the line's width.
        std::size_t e = text.find("\r\n", p);
        if (e != std::string_view::npos && e > p + n)
            e = std::string_view::npos;
        if (e != std::string_view::npos) {
            lines.emplace_back(text.substr(p, e - p));
            p = e + 2;
            continue;
        }
        if (len - p <= n) {
            lines.emplace_back(text.substr(p));
            break;
        }
        // The last blank among the next columns + 1 characters: a blank right
        // after a full line still lets that line break there.
        const std::size_t b = text.substr(0, p + n + 1).rfind(' ');
        if (b != std::string_view::npos && b >= p) {
            lines.emplace_back(text.substr(p, b - p));
            p = b + 1;
        } else {
            lines.emplace_back(text.substr(p, n));
            p += n;
        }
    }
    return lines;
}

bool Memo2File(const std::string& file, std::string_view memo) {
    return base::writeWholeFile(base::resolveOutsidePath(file), memo);
}

} // namespace ui
