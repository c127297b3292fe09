#include "dictionary/checkdbf.hpp"

#include "platform/base/strings.hpp"

namespace dict {

std::string checkdbfHeading() {
    return "  // Array database" + std::string(CRLF);
}

std::string checkdbfBlock(std::string_view file, const std::vector<FieldDef>& fields) {
    std::string out = "  AADD(aZStru,  { [" + base::Padr(file, 10) + "], { ;" + std::string(CRLF);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        out += base::Space(25) + "{[" + base::Padr(f.name, 12) + "], [" + std::string(1, f.type) + "], " +
               base::Padl(std::to_string(f.len), 3) + ", " + base::Padl(std::to_string(f.dec), 3) +
               ", [...] }";
        out += i + 1 < fields.size() ? ", ;" : "  } } )";
        out += CRLF;
    }
    return out;
}

std::string checkdbfListing(const std::vector<std::string>& files, const LiveFields& read) {
    std::string out = checkdbfHeading();
    for (const auto& file : files) {
        std::vector<FieldDef> fields;
        if (read(file, fields)) out += checkdbfBlock(file, fields);
    }
    return out;
}

} // namespace dict
