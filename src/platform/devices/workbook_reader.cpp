#include "platform/devices/workbook_reader.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace devices {

namespace {

// No part of a workbook this program reads comes near this; a larger one is
// refused rather than inflated into memory.
constexpr zip_uint64_t kMaxPart = 512u * 1024u * 1024u;

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct DocFreer {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;
using Doc = std::unique_ptr<xmlDoc, DocFreer>;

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

std::string content(const xmlNode* n) {
    std::string out;
    for (const xmlNode* c = n->children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            out += reinterpret_cast<const char*>(c->content);
    return out;
}

const xmlNode* child(const xmlNode* n, const char* local) {
    for (const xmlNode* c = n->children; c; c = c->next)
        if (named(c, local)) return c;
    return nullptr;
}

// The text of a shared or inline string: its <t>, or the <t> of every run
// (phonetic runs left out).
std::string stringItem(const xmlNode* si) {
    std::string out;
    for (const xmlNode* c = si->children; c; c = c->next) {
        if (named(c, "t")) out += content(c);
        else if (named(c, "r"))
            if (const xmlNode* t = child(c, "t")) out += content(t);
    }
    return out;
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

} // namespace

struct SheetLoader {
    zip_t* zip;
    std::string error;

    // The part's bytes; nullopt when the package has no such part.
    std::optional<std::string> part(const std::string& name) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip, name.c_str(), 0, &st) != 0) return std::nullopt;
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPart) {
            error = "parte troppo grande: " + name;
            return std::nullopt;
        }
        zip_file_t* f = zip_fopen(zip, name.c_str(), 0);
        if (!f) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(st.size), '\0');
        const zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            error = "parte illeggibile: " + name;
            return std::nullopt;
        }
        return bytes;
    }

    Doc parse(const std::string& name, bool required) {
        const auto bytes = part(name);
        if (!bytes) {
            if (required && error.empty()) error = "parte mancante: " + name;
            return nullptr;
        }
        Doc doc(xmlReadMemory(bytes->data(), static_cast<int>(bytes->size()), name.c_str(), nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
        if (!doc && error.empty()) error = "XML non valido: " + name;
        return doc;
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

    std::optional<WorkbookSheet> load() {
        std::string workbook = "xl/workbook.xml";
        for (const Rel& r : rels("", "_rels/.rels"))
            if (r.type == "officeDocument") workbook = r.target;
        Doc wb = parse(workbook, true);
        if (!wb) return std::nullopt;
        const std::vector<Rel> wbRels = rels(workbook, relsOf(workbook));

        WorkbookSheet sheet;
        std::string sheetPart;
        if (const xmlNode* sheets = child(xmlDocGetRootElement(wb.get()), "sheets"))
            if (const xmlNode* first = child(sheets, "sheet")) {
                sheet.name_ = attr(first, "name");
                const std::string rid = attr(first, "id", true);
                for (const Rel& r : wbRels)
                    if (r.id == rid) sheetPart = r.target;
            }
        if (sheetPart.empty()) {
            error = "nessun foglio nella cartella";
            return std::nullopt;
        }

        std::vector<std::string> shared;
        std::string sharedPart;
        for (const Rel& r : wbRels)
            if (r.type == "sharedStrings") sharedPart = r.target;
        if (!sharedPart.empty()) {
            Doc ss = parse(sharedPart, true);
            if (!ss) return std::nullopt;
            for (const xmlNode* si = xmlDocGetRootElement(ss.get())->children; si; si = si->next)
                if (named(si, "si")) shared.push_back(stringItem(si));
        }

        Doc sh = parse(sheetPart, true);
        if (!sh) return std::nullopt;
        const xmlNode* data = child(xmlDocGetRootElement(sh.get()), "sheetData");
        int rowNo = 0;
        for (const xmlNode* row = data ? data->children : nullptr; row; row = row->next) {
            if (!named(row, "row")) continue;
            const std::string r = attr(row, "r");
            rowNo = r.empty() ? rowNo + 1 : std::atoi(r.c_str());
            if (rowNo < 1) {
                error = "riga non valida nel foglio";
                return std::nullopt;
            }
            int colNo = 0;
            for (const xmlNode* c = row->children; c; c = c->next) {
                if (!named(c, "c")) continue;
                const std::string ref = attr(c, "r");
                if (ref.empty()) ++colNo;
                else if (const auto rc = cellReference(ref)) colNo = rc->second;
                else {
                    error = "riferimento di cella non valido: " + ref;
                    return std::nullopt;
                }
                WorkbookCell cell;
                const std::string t = attr(c, "t");
                const xmlNode* v = child(c, "v");
                if (t == "inlineStr") {
                    if (const xmlNode* is = child(c, "is")) cell = {WorkbookCell::Kind::Text, stringItem(is), 0};
                } else if (v) {
                    const std::string value = content(v);
                    if (t == "s") {
                        const long i = std::strtol(value.c_str(), nullptr, 10);
                        if (i < 0 || static_cast<std::size_t>(i) >= shared.size()) {
                            error = "stringa condivisa mancante nella cella " + ref;
                            return std::nullopt;
                        }
                        cell = {WorkbookCell::Kind::Text, shared[static_cast<std::size_t>(i)], 0};
                    } else if (t == "str") {
                        cell = {WorkbookCell::Kind::Text, value, 0};
                    } else if (t == "b") {
                        cell = {WorkbookCell::Kind::Logical, value, value == "1" ? 1.0 : 0.0};
                    } else if (t == "e") {
                        cell = {WorkbookCell::Kind::Error, value, 0};
                    } else {
                        char* end = nullptr;
                        const double d = std::strtod(value.c_str(), &end);
                        if (value.empty() || *end != '\0') {
                            error = "numero non valido nella cella " + ref;
                            return std::nullopt;
                        }
                        cell = {WorkbookCell::Kind::Number, value, d};
                    }
                }
                if (cell.empty()) continue;
                auto& rows = sheet.rows_;
                if (rows.size() < static_cast<std::size_t>(rowNo)) rows.resize(static_cast<std::size_t>(rowNo));
                auto& cols = rows[static_cast<std::size_t>(rowNo - 1)];
                if (cols.size() < static_cast<std::size_t>(colNo)) cols.resize(static_cast<std::size_t>(colNo));
                cols[static_cast<std::size_t>(colNo - 1)] = std::move(cell);
            }
        }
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

std::optional<WorkbookSheet> WorkbookSheet::openFirst(const std::string& path, std::string* error) {
    int code = 0;
    Zip z(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!z) {
        if (error)
            *error = code == ZIP_ER_NOENT ? "file non trovato"
                     : code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS ? "il file non e' una cartella di lavoro"
                     : code == ZIP_ER_OPEN || code == ZIP_ER_READ ? "file non leggibile"
                                                                  : "file non apribile";
        return std::nullopt;
    }
    SheetLoader loader{z.get(), {}};
    auto sheet = loader.load();
    if (!sheet && error) *error = loader.error.empty() ? "cartella di lavoro non leggibile" : loader.error;
    return sheet;
}

const WorkbookCell& WorkbookSheet::cell(int row, int col) const {
    static const WorkbookCell empty;
    if (row < 1 || col < 1 || static_cast<std::size_t>(row) > rows_.size()) return empty;
    const auto& cols = rows_[static_cast<std::size_t>(row - 1)];
    if (static_cast<std::size_t>(col) > cols.size()) return empty;
    return cols[static_cast<std::size_t>(col - 1)];
}

} // namespace devices
