#include "platform/devices/workbook_reader.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/devices/xml_guard.hpp"

namespace devices {

namespace {

// What each part may unpack to. The sheet and its shared strings are read as
// a stream, so their budget bounds the time a hostile package can take; the
// small parts (relationships, the workbook's sheet list) are parsed whole.
constexpr zip_uint64_t kMaxSmallPart = 4u * 1024u * 1024u;
constexpr zip_uint64_t kMaxStringsPart = 64u * 1024u * 1024u;
constexpr zip_uint64_t kMaxSheetPart = 256u * 1024u * 1024u;
// What the package may hold as a file.
constexpr std::uint64_t kMaxPackage = std::uint64_t{64} << 20;

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct DocFreer {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct ReaderFreer {
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;
using Doc = std::unique_ptr<xmlDoc, DocFreer>;
using Reader = std::unique_ptr<xmlTextReader, ReaderFreer>;
using ZipFile = std::unique_ptr<zip_file_t, FileCloser>;

bool named(const xmlNode* n, const char* local) {
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}

std::string attr(const xmlNode* n, const char* local, bool namespaced = false) {
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char*>(a->name), local) != 0) continue;
        if (namespaced != (a->ns != nullptr)) continue;
        if (a->children && a->children->content) return reinterpret_cast<const char*>(a->children->content);
        return {};
    }
    return {};
}

const xmlNode* child(const xmlNode* n, const char* local) {
    for (const xmlNode* c = n->children; c; c = c->next)
        if (named(c, local)) return c;
    return nullptr;
}

// Resolves a relationship target against the folder of the part that names it.
std::string resolve(const std::string& base, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string folder = base.substr(0, base.rfind('/') + 1);
    std::string rest = target;
    while (rest.rfind("../", 0) == 0) {
        rest.erase(0, 3);
        if (!folder.empty()) folder.erase(folder.find_last_of('/', folder.size() - 2) + 1);
    }
    return folder + rest;
}

// The relationships file of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string relsOf(const std::string& part) {
    const auto slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

// A part being unpacked, byte by byte counted against its budget, whatever
// size the package declares for it.
struct PartStream {
    zip_file_t* file = nullptr;
    zip_uint64_t left = 0;
    bool over = false, failed = false;

    // The parser's read callback: at most len bytes, -1 past the budget or
    // on a read error.
    static int read(void* context, char* buf, int len) {
        auto* p = static_cast<PartStream*>(context);
        if (len <= 0) return 0;
        const zip_int64_t got = zip_fread(p->file, buf, static_cast<zip_uint64_t>(len));
        if (got < 0) {
            p->failed = true;
            return -1;
        }
        if (static_cast<zip_uint64_t>(got) > p->left) {
            p->over = true;
            return -1;
        }
        p->left -= static_cast<zip_uint64_t>(got);
        return static_cast<int>(got);
    }
};

void quiet(void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}

// The text of an attribute of the reader's current element ("" when absent).
std::string readerAttr(xmlTextReader* r, const char* name) {
    xmlChar* v = xmlTextReaderGetAttribute(r, reinterpret_cast<const xmlChar*>(name));
    if (!v) return {};
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

bool isText(int type) {
    return type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA || type == XML_READER_TYPE_WHITESPACE ||
           type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE;
}

// The column letters of a column number, as in the messages ("XFD").
std::string columnName(int col) {
    std::string s;
    for (; col > 0; col = (col - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (col - 1) % 26));
    return s;
}

} // namespace

struct SheetLoader {
    zip_t* zip;
    std::string error;

    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // The part opened for reading; nullptr when the package has no such part.
    ZipFile openPart(const std::string& name) { return ZipFile(zip_fopen(zip, name.c_str(), 0)); }

