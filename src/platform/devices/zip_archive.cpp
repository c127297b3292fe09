/*
 * Lists, checks, unpacks and writes zip archives with libzip, on disk or in memory. Archives on
 * disk are opened by base::openFile and handed over as descriptors, while written ones go through
 * two callback sources, one over a descriptor and one over a string. libzip does the writing
 * inside zip_close, so the state behind a callback must live until the archive is closed or
 * discarded. Unpacking runs in two passes, first checking the entries to be taken and the disk
 * space, then creating files.
 */
#include "platform/devices/zip_archive.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <functional>
#include <set>
#include <system_error>

#include "platform/base/folder_open.hpp"
#include "platform/table/file_system.hpp"

namespace devices {
namespace {

namespace fs = std::filesystem;

// Discarding frees the handle without writing anything, so an early return while a Zip is held
// abandons the pending changes.
struct Discard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, Discard>;


// ZIP_CHECKCONS makes libzip compare the archive's records with one another and refuse it when
// they disagree. Returns an empty Zip on failure, with the reason in `error` when one is given.
Zip openForReading(const fs::path& archive, std::string* error) {
    int code = 0;
    // Opened as every file of the data folder is: a plain file only, no link
    // in the folder followed; the archive then owns the descriptor.
    const int fd = base::openFile(archive, O_RDONLY);
    zip_t* z = fd >= 0 ? zip_fdopen(fd, ZIP_CHECKCONS, &code) : nullptr;
    // libzip takes the descriptor over when the open succeeds; after a failure it is still ours to
    // close.
    if (!z && fd >= 0) ::close(fd);
    if (!z && error) {
        // The path is looked at again just to choose the message: nothing there, not a plain file
        // (a link gets the text of ELOOP, other kinds that of EINVAL), or a plain file that did
        // not open as a zip.
        const base::FileInfo at = base::fileInfo(archive);
        *error = !at.exists()     ? "Archivio inesistente: " + archive.string()
                 : !at.regular()  ? "Archivio non aperto (" + base::refusalText(at.kind == base::FileKind::Link ? ELOOP : EINVAL) +
                                       "): " + archive.string()
                                  : "Il file non e' un archivio zip leggibile: " + archive.string();
    }
    return Zip(z);
}

// What the sources of ours answer: an archive written anew at the close,
// never a copy of the old one in place (no cloning).
zip_int64_t writableSource() {
    // The list of commands is variadic and ends at -1.
    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                          ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                          ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
                                          ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                                          ZIP_SOURCE_REMOVE, -1);
}

// An archive written into a descriptor of ours (opened through the one
// open), in place of libzip's own file beside the archive's name.
struct FdTarget {
    // `at` is where the next write goes and `end` the furthest byte written so far. They differ
    // once libzip seeks back, and the commit cuts the file at `end`, not at `at`.
    int fd = -1;
    std::uint64_t at = 0, end = 0;
    zip_error_t error{};
};

// The callback libzip drives for the archive being written. A failure returns -1 and leaves its
// cause in `t.error`, which libzip then fetches with ZIP_SOURCE_ERROR.
zip_int64_t fdTarget(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    FdTarget& t = *static_cast<FdTarget*>(state);
    auto failed = [&](int code) -> zip_int64_t {
        zip_error_set(&t.error, code, errno);
        return -1;
    };
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return writableSource();
    case ZIP_SOURCE_OPEN:
    // The descriptor is left open on close and free, because writeZip owns it and closes it after
    // the archive is gone.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_READ: return 0;  // a new archive: nothing to read
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // A size of zero tells libzip that there is no earlier archive to parse.
        st->size = 0;
        st->valid = ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&t.error, data, len);
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL: return 0;
    case ZIP_SOURCE_BEGIN_WRITE:
        t.at = t.end = 0;
        return ::ftruncate(t.fd, 0) == 0 ? 0 : failed(ZIP_ER_WRITE);
    case ZIP_SOURCE_WRITE: {
        const char* p = static_cast<const char*>(data);
        zip_uint64_t left = len;
        while (left > 0) {
            // pwrite may take less than asked: with 65536 bytes left and 40000 taken, the loop
            // goes on with 25536 from the new offset. An interrupted call is repeated.
            const ssize_t n = ::pwrite(t.fd, p, left, static_cast<off_t>(t.at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return failed(ZIP_ER_WRITE);
            p += n;
            left -= static_cast<zip_uint64_t>(n);
            t.at += static_cast<std::uint64_t>(n);
        }
        // After 1000 bytes, a seek back to 0 and a rewrite of 30, `at` is 30 but `end` stays 1000,
        // so the tail is kept at the commit.
        t.end = std::max(t.end, t.at);
        return static_cast<zip_int64_t>(len);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        // `data` carries the offset and what it is relative to. The library works out the position
        // and sets the error when it falls outside 0 to `end`.
        const zip_int64_t to = zip_source_seek_compute_offset(t.at, t.end, data, len, &t.error);
        if (to < 0) return -1;
        t.at = static_cast<std::uint64_t>(to);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(t.at);
    // The sync is part of the commit, so zip_close reports success only once the bytes have been
    // handed to the disk; a failed sync fails the close.
    case ZIP_SOURCE_COMMIT_WRITE: return ::ftruncate(t.fd, static_cast<off_t>(t.end)) == 0 && ::fsync(t.fd) == 0 ? 0 : failed(ZIP_ER_WRITE);
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE: return ::ftruncate(t.fd, 0) == 0 ? 0 : failed(ZIP_ER_WRITE);
    default: zip_error_set(&t.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// The source of an archive in memory: reads from the caller's bytes, writes
// into a string of its own (the archive written anew, never in place).
struct MemoryArchive {
    // `in` is a view: the caller's bytes must stay in place and unchanged while the archive is
    // open, since entries are read from them on demand. The new archive grows in `out`, apart from
    // `in`, because libzip copies unchanged entries from the old bytes while writing the new ones.
    std::string_view in;
    std::uint64_t readAt = 0;
    std::string out;
    std::uint64_t writeAt = 0;
    bool committed = false;
    zip_error_t error{};
};

zip_int64_t memoryArchive(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    MemoryArchive& m = *static_cast<MemoryArchive*>(state);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return writableSource();
    case ZIP_SOURCE_OPEN: m.readAt = 0; return 0;
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_READ: {
        // The position is clamped to the size before the subtraction, which therefore cannot wrap.
        // With 10 bytes and readAt 8, a request for 4 gives 2, and the next gives 0, the end of
        // the data.
        const std::uint64_t n = std::min<std::uint64_t>(len, m.in.size() - std::min<std::uint64_t>(m.readAt, m.in.size()));
        if (n > 0) std::memcpy(data, m.in.data() + m.readAt, n);
        m.readAt += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = m.in.size();
        st->valid = ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&m.error, data, len);
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t to = zip_source_seek_compute_offset(m.readAt, m.in.size(), data, len, &m.error);
        if (to < 0) return -1;
        m.readAt = static_cast<std::uint64_t>(to);
        return 0;
    }
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(m.readAt);
    case ZIP_SOURCE_BEGIN_WRITE:
        m.out.clear();
        m.writeAt = 0;
        return 0;
    case ZIP_SOURCE_WRITE: {
        // The string grows only when the write passes its end: 4 bytes at position 10 of 100
        // overwrite in place and leave the size at 100.
        if (m.out.size() < m.writeAt + len) m.out.resize(static_cast<std::size_t>(m.writeAt + len));
        std::memcpy(m.out.data() + m.writeAt, data, len);
        m.writeAt += len;
        return static_cast<zip_int64_t>(len);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t to = zip_source_seek_compute_offset(m.writeAt, m.out.size(), data, len, &m.error);
        if (to < 0) return -1;
        m.writeAt = static_cast<std::uint64_t>(to);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(m.writeAt);
    // close() reads this flag to choose between `out` and the bytes it was given.
    case ZIP_SOURCE_COMMIT_WRITE: m.committed = true; return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE: m.out.clear(); return 0;
    default: zip_error_set(&m.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// nullopt when the entry cannot be described or has no name. A size or time the archive does not
// give becomes 0.
std::optional<ZipEntry> entryAt(zip_t* z, zip_uint64_t i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) return std::nullopt;
    ZipEntry e;
    e.name = st.name;
    e.folder = !e.name.empty() && e.name.back() == '/';
    e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    e.mtime = (st.valid & ZIP_STAT_MTIME) ? static_cast<std::int64_t>(st.mtime) : 0;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
        // Archives made on Unix keep the file mode in the upper 16 bits. 0xA1FF0000 gives 0xA1FF,
        // octal 120777, whose type bits 120000 mean a symbolic link. A type of 0 means none was
        // recorded and passes as an ordinary entry.
        const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
        if (type != 0 && type != S_IFREG && type != S_IFDIR) e.link = true;
    }
    return e;
}

// The entry's path below the destination: its components without "." ones.
fs::path relativePath(const std::string& name) {
    fs::path out;
    std::size_t b = 0;
    // Both slashes separate, and empty parts are dropped: "a//./b\c" becomes a/b/c. A ".." is kept
    // as it stands, so a name must have passed unsafeEntryName before its path is used for
    // writing.
    while (b <= name.size()) {
        std::size_t e = name.find_first_of("/\\", b);
        if (e == std::string::npos) e = name.size();
        const std::string part = name.substr(b, e - b);
        if (!part.empty() && part != ".") out /= part;
        b = e + 1;
    }
    return out;
}

// Changes ASCII letters alone; the bytes of accented letters in UTF-8 stay as they are.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Writes one entry into a new file at `target`, never more bytes than the
// entry declares; "" or what failed.
std::string extractFile(zip_t* z, zip_uint64_t i, const ZipEntry& entry, const fs::path& target) {
    // A file already there is refused, not overwritten.
    if (base::fileExists(target)) return "File non creabile: " + target.string();
    const std::unique_ptr<table::File> out = table::fileSystem().open(target.string(), true);
    if (!out) return "File non creabile: " + target.string();
    std::string failure;
    zip_file_t* in = zip_fopen_index(z, i, 0);
    if (!in) failure = "Voce dell'archivio non leggibile: " + entry.name;
    std::uint64_t total = 0;
    std::string buffer(std::size_t{1} << 16, '\0');
    while (failure.empty()) {
        // One byte past what is left is asked for: an entry longer than it
        // declares is found without writing its excess.
        const std::uint64_t left = entry.size - total;
        // For an entry declared as 100 bytes the first request is for 101. If 100 come, the next
        // request is for 1 and must yield 0; if 101 come, the entry is reported as damaged before
        // that block is written.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left + 1));
        const zip_int64_t n = zip_fread(in, buffer.data(), want);
        if (n < 0 || static_cast<std::uint64_t>(n) > left) {
            failure = "Voce dell'archivio danneggiata: " + entry.name;
            break;
        }
        if (n == 0) break;
        if (!out->write(total, buffer.data(), static_cast<std::size_t>(n))) {
            failure = "Scrittura non riuscita (disco pieno?): " + target.string();
            break;
        }
        total += static_cast<std::uint64_t>(n);
    }
    if (in) zip_fclose(in);
    // The opposite case: the data ended before the declared size.
    if (failure.empty() && total != entry.size) failure = "Voce dell'archivio danneggiata: " + entry.name;
    // With no recorded time the file keeps the time of its creation here.
    if (failure.empty() && entry.mtime > 0) {
        const auto when = std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(static_cast<std::time_t>(entry.mtime)));
        base::setFileTime(target, when);
    }
    return failure;
}

// The name as a message shows it: a control byte as "?".
std::string shown(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return name;
}

} // namespace

// `archive` is null when the bytes could not be opened and again after a successful close().
struct ZipInMemory::State {
    MemoryArchive memory;
    zip_t* archive = nullptr;
};

// libzip keeps the address of `memory` for its callbacks. State sits on the heap, so that address
// holds for the life of the object.
ZipInMemory::ZipInMemory(std::string_view bytes) : s_(std::make_unique<State>()) {
    s_->memory.in = bytes;
    zip_error_init(&s_->memory.error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_function_create(&memoryArchive, &s_->memory, &error);
    s_->archive = src ? zip_open_from_source(src, 0, &error) : nullptr;
    // An opened archive owns its source; after a failed open the source is still ours to free.
    if (src && !s_->archive) zip_source_free(src);
    zip_error_fini(&error);
}

ZipInMemory::~ZipInMemory() {
    // Discarding comes first, because it still calls memoryArchive, which uses the error released
    // below.
    if (s_->archive) zip_discard(s_->archive);
    zip_error_fini(&s_->memory.error);
}

zip* ZipInMemory::archive() const { return s_->archive; }

// nullopt when there is no open archive or the writing failed. After a failure the handle stays
// valid and the destructor discards it; after a success libzip has freed it, hence the null.
std::optional<std::string> ZipInMemory::close() {
    if (!s_->archive) return std::nullopt;
    s_->memory.committed = false;
    const bool written = zip_close(s_->archive) == 0;
    if (!written) return std::nullopt;
    s_->archive = nullptr;
    // An archive without a change is not written again: it is what was read.
    if (!s_->memory.committed) return std::string(s_->memory.in);
    return std::move(s_->memory.out);
}

// Returns "" or what failed. Adding a file just registers its source: the contents are read and
// compressed in zip_close, so the sources stay open until then.
std::string writeZip(const fs::path& archive, const std::vector<ZipSource>& files) {
    FdTarget target;
    // O_TRUNC empties an archive already at this path at once, before the first source is opened.
    target.fd = base::openFile(archive, O_RDWR | O_CREAT | O_TRUNC);
    if (target.fd < 0) return "Archivio non creabile: " + archive.string() + " (" + base::refusalText(errno) + ")";
    // Declared before `z` and so destroyed after it: discarding the archive still calls fdTarget,
    // which needs `target`.
    struct Closed {
        FdTarget& t;
        ~Closed() {
            ::close(t.fd);
            zip_error_fini(&t.error);
        }
    } closed{target};
    zip_error_init(&target.error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* into = zip_source_function_create(&fdTarget, &target, &error);
    zip_t* made = into ? zip_open_from_source(into, ZIP_TRUNCATE, &error) : nullptr;
    if (!made) {
        const std::string why = zip_error_strerror(&error);
        if (into) zip_source_free(into);
        zip_error_fini(&error);
        return "Archivio non creabile: " + archive.string() + " (" + why + ")";
    }
    zip_error_fini(&error);
    Zip z(made);
    for (const ZipSource& f : files) {
        // Each file read through a descriptor of the one open; the archive
        // owns it from here.
        const int fd = base::openFile(f.file, O_RDONLY);
        std::FILE* in = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
        if (!in) {
            if (fd >= 0) ::close(fd);
            return "File non leggibile: " + f.file.string();
        }
        // The range 0, -1 takes the stream from its start to its end. From here the source owns
        // `in` and closes it when freed.
        zip_source_t* src = zip_source_filep(z.get(), in, 0, -1);
        if (!src) {
            std::fclose(in);
            return "File non leggibile: " + f.file.string();
        }
        // On success the archive owns the source, on failure it is freed here. With
        // ZIP_FL_OVERWRITE a second file under the same name replaces the first.
        if (zip_file_add(z.get(), f.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            return "Archivio non creabile: " + archive.string() + " (" + zip_strerror(z.get()) + ")";
        }
    }
    // The archive is written into the descriptor at the close, and synced.
    if (zip_close(z.get()) != 0) {
        // A failed zip_close leaves the handle alive, so its error can be read here and the Zip
        // then discards it.
        const std::string why = zip_strerror(z.get());
        return "Archivio non creabile: " + archive.string() + " (" + why + ")";
    }
    // zip_close has already freed the handle; releasing it keeps Discard from freeing it again.
    z.release();
    return {};
}

// Entries come in archive order. One that cannot be described fails the whole list, so a result
// has no gaps.
std::optional<std::vector<ZipEntry>> listZip(const fs::path& archive, std::string* error) {
    Zip z = openForReading(archive, error);
    if (!z) return std::nullopt;
    std::vector<ZipEntry> out;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        std::optional<ZipEntry> e = entryAt(z.get(), static_cast<zip_uint64_t>(i));
        if (!e) {
            if (error) *error = "Il file non e' un archivio zip leggibile: " + archive.string();
            return std::nullopt;
        }
        out.push_back(std::move(*e));
    }
    return out;
}

// "" when the name may be used below a destination folder, else the reason. Control bytes are
// ruled out early, which lets the later messages show the name as it is.
std::string unsafeEntryName(const std::string& name) {
    if (name.empty()) return "Voce senza nome nell'archivio.";
    if (name[0] == '/' || name[0] == '\\') return "Percorso assoluto nell'archivio: " + shown(name);
    for (unsigned char c : name)
        if (c < 32 || c == 127) return "Nome non valido nell'archivio: " + shown(name);
    // A colon could name a drive, as in "C:file".
    if (name.find(':') != std::string::npos) return "Unita' o nome non valido nell'archivio: " + name;
    std::size_t b = 0;
    while (b <= name.size()) {
        std::size_t e = name.find_first_of("/\\", b);
        if (e == std::string::npos) e = name.size();
        // Whole components are compared: "a/../b" is refused, "a..b" passes.
        if (name.compare(b, e - b, "..") == 0) return "Percorso esterno alla cartella nell'archivio: " + name;
        b = e + 1;
    }
    // Catches names made of nothing but dots and slashes, such as "./", which would point at the
    // destination folder itself.
    if (relativePath(name).empty()) return "Nome non valido nell'archivio: " + name;
    return {};
}

// One string per entry, at the entry's own index; folders and links get an empty one to keep the
// positions aligned. With `bytes` at 8, an entry of 5 bytes gives 5 and one of 100 gives 8.
std::optional<std::vector<std::string>> readZipHeads(const fs::path& archive, std::size_t bytes, std::string* error) {
    Zip z = openForReading(archive, error);
    if (!z) return std::nullopt;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    std::vector<std::string> out;
    for (zip_int64_t i = 0; i < n; ++i) {
        const std::optional<ZipEntry> e = entryAt(z.get(), static_cast<zip_uint64_t>(i));
        if (!e) {
            if (error) *error = "Il file non e' un archivio zip leggibile: " + archive.string();
            return std::nullopt;
        }
        std::string head;
        if (!e->folder && !e->link) {
            head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, e->size)));
            zip_file_t* in = zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0);
            std::size_t got = 0;
            // A read may return less than asked, so it is repeated until the head is full. Running
            // dry earlier means that the entry holds less than it declares.
            while (in && got < head.size()) {
                const zip_int64_t r = zip_fread(in, head.data() + got, head.size() - got);
                if (r <= 0) break;
                got += static_cast<std::size_t>(r);
            }
            if (in) zip_fclose(in);
            if (!in || got < head.size()) {
                if (error) *error = "Voce dell'archivio danneggiata: " + shown(e->name);
                return std::nullopt;
            }
        }
        out.push_back(std::move(head));
    }
    return out;
}

// Unpacks each plain entry to its end and throws the data away. Reading to the end matters,
// because that is where libzip compares the checksum and answers a mismatch with a negative count.
std::string verifyZip(const fs::path& archive) {
    std::string why;
    Zip z = openForReading(archive, &why);
    if (!z) return why;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    std::string buffer(std::size_t{1} << 16, '\0');
    for (zip_int64_t i = 0; i < n; ++i) {
        const std::optional<ZipEntry> e = entryAt(z.get(), static_cast<zip_uint64_t>(i));
        if (!e) return "Il file non e' un archivio zip leggibile: " + archive.string();
        if (e->folder || e->link) continue;
        zip_file_t* in = zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0);
        if (!in) return "Voce dell'archivio danneggiata: " + shown(e->name);
        std::uint64_t got = 0;
        zip_int64_t r = 0;
        while ((r = zip_fread(in, buffer.data(), buffer.size())) > 0) got += static_cast<std::uint64_t>(r);
        zip_fclose(in);
        if (r < 0 || got != e->size) return "Voce dell'archivio danneggiata: " + shown(e->name);
    }
    return {};
}

