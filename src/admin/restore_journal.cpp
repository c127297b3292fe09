// Work folders of a restore and the taking back of a stopped swap.
#include "admin/restore_journal.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <system_error>

#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/table/file_system.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin::restore {
namespace {

namespace fs = std::filesystem;

// In every work folder: its record (for the folder of replaced files, the journal).
constexpr const char* kRecord = ".in-corso";
// The side name of a record being written by an earlier version.
constexpr const char* kRecordNext = ".in-corso.nuovo";
constexpr std::string_view kIdentity = "quivo-cartella-di-lavoro ";
constexpr std::string_view kDone = "fatto";
constexpr std::size_t kTokenLength = 16;

bool endsWith(const std::string& upper, std::string_view tail) {
    return upper.size() > tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
}

std::string readSmall(const fs::path& path) {
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0 && out.size() < (1u << 20);) out.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

// The record of `folder` replaced whole by `text`, readable by its owner
// only. The side file is a new name (a link there is never followed) and the
// rename replaces a link at the record's name instead of writing through it.
bool writeRecord(const fs::path& folder, const std::string& text) {
    return base::writeWholeFile(folder / kRecord, text, base::WholeFileOptions{0600, {}}).inPlace();
}

// A record's file, whole or being written.
bool isRecordFile(const fs::path& p) {
    const std::string name = p.filename().string();
    return name == kRecord || name == kRecordNext || base::isSideFileOf(name, kRecord);
}

bool isPlainFolder(const fs::path& p, struct stat& st) { return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode); }

std::string identityOf(const fs::path& folder, const std::string& token) {
    struct stat st {};
    if (!isPlainFolder(folder, st)) return {};
    return std::string(kIdentity) + token + " " + std::to_string(st.st_ino);
}

// The token of a work folder's name ("" when the name is not one).
std::string tokenOf(const fs::path& folder, const char* prefix) {
    const std::string name = folder.filename().string();
    const std::string p = prefix;
    if (name.size() != p.size() + kTokenLength || name.compare(0, p.size(), p) != 0) return {};
    const std::string token = name.substr(p.size());
    for (char c : token)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    return token;
}

enum class Owner { Ours, Empty, Foreign };

