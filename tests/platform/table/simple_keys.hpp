#pragma once
// A small key compiler for tests and the benchmark, until the expression
// compiler serves keys: fields joined by "+", STR(field,w,d), DTOS(field),
// SUBSTR(field,s,n), LEFT(field,n) and RIGHT(field,n).
#include <string>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/key_expression.hpp"

namespace tablekeys {

// STR(n, w, d) without a detour through formatted output for whole numbers.
inline void appendStr(std::string& out, double n, int w, int d) {
    long long v = static_cast<long long>(n);
    if (d != 0 || static_cast<double>(v) != n) {
        out += base::Str(n, w, d);
        return;
    }
    char buf[32];
    int i = 32;
    bool neg = v < 0;
    unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg) buf[--i] = '-';
    int len = 32 - i;
    if (len > w) {
        out.append(static_cast<std::size_t>(w), '*');
        return;
    }
    out.append(static_cast<std::size_t>(w - len), ' ');
    out.append(buf + i, static_cast<std::size_t>(len));
}

inline table::KeyFunction compileSimpleKey(std::string_view text, const table::Layout& layout) {
    struct Term {
        int field;
        std::string fn;
        int a = 0, b = 0;
    };
    std::vector<Term> terms;
    std::string src = base::Upper(std::string(text));
    std::size_t at = 0;
    auto parts = [&] {
        std::vector<std::string> out;
        int depth = 0;
        std::string cur;
        for (char c : src) {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == '+' && depth == 0) {
                out.push_back(base::Alltrim(cur));
                cur.clear();
            } else {
                cur += c;
            }
        }
        out.push_back(base::Alltrim(cur));
        return out;
    }();
    (void)at;
    for (const std::string& p : parts) {
        Term t;
        std::string inner = p;
        std::size_t open = p.find('(');
        if (open != std::string::npos) {
            t.fn = base::Alltrim(p.substr(0, open));
            inner = p.substr(open + 1, p.rfind(')') - open - 1);
        }
        std::vector<std::string> args;
        std::size_t s = 0, c;
        while ((c = inner.find(',', s)) != std::string::npos) {
            args.push_back(base::Alltrim(inner.substr(s, c - s)));
            s = c + 1;
        }
        args.push_back(base::Alltrim(inner.substr(s)));
        auto pos = layout.position(args[0]);
        if (!pos) throw base::RuntimeError("Campo inesistente", args[0]);
        t.field = *pos;
        if (args.size() > 1) t.a = std::stoi(args[1]);
        if (args.size() > 2) t.b = std::stoi(args[2]);
        terms.push_back(t);
    }
    return [terms](const table::RecordView& r) -> base::Value {
        if (terms.size() == 1 && terms[0].fn.empty()) return r.get(terms[0].field);
        std::string out;
        for (const Term& t : terms) {
            if (t.fn.empty()) out += r.raw(t.field);
            else if (t.fn == "STR") appendStr(out, r.get(t.field).number(), t.a, t.b);
            else if (t.fn == "DTOS") out += r.raw(t.field);  // stored as DTOS gives it
            else if (t.fn == "SUBSTR") out += base::Substr(r.raw(t.field), t.a, t.b);
            else if (t.fn == "LEFT") out += base::Left(r.raw(t.field), t.a);
            else if (t.fn == "RIGHT") out += base::Right(r.raw(t.field), t.a);
            else throw base::RuntimeError("Funzione sconosciuta", t.fn);
        }
        return out;
    };
}

inline void install() { table::setKeyCompiler(&compileSimpleKey); }

} // namespace tablekeys
