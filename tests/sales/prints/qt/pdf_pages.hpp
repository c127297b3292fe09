#pragma once
// The PDF files of the graphic print tests read back with poppler's tools.
#include <filesystem>
#include <string>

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

} // namespace pdftest
