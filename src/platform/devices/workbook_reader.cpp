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

// What each part may unpack to, within what all of them may together
// (kMaxUnpacked). The sheet and its shared strings are read as a stream; the
// small parts (relationships, the workbook's sheet list) are parsed whole.
constexpr zip_uint64_t kMaxSmallPart = 4u * 1024u * 1024u;
constexpr zip_uint64_t kMaxStringsPart = 64u * 1024u * 1024u;
// What the package may hold as a file.
constexpr std::uint64_t kMaxPackage = std::uint64_t{64} << 20;
// A number's or a shared string's index digits kept while a cell is read;
// longer digits are no value the layout writes.
constexpr std::size_t kMaxDigits = 400;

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

// What the parts of one read may still unpack to and parse, shared by all
// of them.
struct ReadBudget {
    std::size_t bytes = kMaxUnpacked;
    std::size_t nodes = kMaxNodes;
};

// A part being unpacked, byte by byte counted against its budget and the
// read's, whatever size the package declares for it. Its markup is looked
// at as it passes, before the parser gets it: every "<" and every "=" of a
// tag (outside its quoted values) is a node the parser will make, counted
// against the read's nodes; an element of more attributes than
// kMaxAttributes is refused (the parser's cost of an element grows with the
// square of its attributes), and so is a stretch of more than kMaxRun bytes
// between two "<" (the parser holds such a stretch whole, and keeps what it
// held of one long stretch after another).
struct PartStream {
    enum class Over : std::uint8_t { None, Part, Bytes, Nodes, Attributes, Run };
    zip_file_t* file = nullptr;
    zip_uint64_t left = 0;
    ReadBudget* budget = nullptr;
    Over over = Over::None;
    bool failed = false;
    bool scanned = true;  // false for a part parsed whole (its nodes counted before)
    bool inTag = false;
    char quote = 0;
    std::size_t attributes = 0, run = 0;

