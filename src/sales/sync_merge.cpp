// The merge of invoice tables from several sites (mergeInvoices).
#include "sales/sync_merge.hpp"

#include <map>
#include <optional>
#include <utility>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"

namespace sales::sync {
namespace {

namespace fs = std::filesystem;
using base::Value;

// One record as read: its values in field order and its delete mark.
struct Record {
    // Index i holds the field whose number is i + 1 in the work area.
    std::vector<Value> values;
    bool deleted = false;
};

// A table read whole, in record order.
struct TableImage {
    std::vector<table::FieldDef> fields;
    std::vector<Record> records;

    int position(std::string_view name) const {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (base::iequals(fields[i].name, name)) return static_cast<int>(i);
        return -1;
    }
    // The text of field `name` of record r ("" when the table has no such field).
    std::string text(const Record& r, std::string_view name) const {
        const int p = position(name);
        return p < 0 || !r.values[static_cast<std::size_t>(p)].isText() ? std::string()
                                                                          : r.values[static_cast<std::size_t>(p)].text();
    }
    // The parts are joined as read, untrimmed and with no separator: two sites share an invoice
    // when the joined texts are equal character for character, padding included.
    std::string key(const Record& r) const { return text(r, "ANNOFAT") + text(r, "NUM_FAT"); }
};

// Opens `path` exclusively under a work alias, or raises.
void openWork(const fs::path& path, std::string_view alias) {
    // A damaged index is accepted because readTable goes by record number and TableWriter appends
    // to a table just created; neither seeks.
    const table::OpenResult r = table::use(path.string(), table::OpenMode::Exclusive, alias);
    if (r != table::OpenResult::Ok && r != table::OpenResult::IndexDamaged)
        throw base::RuntimeError("Apertura archivio fallita", path.string());
}

// The whole table goes into memory and its area is closed before returning, so the alias SYNCREAD
// is free again for the next file.
TableImage readTable(const fs::path& path) {
    table::KeepArea keep;
    openWork(path, "SYNCREAD");
    table::WorkArea& w = *table::current();
    TableImage t;
    t.fields = w.layout().fields();
    const std::uint32_t n = w.recCount();
    t.records.reserve(n);
    for (std::uint32_t rec = 1; rec <= n; ++rec) {
        w.goTo(rec);
        Record r;
        // Deleted records are read with their mark: loadSite needs deleted headers to carry a
        // deletion to the other sites.
        r.deleted = w.deleted();
        r.values.reserve(t.fields.size());
        for (int f = 1; f <= w.fieldCount(); ++f) r.values.push_back(w.fieldGet(f));
        t.records.push_back(std::move(r));
    }
    table::closeArea();
    return t;
}

// A table to write: created empty with `fields`, open exclusively.
class TableWriter {
public:
    TableWriter(const fs::path& path, const std::vector<table::FieldDef>& fields, std::string alias)
        : alias_(std::move(alias)) {
        if (!table::create(path.string(), fields)) throw base::RuntimeError("Creazione archivio fallita", path.string());
        openWork(path, alias_);
        area_ = table::current();
    }
    // Closes by alias, not whichever area is current, and runs as well when the merge raises
    // half-way.
    ~TableWriter() {
        table::KeepArea keep;
        if (table::select(alias_)) table::closeArea();
    }
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    // A new record holding the fields of `r` (read from `from`) by name.
    void add(const TableImage& from, const Record& r) {
        if (!area_->appendBlank()) throw base::RuntimeError("Scrittura archivio fallita", area_->path());
        for (int f = 1; f <= area_->fieldCount(); ++f) {
            // Matched by name, since a site's layout may differ from the output's. A field the
            // source lacks stays blank; one the output lacks is dropped.
            const int p = from.position(area_->field(f).name);
            if (p >= 0) area_->fieldPut(f, r.values[static_cast<std::size_t>(p)]);
        }
    }
    void finish() { area_->commit(); }

private:
    std::string alias_;
    table::WorkArea* area_ = nullptr;
};

bool accompanyingDue(const TableImage& dues, const Record& r) { return dues.text(r, "TIPODOC") == "FC"; }

// One site's tables, and of each invoice key its copy and its rows.
struct Site {
    int digit = 0;
    TableImage headers, rows, dues;
    std::map<std::string, std::size_t> copy;  // key -> header record
    // A multimap keeps equal keys in the order of insertion, so an invoice's rows come out in
    // record order.
    std::multimap<std::string, std::size_t> rowsOf, duesOf;
};

Site loadSite(const MergeSource& s) {
    Site site;
    site.digit = s.digit;
    site.headers = readTable(s.files.headers);
    site.rows = readTable(s.files.rows);
    site.dues = readTable(s.files.dues);
    const int stamp = site.headers.position("TIMESTAMP");
    auto stampOf = [&](std::size_t i) {
        return stamp < 0 ? std::string() : site.headers.text(site.headers.records[i], "TIMESTAMP");
    };
    for (std::size_t i = 0; i < site.headers.records.size(); ++i) {
        const Record& r = site.headers.records[i];
        const std::string key = site.headers.key(r);
        // Headers of one key read as deleted "10", deleted "12", live "05", live "20" move the
        // copy to the second, then to the third, where it stays: a live header settles the key
        // whatever its stamp.
        auto it = site.copy.find(key);
        if (it == site.copy.end()) {
            site.copy.emplace(key, i);
            continue;
        }
        const Record& held = site.headers.records[it->second];
        // The first live header of a key stands; a deleted one only until a
        // live one or a later deleted one is found.
        if (held.deleted && (!r.deleted || stampOf(i) > stampOf(it->second))) it->second = i;
    }
    if (!s.since.empty())
        for (auto it = site.copy.begin(); it != site.copy.end();) {
            const Record& r = site.headers.records[it->second];
            // A live copy stamped exactly `since` goes too: with "12", "12" is erased and "13"
            // stays. Headers without a TIMESTAMP field read as "", so their live copies all go.
            // Rows of an erased key stay in rowsOf but are not written, as this site can no longer
            // win that key.
            it = !r.deleted && !(stampOf(it->second) > s.since) ? site.copy.erase(it) : std::next(it);
        }
    for (std::size_t i = 0; i < site.rows.records.size(); ++i)
        if (!site.rows.records[i].deleted) site.rowsOf.emplace(site.rows.key(site.rows.records[i]), i);
    for (std::size_t i = 0; i < site.dues.records.size(); ++i) {
        const Record& r = site.dues.records[i];
        // Left out because mergeInvoices takes these due rows from keepDues; letting them in could
        // write them twice.
        if (!r.deleted && !accompanyingDue(site.dues, r)) site.duesOf.emplace(site.dues.key(r), i);
    }
    return site;
}

} // namespace

// Loads every site, picks a winner for each key, then writes. All input, keepDues included, is in
// memory before the first output is created, so a file that cannot be read leaves `out` untouched.
void mergeInvoices(const std::vector<MergeSource>& sources, const InvoiceFiles& out, const fs::path& keepDues,
                   const std::function<void(int, int)>& progress) {
    // The outputs take their layouts from sites[0], so with no source nothing is created.
    if (sources.empty()) return;
    std::vector<Site> sites;
    sites.reserve(sources.size());
    for (const MergeSource& s : sources) sites.push_back(loadSite(s));

    // The winner of each key: the site and its header record.
    struct Winner {
        std::size_t site, record;
        std::string stamp;
        bool deleted;
    };
    std::map<std::string, Winner> winners;
    for (std::size_t s = 0; s < sites.size(); ++s)
        for (const auto& [key, rec] : sites[s].copy) {
            const Record& r = sites[s].headers.records[rec];
            Winner c{s, rec, sites[s].headers.text(r, "TIMESTAMP"), r.deleted};
            auto [it, fresh] = winners.emplace(key, c);
            // On a tie a live "10" from the first site gives way to a deleted "10" from the
            // second, but not to a live one. As text "9" beats "10", so the order relies on stamps
            // of one fixed form.
            if (!fresh && (c.stamp > it->second.stamp || (c.stamp == it->second.stamp && c.deleted && !it->second.deleted)))
                it->second = c;
        }

    const TableImage kept = readTable(keepDues);
    TableWriter headers(out.headers, sites[0].headers.fields, "SYNCFATT");
    TableWriter rows(out.rows, sites[0].rows.fields, "SYNCFATR");
    TableWriter dues(out.dues, sites[0].dues.fields, "SYNCSCAD");
    const int total = static_cast<int>(winners.size());
    int n = 0;
    for (const auto& [key, w] : winners) {
        // Told before deleted winners are skipped, because `total` counts them too.
        if (progress) progress(++n, total);
        if (w.deleted) continue;
        const Site& site = sites[w.site];
        headers.add(site.headers, site.headers.records[w.record]);
        for (auto [it, end] = site.rowsOf.equal_range(key); it != end; ++it)
            rows.add(site.rows, site.rows.records[it->second]);
        for (auto [it, end] = site.duesOf.equal_range(key); it != end; ++it)
            dues.add(site.dues, site.dues.records[it->second]);
    }
    // No key is looked up here: these due rows are written even when their invoice was dropped.
    for (const Record& r : kept.records)
        if (!r.deleted && accompanyingDue(kept, r)) dues.add(kept, r);
    headers.finish();
    rows.finish();
    dues.finish();
}

} // namespace sales::sync
