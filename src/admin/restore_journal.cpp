// Work folders of a restore and the taking back of a stopped swap.
#include "admin/restore_journal.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/work_folder.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin::restore {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDone = "fatto";

bool endsWith(const std::string& upper, std::string_view tail) {
    return upper.size() > tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
}

std::string foreignFolder(const fs::path& folder) {
    return "Cartella non creata dal programma, lasciata com'e': " + folder.string();
}

// The letters a file of the data folder may not have in its name: those a
// client of the share could not open.
constexpr std::string_view kNotInNames = "<>\"|?*";

std::string removalRefused(const fs::path& folder) {
    return errno == ENOTEMPTY ? "Cartella sconosciuta in una cartella di lavoro, lasciata com'e': " + folder.string()
                              : "Cartella di lavoro non eliminabile: " + folder.string();
}

// Removes a work folder only as its record proves it (table::removeProvenWorkFolder).
std::vector<std::string> removeProven(const fs::path& folder, std::string_view prefix) {
    if (table::removeProvenWorkFolder(folder, prefix)) return {};
    return {errno == EPERM ? foreignFolder(folder) : removalRefused(folder)};
}

// The lines of the record of a work folder opened once (`seen`), when its
// first line repeats `token` and the inode of the folder opened (the
// identity table::writeWorkRecord writes); nullopt otherwise.
std::optional<std::vector<std::string>> provenLines(const base::OpenedFolder& seen, const std::string& token) {
    constexpr std::size_t kBound = 1u << 20;
    const std::optional<std::string> text = token.empty() ? std::nullopt : seen.read(table::kWorkRecord, kBound);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text->size();) {
        const std::size_t end = std::min(text->find('\n', at), text->size());
        lines.push_back(text->substr(at, end - at));
        at = end + 1;
    }
    const std::string identity = " " + token + " " + std::to_string(seen.inode);
    if (lines.empty() || lines[0].size() < identity.size() ||
        lines[0].compare(lines[0].size() - identity.size(), identity.size(), identity) != 0)
        return std::nullopt;
    lines.erase(lines.begin());
    return lines;
}

} // namespace

FileKind kindOf(const std::string& name) {
    const std::string upper = base::Upper(name);
    if (endsWith(upper, base::Upper(ui::sysExt()))) return FileKind::Table;
    if (endsWith(upper, ".CDX")) return FileKind::Index;
    if (endsWith(upper, ".FPT") || endsWith(upper, ".DBT")) return FileKind::Memo;
    return FileKind::Other;
}

std::string nameFault(const std::string& name) {
    if (name.empty()) return "nome vuoto";
    for (unsigned char c : name) {
        if (c < 32 || c == 127) return "nome non valido";
        if (c > 127) return "nome con lettere non ASCII";
    }
    if (name[0] == '/' || name[0] == '\\') return "percorso assoluto";
    if (name.find("..") != std::string::npos) return "percorso esterno";
    if (name.find_first_of("/\\") != std::string::npos) return "cartella";
    if (name.find(':') != std::string::npos) return "nome con caratteri non ammessi";
    if (name.find_first_of(kNotInNames) != std::string::npos) return "nome con caratteri non ammessi";
    if (const dict::OwnName* own = dict::ownNameOf(name)) return std::string(own->what);
    if (kindOf(name) == FileKind::Other) return "file che non e' un archivio dei dati";
    return {};
}

std::optional<fs::path> makeWorkFolder(const fs::path& data, std::string_view prefix) {
    return table::makeWorkFolder(data, prefix);
}

bool writeJournal(const fs::path& aside, const std::vector<std::string>& replaced, const std::vector<Added>& added) {
    std::vector<std::string> lines;
    for (const std::string& n : replaced) lines.push_back("S " + n);
    for (const Added& a : added) lines.push_back("A " + a.name + " " + std::to_string(a.inode));
    return table::writeWorkRecord(aside, kAsidePrefix, lines);
}

std::vector<std::string> keepSwap(const fs::path& aside) {
    if (table::workFolderOwner(aside, kAsidePrefix) != table::WorkFolderOwner::Ours) return {foreignFolder(aside)};
    // First: what is left is no longer the folder's past.
    if (!table::writeWorkRecord(aside, kAsidePrefix, {std::string(kDone)}))
        return {"Cartella di lavoro non scrivibile: " + aside.string()};
    return removeProven(aside, kAsidePrefix);
}

