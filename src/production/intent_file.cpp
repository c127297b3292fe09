/*
 * Keeps intent records as text files of CR LF lines in the data folder, and makes a table's index
 * usable before a recovery works on it. Recovery code lists records by prefix with intentFiles,
 * reads each one, and removes it once dealt with. soundIndex goes before that work, since the undo
 * seeks through the indexes.
 */
#include "production/intent_file.hpp"

#include <algorithm>
#include <string>

#include "dictionary/z_file.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/table/workspace.hpp"
#include "shell/index_rebuild.hpp"

namespace production {

bool writeIntentFile(const std::filesystem::path& p, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return base::writeWholeFile(p, text, {}).inPlace();
}

namespace {

// A record never put in place: the side file of a write cut short, or the
// ".TMP" of earlier versions.
bool unfinished(const std::string& name) {
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".TMP") == 0) return true;
    const std::size_t txt = name.find(".TXT.");
    // The base name keeps ".TXT" but not the dot after it: "QDUPL_A.TXT.x" is tested as a side
    // file of "QDUPL_A.TXT".
    return txt != std::string::npos && base::isSideFileOf(name, name.substr(0, txt + 4));
}

} // namespace

std::vector<std::string> readIntentFile(const std::filesystem::path& p) {
    std::vector<std::string> lines;
    // A record's lines: codes, numbers and a row each; whatever holds more
    // is read as no lines.
    const std::string text = base::readWholeFile(p, 1 << 20).value_or(std::string());
    for (std::size_t b = 0; b < text.size();) {
        // With no newline left, find gives npos and min turns it into the text's end, so an
        // unterminated last line is kept. "a\r\nb\r\n" gives two lines, with no blank third.
        const std::size_t e = std::min(text.find('\n', b), text.size());
        std::string line = text.substr(b, e - b);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        b = e + 1;
    }
    return lines;
}

void removeIntentFile(const std::filesystem::path& p) { base::removeFile(p); }

std::vector<std::filesystem::path> intentFiles(const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const base::FolderEntry& e : base::listFolder(base::dataFolder())) {
        const std::string& name = e.name;
        // The four extra characters leave room for ".TXT" after the prefix, and keep the
        // subtraction below from wrapping.
        if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 4) continue;
        // What a write cut short left proves nothing of whose it is: left.
        if (!unfinished(name) && name.compare(name.size() - 4, 4, ".TXT") == 0) found.push_back(e.path);
    }
    return found;
}

bool soundIndex(const char* name) {
    // A table already open is taken as sound, and its area is left alone.
    if (table::area(name)) return true;
    const int area = table::currentArea();
    table::select(0);
    table::OpenResult r = table::use(name, table::OpenMode::Shared);
    bool ok = r == table::OpenResult::Ok;
    // The shared open is closed first, as it would stand in the way of the exclusive one the
    // rebuild needs.
    if (r == table::OpenResult::IndexDamaged) table::closeArea();
    if (!ok && (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged)) {
        table::select(0);
        r = table::use(name, table::OpenMode::Exclusive);
        if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) {
            try {
                ok = dict::z_file(name) && shell::rebuildTableIndex(*dict::z_file(name), shell::TableReset::None);
            } catch (const std::exception&) {
                ok = false;
            }
        }
    }
    // Closes whatever was opened here, on success and failure alike, before the caller's area is
    // selected again.
    if (table::area(name)) {
        table::select(name);
        table::closeArea();
    }
    table::select(area);
    return ok;
}

} // namespace production
