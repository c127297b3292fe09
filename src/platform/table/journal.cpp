#include "platform/table/journal.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include <pthread.h>
#include <unistd.h>

#include "platform/base/error.hpp"

namespace table {
namespace {

// The mark of a journal this engine writes: each entry the bytes before a
// change or after it. The release before wrote whole pages before the
// change alone, summed in four chains (02) or, earlier, in one (01).
constexpr char kMark[8] = {'Q', 'V', 'J', 'R', 'N', 'L', '0', '3'};
constexpr char kPageMark[8] = {'Q', 'V', 'J', 'R', 'N', 'L', '0', '2'};
constexpr char kChainMark[8] = {'Q', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr std::size_t kHeader = 24;  // mark, counter, the write's own number, sum
// The write's number, kind, length, offset, sum, and the sum of the bytes
// written (an entry of that kind).
constexpr std::size_t kEntry = 32;
// What an entry keeps (the kind's second byte; its first is the file): the
// bytes of the file as they were, or as the write puts them, or both (as
// they were, then as the write puts them), or the sum of bytes the write
// puts past the file's end when it began, or bytes it found that it does
// not change, which must stay so (each as its place, length and bytes).
enum Kind { kBefore = 0, kAfter = 1, kAppended = 2, kFound = 3, kChanged = 4 };
// The last of the bytes found, in place of a file: the write is an exclusive
// session's (Journal::begin).
constexpr char kSessionFound = 2;
// In place of a file in an entry of bytes found of its own: whole records
// the write appends, as it appends them (a reader that does not know the
// mark passes over the entry).
constexpr char kAppendedRecords = 3;
// Likewise: records an exclusive commit is to write in place, as it writes
// them (Journal::blocks).
constexpr char kMeantRecords = 4;
// The journal's file is made this long at once, so its pages are stored into
// through the mapping (a longer write goes on with write()).
constexpr std::uint64_t kFirstSize = 64 * 1024;
constexpr std::uint64_t kUnknownLength = ~std::uint64_t{0};
constexpr std::uint64_t kPage = ReadPages::kPage;

// Numbers are kept low byte first, whatever their width (on a processor
// that keeps them so, a copy).
template <class T> void put(char* p, T v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof(T); ++i, v >>= 8) p[i] = static_cast<char>(v & 0xFF);
    }
}
template <class T> T get(const char* p) {
    T v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        for (std::size_t i = sizeof(T); i-- > 0;) v = static_cast<T>((v << 8) | static_cast<unsigned char>(p[i]));
    }
    return v;
}
void put32(char* p, std::uint32_t v) { put(p, v); }
void put64(char* p, std::uint64_t v) { put(p, v); }
std::uint32_t get32(const char* p) { return get<std::uint32_t>(p); }
std::uint64_t get64(const char* p) { return get<std::uint64_t>(p); }
unsigned get16(const char* p) { return static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8); }

// A check sum of bytes, eight at a time: a running value h that takes each
// word in turn, then the bytes short of a word, then its own high half.
constexpr std::uint64_t kSumPrime = 0x100000001B3ull;
std::uint64_t sumStart(std::uint64_t seed) { return seed ^ 0x9E3779B97F4A7C15ull; }
std::uint64_t sumWord(std::uint64_t h, const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * kSumPrime;
    return h ^ (h >> 29);
}
// The sum of p[0, n) from h, the running value of its first i bytes.
std::uint32_t sumEnd(std::uint64_t h, const char* p, std::size_t i, std::size_t n) {
    for (; i + 8 <= n; i += 8) h = sumWord(h, p + i);
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kSumPrime;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}
std::uint32_t sum(const char* p, std::size_t n, std::uint64_t seed) { return sumEnd(sumStart(seed), p, 0, n); }

// An entry's sum in the earliest journal: its head, then its bytes, in one
// chain.
std::uint32_t chainEntrySum(const char* head, const char* bytes, std::uint32_t n) {
    return sum(bytes, n, sum(head, 24, 0x51));
}

// The sum of bytes from a seed in four chains side by side (word i goes to
// chain i mod 4, the bytes short of four words to the first), folded into
// one. Four chains keep the processor busy while each waits on its last
// multiplication: a page sums in a quarter of the time.
std::uint32_t chainsSum(std::uint64_t seed, const char* bytes, std::size_t n) {
    std::uint64_t h[4] = {sumStart(seed), sumStart(seed + 1), sumStart(seed + 2), sumStart(seed + 3)};
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        h[0] = sumWord(h[0], bytes + i);
        h[1] = sumWord(h[1], bytes + i + 8);
        h[2] = sumWord(h[2], bytes + i + 16);
        h[3] = sumWord(h[3], bytes + i + 24);
    }
    std::uint64_t f = h[0];
    for (int j = 1; j < 4; ++j) {
        char w[8];
        std::memcpy(w, &h[j], 8);
        f = sumWord(f, w);
    }
    return sumEnd(f, bytes, i, n);
}
// An entry's sum in the release before: its head in one chain, then its
// bytes in four.
std::uint32_t pageEntrySum(const char* head, const char* bytes, std::uint32_t n) { return chainsSum(sum(head, 24, 0x51), bytes, n); }

// CRC-32C (the Castagnoli polynomial, reflected, 0x82F63B78) of bytes from
// a running value: by the processor's own instruction where it has one, else
// eight bytes at a time from tables; the same value either way, so a journal
// is read back by any workstation.
struct CrcTables {
    std::uint32_t t[8][256];
    constexpr CrcTables() : t{} {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? (c >> 1) ^ 0x82F63B78u : c >> 1;
            t[0][i] = c;
        }
        for (std::uint32_t i = 0; i < 256; ++i)
            for (int j = 1; j < 8; ++j) t[j][i] = (t[j - 1][i] >> 8) ^ t[0][t[j - 1][i] & 0xFF];
    }
};
constexpr CrcTables kCrc;
std::uint32_t crcByTables(std::uint32_t crc, const char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w = get<std::uint64_t>(p + i) ^ crc;
        crc = kCrc.t[7][w & 0xFF] ^ kCrc.t[6][(w >> 8) & 0xFF] ^ kCrc.t[5][(w >> 16) & 0xFF] ^ kCrc.t[4][(w >> 24) & 0xFF] ^
              kCrc.t[3][(w >> 32) & 0xFF] ^ kCrc.t[2][(w >> 40) & 0xFF] ^ kCrc.t[1][(w >> 48) & 0xFF] ^ kCrc.t[0][w >> 56];
    }
    for (; i < n; ++i) crc = (crc >> 8) ^ kCrc.t[0][(crc ^ static_cast<unsigned char>(p[i])) & 0xFF];
    return crc;
}
#if defined(__x86_64__)
__attribute__((target("sse4.2"))) std::uint32_t crcByInstruction(std::uint32_t crc, const char* p, std::size_t n) {
    std::uint64_t c = crc;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        c = __builtin_ia32_crc32di(c, w);
    }
    crc = static_cast<std::uint32_t>(c);
    for (; i < n; ++i) crc = __builtin_ia32_crc32qi(crc, static_cast<unsigned char>(p[i]));
    return crc;
}
bool crcInstruction() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.2") != 0;
    }();
    return has;
}
#endif
std::uint32_t crc(std::uint32_t seed, const char* p, std::size_t n) {
    std::uint32_t c = ~seed;
#if defined(__x86_64__)
    if (crcInstruction()) return ~crcByInstruction(c, p, n);
#endif
    return ~crcByTables(c, p, n);
}
// An entry's sum: its head, then its bytes.
std::uint32_t entrySum(const char* head, const char* bytes, std::uint32_t n) { return crc(crc(0x51, head, 24), bytes, n); }
// A header's sum: its first 20 bytes.
std::uint32_t headerSum(const char* head) { return crc(0x4A, head, 20); }

// The bytes an entry holds after its head.
std::uint32_t bodyOf(std::uint32_t kindField, std::uint32_t len) {
    int kind = static_cast<int>(kindField >> 8 & 0xFF);
    return kind == kAppended ? 4 : kind == kChanged ? 2 * len : len;
}
// The sum of bytes a write puts past a file's end.
std::uint32_t appendedSum(const char* bytes, std::size_t n) { return crc(0x57, bytes, n); }

// Fills in the sum of each entry (of the whole entries at `at` in out).
void sumEntries(char* out, const std::vector<std::size_t>& at) {
    for (std::size_t a : at) {
        char* e = out + a;
        put32(e + 24, entrySum(e, e + kEntry, bodyOf(get32(e + 8), get32(e + 12))));
    }
}

// Calls f(a, b) for each part of [begin, end) that `r` holds.
template <class F> void overlaps(const Ranges& r, std::uint64_t begin, std::uint64_t end, F f) {
    const auto& v = r.ranges();
    auto it = std::lower_bound(v.begin(), v.end(), begin, [](const auto& x, std::uint64_t b) { return x.second <= b; });
    for (; it != v.end() && it->first < end; ++it) f(std::max(begin, it->first), std::min(end, it->second));
}

} // namespace

bool Ranges::holds(std::uint64_t begin, std::uint64_t end) const {
    if (begin >= end) return true;
    auto it = std::lower_bound(r_.begin(), r_.end(), begin, [](const auto& x, std::uint64_t b) { return x.second <= b; });
    return it != r_.end() && it->first <= begin && it->second >= end;
}

void ReadPages::hold(bool on) {
    on_ = on;
    next_ = used_ = 0;
    if (on && !bytes_) bytes_ = std::make_unique<char[]>(kSlots * kPage);
}

void ReadPages::keep(std::uint64_t offset, const char* bytes, std::size_t n) {
    for (std::uint64_t at = (offset + kPage - 1) / kPage * kPage; at + kPage <= offset + n; at += kPage) {
        std::size_t slot = kSlots;
        for (std::size_t i = 0; i < used_; ++i)
            if (at_[i] == at) slot = i;
        if (slot == kSlots) {
            slot = next_;
            next_ = (next_ + 1) % kSlots;
            used_ = std::max(used_, slot + 1);
        }
        at_[slot] = at;
        std::memcpy(bytes_.get() + slot * kPage, bytes + (at - offset), kPage);
    }
}

const char* ReadPages::page(std::uint64_t at) const {
    for (std::size_t i = 0; i < used_; ++i)
        if (at_[i] == at) return bytes_.get() + i * kPage;
    return nullptr;
}

