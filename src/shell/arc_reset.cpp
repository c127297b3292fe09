/*
 * Rebuilds the indexes of the tables named in the file dictionary, passing on a pack or a zap when
 * the mode asks for it. ArcReset clears the scratch files, then walks the dictionary once: a table
 * is tested, opened, handed to rebuildTableIndex and closed, while the gauge shows the progress. A
 * table that cannot be processed does not end the walk; its name goes into a list of Outcome,
 * whose message is shown once at the end. The walk finishes by closing all tables, so a caller
 * must open again what it needs.
 */
#include "shell/arc_reset.hpp"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "dictionary/z_file.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/dbf_check.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/workspace.hpp"
#include "shell/gauge.hpp"
#include "shell/index_rebuild.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTitle = "Ricostruzione Files";

// The gauge line "[ ]|[ ... ]|[        ]": each value fills one whole bracketed
// field, left-aligned and padded or cut to its width.
std::string fileLine(std::string_view number, std::string_view title, std::string_view count) {
    return base::Padr(number, 3) + "|" + base::Padr(title, 44) + "|" + base::Padr(count, 10);
}

// Removes the scratch files (work tables of the import wizards, the order
// transfer and the stock lists, with their indexes): names beginning "Tmp".
void removeScratchFiles(const fs::path& folder) {
    // Collected first, so that nothing is deleted while the folder is still being listed. A file
    // "tmp1.dbf" matches too; a folder named Tmp does not.
    std::vector<std::string> doomed;
    for (const base::FolderEntry& e : base::listFolder(folder))
        if (e.kind == base::FileKind::Regular && base::Upper(base::Left(e.name, 3)) == "TMP")
            doomed.push_back(e.path.string());
    for (const std::string& p : doomed) table::fileSystem().remove(p);  // one that stays is left silently
}

bool tableExists(const std::string& name) {
    return base::isPlainFile(table::resolveFile(name + ui::sysExt(), ".DBF"));
}

// A table file that no open can read (not a table, cut short): told apart
// from one another workstation holds, which the retries may still get.
bool tableUnreadable(const std::string& name) {
    return !table::checkDataFile(table::resolveFile(name + ui::sysExt(), ".DBF")).fault.empty();
}

// The names, a few to a line (";" breaks the message's lines).
std::string nameList(const std::vector<std::string>& names) {
    // Six names go on a line: with seven, the separator before the last one is ",;" and the others
    // are ", ".
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i % 6 == 0 ? ",;" : ", ";
        out += names[i];
    }
    return out;
}

// A table lands in at most one list: the first three take those that were not opened, failed takes
// those opened whose rebuild did not succeed.
struct Outcome {
    std::vector<std::string> missing, unreadable, busy, failed;
    bool clean() const { return missing.empty() && unreadable.empty() && busy.empty() && failed.empty(); }
    std::string message() const {
        std::string text = "Indici NON ricostruiti.";
        if (!missing.empty()) text += ";;Archivi mancanti:;" + nameList(missing);
        if (!unreadable.empty()) text += ";;Archivi non leggibili:;" + nameList(unreadable);
        if (!busy.empty()) text += ";;Archivi occupati da altro utente:;" + nameList(busy);
        if (!failed.empty()) text += ";;Indici non creabili:;" + nameList(failed);
        return text;
    }
};

} // namespace

bool ArcReset(std::optional<std::string_view> cMode, const ArcResetOptions& options) {
    const std::string_view mode = cMode.value_or("INDEX");
    // Matched exactly, so any other text, "pack" in small letters included, gives
    // TableReset::None.
    const TableReset reset = mode == "PACK" ? TableReset::Pack : mode == "ZAP" ? TableReset::Zap : TableReset::None;
    if (options.userHeld) {
        removeScratchFiles(base::dataFolder());
    } else {
        // USER is opened before anything is deleted: if that fails, the scratch files stay and the
        // function returns without a message of its own. The path of USER then tells which folder
        // to clear, "." when it has no folder part.
        table::closeAll();
        if (!ui::NetFunz("XUSE USER")) return false;
        const fs::path userPath = table::current()->path();
        removeScratchFiles(userPath.has_parent_path() ? userPath.parent_path() : fs::path("."));
    }

    const dict::FileDictionary& files = dict::sys_zFile();
    const std::string total = std::to_string(files.size());
    Outcome outcome;
    GaugeGuard gauge(kTitle, fileLine("N.", " Archivio", "N. Record"));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const dict::FileEntry& entry = files[i];
        const std::string n = std::to_string(i + 1);
        bool open = false;
        // The chain tries the open, with its retries, just on a file that exists and can be read.
        if (!tableExists(entry.name)) outcome.missing.push_back(entry.name);
        else if (tableUnreadable(entry.name)) outcome.unreadable.push_back(entry.name);
        else if (!(open = ui::NetFunz("XUSE " + entry.name))) outcome.busy.push_back(entry.name);
        const std::string count = open ? base::Str(table::current()->recCount(), 9) : std::string();
        Gauge2(fileLine(base::Str(static_cast<double>(i + 1), 3), entry.title, count), std::nullopt,
               "Progress... (" + n + "/" + total + ")");
        if (options.pauseSeconds > 0) event::Inkey(options.pauseSeconds);
        // Placed after the gauge, so a table that was not opened still counts in the progress
        // shown.
        if (!open) continue;
        if (!rebuildTableIndex(entry, reset)) outcome.failed.push_back(entry.name);
        // USER is left open here, so it stays held while the tables after it are worked on, until
        // closeAll.
        if (table::WorkArea* wa = table::current(); wa && wa->alias() != "USER") table::closeArea();
    }
    gauge.close();
    table::closeAll();
    if (outcome.clean()) return true;
    ui::Msg(kTitle, outcome.message(), "K", "!");
    return false;
}

} // namespace shell
