#include "platform/base/value.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <charconv>
#include <string_view>

#include "platform/base/error.hpp"

namespace base {
namespace {

std::atomic<TextEquality> equalityMode{TextEquality::WholeText};

[[noreturn]] void wrongType(const char* op) { throw RuntimeError("Tipo errato", op); }

// Texts compare byte by byte over the shorter length; what happens past it
// depends on the mode. Whole text: trailing blanks of the longer side do not
// count, then the shorter text is the lesser. Prefix: the left text equals any
// right text it begins with, and is less only when the right one is longer.
int compareText(std::string_view l, std::string_view r) {
    const bool prefix = textEquality() == TextEquality::Prefix;
    if (!prefix) {
        while (l.size() > r.size() && l.back() == ' ') l.remove_suffix(1);
        while (r.size() > l.size() && r.back() == ' ') r.remove_suffix(1);
    }
    const std::size_t n = std::min(l.size(), r.size());
    if (int c = l.substr(0, n).compare(r.substr(0, n)); c != 0) return c < 0 ? -1 : 1;
    if (l.size() == r.size()) return 0;
    if (l.size() < r.size()) return -1;
    return prefix ? 0 : 1;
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
        auto res = std::to_chars(buf, buf + sizeof buf, number(), std::chars_format::general, 10);
        return std::string(buf, res.ptr);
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
    if (a.isText() && b.isText()) return compareText(a.text(), b.text()) == 0;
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
    case Type::Text: return compareText(a.text(), b.text());
    default: throw RuntimeError("Tipo errato", "confronto");
    }
}

bool contains(const Value& needle, const Value& haystack) {
    if (!needle.isText() || !haystack.isText()) throw RuntimeError("Tipo errato", "$");
    return haystack.text().find(needle.text()) != std::string::npos;
}

} // namespace base