bool ReadPages::copy(std::uint64_t offset, std::size_t n, char* out) const {
    if (!on_ || !used_) return false;
    for (std::uint64_t at = offset / kPage * kPage; at < offset + n; at += kPage) {
        const char* p = page(at);
        if (!p) return false;
        std::uint64_t from = std::max(at, offset), to = std::min(at + kPage, offset + n);
        std::memcpy(out + (from - offset), p + (from - at), static_cast<std::size_t>(to - from));
    }
    return true;
}

std::string Journal::pathFor(const std::string& indexPath) {
    std::filesystem::path p(indexPath);
    std::string ext = p.extension().string();
    bool lower = !ext.empty() && ext.size() > 1 && std::islower(static_cast<unsigned char>(ext[1]));
    return p.replace_extension(lower ? ".jnl" : ".JNL").string();
}

bool Journal::openFile() {
    if (file_) return true;
    // One journal for every process: the one there is written over, never
    // replaced, since another process may hold it open.
    file_ = fileSystem().open(path_, false);
    if (!file_) file_ = fileSystem().open(path_, true);
    if (!file_) return false;
    size_ = file_->size();
    if (size_ < kFirstSize && file_->truncate(kFirstSize)) size_ = kFirstSize;
    return true;
}

namespace {

struct WriteNumbers;
WriteNumbers& writeNumbers();
struct WriteNumbers {
    std::uint64_t next;
    WriteNumbers() : next((std::uint64_t{std::random_device{}()} << 32) ^ static_cast<std::uint64_t>(::getpid())) {
        ::pthread_atfork(nullptr, nullptr, [] { writeNumbers().next ^= static_cast<std::uint64_t>(::getpid()) << 40; });
    }
};
WriteNumbers& writeNumbers() {
    static WriteNumbers numbers;
    return numbers;
}

} // namespace

void Journal::begin(std::uint32_t counter, bool session) {
    state_ = State::Active;
    counter_ = counter;
    session_ = session;
    // A number of this write alone: a write rolled back leaves its entries,
    // and the next one has the same counter. A forked process takes its own
    // number into the count it carries on from: processes forked from one
    // process would count alike, and a journal's first write cut part way
    // would leave the entries of one of theirs after its own, as its own.
    number_ = ++writeNumbers().next * 0x9E3779B97F4A7C15ull;
    started_ = false;
    end_ = kHeader;
    found_.clear();
    changes_ = 0;
    length_[0] = length_[1] = kUnknownLength;
    kept_[0].clear();
    kept_[1].clear();
    announcedFrom_ = announcedTo_ = 0;
    appended_ = 0;
    changedInPlace_ = pending_ = false;
}

void Journal::drop() noexcept {
    if (state_ == State::Active && started_ && file_) {
        char zero[kHeader] = {};
        if (!file_->store(0, zero, sizeof zero)) file_->write(0, zero, sizeof zero);
    }
    if (state_ == State::Active) state_ = State::Off;
}

void Journal::end() noexcept {
    // No later process is to take the journal of a write that ended for
    // one cut short (another program may clear the counter that names it).
    if (state_ == State::Active && started_ && file_) {
        char zero[8] = {};
        if (!file_->store(0, zero, sizeof zero)) file_->write(0, zero, sizeof zero);
    }
    state_ = State::Idle;
}

void Journal::Bytes::grow(std::size_t n) {
    std::size_t room = std::max(n, 2 * room_);
    std::unique_ptr<char[]> b(new char[room]);
    if (size_) std::memcpy(b.get(), bytes_.get(), size_);
    bytes_ = std::move(b);
    room_ = room;
}

void Journal::put(std::uint64_t at, const char* bytes, std::size_t n) {
    if (at + n <= size_ && file_->store(at, bytes, n)) return;
    if (!file_->write(at, bytes, n)) writeFailed(path_);
    size_ = std::max<std::uint64_t>(size_, at + n);
}

void Journal::found(Target target, std::uint64_t offset, const void* bytes, std::size_t n) {
    if (state_ != State::Active || started_ || !n) return;
    std::size_t h = found_.size();
    found_.resize(h + 13 + n);
    char* r = found_.data() + h;
    r[0] = static_cast<char>(target);
    put64(r + 1, offset);
    put32(r + 9, static_cast<std::uint32_t>(n));
    std::memcpy(r + 13, bytes, n);
}

char* Journal::entry(int kind, std::uint64_t at, std::uint32_t len, std::uint32_t body) {
    std::size_t h = out_.size();
    out_.resize(h + kEntry + body);
    char* e = out_.data() + h;
    put64(e, number_);
    put32(e + 8, static_cast<std::uint32_t>(kind));
    put32(e + 12, len);
    put64(e + 16, at);
    put32(e + 24, 0);
    put32(e + 28, 0);
    entries_.push_back(h);
    return e + kEntry;
}

void Journal::appendedRecords(std::uint64_t at, const char* bytes, std::size_t n, File* from, std::uint64_t fromAt) {
    const std::uint32_t len = static_cast<std::uint32_t>(13 + n);
    char* body = entry(kFound << 8, 0, len, len);
    body[0] = kAppendedRecords;
    put64(body + 1, at);
    put32(body + 9, static_cast<std::uint32_t>(n));
    if (bytes) std::memcpy(body + 13, bytes, n);
    else if (from->read(fromAt, body + 13, n) != static_cast<long>(n)) throw base::RuntimeError("Errore di lettura", path_);
}

[[gnu::always_inline]] inline void Journal::startEntries() {
    if (pending_) [[unlikely]] {
        pending_ = false;
        return;
    }
    out_.clear();
    entries_.clear();
    if (!started_) {
        out_.resize(kHeader);
        std::memcpy(out_.data(), kMark, 8);
        put32(out_.data() + 8, counter_);
        put64(out_.data() + 12, number_);
        put32(out_.data() + 20, headerSum(out_.data()));
        // An exclusive session's write says so after every byte found (a
        // reader that does not know the mark stops its list of them there).
        const std::uint32_t len = static_cast<std::uint32_t>(found_.size() + (session_ ? 13 : 0));
        if (len) {
            char* body = entry(kFound << 8, 0, len, len);
            if (!found_.empty()) std::memcpy(body, found_.data(), found_.size());
            if (session_) {
                char* mark = body + found_.size();
                mark[0] = kSessionFound;
                put64(mark + 1, 0);
                put32(mark + 9, 0);
            }
        }
    }
}

[[gnu::always_inline]] inline bool Journal::putEntries() {
    sumEntries(out_.data(), entries_);
    // A write that changes more than this (an exclusive session rewriting
    // much of a large table) goes on without: cut short, its index is rebuilt.
    if (end_ + out_.size() > kMost) {
        drop();
        return false;
    }
    // A folder that takes no new file: the writes go on without a journal.
    if (!openFile()) {
        state_ = State::Off;
        return false;
    }
    std::uint64_t at = started_ ? end_ : 0;
    put(at, out_.data(), out_.size());
    end_ = at + out_.size();
    started_ = true;
    return true;
}

void Journal::keepAppended(std::uint64_t offset, std::uint64_t within, std::uint64_t end, const char* data) {
    // A whole record appended after another of the same write (or by an
    // exclusive session) is kept as it is, unless announced: a recovery
    // that keeps the write's earlier appends puts it back. (Its first byte
    // may be over the end mark, inside the file's length.)
    std::uint64_t from = end, to = end;
    const std::uint64_t at = std::max(within, recordsFirst_);
    std::uint64_t first = recordsFirst_ + (at - recordsFirst_) / recordLength_ * recordLength_;
    if (first < offset) first += recordLength_;
    for (std::uint64_t a = first; a + recordLength_ <= end; a += recordLength_) {
        if (!session_ && appended_++ == 0) continue;
        if (announced(a, a + recordLength_)) continue;
        if (from == end) from = a;
        to = a + recordLength_;
    }
    if (from < to) appendedRecords(from, data + (from - offset), static_cast<std::size_t>(to - from));
}

bool Journal::announceEntry(const Span& a) {
    const std::uint64_t offset = a.at, n = a.n;
    if (!recordLength_ || offset < recordsFirst_ || (offset - recordsFirst_) % recordLength_ || n % recordLength_ || !n || announced(offset, offset + n))
        return false;
    appendedRecords(offset, a.bytes, a.n, a.from, a.fromAt);
    return true;
}

long Journal::bytesNow(File& file, std::uint64_t a, std::size_t n, char* out, const ReadPages* copies) {
    // A page read since every other writer was held off, and not written
    // since, is in the file as read; a look through the mapping costs
    // nothing for bytes about to be stored into; else a read.
    if ((copies && copies->copy(a, n, out)) || file.load(a, out, n)) return static_cast<long>(n);
    long got = file.read(a, out, n);
    if (got < 0) throw base::RuntimeError("Errore di lettura", path_);
    return got;
}

void Journal::meantEntries(File& file, const std::vector<Span>& inPlace, const ReadPages* copies) {
    if (length_[Table] == kUnknownLength) length_[Table] = file.size();
    for (const Span& s : inPlace) {
        const std::uint64_t end = std::min<std::uint64_t>(s.at + s.n, length_[Table]);
        if (s.at < recordsFirst_ || (s.at - recordsFirst_) % recordLength_ || end <= s.at) continue;
        const std::uint32_t n = static_cast<std::uint32_t>(end - s.at);
        // The bytes there now, those not kept yet in this write, as a
        // change of them keeps them: the usual block, none kept yet, read
        // straight into its entry.
        parts_.clear();
        kept_[Table].add(s.at, end, [&](std::uint64_t a, std::uint64_t b) { parts_.emplace_back(a, b); });
        std::size_t nowAt = 0, got = 0;
        const bool direct = parts_.size() == 1 && parts_[0].first == s.at && parts_[0].second == end;
        if (direct) {
            nowAt = static_cast<std::size_t>(entry(Table | kBefore << 8, s.at, n, n) - out_.data());
            got = static_cast<std::size_t>(bytesNow(file, s.at, n, out_.data() + nowAt, copies));
            if (got < n) {
                // (Cut to what the file has; none, no entry.)
                if (!got) entries_.pop_back();
                else put32(out_.data() + entries_.back() + 12, static_cast<std::uint32_t>(got));
                out_.resize(got ? nowAt + got : nowAt - kEntry);
            }
        } else {
            now_.resize(n);
            got = static_cast<std::size_t>(bytesNow(file, s.at, n, now_.data(), copies));
            for (auto [a, b] : parts_) {
                if (a >= s.at + got) break;
                const std::uint32_t len = static_cast<std::uint32_t>(std::min<std::uint64_t>(b, s.at + got) - a);
                std::memcpy(entry(Table | kBefore << 8, a, len, len), now_.data() + (a - s.at), len);
            }
        }
        // The records the block changes, a run of them an entry.
        for (std::uint64_t r = 0; r + recordLength_ <= got;) {
            // (out_ grows with each entry: its place, not its address.)
            auto now = [&] { return (direct ? out_.data() + nowAt : now_.data()) + r; };
            std::uint64_t to = r;
            while (to + recordLength_ <= got && std::memcmp(s.bytes + to, now() + (to - r), static_cast<std::size_t>(recordLength_)) != 0) to += recordLength_;
            if (to == r) {
                r += recordLength_;
                continue;
            }
            const std::uint32_t len = static_cast<std::uint32_t>(13 + (to - r));
            char* body = entry(kFound << 8, 0, len, len);
            body[0] = kMeantRecords;
            put64(body + 1, s.at + r);
            put32(body + 9, static_cast<std::uint32_t>(to - r));
            std::memcpy(body + 13, s.bytes + r, static_cast<std::size_t>(to - r));
            r = to;
        }
    }
}

