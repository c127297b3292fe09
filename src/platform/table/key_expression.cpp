#include "platform/table/key_expression.hpp"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/record.hpp"

namespace table {
namespace {

// A key that is a sum of text fields, DTOS() of date fields and STR() of
// whole-number fields at their own width or narrower is its records' stored
// bytes side by side, whenever those stand as the functions would write them:
// a plan of those slices makes such keys with no evaluation.
struct Slice {
    enum Kind { Text, Dtos, Str } kind;
    int field;
    std::size_t width = 0;  // STR(): the last `width` bytes of the field
};

bool validDtos(std::string_view t) {
    if (t.size() != 8) return false;
    // Eight digits, looked at all at once: no byte below '0' nor above '9'.
    std::uint64_t w;
    std::memcpy(&w, t.data(), 8);
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    if (((w - 0x3030303030303030ull) | (w + 0x4646464646464646ull)) & kHigh) return false;
    int month = (t[4] - '0') * 10 + (t[5] - '0');
    int day = (t[6] - '0') * 10 + (t[7] - '0');
    static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1]) return false;
    int year = ((t[0] - '0') * 10 + (t[1] - '0')) * 100 + (t[2] - '0') * 10 + (t[3] - '0');
    if (year == 0) return false;
    return !(month == 2 && day == 29) || (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A whole number as STR() writes it at the field's width: blanks, then an
// optional minus, then digits with no leading zero (at most fifteen, which a
// double holds exactly); "-0" is written "0".
bool canonicalWhole(std::string_view t) {
    std::size_t k = 0;
    while (k < t.size() && t[k] == ' ') ++k;
    bool negative = k < t.size() && t[k] == '-';
    if (negative) ++k;
    std::size_t digits = t.size() - k;
    if (digits == 0 || digits > 15) return false;
    if (t[k] == '0' && (digits > 1 || negative)) return false;
    for (; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    return true;
}

// The table's structure and record as the expression compiler sees them.
class MacroLayout final : public macro::RecordLayout {
public:
    explicit MacroLayout(const Layout& l) : l_(l) {}
    int fieldIndex(std::string_view name) const override {
        auto p = l_.position(name);
        return p ? *p : -1;
    }

private:
    const Layout& l_;
};

class MacroRecord final : public macro::RecordView {
public:
    explicit MacroRecord(const table::RecordView& r) : r_(r) {}
    base::Value field(int i) const override { return r_.get(i); }
    bool appendText(int i, std::string& out) const override {
        if (r_.layout().field(i).type != 'C') return false;
        out += r_.raw(i);
        return true;
    }
    // Whole numbers as stored, blanks then an optional minus then digits;
    // anything else is read the long way.
    bool number(int i, double& out) const override {
        const FieldDef& f = r_.layout().field(i);
        if (f.type != 'N' || f.decimals != 0) return false;
        std::string_view t = r_.raw(i);
        std::size_t k = 0;
        while (k < t.size() && t[k] == ' ') ++k;
        bool negative = k < t.size() && t[k] == '-';
        if (negative) ++k;
        if (k == t.size() || t.size() - k > 15) return false;
        std::int64_t v = 0;
        for (; k < t.size(); ++k) {
            if (t[k] < '0' || t[k] > '9') return false;
            v = v * 10 + (t[k] - '0');
        }
        out = negative ? -static_cast<double>(v) : static_cast<double>(v);
        return true;
    }
    // A stored date is its own DTOS() when it is a valid date.
    bool appendDtos(int i, std::string& out) const override {
        if (r_.layout().field(i).type != 'D') return false;
        std::string_view t = r_.raw(i);
        if (!validDtos(t)) return false;
        out += t;
        return true;
    }

private:
    const table::RecordView& r_;
};

macro::Expression compileMacro(std::string_view exprText, const Layout& layout) {
    MacroLayout names(layout);
    macro::CompileResult r = macro::compileKey(exprText, names);
    if (!r) throw base::RuntimeError("Espressione chiave non valida", r.error().describe());
    return r.expression();
}

// The plan of a key text, or an empty one when the text is anything else
// (then the key is evaluated).
std::vector<Slice> slicePlan(std::string_view text, const Layout& layout) {
    std::vector<Slice> plan;
    std::size_t i = 0;
    auto blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    auto word = [&] {
        blanks();
        std::size_t from = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
        return text.substr(from, i - from);
    };
    auto symbol = [&](char c) {
        blanks();
        if (i < text.size() && text[i] == c) return ++i, true;
        return false;
    };
    auto upper = [](std::string_view w) {
        std::string u(w);
        for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return u;
    };
    auto fieldOf = [&](std::string_view name, char type) {
        if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return -1;
        auto pos = layout.position(name);
        return pos && layout.field(*pos).type == type ? *pos : -1;
    };
    do {
        std::string_view w = word();
        if (symbol('(')) {
            std::string f = upper(w);
            int field = -1;
            std::size_t strWidth = 0;
            Slice::Kind kind;
            if (f == "DTOS") {
                kind = Slice::Dtos;
                field = fieldOf(word(), 'D');
            } else if (f == "STR") {
                kind = Slice::Str;
                field = fieldOf(word(), 'N');
                if (field < 0 || !symbol(',')) return {};
                std::string_view width = word();
                const FieldDef& def = layout.field(field);
                if (def.decimals != 0 || width.empty() || width.size() > 3 || width[0] == '0') return {};
                for (char c : width)
                    if (c < '0' || c > '9') return {};
                strWidth = static_cast<std::size_t>(std::stoi(std::string(width)));
                if (strWidth > static_cast<std::size_t>(def.length)) return {};
                // A third argument of 0 decimals says the same.
                if (symbol(',') && word() != "0") return {};
            } else {
                return {};
            }
            if (field < 0 || !symbol(')')) return {};
            plan.push_back({kind, field, strWidth});
        } else {
            int field = fieldOf(w, 'C');
            if (field < 0) return {};
            plan.push_back({Slice::Text, field});
        }
    } while (symbol('+'));
    blanks();
    if (i != text.size()) return {};
    return plan;
}

KeyCompiler& installed() {
    static KeyCompiler c;
    return c;
}

// Julian day number of a date, as index files store dates.
double julianDay(base::Date d) {
    if (d.empty()) return 0;
    int a = (14 - d.month()) / 12;
    int y = d.year() + 4800 - a;
    int m = d.month() + 12 * a - 3;
    return d.day() + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

base::Date fromJulian(long j) {
    if (j <= 0) return {};
    long a = j + 32044;
    long b = (4 * a + 3) / 146097;
    long c = a - 146097 * b / 4;
    long d = (4 * c + 3) / 1461;
    long e = c - 1461 * d / 4;
    long m = (5 * e + 2) / 153;
    int day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    int month = static_cast<int>(m + 3 - 12 * (m / 10));
    int year = static_cast<int>(100 * b + d - 4800 + m / 10);
    return base::Date::fromYmd(year, month, day);
}

// A double as 8 bytes whose byte order is the numeric order.
void orderedDouble(double x, char* out) {
    if (x == 0) x = 0;  // -0 and 0 are one key
    std::uint64_t u;
    std::memcpy(&u, &x, 8);
    if (u >> 63) u = ~u;
    else u |= 1ULL << 63;
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((u >> (56 - 8 * i)) & 0xFF);
}

double fromOrdered(std::string_view b) {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u = (u << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
    if (u >> 63) u &= ~(1ULL << 63);
    else u = ~u;
    double x;
    std::memcpy(&x, &u, 8);
    return x;
}

} // namespace

void setKeyCompiler(KeyCompiler compiler) { installed() = std::move(compiler); }

KeyFunction compileKey(std::string_view exprText, const Layout& layout) {
    if (installed()) return installed()(exprText, layout);
    return [e = compileMacro(exprText, layout)](const RecordView& rec) { return e.eval(MacroRecord(rec)); };
}

KeyAppender compileKeyAppender(std::string_view exprText, const Layout& layout) {
    if (installed()) return {};
    macro::Expression e = compileMacro(exprText, layout);
    std::vector<Slice> plan = slicePlan(exprText, layout);
    if (plan.empty()) return [e](const RecordView& rec, std::string& out) { return e.appendText(MacroRecord(rec), out); };
    // Where each slice lies in the record, and the key's length, found once.
    struct Placed {
        Slice::Kind kind;
        std::size_t offset, length, width;
    };
    std::vector<Placed> placed;
    for (const Slice& s : plan) {
        std::size_t length = static_cast<std::size_t>(layout.field(s.field).length);
        placed.push_back({s.kind, static_cast<std::size_t>(layout.offset(s.field)), length, s.width});
    }
    // Each slice is appended as it stands: the key's room is never filled
    // with zeros first.
    return [e, placed](const RecordView& rec, std::string& out) {
        std::string_view bytes = rec.bytes();
        std::size_t at = out.size();
        for (const Placed& s : placed) {
            bool stands = s.offset + s.length <= bytes.size();
            std::string_view t = stands ? bytes.substr(s.offset, s.length) : std::string_view();
            if (stands && s.kind != Slice::Text) stands = s.kind == Slice::Dtos ? validDtos(t) : canonicalWhole(t);
            // A narrower STR() drops leading blanks only: a number that
            // does not fit is written otherwise.
            if (stands && s.kind == Slice::Str) {
                std::size_t cut = t.size() - s.width;
                for (std::size_t i = 0; i < cut && stands; ++i) stands = t[i] == ' ';
                t.remove_prefix(cut);
            }
            if (!stands) {
                // Bytes the function would write otherwise: the long way.
                out.resize(at);
                return e.appendText(MacroRecord(rec), out);
            }
            out.append(t.data(), t.size());
        }
        return true;
    };
}

KeyType keyTypeOf(const KeyFunction& fn, const Layout& layout) {
    std::string blank = blankRecord(layout);
    base::Value v = fn(RecordView(layout, blank));
    KeyType t;
    switch (v.type()) {
    case base::Type::Text:
        t.type = 'C';
        t.length = static_cast<int>(v.text().size());
        if (t.length < 1 || t.length > 240) throw base::RuntimeError("Chiave troppo lunga");
        break;
    case base::Type::Number: t = {'N', 8}; break;
    case base::Type::Date: t = {'D', 8}; break;
    case base::Type::Logical: t = {'L', 1}; break;
    default: throw base::RuntimeError("Tipo errato", "chiave");
    }
    return t;
}

void encodeKeyInto(const KeyType& type, const base::Value& v, std::string& out) {
    std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(type.length), type.pad());
    char* p = out.data() + at;
    switch (type.type) {
    case 'C': {
        const std::string& s = v.text();
        std::memcpy(p, s.data(), std::min(s.size(), static_cast<std::size_t>(type.length)));
        break;
    }
    case 'N': orderedDouble(v.number(), p); break;
    case 'D': orderedDouble(julianDay(v.date()), p); break;
    case 'L': *p = v.logical() ? 'T' : 'F'; break;
    }
}

std::string encodeKey(const KeyType& type, const base::Value& v) {
    std::string out;
    encodeKeyInto(type, v, out);
    return out;
}

std::string seekBytes(const KeyType& type, const base::Value& v) {
    if (type.type == 'C') {
        const std::string& s = v.text();
        return s.substr(0, std::min(s.size(), static_cast<std::size_t>(type.length)));
    }
    return encodeKey(type, v);
}

base::Value decodeKey(const KeyType& type, std::string_view bytes) {
    switch (type.type) {
    case 'N': return fromOrdered(bytes);
    case 'D': return fromJulian(static_cast<long>(fromOrdered(bytes)));
    case 'L': return !bytes.empty() && bytes[0] == 'T';
    default: return std::string(bytes);
    }
}

} // namespace table
