#pragma once
// Index keys: the seam through which key expressions are compiled, and the
// byte form of keys inside an index (machine collation: keys compare as bytes).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"
#include "platform/table/structure.hpp"

namespace table {

// A compiled key expression: the key value of one record.
using KeyFunction = std::function<base::Value(const RecordView&)>;
// Compiles a key expression against a layout. Throws base::RuntimeError when
// the text is not a valid expression for that layout.
using KeyCompiler = std::function<KeyFunction(std::string_view exprText, const Layout&)>;

// The compiler every tag uses from now on (process-wide); an empty one puts
// back the default, the expression compiler with the vocabulary of keys only
// (macro::compileKey against the layout): a key read from a file can name
// fields and call the pure functions keys use, never a program.
void setKeyCompiler(KeyCompiler compiler);
// Compiles with the installed compiler. Throws base::RuntimeError("Espressione
// chiave non valida", the compiler's description) when the text does not
// compile; evaluating the result may raise base::RuntimeError on a wrong type.
KeyFunction compileKey(std::string_view exprText, const Layout& layout);

// Appends a record's text key to `out` as the expression makes it (neither
// padded nor cut to the key width); false, appending nothing, when the value
// is not text. May raise base::RuntimeError as the KeyFunction does.
using KeyAppender = std::function<bool(const RecordView&, std::string& out)>;
// The appender of a key expression under the default compiler, for building
// many keys without a value each; empty when another compiler is installed
// (callers then use compileKey()). Throws as compileKey() does.
KeyAppender compileKeyAppender(std::string_view exprText, const Layout& layout);

// The type of a tag's keys: 'C' text of a fixed width, 'N' numbers and 'D'
// dates as 8 ordered bytes, 'L' logicals as one byte.
struct KeyType {
    char type = 'C';
    int length = 0;
    // The byte that pads keys on the right (blank for text, zero otherwise).
    char pad() const { return type == 'C' ? ' ' : '\0'; }
};

// The key type of an expression: the type and width of its value on a blank
// record. Throws base::RuntimeError for an unusable type or a text longer than
// 240 bytes.
KeyType keyTypeOf(const KeyFunction& fn, const Layout& layout);

// The stored bytes of a key value (exactly type.length bytes). A value of the
// wrong type throws base::RuntimeError("Tipo errato").
std::string encodeKey(const KeyType& type, const base::Value& v);
// Appends encodeKey(type, v) to out without a temporary.
void encodeKeyInto(const KeyType& type, const base::Value& v, std::string& out);

// The bytes a seek compares with: for text keys the text as given, cut to the
// key width, compared as a prefix (a shorter text finds the first key that
// begins with it); other types are encoded whole.
std::string seekBytes(const KeyType& type, const base::Value& v);

// The key value back from its stored bytes (for scopes read back and tests).
base::Value decodeKey(const KeyType& type, std::string_view bytes);

} // namespace table
