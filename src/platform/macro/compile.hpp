#pragma once
// Expressions compiled from text once and evaluated many times: index keys,
// filters, browse columns and pictures, printer control codes, the calls of the
// dictionaries ("{||pr41_R_valid(oTB)}"), settings read as lists ("{10, 5, 1, 0, 1}").
//
// The language: numbers; texts in '...', "..." or [...]; .T. .F. NIL; lists
// {a, , b} (an empty position is NIL); code blocks {|a, b| e1, e2}; operators
// + - * / % ** on numbers, + - on texts and dates, = == != <> # < > <= >= $,
// .AND. .OR. .NOT. !, unary - and +, parentheses, := ; IIF(c, a, b) and IF(c, a, b);
// function calls through the registry of functions.hpp; names: block parameters,
// fields (record layout or work area), memory variables; ALIAS->NAME, FIELD->NAME,
// M->NAME, MEMVAR->NAME.
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/value.hpp"
#include "platform/macro/record.hpp"

namespace macro {

class Node;

// Why a text did not compile.
struct CompileError {
    std::string text;      // the text given to compile
    int position = 0;      // 1-based character position of the offending token
    std::string name;      // the offending name or token, as written
    std::string message;   // what is wrong ("Parentesi non chiusa", "Campo non esistente" ...)
    // "message: name (posizione n)" for logs and error boxes.
    std::string describe() const;
};

// A compiled expression: cheap to copy (copies share the compiled form). Several
// threads may evaluate it at once when the functions and fields it reaches allow
// that and no one assigns variables or registers functions meanwhile.
class Expression {
public:
    // No expression: evaluates to NIL.
    Expression() = default;

    // Evaluates with fields reached through the installed FieldAccess. Raises
    // base::RuntimeError on a wrong type, an unknown variable, field or function,
    // a division by zero, or when the expression was bound to a record layout.
    base::Value eval() const;
    // Evaluates with the fields of a layout-bound expression read from `record`.
    base::Value eval(const RecordView& record) const;
    // The same, for a text value: appended to `out` (no Value between where
    // the expression can write in place) and true. A value of another type
    // leaves `out` as it was and gives false. Raises as eval(record) does.
    bool appendText(const RecordView& record, std::string& out) const;

    // The text the expression was compiled from.
    const std::string& text() const;

private:
    friend class Compiler;
    struct Compiled;
    std::shared_ptr<const Compiled> compiled_;
};

// Either a compiled expression or the error that stopped the compilation.
class CompileResult {
public:
    CompileResult(Expression e) : v_(std::move(e)) {}
    CompileResult(CompileError e) : v_(std::move(e)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Requires ok() / !ok() respectively.
    const Expression& expression() const { return std::get<0>(v_); }
    const CompileError& error() const { return std::get<1>(v_); }

private:
    std::variant<Expression, CompileError> v_;
};

// Compiles `text` with every name resolved at evaluation: a block parameter, else
// a field of the current work area, else a memory variable. Never throws for any
// text; a syntax error comes back as a CompileError. A function not registered yet
// is looked up again when the call is evaluated.
CompileResult compile(std::string_view text);

// Compiles a key expression or filter for records of `layout`: an unaliased name
// that the layout knows is bound to its position (read through the RecordView at
// evaluation); one it does not know must be a memory variable existing now,
// otherwise the result is a CompileError "Campo non esistente". Names inside code
// blocks are resolved at evaluation as by compile(text).
CompileResult compile(std::string_view text, const RecordLayout& layout);

// Compiles a key or filter read from a file, with the vocabulary of keys only:
// fields of `layout` (also FIELD->NAME), literals, operators, IIF, and the pure
// functions of conversion, sub-text, padding, case and dates. Memory variables,
// other aliases, assignments, lists, code blocks and any other function are a
// CompileError "Non ammesso in una chiave".
CompileResult compileKey(std::string_view text, const RecordLayout& layout);

// Compiles and evaluates `text` once. Raises base::RuntimeError("Errore di
// sintassi", CompileError::describe()) when it does not compile.
base::Value evaluate(std::string_view text);

} // namespace macro