// Whether `folder` is a work folder of this program: a real folder whose
// record begins with its identity; its record's other lines into `lines`.
// Empty: a folder of such a name with nothing in it but a record being written.
Owner ownerOf(const fs::path& folder, const char* prefix, std::vector<std::string>* lines = nullptr) {
    const std::string token = tokenOf(folder, prefix);
    struct stat st {};
    if (token.empty() || !isPlainFolder(folder, st)) return Owner::Foreign;
    const std::string text = readSmall(folder / kRecord);
    const std::string identity = identityOf(folder, token);
    if (!text.empty()) {
        if (text.compare(0, identity.size() + 1, identity + "\n") != 0) return Owner::Foreign;
        if (lines) {
            std::size_t at = identity.size() + 1;
            while (at < text.size()) {
                const std::size_t end = text.find('\n', at);
                lines->push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
                at = end == std::string::npos ? text.size() : end + 1;
            }
        }
        return Owner::Ours;
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (!isRecordFile(e.path())) return Owner::Foreign;
    return ec ? Owner::Foreign : Owner::Empty;
}

std::string foreignFolder(const fs::path& folder) {
    return "Cartella non creata dal programma, lasciata com'e': " + folder.string();
}

bool isFileOrLink(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

bool isPlainFile(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Removes a folder already known as ours: its files (never following a
// link), its record last, then the folder. A folder inside is not ours.
std::vector<std::string> removeOurs(const fs::path& folder) {
    std::vector<std::string> refused;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const fs::path p = e.path();
        if (p.filename() == kRecord) continue;
        if (isFileOrLink(p)) ::unlink(p.c_str());
        else refused.push_back("Cartella sconosciuta in una cartella di lavoro, lasciata com'e': " + p.string());
    }
    if (!refused.empty()) return refused;
    ::unlink((folder / kRecord).c_str());
    if (::rmdir(folder.c_str()) != 0) refused.push_back("Cartella di lavoro non eliminabile: " + folder.string());
    return refused;
}

} // namespace

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

FileKind kindOf(const std::string& name) {
    const std::string upper = base::Upper(name);
    if (endsWith(upper, base::Upper(ui::sysExt()))) return FileKind::Table;
    if (endsWith(upper, ".CDX")) return FileKind::Index;
    if (endsWith(upper, ".FPT") || endsWith(upper, ".DBT")) return FileKind::Memo;
    return FileKind::Other;
}

std::string nameFault(const std::string& name) {
    if (name.empty()) return "nome vuoto";
    for (unsigned char c : name)
        if (c < 32 || c == 127) return "nome non valido";
    if (name[0] == '/' || name[0] == '\\') return "percorso assoluto";
    if (name.find("..") != std::string::npos) return "percorso esterno";
    if (name.find_first_of("/\\:") != std::string::npos) return "cartella";
    if (name[0] == '.') return "nome riservato al programma";
    if (base::Upper(name).rfind("QSAVE_", 0) == 0) return "registrazione di un'operazione in corso";
    if (kindOf(name) == FileKind::Other) return "file che non e' un archivio dei dati";
    return {};
}

std::optional<fs::path> makeWorkFolder(const fs::path& data, const char* prefix) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        unsigned char bytes[kTokenLength / 2];
        if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return std::nullopt;
        std::string token;
        for (unsigned char b : bytes) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", b);
            token += hex;
        }
        const fs::path folder = data / (prefix + token);
        if (::mkdir(folder.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        if (writeRecord(folder, identityOf(folder, token) + "\n")) return folder;
        removeOurs(folder);
        return std::nullopt;
    }
    return std::nullopt;
}

bool writeJournal(const fs::path& aside, const std::vector<std::string>& replaced, const std::vector<std::string>& added) {
    std::string text = identityOf(aside, tokenOf(aside, kAsidePrefix)) + "\n";
    for (const std::string& n : replaced) text += "S " + n + "\n";
    for (const std::string& n : added) text += "A " + n + "\n";
    return writeRecord(aside, text);
}

std::vector<std::string> keepSwap(const fs::path& aside) {
    if (ownerOf(aside, kAsidePrefix) != Owner::Ours) return {foreignFolder(aside)};
    // First: what is left is no longer the folder's past.
    if (!writeRecord(aside, identityOf(aside, tokenOf(aside, kAsidePrefix)) + "\n" + std::string(kDone) + "\n"))
        return {"Cartella di lavoro non scrivibile: " + aside.string()};
    return removeOurs(aside);
}

std::vector<std::string> takeBack(const fs::path& data, const fs::path& aside) {
    std::vector<std::string> lines;
    const Owner owner = ownerOf(aside, kAsidePrefix, &lines);
    if (owner == Owner::Foreign) return {foreignFolder(aside)};
    std::vector<std::string> refused;
    bool done = false;
    for (const std::string& line : lines) done = done || line == kDone;
    for (const std::string& line : lines) {
        if (line.empty() || line == kDone || done) continue;
        const std::string name = line.size() > 2 ? line.substr(2) : std::string();
        std::string fault = line.size() > 2 && (line[0] == 'S' || line[0] == 'A') && line[1] == ' '
                                ? nameFault(name)
                                : std::string("riga sconosciuta");
        if (!fault.empty()) {
            refused.push_back("Riga del giornale " + (aside / kRecord).string() + " rifiutata (" + fault + "): " + line);
            continue;
        }
        if (line[0] == 'S') {
            const fs::path back = aside / name;
            if (isPlainFile(back) && !table::fileSystem().rename(back.string(), (data / name).string()))
                refused.push_back("File non rimesso al suo posto: " + (data / name).string());
        } else if (isPlainFile(data / name)) {
            ::unlink((data / name).c_str());
        }
    }
    syncFolder(data);
    for (std::string& r : removeOurs(aside)) refused.push_back(std::move(r));
    return refused;
}

std::vector<std::string> removeWorkFolder(const fs::path& folder) {
    const char* prefix = tokenOf(folder, kAsidePrefix).empty() ? kStagedPrefix : kAsidePrefix;
    if (ownerOf(folder, prefix) == Owner::Foreign) return {foreignFolder(folder)};
    return removeOurs(folder);
}

std::vector<std::string> clearLeftovers(const fs::path& data) {
    std::vector<fs::path> aside, staged;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kAsidePrefix, 0) == 0) aside.push_back(e.path());
        else if (name.rfind(kStagedPrefix, 0) == 0) staged.push_back(e.path());
    }
    std::vector<std::string> refused;
    for (const fs::path& p : aside)
        for (std::string& r : takeBack(data, p)) refused.push_back(std::move(r));
    for (const fs::path& p : staged)
        for (std::string& r : removeWorkFolder(p)) refused.push_back(std::move(r));
    return refused;
}

} // namespace admin::restore