void Journal::blocks(File& file, const std::vector<Span>& inPlace, const std::vector<Span>& appended, const ReadPages* copies) {
    if (state_ != State::Active || !session_) return;
    startEntries();
    const std::size_t head = entries_.size();
    // The room of the entries taken at once, with the first block's own
    // entries, which go out with them (a commit of many blocks would
    // otherwise have it grow, and copied, several times).
    std::size_t more = std::size_t{1} << 20;
    for (const Span& a : appended) more += kEntry + 13 + a.n;
    for (const Span& s : inPlace) more += 2 * (kEntry + 13 + s.n);
    const std::size_t was = out_.size();
    out_.resize(was + more);
    out_.resize(was);
    for (const Span& a : appended) {
        if (!announceEntry(a)) continue;
        if (a.at != announcedTo_) announcedFrom_ = a.at;
        announcedTo_ = a.at + a.n;
    }
    // A commit that writes records in place in one write alone has them
    // all in that write (cut part way, finished as it meant them).
    if (recordLength_ && !inPlace.empty() && (inPlace.size() > 1 || !appended.empty() || changedInPlace_)) meantEntries(file, inPlace, copies);
    // The entries go out with the first change's, before any block is
    // written (their write cut part way, no block is).
    pending_ = entries_.size() != head;
}

void Journal::wrote(Target target, File& file, std::uint64_t offset, const void* data, std::size_t n, const ReadPages* copies) {
    if (!n || state_ != State::Active) return;
    const int t = static_cast<int>(target);
    startEntries();
    const std::uint64_t end = offset + n;
    // A look through the mapping must stay inside the file: a length not
    // given is asked for once.
    if (length_[t] == kUnknownLength) length_[t] = file.size();
    const std::uint64_t within = std::min(end, std::max(offset, length_[t]));
    // Every entry of one change of the file carries its number (the kind's
    // last two bytes).
    const int change = static_cast<int>(++changes_ & 0xFFFF) << 16;
    // The bytes as they were when the write began, each once.
    parts_.clear();
    kept_[t].add(offset, within, [&](std::uint64_t a, std::uint64_t b) { parts_.emplace_back(a, b); });
    // The bytes there now into `body`; false (and the entry cut to what was
    // read) when the file no longer has them all (another program cut it:
    // nothing is to be put back over them).
    auto readNow = [&](std::uint64_t a, std::uint32_t len, char* body) {
        long got = bytesNow(file, a, len, body, copies);
        if (static_cast<std::uint32_t>(got) == len) return true;
        put32(out_.data() + entries_.back() + 8, static_cast<std::uint32_t>(change | t | kBefore << 8));
        put32(out_.data() + entries_.back() + 12, static_cast<std::uint32_t>(got));
        out_.resize(entries_.back() + kEntry + static_cast<std::size_t>(got));
        return false;
    };
    const std::uint32_t inPlace = static_cast<std::uint32_t>(within - offset);
    if (target == Table && inPlace && within > recordsFirst_) changedInPlace_ = true;
    if (parts_.size() == 1 && parts_[0].first == offset && parts_[0].second == within) {
        // The usual change: bytes none kept yet, before and after in one entry.
        char* body = entry(change | t | kChanged << 8, offset, inPlace, 2 * inPlace);
        if (readNow(offset, inPlace, body)) std::memcpy(body + inPlace, data, inPlace);
        else std::memcpy(entry(change | t | kAfter << 8, offset, inPlace, inPlace), data, inPlace);
    } else {
        for (auto [a, b] : parts_) {
            const std::uint32_t len = static_cast<std::uint32_t>(b - a);
            readNow(a, len, entry(change | t | kBefore << 8, a, len, len));
        }
        // What the write puts there.
        if (inPlace) std::memcpy(entry(change | t | kAfter << 8, offset, inPlace, inPlace), data, inPlace);
    }
    // Bytes past the file's end: a sum of each record's part (of the whole
    // run where the records' places are not known).
    for (std::uint64_t a = within; a < end;) {
        std::uint64_t b = end;
        if (target == Table && recordLength_ && a >= recordsFirst_) b = std::min(end, recordsFirst_ + ((a - recordsFirst_) / recordLength_ + 1) * recordLength_);
        const std::size_t len = static_cast<std::size_t>(b - a);
        put32(entry(change | t | kAppended << 8, a, static_cast<std::uint32_t>(len), 4), appendedSum(static_cast<const char*>(data) + (a - offset), len));
        a = b;
    }
    if (target == Table && recordLength_ && within < end) {
        // (A shared append of one record, its end mark after it, keeps none.)
        if (session_ || appended_ || end - offset > recordLength_ + 1) [[unlikely]]
            keepAppended(offset, within, end, static_cast<const char*>(data));
        else
            appended_ = 1;
    }
    putEntries();
}

std::uint32_t Journal::pending(const std::string& journalPath) {
    auto file = fileSystem().open(journalPath, false);
    char head[kHeader];
    if (!file || file->read(0, head, kHeader) != static_cast<long>(kHeader) || std::memcmp(head, kMark, 8) != 0 ||
        get32(head + 20) != headerSum(head))
        return 0;
    std::uint32_t counter = get32(head + 8);
    return counter & 1 ? counter : 0;
}

void Journal::clear(const std::string& journalPath) {
    auto file = fileSystem().open(journalPath, false);
    char zero[kHeader] = {};
    if (file && !file->write(0, zero, sizeof zero)) writeFailed(journalPath);
}