// Nothing is created until every taken entry has passed the checks, so a bad name or a lack of
// space leaves the folder untouched. A failure in the second pass leaves in place what was already
// written.
std::optional<std::vector<fs::path>> extractZip(const fs::path& archive, const fs::path& folder,
                                                std::string* error, const std::function<bool(const ZipEntry&)>& take) {
    auto fail = [error](std::string why) -> std::optional<std::vector<fs::path>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string why;
    Zip z = openForReading(archive, &why);
    if (!z) return fail(why);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    std::vector<ZipEntry> entries;
    std::set<std::string> seen;
    std::uint64_t bytes = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        std::optional<ZipEntry> e = entryAt(z.get(), static_cast<zip_uint64_t>(i));
        if (!e) return fail("Il file non e' un archivio zip leggibile: " + archive.string());
        if (take && !take(*e)) {
            // The entry keeps its place in the vector, because the second pass uses the position
            // as the index in the archive: with entry 1 skipped, entry 2 is still read as 2. The
            // empty name is a clear mark, since unsafeEntryName refuses one for a taken entry.
            e->name.clear();  // left in the archive
            entries.push_back(std::move(*e));
            continue;
        }
        if (std::string u = unsafeEntryName(e->name); !u.empty()) return fail(u);
        if (e->link) return fail("Collegamento o file speciale nell'archivio: " + e->name);
        // Names are compared as cleaned paths in capitals: "Doc/A.txt" and "doc//a.txt" both
        // become DOC/A.TXT and clash, as they would on a file system that ignores case.
        if (!seen.insert(upper(relativePath(e->name).generic_string())).second)
            return fail("Nome doppio nell'archivio: " + e->name);
        bytes += e->size;
        entries.push_back(std::move(*e));
    }
    const std::optional<std::uint64_t> space = base::freeSpace(folder);
    // When the free space cannot be told the check is passed over, and a full disk shows up as a
    // failed write.
    if (space && bytes > *space) return fail("Spazio su disco insufficiente per l'archivio.");

    std::vector<fs::path> written;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ZipEntry& e = entries[i];
        if (e.name.empty()) continue;
        const fs::path rel = relativePath(e.name);
        const fs::path target = folder / rel;
        if (e.folder) {
            if (!base::makeFolders(target)) return fail("Cartella non creabile: " + target.string());
            continue;
        }
        // An archive need not list its folders, so the parents of a file are made here.
        if (rel.has_parent_path() && !base::makeFolders(target.parent_path()))
            return fail("Cartella non creabile: " + target.parent_path().string());
        if (std::string f = extractFile(z.get(), static_cast<zip_uint64_t>(i), e, target); !f.empty()) return fail(f);
        // The result holds paths relative to `folder`, for files alone; folders are created but
        // not reported.
        written.push_back(rel);
    }
    return written;
}

} // namespace devices
