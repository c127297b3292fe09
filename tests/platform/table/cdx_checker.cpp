#include "cdx_checker.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace cdxcheck {
namespace {

constexpr std::size_t kPage = 512;
constexpr std::size_t kHeader = 1024;

std::uint32_t le(const std::string& f, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(f[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint32_t be32(const std::string& f, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(f[at + static_cast<std::size_t>(i)]);
    return v;
}

bool before(const Entry& a, const Entry& b) { return a.key < b.key || (a.key == b.key && a.rec < b.rec); }

class Checker {
public:
    Checker(std::string file, Report& r) : f_(std::move(file)), r_(r) {}

    void problem(const std::string& where, const std::string& what) { r_.problems.push_back(where + ": " + what); }

    bool page(std::uint32_t p, std::size_t len) const { return p % kPage == 0 && p >= kHeader && p + len <= f_.size(); }

    static bool listEnd(std::uint32_t p) { return p == 0xFFFFFFFFu || p == 0; }

    // A tag header: key length, options and the expression pool. Returns the
    // root, or 0 when the header is unusable.
    std::uint32_t header(std::uint32_t at, const std::string& where, int& keyLen, std::string& keyExpr, Tag* tag = nullptr) {
        if (at % kPage != 0 || at + kHeader > f_.size()) {
            problem(where, "header outside the file");
            return 0;
        }
        if (!used_.insert(at).second || !used_.insert(at + kPage).second) problem(where, "header pages used twice");
        std::uint32_t root = le(f_, at, 4), freeList = le(f_, at + 4, 4);
        keyLen = static_cast<int>(le(f_, at + 12, 2));
        unsigned options = static_cast<unsigned char>(f_[at + 14]);
        if (keyLen < 1 || keyLen > 240) problem(where, "key length " + std::to_string(keyLen));
        if (!(options & 0x20) || !(options & 0x40)) problem(where, "options without compact and compound bits");
        if (le(f_, at + 502, 2) > 1) problem(where, "order flag");
        std::uint32_t forPos = le(f_, at + 504, 2), forLen = le(f_, at + 506, 2);
        std::uint32_t keyPos = le(f_, at + 508, 2), kLen = le(f_, at + 510, 2);
        if (kLen < 1 || keyPos + kLen > 512) problem(where, "key expression pool out of range");
        else if (f_[at + 512 + keyPos + kLen - 1] != '\0') problem(where, "key expression not ended by zero");
        else keyExpr = std::string(f_.c_str() + at + 512 + keyPos);
        // The FOR expression lies where 504 says, or (where 504 holds the
        // length of both expressions) right after the key expression.
        bool atPos = forLen >= 1 && forPos + forLen <= 512 && f_[at + 512 + forPos + forLen - 1] == '\0' &&
                     (forLen == 1 || f_[at + 512 + forPos] != '\0');
        std::uint32_t afterKey = keyPos + kLen;
        if (!atPos && (options & 0x08) && afterKey + forLen <= 512 && forLen > 1 && f_[at + 512 + afterKey] != '\0' &&
            f_[at + 512 + afterKey + forLen - 1] == '\0')
            forPos = afterKey, atPos = true;
        if (!atPos) problem(where, "FOR expression pool out of range or not ended by zero");
        else if (forPos < keyPos + kLen && keyPos < forPos + forLen) problem(where, "FOR expression overlaps the key expression");
        bool hasFor = atPos && forLen > 1 && f_[at + 512 + forPos] != '\0';
        if (hasFor != ((options & 0x08) != 0)) problem(where, "FOR bit and FOR expression disagree");
        if (options & 0x06) problem(where, "options of no compact compound tag");
        if (tag) {
            if (hasFor) tag->condition = std::string(f_.c_str() + at + 512 + forPos);
            tag->unique = (options & 0x01) != 0;
            tag->descending = le(f_, at + 502, 2) == 1;
        }
        if (!listEnd(freeList)) {
            if (!page(freeList, kPage)) problem(where, "free list outside the file");
            else frees_.insert(freeList);
        }
        if (!page(root, kPage)) {
            problem(where, "root outside the file");
            return 0;
        }
        return root;
    }

    struct Walk {
        std::vector<std::vector<std::uint32_t>> levels;  // pages of each level, in key order
        std::vector<Entry> entries;
        int leafDepth = -1;
    };

    // Walks the node at p (depth levels below the root); returns its last
    // entry through `last`.
    void node(std::uint32_t p, int depth, bool isRoot, int keyLen, char pad, Walk& w, const std::string& where, Entry& last, bool& any) {
        std::string at = where + " node " + std::to_string(p);
        if (depth > 40) {
            problem(at, "tree too deep (a cycle)");
            return;
        }
        if (!page(p, kPage)) {
            problem(at, "outside the file");
            return;
        }
        if (!used_.insert(p).second) {
            problem(at, "page used twice");
            return;
        }
        if (w.levels.size() <= static_cast<std::size_t>(depth)) w.levels.resize(static_cast<std::size_t>(depth) + 1);
        w.levels[static_cast<std::size_t>(depth)].push_back(p);
        unsigned attr = le(f_, p, 2);
        std::uint32_t n = le(f_, p + 2, 2);
        if (attr > 3) problem(at, "attributes " + std::to_string(attr));
        if (((attr & 1) != 0) != isRoot) problem(at, "root mark");
        bool leaf = (attr & 2) != 0;
        any = false;
        if (!leaf) {
            if (n < 1 || 12 + n * (static_cast<std::uint32_t>(keyLen) + 8) > kPage) {
                problem(at, "interior key count " + std::to_string(n));
                return;
            }
            std::size_t q = p + 12;
            Entry prev;
            for (std::uint32_t i = 0; i < n; ++i, q += static_cast<std::size_t>(keyLen) + 8) {
                Entry e{f_.substr(q, static_cast<std::size_t>(keyLen)), be32(f_, q + static_cast<std::size_t>(keyLen))};
                std::uint32_t kid = be32(f_, q + static_cast<std::size_t>(keyLen) + 4);
                if (i && !before(prev, e)) problem(at, "interior entries out of order");
                Entry childLast;
                bool childAny = false;
                node(kid, depth + 1, false, keyLen, pad, w, where, childLast, childAny);
                if (!childAny) problem(at, "entry " + std::to_string(i) + " has an empty child");
                else if (childLast.key != e.key || childLast.rec != e.rec)
                    problem(at, "entry " + std::to_string(i) + " differs from its child's last entry");
                prev = e;
            }
            last = prev;
            any = true;
            return;
        }
        if (w.leafDepth < 0) w.leafDepth = depth;
        else if (w.leafDepth != depth) problem(at, "leaves at different depths");
        std::uint32_t freeSpace = le(f_, p + 12, 2), recMask = le(f_, p + 14, 4);
        unsigned dupMask = static_cast<unsigned char>(f_[p + 18]), trailMask = static_cast<unsigned char>(f_[p + 19]);
        int recBits = static_cast<unsigned char>(f_[p + 20]), dupBits = static_cast<unsigned char>(f_[p + 21]);
        int trailBits = static_cast<unsigned char>(f_[p + 22]), bytes = static_cast<unsigned char>(f_[p + 23]);
        if (bytes < 1 || bytes > 8 || recBits + dupBits + trailBits > 8 * bytes || recBits > 32 || dupBits > 8 || trailBits > 8) {
            problem(at, "packing widths");
            return;
        }
        if (recMask != (recBits == 32 ? 0xFFFFFFFFu : (1u << recBits) - 1) || dupMask != (1u << dupBits) - 1 || trailMask != (1u << trailBits) - 1)
            problem(at, "masks disagree with their widths");
        if (24 + n * static_cast<std::uint32_t>(bytes) > kPage) {
            problem(at, "leaf key count " + std::to_string(n));
            return;
        }
        if (n == 0 && !isRoot) problem(at, "empty leaf below the root");
        std::string key(static_cast<std::size_t>(keyLen), pad);
        std::size_t end = p + kPage, info = p + 24, stored = 0;
        Entry prev;
        for (std::uint32_t i = 0; i < n; ++i, info += static_cast<std::size_t>(bytes)) {
            std::uint64_t v = 0;
            for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(f_[info + static_cast<std::size_t>(b)]);
            std::uint32_t rec = static_cast<std::uint32_t>(v & recMask);
            int dup = static_cast<int>((v >> recBits) & dupMask), trail = static_cast<int>((v >> (recBits + dupBits)) & trailMask);
            int len = keyLen - dup - trail;
            if (len < 0 || (i == 0 && dup != 0)) {
                problem(at, "entry " + std::to_string(i) + " counts");
                return;
            }
            if (end - static_cast<std::size_t>(len) < p + 24 + n * static_cast<std::size_t>(bytes)) {
                problem(at, "keys overlap the entry table");
                return;
            }
            end -= static_cast<std::size_t>(len);
            stored += static_cast<std::size_t>(len);
            std::memcpy(key.data() + dup, f_.data() + end, static_cast<std::size_t>(len));
            std::fill(key.end() - trail, key.end(), pad);
            Entry e{key, rec};
            if (rec == 0) problem(at, "record number 0");
            if (i && !before(prev, e)) problem(at, "leaf entries out of order");
            if (!w.entries.empty() && i == 0 && !before(w.entries.back(), e)) problem(at, "first entry not after the previous leaf");
            w.entries.push_back(e);
            prev = e;
        }
        if (freeSpace != kPage - 24 - n * static_cast<std::size_t>(bytes) - stored)
            problem(at, "free space " + std::to_string(freeSpace) + " for " + std::to_string(kPage - 24 - n * static_cast<std::size_t>(bytes) - stored));
        if (n) {
            last = prev;
            any = true;
        }
    }

    void links(const Walk& w, const std::string& where) {
        for (std::size_t d = 0; d < w.levels.size(); ++d) {
            const auto& lv = w.levels[d];
            for (std::size_t i = 0; i < lv.size(); ++i) {
                std::uint32_t left = le(f_, lv[i] + 4, 4), right = le(f_, lv[i] + 8, 4);
                std::uint32_t wantLeft = i ? lv[i - 1] : 0xFFFFFFFFu, wantRight = i + 1 < lv.size() ? lv[i + 1] : 0xFFFFFFFFu;
                if (left != wantLeft || right != wantRight)
                    problem(where + " node " + std::to_string(lv[i]), "sibling links at level " + std::to_string(d));
            }
        }
    }

    Walk tree(std::uint32_t root, int keyLen, char pad, const std::string& where) {
        Walk w;
        Entry last;
        bool any = false;
        node(root, 0, true, keyLen, pad, w, where, last, any);
        links(w, where);
        return w;
    }

    // The free list: each free page names the next in its first four bytes
    // (-1 at the end); every one lies in the file, is no page in use, and
    // comes once.
    void finish() {
        std::set<std::uint32_t> seen;
        for (std::uint32_t head : frees_) {
            for (std::uint32_t p = head; !listEnd(p); p = le(f_, p, 4)) {
                if (!page(p, kPage)) {
                    problem("free list", "page " + std::to_string(p) + " outside the file");
                    break;
                }
                if (!seen.insert(p).second) {
                    problem("free list", "page " + std::to_string(p) + " twice");
                    break;
                }
                if (used_.count(p)) problem("free list", "page " + std::to_string(p) + " is also in use");
            }
        }
        freePages_ = seen.size();
    }
    std::size_t freePages() const { return freePages_; }

    const std::string& file() const { return f_; }

private:
    std::string f_;
    Report& r_;
    std::set<std::uint32_t> used_, frees_;
    std::size_t freePages_ = 0;
};

} // namespace

std::string Report::text() const {
    std::ostringstream out;
    for (const auto& p : problems) out << p << "\n";
    return out.str();
}

Report check(const std::string& path, long records, const std::set<std::string>& zeroPadded) {
    Report r;
    std::ifstream in(path, std::ios::binary);
    std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (f.size() < kHeader + kPage || f.size() % kPage != 0) {
        r.problems.push_back("file: size " + std::to_string(f.size()) + " is no whole number of pages");
        if (f.size() < kHeader + kPage) return r;
    }
    Checker c(f, r);
    int dirKeyLen = 0;
    std::string dirExpr;
    std::uint32_t dirRoot = c.header(0, "directory", dirKeyLen, dirExpr);
    if (!dirRoot) return r;
    Checker::Walk dir = c.tree(dirRoot, dirKeyLen, ' ', "directory");
    std::set<std::string> names;
    for (const Entry& e : dir.entries) {
        std::string name = e.key.substr(0, e.key.find_last_not_of(' ') + 1);
        if (!names.insert(name).second) c.problem("directory", "tag " + name + " twice");
        Tag t;
        t.name = name;
        t.header = e.rec;
        std::string where = "tag " + name;
        std::uint32_t root = c.header(e.rec, where, t.keyLength, t.keyExpression, &t);
        if (!root) continue;
        // Character keys pad with blanks, numbers and dates with zeros.
        char pad = zeroPadded.count(name) ? '\0' : ' ';
        Checker::Walk w = c.tree(root, t.keyLength, pad, where);
        t.entries = w.entries;
        if (t.unique)
            for (std::size_t i = 1; i < t.entries.size(); ++i)
                if (t.entries[i].key == t.entries[i - 1].key) c.problem(where, "unique tag holds key " + t.entries[i].key + " twice");
        if (records >= 0) {
            std::vector<std::uint32_t> recs;
            for (const Entry& x : t.entries) recs.push_back(x.rec);
            std::sort(recs.begin(), recs.end());
            if (t.unique || !t.condition.empty()) {
                // Part of the records: each of them once.
                bool once = std::adjacent_find(recs.begin(), recs.end()) == recs.end() && (recs.empty() || recs.back() <= static_cast<std::uint32_t>(records));
                if (!once) c.problem(where, "holds a record twice or beyond " + std::to_string(records));
            } else {
                bool exact = recs.size() == static_cast<std::size_t>(records);
                for (std::size_t i = 0; exact && i < recs.size(); ++i) exact = recs[i] == i + 1;
                if (!exact) c.problem(where, "does not hold every record 1.." + std::to_string(records) + " once (" + std::to_string(recs.size()) + " entries)");
            }
        }
        r.tags.push_back(std::move(t));
    }
    c.finish();
    r.freePages = c.freePages();
    std::sort(r.tags.begin(), r.tags.end(), [](const Tag& a, const Tag& b) { return a.header < b.header; });
    return r;
}

}  // namespace cdxcheck