namespace {

// One entry of a journal, as read back.
struct Change {
    int target;
    int kind;
    int change;  // the number of the file's change it belongs to (0: bytes found)
    std::uint64_t at;
    std::uint32_t len;
    const char* bytes;  // before, after or found, as the kind says (appended: their sum)
    std::uint64_t end() const { return at + len; }
};

// The bytes [at, at+len) of a file; fewer where it ends sooner.
std::string bytesOf(File& f, std::uint64_t at, std::size_t len, const std::string& path) {
    std::string s(len, '\0');
    long got = f.read(at, s.data(), len);
    if (got < 0) throw base::RuntimeError("Errore di lettura", path);
    s.resize(static_cast<std::size_t>(got));
    return s;
}

// A journal of this release read back, against the files as they are.
class WriteCutShort {
public:
    // spare: bytes another program may have changed that are no part of the
    // judgement (the table's counter, which it cleared), nor put back.
    // appended: whole records the write appended, as it appended them (an
    // exclusive session's, and a write's after its first); meant: records
    // an exclusive commit was to write in place, as it meant them, kept
    // before the first of its blocks.
    WriteCutShort(std::vector<Change> before, std::vector<Change> after, const std::vector<Change>& appended, const std::vector<Change>& meant,
                  File* files[2], const std::string (&paths)[2], const Ranges& spare)
        : before_(std::move(before)), after_(std::move(after)), appendedRecords_(appended), meant_(meant), files_{files[0], files[1]}, paths_(paths),
          spare_(spare) {
        std::sort(before_.begin(), before_.end(), [](const Change& a, const Change& b) { return a.target != b.target ? a.target < b.target : a.at < b.at; });
        last_ = after_.size();
        while (last_ > 0 && !after_.empty() && after_[last_ - 1].change == after_.back().change) --last_;
        findTheirs();
        judge();
        findChangedByOthers();
    }
    // How the last change of a file stands (the one a kill may have cut):
    // as written, cut part way (each byte as written or as before it), or
    // changed since.
    enum class Last { Whole, Torn, Changed };
    Last last() const { return last_state_; }
    // Whether every earlier change holds what it wrote (where no later one
    // wrote over it; bytes appended only where the table's record count
    // takes them in now).
    bool othersStand() const { return !movedEarlier_; }
    // Whether the last change is the table's header with its counter even,
    // the end of a write: the write was whole.
    bool ended() const;
    // Whether last() found a byte the last change changed as it wrote it.
    bool lastBegun() const { return lastBegun_; }
    // Puts back the bytes the changes wrote as they were before the write:
    // the index's first (index), the table's header last.
    void putBack(bool index = true);
    // Whether what another program changed of the write is records alone
    // that the write spanned but did not change, all of them within the
    // count the header goes back to; and then puts back every record the
    // write changed, and its header, leaving those records as that program
    // left them and the index (no longer the table's) as it is.
    bool movedAround();
    void putBackAroundMoved();
    // Whether the last change is of records of the table (not its header).
    bool lastIsRecords() const;
    // Whether the write changed more than one record of the table, in one
    // change or over several (an exclusive session's commit writes each
    // block of records it changed, its appends, then its index and header):
    // cut short before its end, the records as the kill left them are no
    // state the table ever had, whichever of those writes it stopped at.
    // Records another program changed since are no part of it.
    bool changedSeveralRecords() const;
    // Writes the last change's bytes as they were before it (before), or as
    // it meant them, where none is spared.
    void rewriteLast(bool before);
    // Finishes, as the last change meant them, the records the kill split
    // (some bytes as written, the rest as before, none anyone else's): the
    // rest of the change stands as the kill left it.
    void finishSplitRecords();
    // Whether another program counted records where the write was to append.
    bool othersCounted() const { return !theirs_.empty(); }
    // Whether another program's count takes in records the write appended,
    // as it appended them, where the write had not counted them yet (that
    // program counts records by the file's length).
    bool appendsCounted() const { return appendsCounted_; }
    // Whether another program's count takes in records of its own where the
    // write appended (none of the write's there whole, nor keeping every
    // field the write filled), from the count before the write's last
    // change, which wrote the count: no byte tells whether that program
    // read that count (the kill stopped the change before it: its own
    // records) or the write's (its changes of the write's appends), and
    // every other change of the write is in place (overAppends()).
    bool overAppends() const { return overAppends_; }
    // Whether every record the write changed in place is in the file (or
    // in another program's hands since) or kept by the journal as the
    // write meant it, and each it appended is kept whole by the journal:
    // the end mark after its last append is written before its last change,
    // or that change reaches its first append, or the journal keeps the
    // records each block of the commit was to write (meant).
    bool recordsInPlace() const;
    // Whether the table may hold a byte the write changed of its records
    // as the write put it: an earlier change wrote records (it was whole),
    // or a record the last change changes has a byte as written, or one
    // another program changed since (perhaps from the write's values), or
    // one that stands as before is, byte for byte, another record the
    // journal keeps (as it was or as the write put it: a pack may have
    // moved that one into its place). False: every record the write changes
    // stands as it was, the kill stopped the write before its records, and
    // another program's work since is on a table holding none of them.
    bool recordsReached() const;
    // Writes, as the commit meant them, the records of its blocks that no
    // change of the write wrote (the kill had not reached them) and that
    // hold what they held when the write began: one another program changed
    // since stands as it left it.
    void finishMeant();
    // Whether the table's bytes [from, to) keep a byte the last change
    // changed as it wrote it.
    bool keepsLastWritten(std::uint64_t from, std::uint64_t to) const;
    // Where the records the write counted end, as findTheirs() judged:
    // those it appended from there on are to follow the table's count when
    // the write stands beside that program's records (appendRest()).
    std::uint64_t countedTo() const { return countedTo_; }
    // Where the records the write appended that another program counted
    // end (appendsCounted()).
    std::uint64_t appendsCountedTo() const { return appendsCountedTo_; }
    // Whether another program wrote the index since (bytes of it the write
    // wrote or found, such as its change counters): that program's index
    // then holds the table as the kill left it.
    bool indexMoved() const { return !moved_[Journal::Index].empty(); }
    // Records the write left past the table's record count as it now
    // stands, which another program changed since (one that counts records
    // by the file's length shows them, and took one for a record of the
    // table): the count takes them in (and the records before them), so
    // they stand. True when it did.
    bool countChangedPastCount();

private:
    // The byte at x of file t as it was before entry k: what the last
    // change before it wrote there, else what the file held when the write
    // began.
    char byteBefore(std::size_t k, int t, std::uint64_t x) const;
    // The bytes entry k changes, as they were before it (byteBefore() of
    // each, at once).
    std::string prior(std::size_t k) const;
    const Change* beforeAt(int t, std::uint64_t x) const;
    // The records the table's count takes in now that the write had not
    // counted (its count as it last wrote it, else as it found it): another
    // program's, appended where this write was to append (or this write's,
    // which it counted as its own). The write's bytes there, never a record
    // of its own, are no part of the judgement, nor put back.
    void findTheirs();
    // Whether the record at r holds what the write appended there, as the
    // journal keeps it, in every field the write filled (not blank) byte for
    // byte: that program changed only fields the write left blank, or its
    // delete mark, of a record it counted.
    bool keepsFilledFields(std::uint64_t r) const;
    // The bytes the journal keeps of the record the write appended at r
    // (the last kept), else nullptr.
    const char* keptAppend(std::uint64_t r) const;
    // Where the record that holds byte x of the table begins (x past the
    // header; first_ known).
    std::uint64_t recordStart(std::uint64_t x) const { return first_ + (x - first_) / recordLength_ * recordLength_; }
    // Compares the files with what each change left (last(), othersStand(),
    // moved_).
    void judge();
    // Fills othersChanged_, before anything is put back.
    void findChangedByOthers();
    bool spared(int t, std::uint64_t x) const {
        return t == Journal::Table && (spare_.holds(x, x + 1) || theirs_.holds(x, x + 1) || kept_.holds(x, x + 1));
    }
    // Calls f(x, y) for each run [x, y) of [a, b) with no byte spared.
    template <class F> void unspared(int t, std::uint64_t a, std::uint64_t b, F f) const {
        for (std::uint64_t x = a; x < b;) {
            while (x < b && spared(t, x)) ++x;
            std::uint64_t y = x;
            while (y < b && !spared(t, y)) ++y;
            if (y > x) f(x, y);
            x = y;
        }
    }
    File& file(int t) {
        if (!files_[t]) throw base::RuntimeError("Errore di lettura", paths_[t]);
        return *files_[t];
    }
    std::vector<Change> before_, after_;
    const std::vector<Change>& appendedRecords_;
    const std::vector<Change>& meant_;
    std::size_t last_ = 0;  // where the entries of the last change begin
    File* files_[2];
    const std::string (&paths_)[2];
    const Ranges& spare_;
    Ranges theirs_;
    Ranges kept_;      // records left as another program left them
    Ranges moved_[2];  // bytes of the write another program changed since
    Ranges changedBefore_, changedLast_;  // bytes of the table the write changed: before its last change, in it
    Ranges reached_;   // of the table, from the first to the last byte the last change wrote
    Ranges othersChanged_;  // whole records of the table with bytes of the write another program changed
    std::uint64_t first_ = 0, recordLength_ = 0;  // the table's header length, record length
    std::uint64_t recordsNow_ = 0;  // where the records the count takes in now end
    std::uint64_t appendsCountedTo_ = 0;
    std::uint64_t countedTo_ = 0;  // where the records the write counted end, as findTheirs() judged
    Last last_state_ = Last::Whole;
    bool lastBegun_ = false, movedEarlier_ = false, appendsCounted_ = false, overAppends_ = false;
};

void WriteCutShort::findTheirs() {
    if (!files_[Journal::Table]) return;
    std::string h = bytesOf(*files_[Journal::Table], 0, 12, paths_[Journal::Table]);
    if (h.size() != 12) return;
    const std::uint64_t first = get16(h.data() + 8), length = get16(h.data() + 10);
    recordsNow_ = first + std::uint64_t{get32(h.data() + 4)} * length;
    if (first < 33 || length < 1) return;
    first_ = first;
    recordLength_ = length;
    // Where the records the write counted end: by the count it kept or
    // wrote, else (it did not touch the count) where it began to append:
    // its first bytes past the table's length, or a record's first byte
    // over the end mark the table had.
    std::uint64_t ours = ~std::uint64_t{0};
    bool counted = beforeAt(Journal::Table, 4) && beforeAt(Journal::Table, 7);
    for (const Change& c : after_) counted = counted || (c.kind == kAfter && c.target == Journal::Table && c.at <= 4 && c.end() >= 8);
    bool recount = !counted;
    // Whether the record at r is one the write appended, whole as it
    // appended it (its first byte perhaps over the end mark), inside the
    // count the table has now.
    auto appendedWhole = [&](std::uint64_t r) {
        std::string now = bytesOf(*files_[Journal::Table], r, static_cast<std::size_t>(length), paths_[Journal::Table]);
        if (r + length > recordsNow_ || now.size() != length) return false;
        std::vector<const Change*> by(static_cast<std::size_t>(length), nullptr);
        bool appended = false;
        for (const Change& c : after_) {
            if (c.target != Journal::Table || c.end() <= r || c.at >= r + length) continue;
            if (c.kind == kAppended) {
                if (c.at < r || c.end() > r + length || appendedSum(now.data() + (c.at - r), c.len) != get32(c.bytes)) return false;
                appended = true;
            }
            if (c.kind == kAppended || c.kind == kAfter)
                for (std::uint64_t x = std::max(c.at, r); x < std::min(c.end(), r + length); ++x) by[x - r] = &c;
        }
        for (std::uint64_t x = r; x < r + length; ++x) {
            const Change* c = by[x - r];
            if (!c || (c->kind == kAfter && c->bytes[x - c->at] != now[x - r])) return false;
        }
        return appended;
    };
    if (counted) {
        char n[4], last[4];
        for (int i = 0; i < 4; ++i) {
            n[i] = byteBefore(after_.size(), Journal::Table, 4 + static_cast<std::uint64_t>(i));
            last[i] = byteBefore(last_, Journal::Table, 4 + static_cast<std::uint64_t>(i));
        }
        // Another program wrote the count since: its count may take in the
        // write's appends, from the count before the last change on. Where
        // that very change wrote the count, the kill may have stopped it
        // before it, and that program read the count before: it did where
        // its count is short of the write's and no record the write
        // appended below its count is whole as appended. Such a record
        // proves it read the write's count (it appends at the count it
        // read, over the write's records past the one before), and its
        // changes on the write's other appends are changes of records it
        // counted, as is one that keeps every field the write filled
        // (keepsFilledFields()). Where its count takes in every one of them,
        // none so, whatever number it wrote (the write's own among them),
        // the records there are that program's, its own or its changes of
        // the write's: no byte tells which, and the write stands beside them
        // when the journal keeps its appends whole (overAppends()); else the
        // write's count stands.
        const bool lastCounted = std::memcmp(n, last, 4) != 0;
        if (std::memcmp(n, h.data() + 4, 4) != 0 || lastCounted) {
            recount = true;
            const std::uint64_t written = first + std::uint64_t{get32(n)} * length, before = first + std::uint64_t{get32(last)} * length;
            bool read = false, kept = true;
            for (std::uint64_t r = before; before < written && r + length <= std::min(written, recordsNow_) && !read; r += length) {
                read = appendedWhole(r) || keepsFilledFields(r);
                kept = kept && keptAppend(r);
            }
            overAppends_ = before < written && !read && recordsNow_ >= written && kept;
            if (before >= written || (!read && recordsNow_ < written) || overAppends_) std::memcpy(n, last, 4);
            // Its count, whatever number: never put back from under its records.
            if (overAppends_) kept_.add(4, 8, [](std::uint64_t, std::uint64_t) {});
        }
        ours = first + std::uint64_t{get32(n)} * length;
    } else {
        for (const Change& c : after_) {
            if (c.target != Journal::Table || c.end() <= first) continue;
            if (c.kind == kAppended) ours = std::min(ours, first + (c.at - first) / length * length);
            if (c.kind != kAfter) continue;
            for (std::uint64_t r = first + (std::max(c.at, first) - first + length - 1) / length * length; r < c.end() && r < ours; r += length) {
                const Change* b = beforeAt(Journal::Table, r);
                if (b && b->bytes[r - b->at] == 0x1A && c.bytes[r - c.at] != 0x1A) ours = r;
            }
        }
    }
    if (recount) {
        // Records the write appended from there on, each whole as it
        // appended it, that another program's count takes in: that program
        // counted the write's appends (it counts by the file's length) and
        // wrote the count the write was to write, so they are the write's,
        // counted; that program's own come after them.
        const std::uint64_t from = ours;
        while (ours < recordsNow_ && appendedWhole(ours)) ours += length;
        appendsCounted_ = ours != from;
        appendsCountedTo_ = ours;
    }
    countedTo_ = ours;
    if (ours < recordsNow_) theirs_.add(ours, recordsNow_, [](std::uint64_t, std::uint64_t) {});
}

const char* WriteCutShort::keptAppend(std::uint64_t r) const {
    // (The last bytes kept of it.)
    auto c = std::find_if(appendedRecords_.rbegin(), appendedRecords_.rend(), [&](const Change& a) { return a.at <= r && r + recordLength_ <= a.end(); });
    return c == appendedRecords_.rend() ? nullptr : c->bytes + (r - c->at);
}

bool WriteCutShort::keepsFilledFields(std::uint64_t r) const {
    const std::uint64_t length = recordLength_;
    const char* ours = keptAppend(r);
    if (!ours || r + length > recordsNow_) return false;
    const std::string now = bytesOf(*files_[Journal::Table], r, static_cast<std::size_t>(length), paths_[Journal::Table]);
    if (now.size() != length) return false;
    // The fields' places in a record, from the header's descriptors (each
    // 32 bytes, its length at 16, the last followed by 0x0D); where they do
    // not fill the record, the record past its delete mark is one field.
    std::vector<std::pair<std::size_t, std::size_t>> fields;
    const std::string head = bytesOf(*files_[Journal::Table], 32, static_cast<std::size_t>(first_ - 32), paths_[Journal::Table]);
    std::size_t at = 1;
    for (std::size_t d = 0; d + 32 <= head.size() && head[d] != 0x0D; d += 32) {
        const std::size_t n = static_cast<unsigned char>(head[d + 16]);
        fields.emplace_back(at, n);
        at += n;
    }
    if (at != length || fields.empty()) fields.assign(1, {std::size_t{1}, static_cast<std::size_t>(length - 1)});
    bool filled = false;
    for (auto [f, n] : fields) {
        if (std::all_of(ours + f, ours + f + n, [](char b) { return b == ' '; })) continue;
        filled = true;
        if (std::memcmp(ours + f, now.data() + f, n) != 0) return false;
    }
    return filled;
}

bool WriteCutShort::keepsLastWritten(std::uint64_t from, std::uint64_t to) const {
    const std::string now = bytesOf(*files_[Journal::Table], from, static_cast<std::size_t>(to - from), paths_[Journal::Table]);
    bool kept = false;
    overlaps(changedLast_, from, from + now.size(), [&](std::uint64_t a, std::uint64_t b) {
        for (std::size_t k = after_.size(); k-- > last_ && !kept;) {
            const Change& c = after_[k];
            if (c.target != Journal::Table || c.kind != kAfter) continue;
            for (std::uint64_t x = std::max(a, c.at); x < std::min(b, c.end()) && !kept; ++x) kept = now[x - from] == c.bytes[x - c.at];
        }
    });
    return kept;
}

bool WriteCutShort::recordsInPlace() const {
    if (!first_ || (appendedRecords_.empty() && meant_.empty())) return false;
    std::uint64_t from = ~std::uint64_t{0}, end = 0;
    for (const Change& a : appendedRecords_) {
        from = std::min(from, a.at);
        end = std::max(end, a.end());
    }
    // (With no appends: the table held every record the blocks write.)
    if (appendedRecords_.empty()) {
        from = 0;
        for (const Change& m : meant_) from = std::max(from, m.end());
    }
    // The table counts no fewer records than the write began with (none
    // packed away, nor a table made anew in its place).
    if (const Change* b = beforeAt(Journal::Table, 4); b && beforeAt(Journal::Table, 7)) {
        char n[4];
        for (int i = 0; i < 4; ++i) n[i] = b->bytes[4 + i - b->at];
        if (recordsNow_ < first_ + std::uint64_t{get32(n)} * recordLength_) return false;
    } else if (recordsNow_ < from) {
        return false;
    }
    if (!meant_.empty()) return true;
    // The end mark after the last append, written once every block is.
    for (std::size_t k = 0; k < last_; ++k) {
        const Change& c = after_[k];
        if (c.target == Journal::Table && c.at == end && c.len == 1 && (c.kind == kAppended || c.kind == kAfter)) return true;
    }
    // Or the last change (records, perhaps cut part way) reaches the first
    // append: the blocks are written in order, so every record the write
    // changed in place is in it or in the file.
    for (std::size_t k = last_; k < after_.size(); ++k) {
        const Change& c = after_[k];
        if (c.target == Journal::Table && c.at >= first_ && (c.kind == kAfter || c.kind == kAppended) && c.end() >= from) return true;
    }
    return false;
}

bool WriteCutShort::recordsReached() const {
    if (!first_ || !files_[Journal::Table]) return true;
    for (auto [a, b] : changedBefore_.ranges())
        if (b > first_) return true;
    const std::uint64_t length = recordLength_;
    std::vector<std::uint64_t> stood;
    for (auto [from, b] : changedLast_.ranges()) {
        const std::uint64_t a = std::max(from, first_);
        if (a >= b) continue;
        const std::string now = bytesOf(*files_[Journal::Table], a, static_cast<std::size_t>(b - a), paths_[Journal::Table]);
        for (std::uint64_t x = a; x < b; ++x) {
            if (spared(Journal::Table, x)) continue;
            if (moved_[Journal::Table].holds(x, x + 1)) return true;
            // (Bytes appended past the file's end, nowhere now: none of them
            // is in the table as written.)
            if (x - a >= now.size()) continue;
            const Change* before = beforeAt(Journal::Table, x);
            if (!before || now[x - a] != before->bytes[x - before->at]) return true;
            if (stood.empty() || stood.back() != recordStart(x)) stood.push_back(recordStart(x));
        }
    }
    // The record at r as it was, whole, from the bytes kept before the write.
    auto was = [&](std::uint64_t r, std::string& out) {
        out.assign(static_cast<std::size_t>(length), '\0');
        for (std::uint64_t x = r; x < r + length; ++x) {
            const Change* b = beforeAt(Journal::Table, x);
            if (!b) return false;
            out[x - r] = b->bytes[x - b->at];
        }
        return true;
    };
    std::string mine, other;
    for (std::uint64_t r : stood) {
        if (!was(r, mine)) return true;
        for (const Change& c : before_) {
            if (c.target != Journal::Table || c.end() <= first_) continue;
            for (std::uint64_t q = recordStart(std::max(c.at, first_)); q + length <= c.end(); q += length)
                if (q >= c.at && q != r && was(q, other) && other == mine) return true;
        }
        for (std::size_t k = last_; k < after_.size(); ++k) {
            const Change& c = after_[k];
            if (c.target != Journal::Table || c.kind != kAfter || c.end() <= first_) continue;
            for (std::uint64_t q = recordStart(std::max(c.at, first_)); q + length <= c.end(); q += length)
                if (q >= c.at && q != r && std::memcmp(c.bytes + (q - c.at), mine.data(), static_cast<std::size_t>(length)) == 0) return true;
        }
    }
    return false;
}

void WriteCutShort::finishMeant() {
    if (!first_ || meant_.empty()) return;
    Ranges written;
    for (const Change& c : after_)
        if (c.target == Journal::Table && (c.kind == kAfter || c.kind == kAppended)) written.add(c.at, c.end(), [](std::uint64_t, std::uint64_t) {});
    File& table = file(Journal::Table);
    const std::size_t length = static_cast<std::size_t>(recordLength_);
    for (const Change& m : meant_) {
        if (m.at < first_ || (m.at - first_) % recordLength_) continue;
        for (std::uint64_t r = m.at; r + recordLength_ <= m.end(); r += recordLength_) {
            bool reached = false;
            overlaps(written, r, r + recordLength_, [&](std::uint64_t, std::uint64_t) { reached = true; });
            if (reached || spared(Journal::Table, r)) continue;
            const std::string now = bytesOf(table, r, length, paths_[Journal::Table]);
            const char* meant = m.bytes + (r - m.at);
            if (now.size() != length || std::memcmp(now.data(), meant, length) == 0) continue;
            bool asBegun = true;
            for (std::uint64_t x = r; x < r + recordLength_ && asBegun; ++x) {
                const Change* b = beforeAt(Journal::Table, x);
                asBegun = b && b->bytes[x - b->at] == now[x - r];
            }
            if (asBegun && !table.write(r, meant, length)) writeFailed(paths_[Journal::Table]);
        }
    }
}

const Change* WriteCutShort::beforeAt(int t, std::uint64_t x) const {
    auto it = std::upper_bound(before_.begin(), before_.end(), std::make_pair(t, x),
                               [](const std::pair<int, std::uint64_t>& v, const Change& c) { return v.first != c.target ? v.first < c.target : v.second < c.at; });
    if (it == before_.begin()) return nullptr;
    --it;
    return it->target == t && x < it->end() ? &*it : nullptr;
}

char WriteCutShort::byteBefore(std::size_t k, int t, std::uint64_t x) const {
    for (std::size_t j = k; j-- > 0;) {
        const Change& p = after_[j];
        if (p.kind != kAppended && p.target == t && x >= p.at && x < p.end()) return p.bytes[x - p.at];
    }
    const Change* b = beforeAt(t, x);
    return b ? b->bytes[x - b->at] : '\0';
}

std::string WriteCutShort::prior(std::size_t k) const {
    const Change& c = after_[k];
    std::string s(c.len, '\0');
    auto copy = [&](const Change& p) {
        if (p.target != c.target || p.at >= c.end() || p.end() <= c.at) return;
        const std::uint64_t a = std::max(p.at, c.at), b = std::min(p.end(), c.end());
        std::memcpy(s.data() + (a - c.at), p.bytes + (a - p.at), static_cast<std::size_t>(b - a));
    };
    for (const Change& b : before_) copy(b);
    for (std::size_t j = 0; j < k; ++j)
        if (after_[j].kind != kAppended) copy(after_[j]);
    return s;
}

void WriteCutShort::judge() {
    auto none = [](std::uint64_t, std::uint64_t) {};
    bool torn = false, lastChanged = false;
    // Bytes of the write another program changed since, of its last change
    // or of an earlier one.
    auto moved = [&](bool isLast, int t, std::uint64_t a, std::uint64_t b) {
        if (a >= b) return;
        moved_[t].add(a, b, none);
        (isLast ? lastChanged : movedEarlier_) = true;
    };
    // Each byte is judged by the last change that wrote it: walked from the
    // last change back, an earlier one only where no later one wrote over it.
    Ranges later[2];
    for (std::size_t k = after_.size(); k-- > 0;) {
        const Change& c = after_[k];
        const bool isLast = k >= last_;
        Ranges& changed = isLast ? changedLast_ : changedBefore_;
        if (c.target == Journal::Table && c.kind == kAppended) changed.add(c.at, c.end(), none);
        if (c.target == Journal::Table && c.kind == kAfter) {
            for (std::uint64_t x = c.at; x < c.end();) {
                auto differs = [&](std::uint64_t y) {
                    const Change* b = beforeAt(Journal::Table, y);
                    return !b || b->bytes[y - b->at] != c.bytes[y - c.at];
                };
                std::uint64_t y = x;
                while (y < c.end() && differs(y)) ++y;
                changed.add(x, y, none);
                while (y < c.end() && !differs(y)) ++y;
                x = y;
            }
        }
        std::vector<std::pair<std::uint64_t, std::uint64_t>> parts;
        later[c.target].add(c.at, c.end(), [&](std::uint64_t a, std::uint64_t b) { parts.emplace_back(a, b); });
        if (c.kind == kAppended) {
            // Bytes the last change appended at the very end: no record yet,
            // whatever they hold. Records appended earlier that the count
            // takes in are the table's: the write's own, unless another
            // program wrote its own there (or counted its own where the
            // write was to append: theirs_). Those past the count are
            // nobody's.
            if (isLast || c.target != Journal::Table || c.at >= recordsNow_ || theirs_.holds(c.at, c.at + 1)) continue;
            if (parts.size() != 1 || parts[0].first != c.at || parts[0].second != c.end()) continue;
            std::string now = files_[c.target] ? bytesOf(file(c.target), c.at, c.len, paths_[c.target]) : std::string();
            if (now.size() != c.len || appendedSum(now.data(), now.size()) != get32(c.bytes)) moved(false, c.target, c.at, c.end());
            continue;
        }
        // Of the last change: where its bytes as written are (the kill
        // stops a write with what it wrote on one side of what it did not),
        // and how often that turns, over the records no other program
        // changed (and the rest of the change as one).
        std::uint64_t firstWritten = ~std::uint64_t{0}, lastWritten = 0;
        int turns = 0, side = 0;
        auto unitEnd = [&](std::uint64_t x, std::uint64_t end) {
            if (c.target != Journal::Table || !recordLength_) return end;
            if (x < first_) return std::min(end, first_);
            return std::min(end, recordStart(x) + recordLength_);
        };
        // Each byte: 0 as written and as before, 1 as written, 2 as before
        // (the kill stopped the last change before it), 3 neither.
        std::vector<int> states;
        const std::string was = isLast ? prior(k) : std::string();
        for (auto [a, b] : parts) {
            std::string now = files_[c.target] ? bytesOf(file(c.target), a, static_cast<std::size_t>(b - a), paths_[c.target]) : std::string();
            const std::uint64_t end = a + now.size();
            moved(isLast, c.target, end, b);
            for (std::uint64_t u = a; u < end;) {
                const std::uint64_t v = unitEnd(u, end);
                states.assign(static_cast<std::size_t>(v - u), 0);
                bool foreign = false;
                for (std::uint64_t x = u; x < v; ++x) {
                    if (spared(c.target, x)) continue;
                    char n = now[x - a];
                    int& state = states[x - u];
                    if (n == c.bytes[x - c.at]) state = isLast && n != was[x - c.at] ? 1 : 0;
                    else if (isLast && n == was[x - c.at]) state = 2;
                    else state = 3, foreign = true;
                }
                for (std::uint64_t x = u; x < v;) {
                    std::uint64_t y = x;
                    while (y < v && states[y - u] == 3) ++y;
                    moved(isLast, c.target, x, y);
                    if (y == v) break;
                    int state = states[y - u];
                    if (!foreign && state == 1) {
                        firstWritten = std::min(firstWritten, y);
                        lastWritten = y;
                    }
                    if (!foreign && state) {
                        if (side && state != side) ++turns;
                        side = state;
                    }
                    x = y + 1;
                }
                u = v;
            }
        }
        if (!isLast) continue;
        if (turns > 1) {
            // Bytes as written and as before in turn: another program's.
            moved(true, c.target, c.at, c.end());
            if (c.target == Journal::Table) reached_.add(c.at, c.end(), none);
        } else {
            lastBegun_ = lastBegun_ || firstWritten <= lastWritten;
            torn = torn || turns == 1 || (side == 2 && firstWritten > lastWritten);
            if (c.target == Journal::Table && firstWritten <= lastWritten) reached_.add(firstWritten, lastWritten + 1, none);
        }
    }
    last_state_ = lastChanged ? Last::Changed : torn ? Last::Torn : Last::Whole;
}

bool WriteCutShort::movedAround() {
    if (moved_[Journal::Table].empty()) return true;
    if (!first_) return false;
    // Of the header, another program writes back its date, its count (none
    // short of the count the header goes back to: no record taken away),
    // its change counter and its marks; anything else of it is no header
    // of a table the write can go back in.
    for (auto [a, b] : moved_[Journal::Table].ranges()) {
        for (std::uint64_t x = a; x < std::min(b, first_); ++x)
            if (x == 0 || (x >= 8 && x < 16) || (x >= 20 && x != 28)) return false;
    }
    if (moved_[Journal::Table].ranges().front().first < first_) {
        const Change* b = beforeAt(Journal::Table, 4);
        if (!b || !beforeAt(Journal::Table, 7)) return false;
        char n[4];
        for (int i = 0; i < 4; ++i) n[i] = b->bytes[4 + i - b->at];
        // (Nor a count that takes in records the write appended: that
        // program read the write's count, and they cannot go back.)
        const std::uint64_t before = first_ + std::uint64_t{get32(n)} * recordLength_;
        if (recordsNow_ < before || (countedTo_ > before && countedTo_ != ~std::uint64_t{0})) return false;
    }
    for (auto [a, b] : moved_[Journal::Table].ranges()) {
        a = std::max(a, first_);
        if (a >= b) continue;
        for (std::uint64_t from = recordStart(a); from < b; from += recordLength_) {
            const std::uint64_t to = from + recordLength_;
            // Records the write changed: another program's change there is on
            // the write's own values (those the last change was to change but
            // the kill did not reach are as another program found them).
            bool before = false, last = false, reached = false;
            overlaps(changedBefore_, from, to, [&](std::uint64_t, std::uint64_t) { before = true; });
            overlaps(changedLast_, from, to, [&](std::uint64_t, std::uint64_t) { last = true; });
            overlaps(reached_, from, to, [&](std::uint64_t, std::uint64_t) { reached = true; });
            // (One that keeps a byte the last change changed as it wrote it
            // was reached, whatever else that program changed of it.)
            if (last && !reached) reached = keepsLastWritten(from, to);
            if (before || (last && reached)) return false;
            // A record that holds a later record of the write, as it was or
            // as the write put it: a pack moved the records up, and none is
            // where the write left it.
            std::string now = bytesOf(file(Journal::Table), from, static_cast<std::size_t>(recordLength_), paths_[Journal::Table]);
            if (now.size() != recordLength_) continue;
            for (const Change& c : after_) {
                if (c.target != Journal::Table || c.kind != kAfter || c.at > from || c.end() < to) continue;
                for (std::uint64_t r = to; r + recordLength_ <= c.end(); r += recordLength_) {
                    bool was = true;
                    for (std::uint64_t x = r; x < r + recordLength_ && was; ++x) {
                        const Change* w = beforeAt(Journal::Table, x);
                        was = w && w->bytes[x - w->at] == now[x - r];
                    }
                    if (was || std::memcmp(c.bytes + (r - c.at), now.data(), now.size()) == 0) return false;
                }
            }
        }
    }
    // The count the header goes back to must take in every record another
    // program changed.
    if (const Change* b = beforeAt(Journal::Table, 4); b && beforeAt(Journal::Table, 7)) {
        char n[4];
        for (int i = 0; i < 4; ++i) n[i] = b->bytes[4 + i - b->at];
        if (moved_[Journal::Table].ranges().back().second > first_ + std::uint64_t{get32(n)} * recordLength_) return false;
    }
    return true;
}

void WriteCutShort::findChangedByOthers() {
    if (!first_ || !files_[Journal::Table]) return;
    File& table = file(Journal::Table);
    const std::uint64_t size = table.size();
    // Whole records with bytes neither as the write left them nor (its last
    // change, which the kill may have stopped) as before it; not one that
    // begins with the end mark (another program ended the table there).
    auto changed = [&](std::uint64_t x) {
        const std::uint64_t from = recordStart(x);
        if (from + recordLength_ > size || othersChanged_.holds(from, from + recordLength_)) return;
        std::string head = bytesOf(table, from, 1, paths_[Journal::Table]);
        if (head.size() != 1 || head[0] == 0x1A) return;
        // It stands as that program left it: nothing is put back over it.
        othersChanged_.add(from, from + recordLength_, [](std::uint64_t, std::uint64_t) {});
        kept_.add(from, from + recordLength_, [](std::uint64_t, std::uint64_t) {});
    };
    Ranges later;
    for (std::size_t k = after_.size(); k-- > 0;) {
        const Change& c = after_[k];
        if (c.target != Journal::Table || (c.kind != kAfter && c.kind != kAppended)) continue;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> parts;
        later.add(c.at, c.end(), [&](std::uint64_t a, std::uint64_t b) { parts.emplace_back(a, b); });
        if (c.end() <= first_) continue;
        if (c.kind == kAppended) {
            // Only their sum is kept: judged whole, where no later change
            // wrote over them and the file holds them all.
            if (parts.size() != 1 || parts[0].first != c.at || parts[0].second != c.end()) continue;
            std::string now = bytesOf(table, c.at, c.len, paths_[Journal::Table]);
            if (now.size() != c.len || appendedSum(now.data(), now.size()) == get32(c.bytes)) continue;
            for (std::uint64_t x = std::max(c.at, first_); x < c.end(); x = recordStart(x) + recordLength_) changed(x);
            continue;
        }
        const std::string was = k >= last_ ? prior(k) : std::string();
        for (auto [a, b] : parts) {
            a = std::max(a, first_);
            if (a >= b) continue;
            std::string now = bytesOf(table, a, static_cast<std::size_t>(b - a), paths_[Journal::Table]);
            for (std::uint64_t x = a; x < a + now.size(); ++x) {
                const char n = now[x - a];
                if (n != c.bytes[x - c.at] && (was.empty() || n != was[x - c.at])) changed(x);
            }
        }
    }
}

bool WriteCutShort::countChangedPastCount() {
    if (othersChanged_.empty()) return false;
    File& table = file(Journal::Table);
    std::string h = bytesOf(table, 0, 8, paths_[Journal::Table]);
    if (h.size() != 8) return false;
    const std::uint64_t countEnd = first_ + std::uint64_t{get32(h.data() + 4)} * recordLength_;
    const std::uint64_t changedTo = othersChanged_.ranges().back().second;
    if (changedTo <= countEnd) return false;
    char n[4];
    put32(n, static_cast<std::uint32_t>((changedTo - first_) / recordLength_));
    if (!table.write(4, n, 4)) writeFailed(paths_[Journal::Table]);
    return true;
}

void WriteCutShort::putBackAroundMoved() {
    auto none = [](std::uint64_t, std::uint64_t) {};
    for (auto [a, b] : moved_[Journal::Table].ranges()) {
        // The header's bytes that program wrote stand as it wrote them.
        if (a < first_) kept_.add(a, std::min(b, first_), none);
        a = std::max(a, first_);
        if (a < b) kept_.add(recordStart(a), recordStart(b - 1) + recordLength_, none);
    }
    putBack(false);
}

bool WriteCutShort::ended() const {
    for (std::size_t k = last_; k < after_.size(); ++k) {
        const Change& c = after_[k];
        if (c.kind == kAfter && c.target == Journal::Table && c.at == 0 && c.len >= 20 && !(get32(c.bytes + 16) & 1)) return true;
    }
    return false;
}

void WriteCutShort::putBack(bool index) {
    Ranges written[2];
    for (const Change& a : after_)
        if (a.kind == kAfter) written[a.target].add(a.at, a.end(), [](std::uint64_t, std::uint64_t) {});
    // The earliest state of each byte is the one entry that kept it.
    auto restore = [&](int t, bool headerNow) {
        for (const Change& b : before_) {
            if (b.target != t) continue;
            overlaps(written[t], b.at, b.end(), [&](std::uint64_t p, std::uint64_t q) {
                unspared(t, p, q, [&](std::uint64_t x, std::uint64_t y) {
                    if ((t == Journal::Index || (x < 32) == headerNow) && !file(t).write(x, b.bytes + (x - b.at), static_cast<std::size_t>(y - x)))
                        writeFailed(paths_[t]);
                });
            });
        }
    };
    if (index) restore(Journal::Index, false);
    restore(Journal::Table, false);
    restore(Journal::Table, true);
}

bool WriteCutShort::lastIsRecords() const {
    bool any = false;
    for (std::size_t k = last_; k < after_.size(); ++k) {
        const Change& c = after_[k];
        if (c.kind != kAfter) continue;
        if (c.target != Journal::Table || c.at < 32) return false;
        any = true;
    }
    return any;
}

bool WriteCutShort::changedSeveralRecords() const {
    if (!first_) return false;
    std::uint64_t one = ~std::uint64_t{0};
    for (const Ranges* changed : {&changedBefore_, &changedLast_}) {
        for (auto [a, b] : changed->ranges()) {
            for (std::uint64_t from = recordStart(std::max(a, first_)); from < b; from += recordLength_) {
                if (kept_.holds(from, from + recordLength_)) continue;
                if (one != ~std::uint64_t{0} && one != from) return true;
                one = from;
            }
        }
    }
    return false;
}

void WriteCutShort::rewriteLast(bool before) {
    for (std::size_t k = last_; k < after_.size(); ++k) {
        const Change& c = after_[k];
        if (c.kind != kAfter) continue;
        const std::string bytes = before ? prior(k) : std::string(c.bytes, c.len);
        unspared(c.target, c.at, c.end(), [&](std::uint64_t x, std::uint64_t y) {
            if (!file(c.target).write(x, bytes.data() + (x - c.at), static_cast<std::size_t>(y - x))) writeFailed(paths_[c.target]);
        });
    }
}

void WriteCutShort::finishSplitRecords() {
    if (!first_) return;
    const std::uint64_t first = first_, length = recordLength_;
    for (std::size_t k = last_; k < after_.size(); ++k) {
        const Change& c = after_[k];
        if (c.kind != kAfter || c.target != Journal::Table || c.end() <= first) continue;
        std::uint64_t from = std::max(c.at, first);
        std::string now = bytesOf(file(c.target), from, static_cast<std::size_t>(c.end() - from), paths_[c.target]);
        if (now.size() != c.end() - from) continue;
        const std::string prior = this->prior(k);
        for (std::uint64_t r = recordStart(from); r < c.end(); r += length) {
            const std::uint64_t a = std::max(r, from), b = std::min(r + length, c.end());
            if (theirs_.holds(a, a + 1)) continue;
            // (The kill leaves what it wrote of a record on one side of what
            // it did not: bytes of both in turn are another program's.)
            bool written = false, before = false, foreign = false;
            int turns = 0, last = 0;
            for (std::uint64_t x = a; x < b; ++x) {
                char n = now[x - from], was = prior[x - c.at], put = c.bytes[x - c.at];
                int state = n == put && n != was ? 1 : n == was && n != put ? 2 : n != put ? 3 : 0;
                written = written || state == 1;
                before = before || state == 2;
                foreign = foreign || state == 3;
                if (state) {
                    if (last && state != last) ++turns;
                    last = state;
                }
            }
            foreign = foreign || turns > 1;
            if (written && before && !foreign && !file(c.target).write(a, c.bytes + (a - c.at), static_cast<std::size_t>(b - a)))
                writeFailed(paths_[c.target]);
        }
    }
}

// Cuts records a write left past the table's record count (an append cut
// short) when every byte there is one such a write wrote (`ours`, or any
// past the count when unknown), and ends the table with its end mark.
void cutAppended(File& table, const Ranges* ours, const std::string& path) {
    char h[32];
    if (table.read(0, h, sizeof h) != static_cast<long>(sizeof h)) return;
    std::uint64_t count = get32(h + 4), headerLength = get16(h + 8), recordLength = get16(h + 10);
    if (headerLength < 33 || recordLength < 1) return;
    std::uint64_t endMark = headerLength + count * recordLength;
    std::uint64_t size = table.size();
    if (size <= endMark + 1 || (ours && !ours->holds(endMark + 1, size))) return;
    const char mark = 0x1A;
    if (!table.truncate(endMark + 1) || !table.write(endMark, &mark, 1)) writeFailed(path);
}

} // namespace

