#pragma once
// The PDF files of the graphic print tests read back with poppler's tools.
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "support/private_cups_main.hpp"

namespace pdftest {

inline bool havePoppler() {
    namespace fs = std::filesystem;
    return fs::exists("/usr/bin/pdftoppm") && fs::exists("/usr/bin/pdftotext") && fs::exists("/usr/bin/pdfinfo");
}

// The number of pages of `pdf` (-1 when pdfinfo cannot tell).
inline int pages(const std::filesystem::path& pdf) {
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const std::size_t p = info.find("Pages:");
    return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

// The text of page `page`, laid out as it stands.
inline std::string pageText(const std::filesystem::path& pdf, int page) {
    const std::string n = std::to_string(page);
    return commandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + pdf.string() + "' -");
}

// Where a word stands on a page, in points from the page's top left corner.
struct WordBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Every place where `word` stands on page `page`, from pdftotext's word boxes.
inline std::vector<WordBox> wordBoxes(const std::filesystem::path& pdf, int page, const std::string& word) {
    const std::string n = std::to_string(page);
    const std::string out = commandOutput("pdftotext -bbox -f " + n + " -l " + n + " '" + pdf.string() + "' -");
    const auto attribute = [](const std::string& tag, const char* name) {
        const std::size_t p = tag.find(std::string(name) + "=\"");
        double v = 0;
        if (p != std::string::npos) {
            const char* from = tag.data() + p + std::char_traits<char>::length(name) + 2;
            std::from_chars(from, tag.data() + tag.size(), v);
        }
        return v;
    };
    std::vector<WordBox> boxes;
    const std::string close = ">" + word + "</word>";
    for (std::size_t end = out.find(close); end != std::string::npos; end = out.find(close, end + 1)) {
        const std::size_t start = out.rfind("<word ", end);
        if (start == std::string::npos) continue;
        const std::string tag = out.substr(start, end - start);
        boxes.push_back({attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax")});
    }
    return boxes;
}

} // namespace pdftest
