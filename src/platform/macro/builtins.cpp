// The functions of the language that the base layer provides, registered under
// their names. Arguments are checked here: a wrong type raises "Tipo errato" with
// the function's name, as the error handler shows it.
#include <algorithm>
#include <cmath>

#include "platform/base/date.hpp"
#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/function_table.hpp"

namespace macro {
namespace {

using base::RuntimeError;
using base::Value;
using Args = std::span<const Value>;

const Value& arg(Args a, std::size_t i) {
    static const Value nil;
    return i < a.size() ? a[i] : nil;
}

const std::string& text(Args a, std::size_t i, const char* fn) {
    const Value& v = arg(a, i);
    if (!v.isText()) throw RuntimeError("Tipo errato", fn);
    return v.text();
}

double number(Args a, std::size_t i, const char* fn) {
    const Value& v = arg(a, i);
    if (!v.isNumber()) throw RuntimeError("Tipo errato", fn);
    return v.number();
}

base::Date date(Args a, std::size_t i, const char* fn) {
    const Value& v = arg(a, i);
    if (!v.isDate()) throw RuntimeError("Tipo errato", fn);
    return v.date();
}

// A whole-number argument (positions, widths, decimals); NIL gives `absent`.
int integer(Args a, std::size_t i, const char* fn, int absent) {
    const Value& v = arg(a, i);
    if (v.isNil()) return absent;
    const double n = number(a, i, fn);
    if (std::isnan(n)) throw RuntimeError("Argomento non valido", fn);
    return static_cast<int>(std::clamp(std::trunc(n), -1e9, 1e9));
}
int integer(Args a, std::size_t i, const char* fn) {
    if (arg(a, i).isNil()) throw RuntimeError("Tipo errato", fn);
    return integer(a, i, fn, 0);
}

// A count that sizes the result text.
int count(Args a, std::size_t i, const char* fn) {
    const int n = integer(a, i, fn);
    if (n > static_cast<double>(kMaxText)) throw RuntimeError("Argomento non valido", fn);
    return n;
}

char fill(Args a, std::size_t i, const char* fn) {
    if (arg(a, i).isNil()) return ' ';
    const std::string& f = text(a, i, fn);
    return f.empty() ? ' ' : f[0];
}

template <class F>
void pad(FunctionTable& t, const char* name, F f) {
    t.add(name, [name, f](Args a) -> Value { return f(text(a, 0, name), count(a, 1, name), fill(a, 2, name)); });
}

void addNumbers(FunctionTable& t) {
    t.add("STR", [](Args a) -> Value {
        const double n = number(a, 0, "STR");
        const int width = integer(a, 1, "STR", -1);
        if (width > static_cast<double>(kMaxText)) throw RuntimeError("Argomento non valido", "STR");
        return base::Str(n, width, integer(a, 2, "STR", arg(a, 1).isNil() ? -1 : 0));
    });
    t.add("STRZERO", [](Args a) -> Value {
        const int width = count(a, 1, "STRZERO");
        return base::StrZero(number(a, 0, "STRZERO"), width, integer(a, 2, "STRZERO", 0));
    });
    t.add("VAL", [](Args a) -> Value { return base::Val(text(a, 0, "VAL")); });
    t.add("ROUND", [](Args a) -> Value {
        return base::Round(number(a, 0, "ROUND"), std::clamp(integer(a, 1, "ROUND"), -300, 300));
    });
    t.add("INT", [](Args a) -> Value { return std::trunc(number(a, 0, "INT")); });
    t.add("ABS", [](Args a) -> Value { return std::fabs(number(a, 0, "ABS")); });
    auto extreme = [](const char* name, bool max) {
        return [name, max](Args a) -> Value {
            const Value& x = arg(a, 0);
            const Value& y = arg(a, 1);
            if (!(x.isNumber() && y.isNumber()) && !(x.isDate() && y.isDate()))
                throw RuntimeError("Tipo errato", name);
            return (base::compare(x, y) < 0) == max ? y : x;
        };
    };
    t.add("MAX", extreme("MAX", true));
    t.add("MIN", extreme("MIN", false));
}

void addTexts(FunctionTable& t) {
    pad(t, "PADR", [](const std::string& s, int n, char c) { return base::Padr(s, n, c); });
    pad(t, "PADL", [](const std::string& s, int n, char c) { return base::Padl(s, n, c); });
    pad(t, "PADC", [](const std::string& s, int n, char c) { return base::Padc(s, n, c); });
    t.add("SUBSTR", [](Args a) -> Value {
        return base::Substr(text(a, 0, "SUBSTR"), integer(a, 1, "SUBSTR"), integer(a, 2, "SUBSTR", base::kToEnd));
    });
    t.add("LEFT", [](Args a) -> Value { return base::Left(text(a, 0, "LEFT"), integer(a, 1, "LEFT")); });
    t.add("RIGHT", [](Args a) -> Value { return base::Right(text(a, 0, "RIGHT"), integer(a, 1, "RIGHT")); });
    t.add("AT", [](Args a) -> Value { return base::At(text(a, 0, "AT"), text(a, 1, "AT")); });
    t.add("RAT", [](Args a) -> Value { return base::Rat(text(a, 0, "RAT"), text(a, 1, "RAT")); });
    t.add("TRIM", [](Args a) -> Value { return base::Trim(text(a, 0, "TRIM")); });
    t.add("RTRIM", [](Args a) -> Value { return base::Trim(text(a, 0, "RTRIM")); });
    t.add("LTRIM", [](Args a) -> Value { return base::Ltrim(text(a, 0, "LTRIM")); });
    t.add("ALLTRIM", [](Args a) -> Value { return base::Alltrim(text(a, 0, "ALLTRIM")); });
    t.add("UPPER", [](Args a) -> Value { return base::Upper(text(a, 0, "UPPER")); });
    t.add("LOWER", [](Args a) -> Value { return base::Lower(text(a, 0, "LOWER")); });
    t.add("REPLICATE", [](Args a) -> Value {
        const std::string& s = text(a, 0, "REPLICATE");
        const int n = count(a, 1, "REPLICATE");
        if (n > 0 && static_cast<double>(s.size()) * n > static_cast<double>(kMaxText)) throw RuntimeError("Argomento non valido", "REPLICATE");
        return base::Replicate(s, n);
    });
    t.add("SPACE", [](Args a) -> Value { return base::Space(count(a, 0, "SPACE")); });
    t.add("STRTRAN", [](Args a) -> Value {
        static const std::string none;
        const std::string& with = arg(a, 2).isNil() ? none : text(a, 2, "STRTRAN");
        const std::string& s = text(a, 0, "STRTRAN");
        const std::string& what = text(a, 1, "STRTRAN");
        // The result's size is known before it is built.
        if (!what.empty() && with.size() > what.size()) {
            std::size_t found = 0;
            for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++found;
            if (static_cast<double>(s.size()) + static_cast<double>(found) * static_cast<double>(with.size() - what.size()) >
                static_cast<double>(kMaxText))
                throw RuntimeError("Argomento non valido", "STRTRAN");
        }
        return base::Strtran(s, what, with);
    });
    t.add("STUFF", [](Args a) -> Value {
        const std::string& s = text(a, 0, "STUFF");
        const std::string& insert = text(a, 3, "STUFF");
        if (s.size() + insert.size() > kMaxText) throw RuntimeError("Argomento non valido", "STUFF");
        return base::Stuff(s, integer(a, 1, "STUFF"), integer(a, 2, "STUFF"), insert);
    });
    t.add("TRANSFORM", [](Args a) -> Value {
        static const std::string none;
        return base::Transform(arg(a, 0), arg(a, 1).isNil() ? none : text(a, 1, "TRANSFORM"));
    });
    t.add("LEN", [](Args a) -> Value {
        const Value& v = arg(a, 0);
        if (v.isText()) return v.text().size();
        if (v.isArray()) return v.array().size();
        throw RuntimeError("Tipo errato", "LEN");
    });
    t.add("CHR", [](Args a) -> Value {
        return std::string(1, static_cast<char>(static_cast<unsigned char>(integer(a, 0, "CHR") & 0xFF)));
    });
    t.add("ASC", [](Args a) -> Value {
        const std::string& s = text(a, 0, "ASC");
        return s.empty() ? 0 : static_cast<int>(static_cast<unsigned char>(s[0]));
    });
}

void addDates(FunctionTable& t) {
    t.add("DTOS", [](Args a) -> Value { return date(a, 0, "DTOS").dtos(); });
    t.add("STOD", [](Args a) -> Value { return base::Date::fromDtos(text(a, 0, "STOD")); });
    t.add("DTOC", [](Args a) -> Value { return base::Dtoc(date(a, 0, "DTOC")); });
    t.add("CTOD", [](Args a) -> Value { return base::Ctod(text(a, 0, "CTOD")); });
    t.add("DATE", [](Args) -> Value { return base::Date::today(); });
    t.add("DAY", [](Args a) -> Value { return date(a, 0, "DAY").day(); });
    t.add("MONTH", [](Args a) -> Value { return date(a, 0, "MONTH").month(); });
    t.add("YEAR", [](Args a) -> Value { return date(a, 0, "YEAR").year(); });
    t.add("DOW", [](Args a) -> Value { return date(a, 0, "DOW").dow(); });
}

void addValues(FunctionTable& t) {
    t.add("EMPTY", [](Args a) -> Value { return arg(a, 0).isEmpty(); });
    t.add("VALTYPE", [](Args a) -> Value { return std::string(1, base::typeLetter(arg(a, 0).type())); });
    t.add("EVAL", [](Args a) -> Value {
        if (!arg(a, 0).isBlock()) throw RuntimeError("Tipo errato", "EVAL");
        return a[0].eval(a.subspan(1));
    });
}

} // namespace

void addBaseFunctions(FunctionTable& t) {
    addNumbers(t);
    addTexts(t);
    addDates(t);
    addValues(t);
}

} // namespace macro