namespace {

// Appends, after the records the table counts, each whole record of
// `appended` (the last bytes kept of it) from `from` on, counted, and ends
// the table with its end mark.
void appendRest(File& table, const std::vector<Change>& appended, std::uint64_t from, const std::string& path) {
    char h[12];
    if (appended.empty() || table.read(0, h, sizeof h) != static_cast<long>(sizeof h)) return;
    const std::uint64_t first = get16(h + 8), length = get16(h + 10);
    if (first < 33 || length < 1) return;
    std::map<std::uint64_t, const char*> rest;
    for (const Change& c : appended)
        for (std::uint64_t r = c.at; r + length <= c.end(); r += length)
            if (r >= from && r >= first && (r - first) % length == 0) rest[r] = c.bytes + (r - c.at);
    std::uint32_t count = get32(h + 4);
    // (One the table counts in its place as it was appended is there.)
    std::erase_if(rest, [&](const auto& r) {
        return r.first + length <= first + std::uint64_t{count} * length &&
               bytesOf(table, r.first, static_cast<std::size_t>(length), path) == std::string(r.second, static_cast<std::size_t>(length));
    });
    if (rest.empty()) return;
    std::string out;
    out.reserve(rest.size() * length + 1);
    for (const auto& [at, bytes] : rest) out.append(bytes, static_cast<std::size_t>(length));
    out += '\x1A';
    const std::uint64_t at = first + std::uint64_t{count} * length;
    char n[4];
    put32(n, count + static_cast<std::uint32_t>(rest.size()));
    if (!table.write(at, out.data(), out.size()) || !table.truncate(at + out.size()) || !table.write(4, n, 4)) writeFailed(path);
}

// The last record past the table's record count that `namedPast` says an
// index names (another program that counts records by the file's length put
// their keys in it), and within the file; 0 when none.
std::uint32_t lastNamedPastCount(File& table, const Journal::NamedPast& namedPast) {
    char h[12];
    if (!namedPast || table.read(0, h, sizeof h) != static_cast<long>(sizeof h)) return 0;
    const std::uint64_t first = get16(h + 8), length = get16(h + 10);
    if (first < 33 || length < 1) return 0;
    const std::uint32_t count = get32(h + 4);
    const std::uint64_t size = table.size();
    if (size < first + (std::uint64_t{count} + 1) * length) return 0;
    const std::uint64_t whole = (size - first) / length;
    const std::uint32_t named = namedPast(count, static_cast<std::uint32_t>(std::min<std::uint64_t>(whole, 0xFFFFFFFFu)));
    return named <= count || named > whole ? 0 : named;
}

// Counts the records past the table's record count up to the last one an
// index names (lastNamedPastCount): they stand, so no index names a record
// that is gone. True when it counted any.
bool countNamedPastCount(File& table, const Journal::NamedPast& namedPast, const std::string& path) {
    const std::uint32_t named = lastNamedPastCount(table, namedPast);
    if (!named) return false;
    char n[4];
    put32(n, named);
    if (!table.write(4, n, 4)) writeFailed(path);
    return true;
}

} // namespace