    // A small part's bytes; nullopt when it is missing, unreadable or too large.
    std::optional<std::string> part(const std::string& name) {
        ZipFile f = openPart(name);
        if (!f) return std::nullopt;
        PartStream in{f.get(), kMaxSmallPart};
        std::string bytes;
        char buf[16384];
        for (int got; (got = PartStream::read(&in, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(got));
        if (in.over || in.failed) {
            fail((in.over ? "parte troppo grande: " : "parte illeggibile: ") + name);
            return std::nullopt;
        }
        return bytes;
    }

    Doc parse(const std::string& name, bool required) {
        const auto bytes = part(name);
        if (!bytes) {
            if (required) fail("parte mancante: " + name);
            return nullptr;
        }
        if (!xmlBeyond(*bytes).empty()) {
            fail("parte troppo grande: " + name);
            return nullptr;
        }
        Doc doc(readXml(*bytes, name.c_str(), XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
        if (!doc || !xmlDocGetRootElement(doc.get())) {
            fail("XML non valido: " + name);
            return nullptr;
        }
        return doc;
    }

    // Reads a streamed part element by element: `element(reader, open)` for
    // each start tag (open: the elements around it, innermost last),
    // `text(value, open)` for each text; either returns false to stop with
    // the error it has set. False when the part is missing (required), not
    // well-formed, beyond its budget, or stopped.
    template <class OnElement, class OnText>
    bool stream(const std::string& name, zip_uint64_t budget, OnElement element, OnText text) {
        ZipFile f = openPart(name);
        if (!f) return fail("parte mancante: " + name);
        PartStream in{f.get(), budget};
        guardXmlLoads();
        Reader r(xmlReaderForIO(&PartStream::read, nullptr, &in, name.c_str(), nullptr,
                                safeXmlOptions(XML_PARSE_NOERROR | XML_PARSE_NOWARNING)));
        if (!r) return fail("XML non valido: " + name);
        xmlTextReaderSetErrorHandler(r.get(), quiet, nullptr);
        std::vector<std::string> open;
        int more;
        while ((more = xmlTextReaderRead(r.get())) == 1) {
            const int type = xmlTextReaderNodeType(r.get());
            if (type == XML_READER_TYPE_ELEMENT) {
                const xmlChar* local = xmlTextReaderConstLocalName(r.get());
                const std::string tag = local ? reinterpret_cast<const char*>(local) : "";
                if (!element(r.get(), tag, open)) return false;
                if (!xmlTextReaderIsEmptyElement(r.get())) open.push_back(tag);
            } else if (type == XML_READER_TYPE_END_ELEMENT) {
                if (!open.empty()) open.pop_back();
            } else if (isText(type)) {
                const xmlChar* v = xmlTextReaderConstValue(r.get());
                if (v && !text(reinterpret_cast<const char*>(v), open)) return false;
            }
        }
        if (in.over) return fail("parte troppo grande: " + name);
        if (in.failed) return fail("parte illeggibile: " + name);
        if (more != 0) return fail("XML non valido: " + name);
        return true;
    }

    // Relationship id -> target part of the relationships of `owner`, with the
    // type's last path element (worksheet, sharedStrings, officeDocument).
    struct Rel {
        std::string id, type, target;
    };
    std::vector<Rel> rels(const std::string& owner, const std::string& relsPart) {
        std::vector<Rel> out;
        Doc d = parse(relsPart, false);
        if (!d) return out;
        for (const xmlNode* r = xmlDocGetRootElement(d.get())->children; r; r = r->next) {
            if (!named(r, "Relationship")) continue;
            std::string type = attr(r, "Type");
            type = type.substr(type.rfind('/') + 1);
            out.push_back({attr(r, "Id"), type, resolve(owner, attr(r, "Target"))});
        }
        return out;
    }

    // The shared strings: each <si>'s <t>, or the <t> of every run (phonetic
    // runs left out).
    bool sharedStrings(const std::string& name, std::vector<std::string>& shared) {
        return stream(
            name, kMaxStringsPart,
            [&](xmlTextReader*, const std::string& tag, const std::vector<std::string>& open) {
                if (tag != "si" || open.size() != 1) return true;
                if (shared.size() >= kMaxCells) return fail("troppe stringhe nella cartella");
                shared.emplace_back();
                return true;
            },
            [&](const char* v, const std::vector<std::string>& open) {
                // sst > si > t, or sst > si > r > t
                const bool item = open.size() >= 3 && open[1] == "si" &&
                                  ((open.size() == 3 && open[2] == "t") ||
                                   (open.size() == 4 && open[2] == "r" && open[3] == "t"));
                if (item && !shared.empty()) shared.back() += v;
                return true;
            });
    }

    // The cell being read.
    struct Pending {
        bool open = false;
        std::string ref, type, value, inlineText;
        bool hasValue = false, hasInline = false;
    };

    bool sheetCells(const std::string& name, const std::vector<std::string>& shared, WorkbookSheet& sheet) {
        int rowNo = 0, colNo = 0;
        std::size_t cells = 0, text = 0;
        Pending c;
        auto textOver = [&] { return fail("il foglio ha piu' di " + std::to_string(kMaxCellText >> 20) + " MB di testo"); };
        // Stores the cell read so far; false (with the error) when it is not a
        // value the sheet may hold.
        auto finish = [&]() -> bool {
            if (!c.open) return true;
            c.open = false;
            WorkbookCell cell;
            if (c.type == "inlineStr") {
                if (c.hasInline) cell = {WorkbookCell::Kind::Text, std::move(c.inlineText), 0};
            } else if (c.hasValue) {
                if (c.type == "s") {
                    std::size_t i = 0;
                    const auto [p, ec] = std::from_chars(c.value.data(), c.value.data() + c.value.size(), i);
                    if (ec != std::errc() || p != c.value.data() + c.value.size() || c.value.empty() ||
                        i >= shared.size())
                        return fail("stringa condivisa mancante nella cella " + c.ref);
                    cell = {WorkbookCell::Kind::Text, shared[i], 0};
                } else if (c.type == "str") {
                    cell = {WorkbookCell::Kind::Text, std::move(c.value), 0};
                } else if (c.type == "b") {
                    cell = {WorkbookCell::Kind::Logical, c.value, c.value == "1" ? 1.0 : 0.0};
                } else if (c.type == "e") {
                    cell = {WorkbookCell::Kind::Error, c.value, 0};
                } else {
                    const std::optional<double> d = base::ParseNumber(c.value);
                    if (!d) return fail("numero non valido nella cella " + c.ref);
                    cell = {WorkbookCell::Kind::Number, c.value, *d};
                }
            }
            if (cell.empty()) return true;
            if (++cells > kMaxCells) return fail("il foglio ha piu' di " + std::to_string(kMaxCells) + " celle");
            if ((text += cell.text.size()) > kMaxCellText) return textOver();
            auto& rows = sheet.rows_;
            if (rows.empty() || rows.back().row != rowNo) rows.push_back({rowNo, {}});
            rows.back().cells.emplace_back(colNo, std::move(cell));
            return true;
        };
        const bool read = stream(
            name, kMaxSheetPart,
            [&](xmlTextReader* r, const std::string& tag, const std::vector<std::string>& open) {
                if (open.size() == 2 && open[1] == "sheetData" && tag == "row") {
                    if (!finish()) return false;
                    const std::string n = readerAttr(r, "r");
                    if (n.empty()) {
                        ++rowNo;
                    } else {
                        const auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), rowNo);
                        if (ec == std::errc::result_out_of_range) rowNo = kMaxRow + 1;
                        else if (ec != std::errc() || p != n.data() + n.size() || rowNo < 1)
                            return fail("riga non valida nel foglio");
                    }
                    if (rowNo > kMaxRow) return fail("il foglio ha righe oltre la " + std::to_string(kMaxRow));
                    colNo = 0;
                    return true;
                }
                if (open.size() == 3 && open[1] == "sheetData" && open[2] == "row" && tag == "c") {
                    if (!finish()) return false;
                    c = Pending();
                    c.ref = readerAttr(r, "r");
                    if (c.ref.empty()) {
                        ++colNo;
                    } else if (const auto rc = cellReference(c.ref)) {
                        colNo = rc->second;
                    } else {
                        return fail("riferimento di cella non valido: " + c.ref);
                    }
                    if (colNo > kMaxColumn)
                        return fail("il foglio ha colonne oltre la " + columnName(kMaxColumn));
                    c.type = readerAttr(r, "t");
                    c.open = true;
                    return xmlTextReaderIsEmptyElement(r) ? finish() : true;
                }
                if (c.open && open.size() == 4 && open[3] == "c") {
                    if (tag == "v") c.hasValue = true;
                    if (tag == "is") c.hasInline = true;
                }
                return true;
            },
            [&](const char* v, const std::vector<std::string>& open) {
                // worksheet > sheetData > row > c > v, or c > is > t, or c > is > r > t
                if (!c.open || open.size() < 5 || open[3] != "c") return true;
                std::string* into = nullptr;
                if (open.size() == 5 && open[4] == "v") into = &c.value;
                else if (open[4] == "is" && ((open.size() == 6 && open[5] == "t") ||
                                             (open.size() == 7 && open[5] == "r" && open[6] == "t")))
                    into = &c.inlineText;
                if (!into) return true;
                // The cell's text counts against the sheet's as it is read: a
                // value of many runs, or of text split into many nodes, is
                // refused at the bound, never held whole first.
                const std::size_t n = std::strlen(v);
                if (text + c.value.size() + c.inlineText.size() + n > kMaxCellText) return textOver();
                into->append(v, n);
                return true;
            });
        if (!read || !finish()) return false;
        // Rows and cells in order, a cell given twice keeping its last value.
        auto& rows = sheet.rows_;
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
        std::vector<WorkbookSheet::Row> merged;
        for (auto& row : rows) {
            if (!merged.empty() && merged.back().row == row.row)
                for (auto& cell : row.cells) merged.back().cells.push_back(std::move(cell));
            else
                merged.push_back(std::move(row));
        }
        for (auto& row : merged) {
            auto& cs = row.cells;
            std::stable_sort(cs.begin(), cs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<std::pair<int, WorkbookCell>> kept;
            for (auto& cell : cs) {
                if (!kept.empty() && kept.back().first == cell.first) kept.back() = std::move(cell);
                else kept.push_back(std::move(cell));
            }
            cs = std::move(kept);
        }
        rows = std::move(merged);
        return true;
    }

    // The workbook's first sheet: its part, its name and the workbook's
    // relationships; false (with the error) when there is none.
    struct FirstSheet {
        std::string part, name;
        std::vector<Rel> wbRels;
    };
    bool locate(FirstSheet& out) {
        std::string workbook = "xl/workbook.xml";
        for (const Rel& r : rels("", "_rels/.rels"))
            if (r.type == "officeDocument") workbook = r.target;
        Doc wb = parse(workbook, true);
        if (!wb) return false;
        out.wbRels = rels(workbook, relsOf(workbook));
        if (const xmlNode* sheets = child(xmlDocGetRootElement(wb.get()), "sheets"))
            if (const xmlNode* first = child(sheets, "sheet")) {
                out.name = attr(first, "name");
                const std::string rid = attr(first, "id", true);
                for (const Rel& r : out.wbRels)
                    if (r.id == rid) out.part = r.target;
            }
        return !out.part.empty() || fail("nessun foglio nella cartella");
    }

    std::optional<WorkbookSheet> load() {
        FirstSheet first;
        if (!locate(first)) return std::nullopt;
        const std::vector<Rel>& wbRels = first.wbRels;
        const std::string& sheetPart = first.part;
        WorkbookSheet sheet;
        sheet.name_ = first.name;

        std::vector<std::string> shared;
        for (const Rel& r : wbRels)
            if (r.type == "sharedStrings" && !sharedStrings(r.target, shared)) return std::nullopt;
        if (!sheetCells(sheetPart, shared, sheet)) return std::nullopt;
        return sheet;
    }
};

std::optional<std::pair<int, int>> cellReference(std::string_view ref) {
    std::size_t i = 0;
    long col = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 3) col = col * 26 + (ref[i++] - 'A' + 1);
    if (col == 0 || i == ref.size()) return std::nullopt;
    int row = 0;
    const auto [p, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), row);
    if (ec != std::errc() || p != ref.data() + ref.size() || row < 1 || ref[i] == '0') return std::nullopt;
    return std::pair<int, int>{row, static_cast<int>(col)};
}

namespace {

// The package at `path` opened for reading; nullptr with `error` set.
Zip openPackage(const std::string& path, std::string* error) {
    int code = 0;
    // Opened as every file of the data folder is (a plain file, no link in
    // the folder followed); the package owns the descriptor once open.
    const int fd = base::openFile(path, O_RDONLY);
    if (fd < 0) code = errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN;
    // The archive library holds every entry of the package's directory: a
    // package is bounded as a whole too (its parts unpack to more than this
    // many times over before any sheet is beyond its own bound).
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kMaxPackage) {
        ::close(fd);
        if (error) *error = "il file supera i " + std::to_string(kMaxPackage >> 20) + " MB";
        return nullptr;
    }
    Zip z(fd >= 0 ? zip_fdopen(fd, 0, &code) : nullptr);
    if (!z && fd >= 0) ::close(fd);
    if (!z && error)
        *error = code == ZIP_ER_NOENT ? "file non trovato"
                 : code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS ? "il file non e' una cartella di lavoro"
                 : code == ZIP_ER_OPEN || code == ZIP_ER_READ ? "file non leggibile"
                                                              : "file non apribile";
    return z;
}

} // namespace

std::optional<std::string> firstSheetPart(const std::string& path, std::string* error) {
    Zip z = openPackage(path, error);
    return z ? firstSheetPart(z.get(), error) : std::nullopt;
}

std::optional<std::string> firstSheetPart(zip* package, std::string* error) {
    SheetLoader loader{package, {}};
    SheetLoader::FirstSheet first;
    if (loader.locate(first)) return first.part;
    if (error) *error = loader.error;
    return std::nullopt;
}

std::optional<WorkbookSheet> WorkbookSheet::openFirst(const std::string& path, std::string* error) {
    Zip z = openPackage(path, error);
    if (!z) return std::nullopt;
    SheetLoader loader{z.get(), {}};
    auto sheet = loader.load();
    if (!sheet && error) *error = loader.error.empty() ? "cartella di lavoro non leggibile" : loader.error;
    return sheet;
}

const WorkbookCell& WorkbookSheet::cell(int row, int col) const {
    static const WorkbookCell empty;
    const auto r = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& a, int n) { return a.row < n; });
    if (r == rows_.end() || r->row != row) return empty;
    const auto c = std::lower_bound(r->cells.begin(), r->cells.end(), col,
                                    [](const std::pair<int, WorkbookCell>& a, int n) { return a.first < n; });
    if (c == r->cells.end() || c->first != col) return empty;
    return c->second;
}

} // namespace devices
