// The year change written beside the table and swapped in, and the
// opening's look for a change cut short.
#include "hours/year_swap.hpp"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "dictionary/z_file.hpp"
#include "hours/hours.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/table/file_hold.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/workspace.hpp"
#include "shell/gauge.hpp"

namespace hours {
namespace {

namespace fs = std::filesystem;

std::string newDbf() { return std::string(kNewYearTable) + ".DBF"; }
std::string newCdx() { return std::string(kNewYearTable) + ".CDX"; }
std::string record() { return std::string(kNewYearTable) + ".TXT"; }
// The record's side name in earlier versions, swept with the leftovers.
std::string making() { return std::string(kNewYearTable) + ".TMP"; }

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// The index file of the data file at `dbf`, as the table engine finds it
// (in any letter case; a new one in the case of the table's extension).
std::string indexOf(const std::string& dbf) {
    fs::path p(dbf);
    p.replace_extension(p.extension() == ".dbf" ? ".cdx" : ".CDX");
    return table::resolveFile(p.string(), ".CDX");
}

// The new table's files and what its making left beside it (an index
// rebuild cut short).
std::vector<std::string> newFiles() {
    std::vector<std::string> files = table::WorkArea::scratchFiles(newDbf(), newCdx());
    files.insert(files.begin(), {newDbf(), newCdx(), making()});
    return files;
}

// The files of a change that never began (no record): they go, with any
// record cut while being written.
void removeLeftovers() {
    for (const std::string& f : newFiles())
        if (exists(f)) table::fileSystem().remove(f);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::current_path(ec), ec))
        if (base::isSideFileOf(e.path().filename().string(), record())) table::fileSystem().remove(e.path().string());
}

// The record of the change: the settings it leads to.
bool writeRecord(const Settings& next) {
    const std::string text = "anno=" + next.anno + "\nlordizz=" + lordizzText(next.lordizz) + "\n";
    // Found, it is whole.
    return base::writeWholeFile(record(), text, base::WholeFileOptions{}).inPlace();
}

std::optional<Settings> readRecord() {
    std::ifstream in(record(), std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Settings s;
    bool anno = false, lordizz = false;
    for (std::size_t b = 0; b < text.size();) {
        const std::size_t e = std::min(text.find('\n', b), text.size());
        const std::string line = text.substr(b, e - b);
        if (line.rfind("anno=", 0) == 0) {
            s.anno = line.substr(5);
            anno = s.anno.size() == 4;
        } else if (line.rfind("lordizz=", 0) == 0) {
            s.lordizz = base::Val(line.substr(8));
            lordizz = true;
        }
        b = e + 1;
    }
    if (!anno || !lordizz) return std::nullopt;
    return s;
}

// Step 1: the new table beside the old one, closed, with every record of
// `w` in its place; those of `renewed` turned by `renew`. Raises the write
// error of the new files.
void writeNewYear(table::WorkArea& w, const std::set<std::uint32_t>& renewed,
                  const std::function<void(table::WorkArea&)>& renew) {
    std::vector<table::FieldDef> fields;
    for (int i = 1; i <= w.fieldCount(); ++i) fields.push_back(w.field(i));
    // The tags as the dictionary has them: the index is always its own.
    std::vector<std::pair<std::string, std::string>> tags;
    if (const dict::FileEntry* e = dict::z_file(kTable))
        for (const dict::FileTag& t : e->tags) tags.emplace_back(t.name, t.key);
    if (tags.empty())
        for (int n = 1; n <= w.orderCount(); ++n) tags.emplace_back(w.orderName(n), w.orderKey(n));
    if (!table::create(kNewYearTable, fields)) table::writeFailed(newDbf());
    const int from = table::currentArea();
    table::select(0);
    if (table::use(kNewYearTable, table::OpenMode::Exclusive) != table::OpenResult::Ok) {
        table::select(from);
        table::writeFailed(newDbf());
    }
    table::WorkArea& n = *table::current();
    struct Close {
        int from;
        ~Close() {
            if (table::area(kNewYearTable)) {
                table::select(kNewYearTable);
                table::closeArea();
            }
            table::select(from);
        }
    } close{from};
    const std::uint32_t count = w.recCount();
    for (std::uint32_t r = 1; r <= count; ++r) {
        w.goTo(r);
        if (!n.appendBlank()) table::writeFailed(newDbf());
        for (int i = 1; i <= w.fieldCount(); ++i) n.fieldPut(i, w.fieldGet(i));
        if (renewed.count(r)) renew(n);
        else if (w.deleted()) n.deleteRecord();
    }
    if (!tags.empty() && !n.createTags(tags)) table::writeFailed(newCdx());
    n.commit();
}

// Steps 3 and 4, the record being there: the area of the old table `w` is
// closed; the new files (those still beside it) take the table's names,
// held so that nobody opens the new table before the settings are its.
Interrupted carryThrough(table::WorkArea& w, const Settings& next, std::string* problem) {
    const std::string dbf = w.path(), cdx = indexOf(dbf);
    table::select(w.number());
    table::closeArea();
    std::unique_ptr<table::FileHold> hold;
    if (exists(newDbf())) {
        hold = table::FileHold::take(newDbf());
        if (!hold || !table::fileSystem().rename(newDbf(), dbf)) {
            if (problem) *problem = "archivio " + std::string(kTable) + " non sostituito";
            return Interrupted::Busy;
        }
    } else {
        hold = table::FileHold::take(dbf);
        if (!hold) {
            if (problem) *problem = "archivio in uso";
            return Interrupted::Busy;
        }
    }
    if (exists(newCdx()) && !table::fileSystem().rename(newCdx(), cdx)) {
        if (problem) *problem = "indice " + std::string(kTable) + " non sostituito";
        return Interrupted::Pending;
    }
    if (!writeSettings(next)) {
        if (problem) *problem = "impostazioni non scritte";
        return Interrupted::Pending;
    }
    table::fileSystem().remove(record());
    return Interrupted::Finished;
}

// The table open alone again, its index checked: one that a reader judged
// while the data file was new and the index not yet is built again.
void checkIndex() {
    const int from = table::currentArea();
    table::select(0);
    const table::OpenResult r = table::use(kTable, table::OpenMode::Exclusive);
    if (r == table::OpenResult::IndexDamaged) table::current()->reindex();
    if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) table::closeArea();
    table::select(from);
}

} // namespace