Journal::Outcome Journal::recover(const std::string& journalPath, std::uint32_t counter, File& table, File* index, const std::string& indexPath,
                                  bool counterCleared, const NamedPast& namedPast) {
    if (!(counter & 1)) return Outcome::None;
    auto file = fileSystem().open(journalPath, false);
    if (!file) return Outcome::None;
    char head[kHeader];
    if (file->read(0, head, kHeader) != static_cast<long>(kHeader) || get32(head + 8) != counter) return Outcome::None;
    const bool ours = std::memcmp(head, kMark, 8) == 0, pages = std::memcmp(head, kPageMark, 8) == 0;
    if (!ours && (counterCleared || (!pages && std::memcmp(head, kChainMark, 8) != 0))) return Outcome::None;
    if (get32(head + 20) != (ours ? headerSum(head) : sum(head, 20, 0x4A))) return Outcome::None;
    auto entryOk = ours ? entrySum : pages ? pageEntrySum : chainEntrySum;
    const std::uint64_t number = get64(head + 12);
    std::string all = bytesOf(*file, 0, static_cast<std::size_t>(file->size()), journalPath);
    std::vector<Change> before, after;
    std::vector<Change> appendedRecords;  // whole records the write appends, as it appends them
    std::vector<Change> meant;            // records a commit writes in place, as it writes them
    bool session = false;
    // Entries stop at the first that is not whole or belongs to another write
    // (an earlier, longer one left its entries behind).
    for (std::size_t at = kHeader; at + kEntry <= all.size();) {
        const char* e = all.data() + at;
        std::uint32_t kindField = get32(e + 8), len = get32(e + 12);
        int target = static_cast<int>(kindField & 0xFF), kind = ours ? static_cast<int>(kindField >> 8 & 0xFF) : kBefore;
        std::uint32_t body = ours ? bodyOf(kindField, len) : len;
        if (get64(e) != number || target > 1 || kind > kChanged || (!ours && kindField > 1) || len == 0 || (!ours && len > kPage) ||
            at + kEntry + body > all.size() || get32(e + 24) != entryOk(e, e + kEntry, body))
            break;
        Change c{target, kind, static_cast<int>(kindField >> 16), get64(e + 16), len, e + kEntry};
        if (kind == kFound) {
            // Bytes found are as if the write had put them there first.
            for (std::size_t r = 0; r + 13 <= len;) {
                const char* f = e + kEntry + r;
                std::uint32_t n = get32(f + 9);
                session = session || f[0] == kSessionFound;
                if (f[0] == kAppendedRecords && r + 13 + n <= len) appendedRecords.push_back({Table, kAppended, 0, get64(f + 1), n, f + 13});
                if (f[0] == kMeantRecords && r + 13 + n <= len && n) meant.push_back({Table, kAfter, 0, get64(f + 1), n, f + 13});
                if (static_cast<unsigned char>(f[0]) > 1 || r + 13 + n > len) break;
                after.push_back({static_cast<unsigned char>(f[0]), kFound, 0, get64(f + 1), n, f + 13});
                r += 13 + n;
            }
        } else if (kind == kChanged) {
            before.push_back({target, kBefore, c.change, c.at, len, e + kEntry});
            after.push_back({target, kAfter, c.change, c.at, len, e + kEntry + len});
        } else {
            (kind == kBefore ? before : after).push_back(c);
        }
        at += kEntry + body;
    }
    std::unique_ptr<File> opened;
    auto indexed = [](const std::vector<Change>& v) { return std::any_of(v.begin(), v.end(), [](const Change& c) { return c.target == Index; }); };
    if (!index && (indexed(before) || indexed(after))) {
        opened = fileSystem().open(indexPath, false);
        index = opened.get();
    }
    File* files[2] = {&table, index};
    const std::string paths[2] = {journalPath, indexPath};
    auto settled = [&](Outcome o) {
        char zero[kHeader] = {};
        if (!file->write(0, zero, sizeof zero)) writeFailed(journalPath);
        return o;
    };
    if (!ours) {
        // The release before kept whole pages as they were, nothing of what
        // its write put there: put back only when every page is as it kept
        // it (the table's counter aside), so the write had changed nothing.
        for (const Change& p : before) {
            std::string now = files[p.target] ? bytesOf(*files[p.target], p.at, p.len, paths[p.target]) : std::string();
            if (now.size() == p.len && p.target == Table && p.at == 0 && p.len >= 20) {
                char odd[4];
                put32(odd, counter);
                if (std::memcmp(now.data() + 16, odd, 4) == 0) now.replace(16, 4, p.bytes + 16, 4);
            }
            if (now.size() != p.len || std::memcmp(now.data(), p.bytes, p.len) != 0) {
                cutAppended(table, nullptr, journalPath);
                return settled(Outcome::Moved);
            }
        }
        auto header = std::find_if(before.begin(), before.end(), [](const Change& c) { return c.target == Table && c.at == 0 && c.len >= 20; });
        if (header != before.end() && !table.write(16, header->bytes + 16, 4)) writeFailed(journalPath);
        cutAppended(table, nullptr, journalPath);
        return settled(header != before.end() ? Outcome::PutBack : Outcome::Moved);
    }
    // The bytes the write put in the table, in place or past its end.
    Ranges ourBytes, spare;
    for (const Change& c : after)
        if (c.target == Table && c.kind != kFound) ourBytes.add(c.at, c.end(), [](std::uint64_t, std::uint64_t) {});
    if (counterCleared) spare.add(16, 20, [](std::uint64_t, std::uint64_t) {});
    WriteCutShort cut(std::move(before), std::move(after), appendedRecords, meant, files, paths, spare);
    WriteCutShort::Last last = cut.last();
    const bool moved = last == WriteCutShort::Last::Changed || !cut.othersStand();
    // Records the write left past the count go, but those another program
    // that wrote the index since may have taken for records (it counts them
    // by the file's length): the last one its index names and those before
    // it stand, counted.
    auto cutPast = [&] {
        if (cut.indexMoved()) countNamedPastCount(table, namedPast, journalPath);
        cutAppended(table, &ourBytes, journalPath);
    };
    // Another program's work overlaps the write's where neither can go
    // back without losing the other's: its records counted over the write's
    // appends from the count before the write's last change, the header that
    // counts them (overAppends(): its own records, or its changes of the
    // write's, no byte tells which), or its changes of records the write
    // changed (the write cannot go back around them). Where every record
    // the write changed in place is in the file (its last append's end
    // mark written before its last change) and the journal keeps its
    // appends whole, both stand: nothing of the write goes back (that
    // program's records and changes stand as it left them), and the
    // write's appends that the table does not count whole in their places
    // follow the records it counts, from the journal's bytes.
    const bool several = session || cut.changedSeveralRecords();
    if (several && cut.recordsInPlace() && (cut.overAppends() || (moved && cut.recordsReached() && !cut.appendsCounted() && !cut.movedAround()))) {
        // (A block the kill cut part way is finished as it was meant, and
        // those it had not reached as the journal keeps them, but for
        // records that program changed.)
        if (cut.lastIsRecords()) cut.rewriteLast(false);
        cut.finishMeant();
        cut.countChangedPastCount();
        cutPast();
        // (From the first append when the write had not counted, nor
        // written, any.)
        std::uint64_t from = cut.countedTo(), least = from;
        for (const Change& a : appendedRecords) least = std::min(least, a.at);
        if (from == ~std::uint64_t{0}) from = least;
        appendRest(table, appendedRecords, from, journalPath);
        return settled(Outcome::Moved);
    }
    // A write that ended just before its journal was made void, its counter
    // cleared since by another program: nothing to put back.
    if (cut.ended() && last == WriteCutShort::Last::Whole) return settled(Outcome::None);
    if (cut.ended() && cut.lastBegun() && last != WriteCutShort::Last::Changed) {
        // Every change of the write is in place but its last, the header
        // that ends it, cut part way: the write is finished as it meant
        // (another program may have read the count it gives, and worked on
        // its records since).
        cut.rewriteLast(false);
        const bool counted = cut.countChangedPastCount();
        cutPast();
        return settled(moved || counted || cut.othersCounted() ? Outcome::Moved : Outcome::Finished);
    }
    // Another program that wrote the index since made it from the records
    // as the kill left them: they stay so, and its index true to them. But
    // where the write is an exclusive session's commit (its blocks of
    // records written one by one, so the kill may have stopped it before
    // changes the journal never saw) or changed several records, and was
    // cut short, those records are no state the table ever had, and the
    // write goes back whole as when that program wrote no index (the index
    // is not the table's either way); unless that index names records the
    // write left past the count, which then stand, counted.
    const bool keptAsKilled =
        cut.indexMoved() && ((!session && !cut.changedSeveralRecords()) || lastNamedPastCount(table, namedPast) != 0);
    // Another program counted the appends of an exclusive session's commit
    // (or of a write of several records) and wrote the count the write was
    // to write: those records cannot go back, and the commit wrote every
    // record it changed before its appends, so nothing of it goes back: it
    // stands whole, its index as the table's now is judged (below).
    // Its appends that program did not count (the kill stopped them, or that
    // program wrote its own records over them) follow the records the table
    // counts now, from the journal's bytes.
    if ((session || cut.changedSeveralRecords()) && cut.appendsCounted()) {
        if (cut.lastIsRecords()) cut.finishSplitRecords();
        cut.countChangedPastCount();
        cutPast();
        appendRest(table, appendedRecords, cut.appendsCountedTo(), journalPath);
        return settled(Outcome::Moved);
    }
    if (moved && !keptAsKilled && cut.movedAround()) {
        // Another program changed records the write wrote as they were:
        // they stand as it left them, and the rest goes back.
        cut.putBackAroundMoved();
        cut.countChangedPastCount();
        cutAppended(table, &ourBytes, journalPath);
        return settled(Outcome::Moved);
    }
    if (moved) {
        // Another program wrote over the write's own bytes (its header, or
        // records it changed): nothing is put back,
        // but a record the kill left half written that nobody wrote over
        // since, which no program is to read as a record: the last change
        // put back whole where nobody wrote over any of it, else each record
        // it split finished as written (another program may have read its
        // first bytes, its key, as they stand). Another program that wrote
        // the index since (its own upkeep, its rebuild) read the records as
        // the kill left them: they stay so (keptAsKilled), a record split
        // finished, so its index and the table agree.
        if (last == WriteCutShort::Last::Torn && cut.lastIsRecords() && !keptAsKilled) cut.rewriteLast(true);
        else if (cut.lastIsRecords()) cut.finishSplitRecords();
        cut.countChangedPastCount();
        cutPast();
        return settled(Outcome::Moved);
    }
    cut.putBack();
    const bool counted = cut.countChangedPastCount();
    cutAppended(table, &ourBytes, journalPath);
    // Records another program appended and counted since, or changed past
    // the count, are none of the index's.
    return settled(counted || cut.othersCounted() ? Outcome::Moved : Outcome::PutBack);
}

} // namespace table
