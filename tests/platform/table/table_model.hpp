#pragma once
// A tag as a sorted list in memory, the answers a work area gives to seeks
// on it written the same way as the model's, and a fresh process that opens
// the folder's tables afresh (every index page read from the file) to ask
// them. Header-only: the test executable (and the index's fuzz target) link
// the table engine.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/error.hpp"
#include "platform/table/workspace.hpp"

namespace model {

// One tag's entries, ascending by key bytes and then by record number, and
// the way its kind keeps them.
struct Tag {
    bool unique = false;      // a key goes in only while no entry has it
    bool descending = false;  // read from the greatest key back
    std::set<std::pair<std::string, std::uint32_t>> entries;

    bool hasKey(const std::string& key) const {
        auto it = entries.lower_bound({key, 0});
        return it != entries.end() && it->first == key;
    }
    void insert(const std::string& key, std::uint32_t rec) {
        if (!unique || !hasKey(key)) entries.insert({key, rec});
    }
    void remove(const std::string& key, std::uint32_t rec) { entries.erase({key, rec}); }
};

// A key against a sought text, on the text's bytes, in the tag's order.
inline int compare(const Tag& t, const std::string& key, std::string_view want) {
    int c = std::memcmp(key.data(), want.data(), want.size());
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return t.descending ? -c : c;
}

// What a seek answers: "found R", "near R" (a soft seek that missed, on
// record R), or "eof".
inline std::string seek(const Tag& t, std::string_view want, bool soft, bool last) {
    auto answer = [](const char* what, std::uint32_t rec) { return std::string(what) + " " + std::to_string(rec); };
    // The entries in the tag's order.
    auto scan = [&](auto begin, auto end) -> std::string {
        if (last) {
            std::uint32_t at = 0;
            for (auto it = begin; it != end; ++it) {
                int c = compare(t, it->first, want);
                if (c > 0) break;
                if (c == 0) at = it->second;
            }
            if (at) return answer("found", at);
            if (!soft) return "eof";
        }
        for (auto it = begin; it != end; ++it) {
            int c = compare(t, it->first, want);
            if (c < 0) continue;
            if (c == 0 && !last) return answer("found", it->second);
            return soft ? answer("near", it->second) : "eof";
        }
        return "eof";
    };
    return t.descending ? scan(t.entries.rbegin(), t.entries.rend()) : scan(t.entries.begin(), t.entries.end());
}

// The same seek asked of the engine, in the area's controlling order.
inline std::string seek(table::WorkArea& w, const base::Value& v, bool soft, bool last) {
    if (w.seek(v, soft, last)) return "found " + std::to_string(w.recNo());
    if (w.eof()) return "eof";
    return "near " + std::to_string(w.recNo());
}

// Runs body in a process forked from this one, after every table here is
// closed (a fresh process: every index page it needs comes from the file),
// and returns what body returned; "child failed: ..." when it threw or died.
inline std::string freshly(const std::function<std::string()>& body) {
    table::closeAll();
    int out[2];
    if (pipe(out) != 0) return "child failed: pipe";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        std::string text;
        try {
            text = body();
            table::closeAll();
        } catch (const std::exception& e) {
            text = std::string("child failed: ") + e.what();
        }
        for (std::size_t at = 0; at < text.size();) {
            ssize_t n = write(out[1], text.data() + at, text.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buf[65536];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "child failed: killed";
    return text;
}

} // namespace model
