#include "platform/devices/workbook_template.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/base/code_page.hpp"
#include "platform/base/date.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/devices/workbook_reader.hpp"
#include "platform/devices/xml_guard.hpp"
#include "platform/devices/zip_archive.hpp"

namespace devices {
namespace {

namespace fs = std::filesystem;

// What the sheet and the styles part of a template may unpack to, and the
// nodes their trees may hold (a form of a few hundred rows needs some
// thousands): a part that inflates beyond is refused before it is parsed.
constexpr zip_uint64_t kMaxPart = 16u * 1024u * 1024u;
const XmlBounds kPartBounds{kMaxPart, 500000};

struct DocFreer {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFreer>;

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

bool named(const xmlNode* n, const char* local) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}

xmlNode* child(xmlNode* n, const char* local) {
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (named(c, local)) return c;
    return nullptr;
}

std::string prop(xmlNode* n, const char* name) {
    xmlChar* v = xmlGetProp(n, X(name));
    if (!v) return {};
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

void setProp(xmlNode* n, const char* name, const std::string& v) { xmlSetProp(n, X(name), X(v.c_str())); }

std::string columnName(int col) {
    std::string s;
    for (; col > 0; col = (col - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (col - 1) % 26));
    return s;
}

// The bytes of part `name`; nullopt when it cannot be read or goes beyond
// kPartBounds (`why` then says which).
std::optional<std::string> readPart(zip_t* z, const std::string& name, std::string* why = nullptr) {
    zip_stat_t st;
    if (zip_stat(z, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    if (st.size > kMaxPart) {
        if (why) *why = name + " oltre " + std::to_string(kMaxPart >> 20) + " MB";
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    if (!f) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return std::nullopt;
    if (const std::string beyond = xmlBeyond(bytes, kPartBounds); !beyond.empty()) {
        if (why) *why = name + " " + beyond;
        return std::nullopt;
    }
    return bytes;
}

Doc parse(const std::string& bytes, const std::string& name) {
    return Doc(readXml(bytes, name.c_str(), XML_PARSE_NOERROR | XML_PARSE_NOWARNING, kPartBounds));
}

std::string serialize(xmlDoc* doc) {
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &mem, &size, "UTF-8");
    std::string out(reinterpret_cast<const char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    return out;
}

// A text of the table code page as XML text: UTF-8, without the control
// characters XML does not allow.
std::string xmlText(const std::string& cp858) {
    std::string clean;
    for (char c : cp858)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') clean += c;
    return base::cp858ToUtf8(clean);
}

// The styles part: the index of a cell format showing a date, added on
// first use.
class DateStyle {
public:
    DateStyle(zip_t* z, std::string part) : zip_(z), part_(std::move(part)) {}
    std::optional<int> index() {
        if (tried_) return index_;
        tried_ = true;
        const auto bytes = part_.empty() ? std::nullopt : readPart(zip_, part_, &beyond_);
        if (!bytes) return std::nullopt;
        doc_ = parse(*bytes, part_);
        xmlNode* root = doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr;
        xmlNode* xfs = child(root, "cellXfs");
        if (!xfs) return std::nullopt;
        int n = 0;
        for (xmlNode* c = xfs->children; c; c = c->next) n += named(c, "xf");
        xmlNode* xf = xmlNewChild(xfs, xfs->ns, X("xf"), nullptr);
        setProp(xf, "numFmtId", "14");
        setProp(xf, "fontId", "0");
        setProp(xf, "fillId", "0");
        setProp(xf, "borderId", "0");
        setProp(xf, "xfId", "0");
        setProp(xf, "applyNumberFormat", "1");
        setProp(xfs, "count", std::to_string(n + 1));
        index_ = n;
        return index_;
    }
    bool changed() const { return index_.has_value(); }
    // What of the styles part went beyond its bounds ("" when nothing did).
    const std::string& beyond() const { return beyond_; }
    const std::string& part() const { return part_; }
    std::string bytes() const { return serialize(doc_.get()); }

private:
    zip_t* zip_;
    std::string part_;
    bool tried_ = false;
    std::optional<int> index_;
    std::string beyond_;
    Doc doc_;
};

// The styles part named by the workbook's relationships (the usual place
// when they cannot be read).
std::string stylesPart(zip_t* z) {
    const auto rels = readPart(z, "xl/_rels/workbook.xml.rels");
    if (!rels) return "xl/styles.xml";
    Doc d = parse(*rels, "rels");
    for (xmlNode* r = d ? xmlDocGetRootElement(d.get())->children : nullptr; r; r = r->next) {
        if (!named(r, "Relationship")) continue;
        const std::string type = prop(r, "Type");
        if (type.size() >= 7 && type.compare(type.size() - 7, 7, "/styles") == 0) {
            const std::string target = prop(r, "Target");
            return target.rfind('/', 0) == 0 ? target.substr(1) : "xl/" + target;
        }
    }
    return "xl/styles.xml";
}

// The sheet being filled.
class Sheet {
public:
    Sheet(xmlNode* sheetData, DateStyle& dates) : data_(sheetData), dates_(dates) {
        int r = 0;
        for (xmlNode* c = data_->children; c; c = c->next) {
            if (!named(c, "row")) continue;
            const std::string n = prop(c, "r");
            int v = 0;
            if (!n.empty() && std::from_chars(n.data(), n.data() + n.size(), v).ec == std::errc() && v > 0) r = v;
            else ++r;
            rows_[r] = c;
        }
    }

    // Fills the rows; "" when done, else why the template cannot be filled
    // (nothing changed then).
    std::string fill(const std::vector<std::vector<base::Value>>& values, int first,
                     const std::function<void(int)>& perRow) {
        const int n = static_cast<int>(values.size());
        const int shift = n - 2;
        // Each inserted row copies the first data row: its cells may cost the
        // copy a few times what the values written cost, never more (a row of
        // a hundred thousand blank cells is no pattern of a form).
        if (xmlNode* row = find(first); row && n > 1) {
            std::size_t cells = 0, written = 0;
            for (xmlNode* c = row->children; c; c = c->next) cells += named(c, "c");
            for (const auto& v : values) written += v.size();
            if (cells * static_cast<std::size_t>(n - 1) > 4 * written + 100000)
                return "la riga " + std::to_string(first) + " del modulo ha " + std::to_string(cells) +
                       " celle, troppe da copiare in " + std::to_string(n) + " righe";
        }
        // The blank pattern of an inserted row: the first data row, without values.
        xmlNode* pattern = nullptr;
        if (xmlNode* row = find(first)) {
            pattern = xmlCopyNode(row, 1);
            for (xmlNode* c = pattern->children; c; c = c->next)
                if (named(c, "c")) clear(c);
        }
        // The placeholder goes, the rows below it move.
        if (xmlNode* placeholder = find(first + 1)) {
            xmlUnlinkNode(placeholder);
            xmlFreeNode(placeholder);
        }
        std::map<int, xmlNode*> moved;
        for (auto& [r, node] : rows_) {
            if (r <= first + 1) continue;
            renumber(node, r + shift);
            moved[r + shift] = node;
        }
        for (auto it = rows_.begin(); it != rows_.end();) it = it->first > first ? rows_.erase(it) : std::next(it);
        rows_.insert(moved.begin(), moved.end());
        for (int x = 1; x <= n; ++x) {
            if (perRow) perRow(x);
            const int r = first + x - 1;
            xmlNode* row = x == 1 ? find(r) : nullptr;
            if (!row) row = insertRow(r, pattern);
            xmlUnsetProp(row, X("spans"));
            const auto& cells = values[static_cast<std::size_t>(x - 1)];
            for (std::size_t col = 0; col < cells.size(); ++col)
                write(cell(row, r, static_cast<int>(col) + 1), cells[col]);
        }
        if (pattern) xmlFreeNode(pattern);
        return {};
    }

    // Values written over the rows from `first` on where they stand, a row
    // made where the template has none; NIL leaves a cell as it is.
    void place(const std::vector<std::vector<base::Value>>& values, int first, const std::function<void(int)>& perRow) {
        for (std::size_t x = 0; x < values.size(); ++x) {
            if (perRow) perRow(static_cast<int>(x) + 1);
            if (values[x].empty()) continue;
            const int r = first + static_cast<int>(x);
            xmlNode* row = find(r);
            if (!row) row = insertRow(r, nullptr);
            xmlUnsetProp(row, X("spans"));
            for (std::size_t col = 0; col < values[x].size(); ++col)
                if (!values[x][col].isNil()) write(cell(row, r, static_cast<int>(col) + 1), values[x][col]);
        }
    }

    // Merged ranges move with their rows; one on the placeholder row goes.
    void moveMerges(xmlNode* sheet, int first, int n) {
        xmlNode* merges = child(sheet, "mergeCells");
        if (!merges) return;
        int kept = 0;
        for (xmlNode* m = merges->children; m;) {
            xmlNode* next = m->next;
            if (named(m, "mergeCell")) {
                const std::string ref = prop(m, "ref");
                const auto colon = ref.find(':');
                const auto a = cellReference(ref.substr(0, colon));
                const auto b = colon == std::string::npos ? a : cellReference(ref.substr(colon + 1));
                if (!a || !b || a->first == first + 1 || b->first == first + 1) {
                    xmlUnlinkNode(m);
                    xmlFreeNode(m);
                } else {
                    auto at = [&](std::pair<int, int> p) {
                        return columnName(p.second) + std::to_string(p.first > first + 1 ? p.first + n - 2 : p.first);
                    };
                    setProp(m, "ref", at(*a) + ":" + at(*b));
                    ++kept;
                }
            }
            m = next;
        }
        if (kept == 0) {
            xmlUnlinkNode(merges);
            xmlFreeNode(merges);
        } else {
            setProp(merges, "count", std::to_string(kept));
        }
    }

private:
    xmlNode* find(int r) const {
        const auto it = rows_.find(r);
        return it == rows_.end() ? nullptr : it->second;
    }

    static void clear(xmlNode* c) {
        for (xmlNode* k = c->children; k;) {
            xmlNode* next = k->next;
            xmlUnlinkNode(k);
            xmlFreeNode(k);
            k = next;
        }
        xmlUnsetProp(c, X("t"));
    }

    static int columnOf(xmlNode* c) {
        const auto rc = cellReference(prop(c, "r"));
        return rc ? rc->second : 0;
    }

    static void renumber(xmlNode* row, int r) {
        setProp(row, "r", std::to_string(r));
        for (xmlNode* c = row->children; c; c = c->next)
            if (named(c, "c"))
                if (const int col = columnOf(c); col > 0) setProp(c, "r", columnName(col) + std::to_string(r));
    }

    // A new row r, in order among the others.
    xmlNode* insertRow(int r, xmlNode* pattern) {
        xmlNode* row = pattern ? xmlCopyNode(pattern, 1) : xmlNewDocNode(data_->doc, data_->ns, X("row"), nullptr);
        renumber(row, r);
        const auto after = rows_.upper_bound(r);
        if (after == rows_.end()) xmlAddChild(data_, row);
        else xmlAddPrevSibling(after->second, row);
        rows_[r] = row;
        return row;
    }

    // The cell of column col in row r, made in column order when missing.
    xmlNode* cell(xmlNode* row, int r, int col) {
        xmlNode* before = nullptr;
        for (xmlNode* c = row->children; c; c = c->next) {
            if (!named(c, "c")) continue;
            const int at = columnOf(c);
            if (at == col) return c;
            if (at > col) {
                before = c;
                break;
            }
        }
        xmlNode* c = xmlNewDocNode(data_->doc, data_->ns, X("c"), nullptr);
        setProp(c, "r", columnName(col) + std::to_string(r));
        if (before) xmlAddPrevSibling(before, c);
        else xmlAddChild(row, c);
        return c;
    }

    void write(xmlNode* c, const base::Value& v) {
        clear(c);
        xmlNs* ns = data_->ns;
        if (v.isText()) {
            setProp(c, "t", "inlineStr");
            xmlNode* is = xmlNewChild(c, ns, X("is"), nullptr);
            xmlNode* t = xmlNewTextChild(is, ns, X("t"), X(xmlText(v.text()).c_str()));
            xmlSetProp(t, X("xml:space"), X("preserve"));
        } else if (v.isNumber()) {
            xmlNewTextChild(c, ns, X("v"), X(base::NumberText(v.number()).c_str()));
        } else if (v.isLogical()) {
            setProp(c, "t", "b");
            xmlNewTextChild(c, ns, X("v"), X(v.logical() ? "1" : "0"));
        } else if (v.isDate() && !v.date().empty()) {
            // Days since 30 December 1899, the layout's day 0.
            const long serial = v.date() - base::Date::fromYmd(1899, 12, 30);
            xmlNewTextChild(c, ns, X("v"), X(std::to_string(serial).c_str()));
            if (const auto s = dates_.index()) setProp(c, "s", std::to_string(*s));
        }
    }

    xmlNode* data_;
    DateStyle& dates_;
    std::map<int, xmlNode*> rows_;
};

} // namespace

namespace {

// The most a workbook template may hold.
constexpr std::size_t kWorkbookBound = std::size_t{64} << 20;

std::string fillWorkbook(const std::string& templ, const std::string& out,
                         const std::vector<std::vector<base::Value>>& rows, int first,
                         const std::function<void(int)>& perRow, bool insertRows) {
    // The template read once through the one open; the archive library
    // works on those bytes, kept here (never a buffer it frees or writes
    // into), and writes the copy into memory of its own.
    const std::optional<std::string> templBytes = base::readWholeFile(templ, kWorkbookBound);
    if (!templBytes) return "modulo non leggibile: " + templ + " (" + base::refusalText(errno) + ")";
    ZipInMemory package(*templBytes);
    zip_t* z = package.archive();
    if (!z) return "modulo non leggibile: il file non e' una cartella di lavoro";
    std::string error;
    const auto sheetPart = firstSheetPart(z, &error);
    if (!sheetPart) return "modulo non leggibile: " + error;
    auto fail = [&](const std::string& why) { return why; };
    std::string beyond;
    const auto bytes = readPart(z, *sheetPart, &beyond);
    if (!beyond.empty()) return "modulo non leggibile: " + beyond;
    Doc sheet = bytes ? parse(*bytes, *sheetPart) : nullptr;
    xmlNode* root = sheet ? xmlDocGetRootElement(sheet.get()) : nullptr;
    xmlNode* data = child(root, "sheetData");
    if (!data) return fail("modulo non leggibile: foglio senza righe");
    DateStyle dates(z, stylesPart(z));
    {
        Sheet s(data, dates);
        if (insertRows) {
            if (const std::string why = s.fill(rows, first, perRow); !why.empty()) return "modulo non leggibile: " + why;
            s.moveMerges(root, first, static_cast<int>(rows.size()));
        } else {
            s.place(rows, first, perRow);
        }
    }
    if (!dates.beyond().empty()) return "modulo non leggibile: " + dates.beyond();
    // The used range is the reader's to work out again.
    if (xmlNode* dim = child(root, "dimension")) {
        xmlUnlinkNode(dim);
        xmlFreeNode(dim);
    }
    const std::string sheetBytes = serialize(sheet.get());
    const std::string styleBytes = dates.changed() ? dates.bytes() : std::string();
    auto replace = [&](const std::string& part, const std::string& b) {
        zip_source_t* src = zip_source_buffer(z, b.data(), b.size(), 0);
        const zip_int64_t i = zip_name_locate(z, part.c_str(), 0);
        if (!src || i < 0 || zip_file_replace(z, static_cast<zip_uint64_t>(i), src, 0) != 0) {
            if (src) zip_source_free(src);
            return false;
        }
        return true;
    };
    if (!replace(*sheetPart, sheetBytes) || (dates.changed() && !replace(dates.part(), styleBytes)))
        return fail("file non scrivibile: " + out);
    const std::optional<std::string> made = package.close();
    if (!made) return fail("file non scrivibile: " + out);
    if (!base::writeWholeFile(out, *made)) return fail("file non scrivibile: " + out);
    return {};
}

} // namespace

std::string fillTemplate(const std::string& templ, const std::string& out,
                         const std::vector<std::vector<base::Value>>& rows, int first,
                         const std::function<void(int)>& perRow) {
    return fillWorkbook(templ, out, rows, first, perRow, true);
}

std::string fillCells(const std::string& templ, const std::string& out,
                      const std::vector<std::vector<base::Value>>& rows, int first,
                      const std::function<void(int)>& perRow) {
    return fillWorkbook(templ, out, rows, first, perRow, false);
}

} // namespace devices