std::vector<std::string> takeBack(const fs::path& data, const fs::path& aside) {
    const table::WorkFolderOwner owner = table::workFolderOwner(aside, kAsidePrefix);
    if (owner == table::WorkFolderOwner::Foreign) return {foreignFolder(aside)};
    // A record being written when its swap was stopped: nothing was moved yet.
    if (owner == table::WorkFolderOwner::Empty) return removeProven(aside, kAsidePrefix);
    std::vector<std::string> refused;
    bool proven = false;
    // The journal is read, and the files moved back, beneath the one open of
    // the folder that its record proves: a folder or a file swapped in since
    // is never followed.
    const bool removed = base::removeOwnFolder(aside, [&](const base::OpenedFolder& seen) {
        const std::optional<std::vector<std::string>> lines = provenLines(seen, table::workFolderToken(aside, kAsidePrefix));
        if (!lines || seen.folderInside) return false;
        proven = true;
        bool done = false;
        for (const std::string& line : *lines) done = done || line == kDone;
        for (const std::string& line : *lines) {
            if (line.empty() || line == kDone || done) continue;
            std::string name = line.size() > 2 ? line.substr(2) : std::string();
            // An added file's line ends in the inode it was added with (a
            // name ends in its extension, never in a number).
            std::uint64_t inode = 0;
            if (const std::size_t at = name.rfind(' '); line[0] == 'A' && at != std::string::npos && at + 1 < name.size() &&
                                                        name.find_first_not_of("0123456789", at + 1) == std::string::npos &&
                                                        name.size() - at <= 20) {
                inode = std::stoull(name.substr(at + 1));
                name.resize(at);
            }
            std::string fault = line.size() > 2 && (line[0] == 'S' || line[0] == 'A') && line[1] == ' '
                                    ? nameFault(name)
                                    : std::string("riga sconosciuta");
            if (fault.empty() && line[0] == 'A' && inode == 0) fault = "riga sconosciuta";
            if (!fault.empty()) {
                refused.push_back("Riga del giornale " + (aside / table::kWorkRecord).string() + " rifiutata (" + fault + "): " + line);
                continue;
            }
            if (line[0] == 'S') {
                // Only a plain file of the folder's own (a link there is left).
                if (std::find(seen.names.begin(), seen.names.end(), name) != seen.names.end() && !seen.moveOut(name, data / name) &&
                    errno != EINVAL)
                    refused.push_back("File non rimesso al suo posto: " + (data / name).string());
            } else {
                // Only the file the swap added, by its inode: another put at
                // its name since (a colleague's renamed to it) stays.
                table::removeFileIfInode(data / name, inode);
            }
        }
        table::syncFolder(data);
        return true;
    }, table::kWorkRecord);
    if (!proven) return {foreignFolder(aside)};
    if (!removed) refused.push_back(removalRefused(aside));
    return refused;
}

std::vector<std::string> removeWorkFolder(const fs::path& folder) {
    const std::string_view prefix = table::workFolderToken(folder, kAsidePrefix).empty() ? kStagedPrefix : kAsidePrefix;
    if (table::workFolderOwner(folder, prefix) == table::WorkFolderOwner::Foreign) return {foreignFolder(folder)};
    return removeProven(folder, prefix);
}

std::vector<std::string> clearLeftovers(const fs::path& data) {
    std::vector<fs::path> aside, staged;
    for (const base::FolderEntry& e : base::listFolder(data)) {
        if (e.name.rfind(kAsidePrefix, 0) == 0) aside.push_back(e.path);
        else if (e.name.rfind(kStagedPrefix, 0) == 0) staged.push_back(e.path);
    }
    std::vector<std::string> refused;
    for (const fs::path& p : aside)
        for (std::string& r : takeBack(data, p)) refused.push_back(std::move(r));
    for (const fs::path& p : staged)
        for (std::string& r : removeWorkFolder(p)) refused.push_back(std::move(r));
    return refused;
}

} // namespace admin::restore
