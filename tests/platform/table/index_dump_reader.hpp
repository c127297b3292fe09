#pragma once
// An independent reader of our index files: `index_dump` of Debian's
// libdbd-xbase-perl walks a tag of a compound index from its own reading of
// the layout and prints each entry as "key record". expectSameOrder() has it
// list every tag of a table and compares each list with the engine's own
// walk of that tag: the same records in the same order (a descending tag is
// stored ascending and walked backwards, so its list reads back to front),
// and each key as the record makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/strings.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/workspace.hpp"
#include "support/required_tool.hpp"

namespace indexdump {

// The standard output of a command line, and its exit status.
inline int run(const std::string& line, std::string& out) {
    out.clear();
    FILE* p = ::popen(line.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return ::pclose(p);
}

inline bool available() {
    std::string out;
    return run("command -v index_dump 2>/dev/null", out) == 0 && !out.empty();
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

// A text key as the reader prints it, for the comparison: each run of NUL
// bytes taken as blanks, and trailing blanks dropped. The reader fills the
// key before's trailing pad with NULs before it copies a key's leading bytes
// from it, so where a key takes leading bytes that were the previous key's
// trailing blanks (which the layout allows, and other programs write), it
// prints NULs in their place; those leaves are sound, and the same key is
// meant. Text keys never hold a NUL of their own.
inline std::string rtrim(std::string s) {
    std::replace(s.begin(), s.end(), '\0', ' ');
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The day number the layout stores for a date (0 for the empty date).
inline long julianDay(const base::Date& d) {
    if (d.empty()) return 0;
    long a = (14 - d.month()) / 12, y = d.year() + 4800 - a, m = d.month() + 12 * a - 3;
    return d.day() + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// One entry as the reader prints it.
struct Entry {
    std::string key;      // as printed; for the walk, a text key
    std::uint32_t rec = 0;
    double number = 0;    // for the walk, a number or a date's day number
};

// The entries of one tag as index_dump lists them; false (with why) when it
// fails.
inline bool dump(const std::string& cdx, const std::string& tag, char type, std::vector<Entry>& out, std::string& why) {
    // Its warnings (the module's own page code warns of a negative repeat
    // count over some leaves whose keys take the previous key's pad) go to
    // a file of their own, so they are never read as entries.
    std::string text, warnings;
    int rc = run("index_dump --type=" + std::string(type == 'C' ? "char" : "num") + " '" + cdx + "' " + tag + " 2>index_dump.err", text);
    run("cat index_dump.err; rm -f index_dump.err", warnings);
    if (rc != 0) {
        why = "index_dump " + tag + ": " + text + warnings;
        return false;
    }
    out.clear();
    for (const std::string& l : lines(text)) {
        std::size_t sp = l.rfind(' ');
        std::uint32_t rec = 0;
        std::from_chars_result got{};
        if (sp != std::string::npos) got = std::from_chars(l.data() + sp + 1, l.data() + l.size(), rec);
        if (sp == std::string::npos || got.ec != std::errc() || got.ptr != l.data() + l.size()) {
            why = "index_dump " + tag + ": unreadable line \"" + l + "\"";
            return false;
        }
        out.push_back({l.substr(0, sp), rec});
    }
    return true;
}

// Every tag of the table `name` (in the current folder, closed), listed by
// index_dump, against the engine's walk of it. Skipped without the reader
// outside CI; in CI its absence fails.
inline void expectSameOrder(const std::string& name) {
    if (!available()) {
        if (testsupport::inCi()) ADD_FAILURE() << "index_dump (libdbd-xbase-perl) is missing (required in CI)";
        return;
    }
    ASSERT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    std::string cdx = table::resolveFile(std::filesystem::path(w.path()).replace_extension(".CDX").string(), ".CDX");
    std::string listed;
    ASSERT_EQ(run("index_dump --type=char '" + cdx + "' 2>&1", listed), 0) << listed;
    std::vector<std::string> tags = lines(listed), ours;
    for (int n = 1; n <= w.orderCount(); ++n) ours.push_back(w.orderName(n));
    std::sort(tags.begin(), tags.end());
    std::sort(ours.begin(), ours.end());
    EXPECT_EQ(tags, ours) << "the tags of " << cdx;
    for (int n = 1; n <= w.orderCount(); ++n) {
        table::TagDef def = w.orderDef(n);
        SCOPED_TRACE(name + " tag " + def.name + " (" + def.key + ")");
        table::KeyFunction key = table::compileKey(def.key, w.layout());
        table::KeyType type = table::keyTypeOf(key, w.layout());
        std::vector<Entry> walked;
        w.setOrder(n);
        for (w.goTop(); !w.eof(); w.skip()) {
            base::Value v = key(w.record());
            Entry e;
            e.rec = w.recNo();
            if (type.type == 'C') e.key = v.text().substr(0, static_cast<std::size_t>(type.length));
            else e.number = type.type == 'D' ? static_cast<double>(julianDay(v.date())) : v.number();
            walked.push_back(std::move(e));
        }
        if (def.descending) std::reverse(walked.begin(), walked.end());
        std::vector<Entry> dumped;
        std::string why;
        ASSERT_TRUE(dump(cdx, def.name, type.type, dumped, why)) << why;
        ASSERT_EQ(dumped.size(), walked.size());
        for (std::size_t i = 0; i < walked.size(); ++i) {
            ASSERT_EQ(dumped[i].rec, walked[i].rec) << "entry " << i;
            if (type.type == 'C') {
                EXPECT_EQ(rtrim(dumped[i].key), rtrim(walked[i].key)) << "entry " << i;
            } else {
                // Numbers as the reader prints them; dates as day numbers.
                double got = 0;
                const std::string& k = dumped[i].key;
                ASSERT_EQ(std::from_chars(k.data(), k.data() + k.size(), got).ec, std::errc()) << k;
                EXPECT_NEAR(got, walked[i].number, 1e-9 * std::max(1.0, std::fabs(walked[i].number))) << "entry " << i;
            }
        }
    }
    table::closeAll();
}

} // namespace indexdump
