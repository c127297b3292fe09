// A whole table written anew beside the old one and put in its place by a
// rename: the table editor's append, zap and structure change.
#include "admin/dbf_edit_table.hpp"

#include <filesystem>
#include <system_error>

#include "dictionary/z_file.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/error.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemp = "DBU_TEMP";

void removeFile(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) table::fileSystem().remove(path);
}

// The tags the new table gets: the dictionary's, or the old index's whose
// keys compile against the new layout.
std::vector<std::pair<std::string, std::string>> tagsFor(const std::string& cFile, table::WorkArea& old,
                                                         const table::Layout& layout) {
    std::vector<std::pair<std::string, std::string>> tags;
    if (const dict::FileEntry* entry = dict::z_file(cFile)) {
        for (const dict::FileTag& t : entry->tags) tags.emplace_back(t.name, t.key);
        return tags;
    }
    for (int n = 1; n <= old.orderCount(); ++n) {
        try {
            table::compileKey(old.orderKey(n), layout);
            tags.emplace_back(old.orderName(n), old.orderKey(n));
        } catch (const base::RuntimeError&) {
        }
    }
    return tags;
}

Rebuild rebuild(const TableRebuild& r, const std::string& path) {
    const std::string ext = ui::sysExt();
    if (r.retry) {
        if (!ui::NetFunz("XUSE " + r.cFile)) return Rebuild::Busy;
    } else {
        table::select(0);
        const table::OpenResult o = table::use(path, table::OpenMode::Exclusive, r.cFile);
        if (o != table::OpenResult::Ok && o != table::OpenResult::IndexDamaged) return Rebuild::Busy;
    }
    table::WorkArea& old = *table::current();
    AllRecordsVisible all;
    old.setFilter(nullptr);

    if (!r.backup.empty()) {
        old.commit();
        std::error_code ec;
        fs::copy_file(path, r.backup, fs::copy_options::overwrite_existing, ec);
        if (ec) return Rebuild::Backup;
    }

    const std::string temp = dataTablePath(kTemp, ext), tempIndex = dataTablePath(kTemp, ".CDX");
    removeFile(tempIndex);
    const std::vector<table::FieldDef> fields = r.fields.empty() ? old.layout().fields() : r.fields;
    try {
        if (!table::create(temp, fields)) return Rebuild::Create;
    } catch (const base::RuntimeError&) {
        return Rebuild::Create;
    }
    table::select(0);
    if (table::use(temp, table::OpenMode::Exclusive, kTemp) != table::OpenResult::Ok) return Rebuild::Create;
    table::WorkArea& fresh = *table::current();
    const Rebuild filled = r.fill ? r.fill(old, fresh) : Rebuild::Done;
    if (filled != Rebuild::Done) return filled;

    const auto tags = tagsFor(r.cFile, old, fresh.layout());
    if (!tags.empty()) {
        for (const auto& t : tags)
            if (r.tagShown) r.tagShown(t.first);
        try {
            if (!fresh.createTags(tags)) return Rebuild::Index;
        } catch (const base::RuntimeError&) {
            return Rebuild::Index;
        }
    }
    fresh.commit();
    table::select(fresh.number());
    table::closeArea();

    // The old table stays held until both files are in place: whoever opens
    // the name meanwhile finds it busy, and then the new table whole.
    const std::string index = dataTablePath(r.cFile, ".CDX");
    table::FileSystem& files = table::fileSystem();
    if (!tags.empty() && !files.rename(tempIndex, index)) return Rebuild::Replace;
    if (!files.rename(temp, path)) {
        if (!tags.empty()) removeFile(index);  // the old table builds its index again
        return Rebuild::Replace;
    }
    if (tags.empty()) removeFile(index);
    return Rebuild::Done;
}

} // namespace

std::string dataTablePath(const std::string& name, const std::string& ext) {
    const std::string e = ext.empty() ? ui::sysExt() : ext;
    return table::resolveFile((base::dataFolder() / (name + e)).string(), e);
}

void eraseWorkFiles() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base::dataFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (base::Upper(base::Left(name, 4)) == "DBU_") table::fileSystem().remove(entry.path().string());
    }
}

AllRecordsVisible::AllRecordsVisible() : hidden_(base::deletedHidden()) { base::setDeletedHidden(false); }
AllRecordsVisible::~AllRecordsVisible() { base::setDeletedHidden(hidden_); }

Rebuild rebuildTable(const TableRebuild& r) {
    const int area = table::currentArea();
    if (table::area(r.cFile)) {
        table::select(r.cFile);
        table::closeArea();
    }
    const std::string path = dataTablePath(r.cFile);
    Rebuild result = Rebuild::Fill;
    try {
        result = rebuild(r, path);
    } catch (const base::RuntimeError&) {
        result = Rebuild::Fill;
    }
    for (const char* alias : {kTemp, r.cFile.c_str()})
        if (table::area(alias)) {
            table::select(alias);
            table::closeArea();
        }
    table::select(area);
    return result;
}

void copyByName(const table::WorkArea& from, table::WorkArea& to) {
    for (int n = 1; n <= to.fieldCount(); ++n) {
        const table::FieldDef& f = to.field(n);
        const int at = from.fieldPos(f.name);
        if (at && from.field(at).type == f.type) to.fieldPut(n, from.fieldGet(at));
    }
}

} // namespace admin
