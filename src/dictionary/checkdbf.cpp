#include "dictionary/checkdbf.hpp"

#include "dictionary/z_file.hpp"
#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/table/workspace.hpp"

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

bool checkdbf_crea(const CheckdbfNotice& notice) {
    table::closeAll();
    std::vector<std::string> files;
    for (const auto& entry : dict::sys_zFile()) files.push_back(entry.name);
    // One table open at a time, closed before the next, so nothing is held.
    const std::string listing = checkdbfListing(files, [](const std::string& file, std::vector<FieldDef>& fields) {
        const auto result = table::use(file, table::OpenMode::Shared);
        if (result != table::OpenResult::Ok && result != table::OpenResult::IndexDamaged) return false;
        for (const auto& f : table::current()->layout().fields())
            fields.push_back({f.name, f.type, f.length, f.decimals});
        table::closeArea();
        return true;
    });
    table::closeAll();
    if (!base::writeWholeFile("ZZZ.txt", listing)) throw base::RuntimeError("Errore di scrittura", "ZZZ.txt");
    if (notice) notice("CHECKDBF_CREA", "Struttura salvata in ZZZ.TXT!");
    table::closeAll();
    return true;
}

} // namespace dict
