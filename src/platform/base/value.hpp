#pragma once
// Value: the dynamic type of the places where the system is dynamic (expressions
// compiled from text, calls by name, settings by name, browse columns).
// Arrays and code blocks are shared by reference, as in the language the system
// was written in: copying a Value that holds an array copies the reference.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/date.hpp"

namespace base {

class Value;
using Array = std::vector<Value>;
using ArrayPtr = std::shared_ptr<Array>;

// A code block: something callable with arguments that also keeps the text it
// was compiled from (filters and browse columns show it back).
class CodeBlock {
public:
    virtual ~CodeBlock() = default;
    virtual Value eval(std::span<const Value> args) const = 0;
    virtual const std::string& text() const = 0;
};
using BlockPtr = std::shared_ptr<const CodeBlock>;

enum class Type { Nil, Logical, Number, Date, Text, Array, Block };

// One-letter type names as VALTYPE gives them: U L N D C A B.
char typeLetter(Type t);

class Value {
public:
    Value() = default;
    Value(bool b) : v_(b) {}
    Value(double n) : v_(n) {}
    Value(int n) : v_(static_cast<double>(n)) {}
    Value(long n) : v_(static_cast<double>(n)) {}
    Value(long long n) : v_(static_cast<double>(n)) {}
    Value(unsigned n) : v_(static_cast<double>(n)) {}
    Value(std::size_t n) : v_(static_cast<double>(n)) {}
    Value(Date d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(ArrayPtr a) : v_(std::move(a)) {}
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
    Value(BlockPtr b) : v_(std::move(b)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNil() const { return type() == Type::Nil; }
    bool isLogical() const { return type() == Type::Logical; }
    bool isNumber() const { return type() == Type::Number; }
    bool isDate() const { return type() == Type::Date; }
    bool isText() const { return type() == Type::Text; }
    bool isArray() const { return type() == Type::Array; }
    bool isBlock() const { return type() == Type::Block; }

    // Typed access. Each throws RuntimeError("Tipo errato", ...) on another type.
    bool logical() const;
    double number() const;
    Date date() const;
    const std::string& text() const;
    Array& array() const;              // the shared array itself
    const ArrayPtr& arrayPtr() const;
    const BlockPtr& block() const;

    // Evaluates a code block with arguments (RuntimeError when not a block).
    Value eval(std::span<const Value> args = {}) const;

    // EMPTY(): nil, .F., 0, the empty date, a text of blanks only, an empty array.
    bool isEmpty() const;

    // A readable form for messages and tests: texts as they are, numbers without
    // trailing zeros, dates as YYYYMMDD, .T./.F., NIL, {...} for arrays.
    std::string debugString() const;

    // Exact equality (==): same type and same contents; texts byte for byte,
    // arrays by reference as the language does.
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, double, Date, std::string, ArrayPtr, BlockPtr> v_;
};

// The process-wide comparison mode of the plain "=" on texts.
enum class TextEquality {
    Prefix,      // "=" is true when the left text begins with the right text
    WholeText    // "=" compares whole texts, trailing blanks ignored
};
void setTextEquality(TextEquality mode);
TextEquality textEquality();

// The plain "=" of expressions (and "!=", "<>", "#" as its negation). Texts follow
// the process-wide mode: whole text ("AB  " = "AB") or prefix ("ABC" = "AB", and
// any text = ""; but "AB" = "ABC" is false). Nil equals only nil; arrays and code
// blocks compare by reference; other types by value; mixed types raise
// RuntimeError.
bool softEquals(const Value& a, const Value& b);
// "==": texts compare exactly, byte for byte and length included; other types as
// softEquals.
bool exactEquals(const Value& a, const Value& b);
// Ordering for < <= > >=: numbers, dates, logicals (.F. < .T.), texts in byte
// order under the same mode as "=": in whole-text mode trailing blanks do not
// count; in prefix mode a text is not greater than a shorter text it begins with
// ("ABC" > "AB" is false, "ABC" >= "AB" true), as the language has it.
// Mixed or unordered types raise RuntimeError. Returns <0, 0, >0.
int compare(const Value& a, const Value& b);
// "$": a occurs inside b (texts only; the empty text occurs in every text).
bool contains(const Value& needle, const Value& haystack);

} // namespace base
