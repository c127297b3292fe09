#include "platform/base/value.hpp"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "platform/base/error.hpp"

namespace base {
namespace {

std::atomic<TextEquality> equalityMode{TextEquality::WholeText};

[[noreturn]] void wrongType(const char* op) { throw RuntimeError("Tipo errato", op); }

bool blanksOnly(std::string_view s, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] != ' ') return false;
    return true;
}

} // namespace

char typeLetter(Type t) {
    switch (t) {
    case Type::Nil: return 'U';
    case Type::Logical: return 'L';
    case Type::Number: return 'N';
    case Type::Date: return 'D';
    case Type::Text: return 'C';
    case Type::Array: return 'A';
    case Type::Block: return 'B';
    }
    return 'U';
}

bool Value::logical() const {
    if (auto p = std::get_if<bool>(&v_)) return *p;
    wrongType("logico");
}
double Value::number() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    wrongType("numero");
}
Date Value::date() const {
    if (auto p = std::get_if<Date>(&v_)) return *p;
    wrongType("data");
}
const std::string& Value::text() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    wrongType("carattere");
}
Array& Value::array() const { return *arrayPtr(); }
const ArrayPtr& Value::arrayPtr() const {
    if (auto p = std::get_if<ArrayPtr>(&v_)) return *p;
    wrongType("array");
}
const BlockPtr& Value::block() const {
    if (auto p = std::get_if<BlockPtr>(&v_)) return *p;
    wrongType("codeblock");
}

Value Value::eval(std::span<const Value> args) const { return block()->eval(args); }

bool Value::isEmpty() const {
    switch (type()) {
    case Type::Nil: return true;
    case Type::Logical: return !logical();
    case Type::Number: return number() == 0;
    case Type::Date: return date().empty();
    case Type::Text: {
        for (char c : text())
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
        return true;
    }
    case Type::Array: return array().empty();
    case Type::Block: return false;
    }
    return true;
}

std::string Value::debugString() const {
    switch (type()) {
    case Type::Nil: return "NIL";
    case Type::Logical: return logical() ? ".T." : ".F.";
    case Type::Number: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", number());
        return buf;
    }
    case Type::Date: return date().dtos();
    case Type::Text: return text();
    case Type::Array: {
        std::string s = "{";
        bool first = true;
        for (const Value& v : array()) {
            if (!first) s += ", ";
            first = false;
            s += v.debugString();
        }
        return s + "}";
    }
    case Type::Block: return block()->text();
    }
    return {};
}

bool operator==(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    return a.v_ == b.v_;
}

void setTextEquality(TextEquality mode) { equalityMode.store(mode); }
TextEquality textEquality() { return equalityMode.load(); }

bool softEquals(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) {
        const std::string& l = a.text();
        const std::string& r = b.text();
        if (textEquality() == TextEquality::Prefix)
            return l.compare(0, r.size(), r) == 0 && l.size() >= r.size();
        // Whole text, trailing blanks ignored on both sides.
        const std::size_t n = std::min(l.size(), r.size());
        if (l.compare(0, n, r, 0, n) != 0) return false;
        return blanksOnly(l, n) && blanksOnly(r, n);
    }
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    if (a.type() != b.type()) throw RuntimeError("Tipo errato", "=");
    if (a.isArray() || a.isBlock()) return a == b;
    return compare(a, b) == 0;
}

bool exactEquals(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) return a.text() == b.text();
    return softEquals(a, b);
}

int compare(const Value& a, const Value& b) {
    if (a.type() != b.type()) throw RuntimeError("Tipo errato", "confronto");
    switch (a.type()) {
    case Type::Number: {
        double x = a.number(), y = b.number();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Type::Date: {
        auto x = a.date(), y = b.date();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Type::Logical: return int(a.logical()) - int(b.logical());
    case Type::Text: {
        int c = a.text().compare(b.text());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: throw RuntimeError("Tipo errato", "confronto");
    }
}

bool contains(const Value& needle, const Value& haystack) {
    if (!needle.isText() || !haystack.isText()) throw RuntimeError("Tipo errato", "$");
    return haystack.text().find(needle.text()) != std::string::npos;
}

} // namespace base