    // Counts the nodes of `n` bytes of markup; false past a bound.
    bool scan(const char* p, std::size_t n) {
        const char* end = p + n;
        while (p < end) {
            if (!inTag) {
                const char* next = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
                run += static_cast<std::size_t>((next ? next : end) - p);
                if (run > kMaxRun) return tooMuch(Over::Run);
                if (!next) break;
                p = next;
            }
            const char c = *p++;
            if (++run > kMaxRun && c != '<') return tooMuch(Over::Run);
            if (c == '<') {
                inTag = true;
                quote = 0;
                attributes = 0;
                run = 1;
                if (!node()) return false;
            } else if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                inTag = false;
            } else if (c == '=') {
                if (++attributes > kMaxAttributes) return tooMuch(Over::Attributes);
                if (!node()) return false;
            }
        }
        return true;
    }
    bool tooMuch(Over why) {
        over = why;
        return false;
    }
    // One node more; false past the read's nodes.
    bool node() {
        if (budget->nodes == 0) return tooMuch(Over::Nodes);
        --budget->nodes;
        return true;
    }

    // The parser's read callback: at most len bytes, -1 past a bound or on
    // a read error.
    static int read(void* context, char* buf, int len) {
        auto* p = static_cast<PartStream*>(context);
        if (len <= 0 || p->over != Over::None) return len <= 0 ? 0 : -1;
        const zip_int64_t got = zip_fread(p->file, buf, static_cast<zip_uint64_t>(len));
        if (got < 0) {
            p->failed = true;
            return -1;
        }
        const auto n = static_cast<zip_uint64_t>(got);
        if (n > p->budget->bytes || n > p->left || (p->scanned && !p->scan(buf, static_cast<std::size_t>(n)))) {
            if (p->over == Over::None) p->over = n > p->budget->bytes ? Over::Bytes : Over::Part;
            return -1;
        }
        p->left -= n;
        p->budget->bytes -= static_cast<std::size_t>(n);
        return static_cast<int>(got);
    }

    // The message of the bound the part went past ("" when none).
    std::string beyond(const std::string& name) const {
        switch (over) {
        case Over::None: return {};
        case Over::Part: return "parte troppo grande: " + name;
        case Over::Bytes: return "il foglio si decomprime in piu' di " + std::to_string(kMaxUnpacked >> 20) + " MB";
        case Over::Nodes: return "il foglio ha piu' di " + std::to_string(kMaxNodes) + " elementi e attributi";
        case Over::Attributes:
            return "il foglio ha un elemento con piu' di " + std::to_string(kMaxAttributes) + " attributi";
        case Over::Run: return "il foglio ha un testo o un elemento di piu' di " + std::to_string(kMaxRun >> 10) + " KB";
        }
        return {};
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

// The elements the reader tells apart; every other is Other.
enum class Tag : std::uint8_t { Other, SheetData, Row, C, V, Is, T, R, Si };

struct SheetLoader {
    zip_t* zip;
    std::string error;
    ReadBudget budget;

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
        PartStream in{f.get(), kMaxSmallPart, &budget};
        in.scanned = false;
        std::string bytes;
        char buf[16384];
        for (int got; (got = PartStream::read(&in, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(got));
        if (in.over != PartStream::Over::None || in.failed) {
            fail(in.failed ? "parte illeggibile: " + name : in.beyond(name));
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

    // Reads a streamed part element by element: `element(reader, tag, open)`
    // for each start tag (open: the elements around it, innermost last),
    // `text(value, open)` for each text; either returns false to stop with
    // the error it has set. False when the part is missing (required), not
    // well-formed, beyond its budget or the read's, or stopped.
    template <class OnElement, class OnText>
    bool stream(const std::string& name, zip_uint64_t budgetOfPart, OnElement element, OnText text) {
        ZipFile f = openPart(name);
        if (!f) return fail("parte mancante: " + name);
        PartStream in{f.get(), budgetOfPart, &budget};
        guardXmlLoads();
        Reader r(xmlReaderForIO(&PartStream::read, nullptr, &in, name.c_str(), nullptr,
                                safeXmlOptions(XML_PARSE_NOERROR | XML_PARSE_NOWARNING)));
        if (!r) return fail("XML non valido: " + name);
        xmlTextReaderSetErrorHandler(r.get(), quiet, nullptr);
        // The names told apart, as the reader's own dictionary holds them: a
        // name read is one of them when it is the same pointer.
        std::pair<const xmlChar*, Tag> names[] = {{nullptr, Tag::SheetData}, {nullptr, Tag::Row}, {nullptr, Tag::C},
                                                  {nullptr, Tag::V},         {nullptr, Tag::Is},  {nullptr, Tag::T},
                                                  {nullptr, Tag::R},         {nullptr, Tag::Si}};
        const char* spelled[] = {"sheetData", "row", "c", "v", "is", "t", "r", "si"};
        for (std::size_t i = 0; i < std::size(names); ++i)
            names[i].first = xmlTextReaderConstString(r.get(), reinterpret_cast<const xmlChar*>(spelled[i]));
        std::vector<Tag> open;
        int more;
        while ((more = xmlTextReaderRead(r.get())) == 1) {
            const int type = xmlTextReaderNodeType(r.get());
            if (type == XML_READER_TYPE_ELEMENT) {
                const xmlChar* local = xmlTextReaderConstLocalName(r.get());
                Tag tag = Tag::Other;
                for (const auto& [spelling, t] : names)
                    if (local == spelling) tag = t;
                if (!element(r.get(), tag, open)) return false;
                if (!xmlTextReaderIsEmptyElement(r.get())) open.push_back(tag);
            } else if (type == XML_READER_TYPE_END_ELEMENT) {
                if (!open.empty()) open.pop_back();
            } else if (isText(type)) {
                const xmlChar* v = xmlTextReaderConstValue(r.get());
                if (v && !text(reinterpret_cast<const char*>(v), open)) return false;
            }
        }
        if (in.over != PartStream::Over::None) return fail(in.beyond(name));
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

    // What the sheet being read holds: its cells' records, both stores of
    // text and the shared strings' index; false (with the error) past
    // kMaxSheetBytes.
    struct Shared {
        std::uint32_t offset, size;
    };
    std::vector<Shared> shared;
    bool holds(const WorkbookSheet& sheet) {
        const std::size_t bytes = sheet.cells_.size() * sizeof(WorkbookSheet::Slot) + sheet.text_.size() +
                                  sheet.sharedText_.size() + shared.capacity() * sizeof(Shared);
        return bytes <= kMaxSheetBytes ||
               fail("il foglio occupa piu' di " + std::to_string(kMaxSheetBytes >> 20) + " MB");
    }
    // Appends `n` bytes to a store of text; false past what the sheet may hold.
    bool append(WorkbookSheet& sheet, std::deque<char>& store, const char* v, std::size_t n) {
        store.insert(store.end(), v, v + n);
        return holds(sheet);
    }

    // The shared strings: each <si>'s <t>, or the <t> of every run (phonetic
    // runs left out), held once in the sheet's store of shared text.
    bool sharedStrings(const std::string& name, WorkbookSheet& sheet) {
        return stream(
            name, kMaxStringsPart,
            [&](xmlTextReader*, Tag tag, const std::vector<Tag>& open) {
                if (tag != Tag::Si || open.size() != 1) return true;
                if (shared.size() >= kMaxCells) return fail("troppe stringhe nella cartella");
                shared.push_back({static_cast<std::uint32_t>(sheet.sharedText_.size()), 0});
                return holds(sheet);
            },
            [&](const char* v, const std::vector<Tag>& open) {
                // sst > si > t, or sst > si > r > t
                const bool item = open.size() >= 3 && open[1] == Tag::Si &&
                                  ((open.size() == 3 && open[2] == Tag::T) ||
                                   (open.size() == 4 && open[2] == Tag::R && open[3] == Tag::T));
                if (!item || shared.empty()) return true;
                const std::size_t n = std::strlen(v);
                shared.back().size += static_cast<std::uint32_t>(n);
                return append(sheet, sheet.sharedText_, v, n);
            });
    }

    // The cell being read: its digits (a number's, a shared string's index)
    // kept aside, any other text going straight to the sheet's store.
    struct Pending {
        bool open = false;
        std::string ref, type, digits;
        bool hasValue = false, hasInline = false, tooLong = false;
        std::size_t start = 0;  // where its text begins in the store
        // Whether the <v> text is the cell's text (else its digits).
        bool valueIsText() const { return type == "str" || type == "e" || type == "b"; }
    };

    bool sheetCells(const std::string& name, WorkbookSheet& sheet) {
        int rowNo = 0, colNo = 0;
        std::size_t text = 0;
        Pending c;
        auto textOver = [&] { return fail("il foglio ha piu' di " + std::to_string(kMaxCellText >> 20) + " MB di testo"); };
        // Stores the cell read so far; false (with the error) when it is not a
        // value the sheet may hold.
        auto finish = [&]() -> bool {
            if (!c.open) return true;
            c.open = false;
            using K = WorkbookCell::Kind;
            WorkbookSheet::Slot slot{rowNo, static_cast<std::uint16_t>(colNo), K::Empty, false,
                                     static_cast<std::uint32_t>(c.start), 0, 0};
            const std::size_t own = sheet.text_.size() - c.start;
            if (c.type == "inlineStr") {
                if (c.hasInline) slot.kind = K::Text, slot.size = static_cast<std::uint32_t>(own);
            } else if (c.hasValue && c.valueIsText()) {
                slot.size = static_cast<std::uint32_t>(own);
                slot.kind = c.type == "str" ? K::Text : c.type == "e" ? K::Error : K::Logical;
                if (slot.kind == K::Logical)
                    slot.number = own == 1 && sheet.text_.back() == '1' ? 1.0 : 0.0;
            } else if (c.hasValue && c.type == "s") {
                std::size_t i = 0;
                const auto [p, ec] = std::from_chars(c.digits.data(), c.digits.data() + c.digits.size(), i);
                if (c.tooLong || ec != std::errc() || p != c.digits.data() + c.digits.size() || c.digits.empty() ||
                    i >= shared.size())
                    return fail("stringa condivisa mancante nella cella " + c.ref);
                slot = {rowNo, static_cast<std::uint16_t>(colNo), K::Text, true, shared[i].offset, shared[i].size, 0};
            } else if (c.hasValue) {
                const std::optional<double> d = c.tooLong ? std::nullopt : base::ParseNumber(c.digits);
                if (!d) return fail("numero non valido nella cella " + c.ref);
                slot.kind = K::Number;
                slot.size = static_cast<std::uint32_t>(c.digits.size());
                slot.number = *d;
                if (!append(sheet, sheet.text_, c.digits.data(), c.digits.size())) return false;
            }
            if (slot.kind == K::Empty) {
                sheet.text_.resize(c.start);
                return true;
            }
            if (sheet.cells_.size() >= kMaxCells)
                return fail("il foglio ha piu' di " + std::to_string(kMaxCells) + " celle");
            if ((text += slot.size) > kMaxCellText) return textOver();
            sheet.cells_.push_back(slot);
            return holds(sheet);
        };
        const bool read = stream(
            name, kMaxUnpacked,
            [&](xmlTextReader* r, Tag tag, const std::vector<Tag>& open) {
                if (open.size() == 2 && open[1] == Tag::SheetData && tag == Tag::Row) {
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
                if (open.size() == 3 && open[1] == Tag::SheetData && open[2] == Tag::Row && tag == Tag::C) {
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
                    c.start = sheet.text_.size();
                    c.open = true;
                    return xmlTextReaderIsEmptyElement(r) ? finish() : true;
                }
                if (c.open && open.size() == 4 && open[3] == Tag::C) {
                    if (tag == Tag::V) c.hasValue = true;
                    if (tag == Tag::Is) c.hasInline = true;
                }
                return true;
            },
            [&](const char* v, const std::vector<Tag>& open) {
                // worksheet > sheetData > row > c > v, or c > is > t, or c > is > r > t
                if (!c.open || open.size() < 5 || open[3] != Tag::C) return true;
                const bool value = open.size() == 5 && open[4] == Tag::V;
                const bool inlineText = open[4] == Tag::Is && ((open.size() == 6 && open[5] == Tag::T) ||
                                                               (open.size() == 7 && open[5] == Tag::R && open[6] == Tag::T));
                const std::size_t n = std::strlen(v);
                if (value && !c.valueIsText() && c.type != "inlineStr") {
                    if (c.digits.size() + n > kMaxDigits) c.tooLong = true;
                    else c.digits.append(v, n);
                    return true;
                }
                // The cell's text goes to the store as it is read, counted
                // against the sheet's: a value of many runs, or of text split
                // into many nodes, is refused at the bound, never held whole
                // first. An inline string's <v>, or another cell's inline
                // text, is no text of the cell.
                if (!(value ? c.valueIsText() : inlineText && c.type == "inlineStr")) return true;
                if (text + (sheet.text_.size() - c.start) + n > kMaxCellText) return textOver();
                return append(sheet, sheet.text_, v, n);
            });
        if (!read || !finish()) return false;
        // Cells by row and column, a cell given twice keeping its last value;
        // a sheet already in order (as the layout is written) is left as it is.
        auto& cells = sheet.cells_;
        auto before = [](const WorkbookSheet::Slot& a, const WorkbookSheet::Slot& b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        };
        const bool ordered = std::adjacent_find(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
                                 return !before(a, b);
                             }) == cells.end();
        if (!ordered) {
            std::stable_sort(cells.begin(), cells.end(), before);
            std::size_t kept = 0;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (kept > 0 && !before(cells[kept - 1], cells[i])) cells[kept - 1] = cells[i];
                else cells[kept++] = cells[i];
            }
            cells.resize(kept);
        }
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
        WorkbookSheet sheet;
        sheet.name_ = first.name;
        for (const Rel& r : first.wbRels)
            if (r.type == "sharedStrings" && !sharedStrings(r.target, sheet)) return std::nullopt;
        if (!sheetCells(first.part, sheet)) return std::nullopt;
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

// The entries the package's directory may list (a workbook has some tens).
constexpr unsigned kMaxEntries = 10000;

// Whether the end of the package at `fd` (`size` bytes), where the summary
// of its directory is, names more than kMaxEntries entries in any record
// there the archive library could take for that summary, or holds a summary
// of the form of archives too large for the plain one: the library would
// hold every entry listed before anything of the package is read.
bool tooManyEntries(int fd, std::uint64_t size) {
    const std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(size, 65535 + 22 + 20));
    std::string bytes(tail, '\0');
    if (::pread(fd, bytes.data(), tail, static_cast<off_t>(size - tail)) != static_cast<ssize_t>(tail)) return false;
    auto number = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    for (std::size_t i = 0; i + 4 <= tail; ++i) {
        if (bytes.compare(i, 4, "PK\x06\x07") == 0) return true;
        if (bytes.compare(i, 4, "PK\x05\x06") == 0 && i + 12 <= tail &&
            std::max(number(i + 8), number(i + 10)) > kMaxEntries)
            return true;
    }
    return false;
}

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
    if (fd >= 0 && tooManyEntries(fd, static_cast<std::uint64_t>(st.st_size))) {
        ::close(fd);
        if (error) *error = "il file ha piu' di " + std::to_string(kMaxEntries) + " parti";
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
    SheetLoader loader{package, {}, {}, {}};
    SheetLoader::FirstSheet first;
    if (loader.locate(first)) return first.part;
    if (error) *error = loader.error;
    return std::nullopt;
}

std::optional<WorkbookSheet> WorkbookSheet::openFirst(const std::string& path, std::string* error) {
    Zip z = openPackage(path, error);
    if (!z) return std::nullopt;
    SheetLoader loader{z.get(), {}, {}, {}};
    auto sheet = loader.load();
    if (!sheet && error) *error = loader.error.empty() ? "cartella di lavoro non leggibile" : loader.error;
    return sheet;
}

WorkbookCell WorkbookSheet::cell(int row, int col) const {
    const auto c = std::lower_bound(cells_.begin(), cells_.end(), std::pair{row, col}, [](const Slot& a, std::pair<int, int> rc) {
        return a.row != rc.first ? a.row < rc.first : a.col < rc.second;
    });
    if (c == cells_.end() || c->row != row || c->col != col) return {};
    const std::deque<char>& store = c->shared ? sharedText_ : text_;
    const auto from = store.begin() + static_cast<std::ptrdiff_t>(c->offset);
    return {c->kind, std::string(from, from + static_cast<std::ptrdiff_t>(c->size)), c->number};
}

} // namespace devices