YearChange swapInNewYear(table::WorkArea& w, const Settings& next, const std::function<void(table::WorkArea&)>& renew,
                         std::string* problem) {
    const int area = w.number();
    auto closeOld = [&] {
        if (table::area(area) == &w) {
            table::select(area);
            table::closeArea();
        }
    };
    // The cards the change renews: those the list shows, in its order, each
    // named on the progress window.
    std::set<std::uint32_t> renewed;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        shell::Gauge2(base::Trim(w.fieldGet("COD_DIP").text()));
        renewed.insert(w.recNo());
    }
    removeLeftovers();
    try {
        writeNewYear(w, renewed, renew);
    } catch (const std::exception& e) {
        removeLeftovers();
        closeOld();
        if (problem) *problem = e.what();
        return YearChange::Failed;
    }
    shell::Gauge2("reg. Cambio Anno");
    if (!writeRecord(next)) {
        removeLeftovers();
        closeOld();
        if (problem) *problem = "registrazione del cambio anno non scritta";
        return YearChange::Failed;
    }
    switch (carryThrough(w, next, problem)) {
    case Interrupted::Finished: checkIndex(); return YearChange::Done;
    default: return YearChange::Pending;
    }
}

bool yearChangeRecorded() { return exists(record()); }

Interrupted finishYearChange(Settings& s) {
    const std::vector<std::string> files = newFiles();
    if (!exists(record()) && std::none_of(files.begin(), files.end(), exists)) return Interrupted::None;
    const bool recorded = exists(record());
    const std::optional<Settings> next = readRecord();
    const int from = table::currentArea();
    table::select(0);
    const table::OpenResult r = table::use(kTable, table::OpenMode::Exclusive);
    if (r != table::OpenResult::Ok && r != table::OpenResult::IndexDamaged) {
        table::select(from);
        if (next) s = *next;
        // Without the record another workstation may be writing its change now.
        return recorded ? Interrupted::Busy : Interrupted::None;
    }
    table::WorkArea& w = *table::current();
    if (!recorded) {
        removeLeftovers();
        table::closeArea();
        table::select(from);
        return Interrupted::None;
    }
    // A record that cannot be read is not this program's: the settings stay.
    const Interrupted done = carryThrough(w, next ? *next : readSettings(), nullptr);
    if (next) s = *next;
    if (done == Interrupted::Finished) checkIndex();
    table::select(from);
    return done;
}

} // namespace hours
