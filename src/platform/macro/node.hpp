#pragma once
// Internal: the compiled form of an expression, a tree of nodes evaluated in place.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/record.hpp"

namespace macro {

// The parameters of one running code block; blocks created inside it keep it
// alive through `parent`.
struct Frame {
    std::vector<base::Value> slots;
    std::shared_ptr<Frame> parent;
};

struct Context {
    const RecordView* record = nullptr;
    std::shared_ptr<Frame> frame;
};

class Node {
public:
    virtual ~Node() = default;
    virtual base::Value eval(const Context& c) const = 0;
    // Only names, fields and parameters are assignable.
    virtual bool assignable() const { return false; }
    virtual void assign(const Context& c, base::Value v) const;
    // Appends the value to `out`; raises "Tipo errato" with `op` when it is not text.
    // Overridden where the text can be written in place, without a Value between.
    virtual void appendText(const Context& c, std::string& out, const char* op) const;
    // Appends the value to `out` and returns true when it is text; otherwise leaves
    // `out` alone, stores the value in `other` and returns false.
    virtual bool appendIfText(const Context& c, std::string& out, base::Value& other) const;
    // Levels of nodes from here down; the compiler keeps it bounded so that
    // evaluating and destroying a tree cannot exhaust the stack.
    int height = 1;
};
using NodePtr = std::unique_ptr<Node>;

enum class Op {
    Add, Sub, Mul, Div, Mod, Pow,
    Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains,
    And, Or
};

struct Literal : Node {
    explicit Literal(base::Value v) : value(std::move(v)) {}
    base::Value eval(const Context&) const override { return value; }
    void appendText(const Context& c, std::string& out, const char* op) const override;
    base::Value value;
};

struct ListLiteral : Node {
    base::Value eval(const Context& c) const override;
    std::vector<NodePtr> items;   // nullptr: an empty position
};

// The body of a code block literal, shared with the blocks it creates.
struct BlockBody {
    std::string text;
    int params = 0;
    std::vector<NodePtr> body;
};

struct BlockLiteral : Node {
    base::Value eval(const Context& c) const override;
    std::shared_ptr<const BlockBody> block;
};

// Parameter `index` of the block `depth` frames out.
struct ParamRef : Node {
    ParamRef(int d, int i) : depth(d), index(i) {}
    base::Value eval(const Context& c) const override;
    bool assignable() const override { return true; }
    void assign(const Context& c, base::Value v) const override;
    base::Value& slot(const Context& c) const;
    int depth, index;
};

struct RecordField : Node {
    RecordField(int i, std::string n) : index(i), name(std::move(n)) {}
    base::Value eval(const Context& c) const override;
    void appendText(const Context& c, std::string& out, const char* op) const override;
    bool appendIfText(const Context& c, std::string& out, base::Value& other) const override;
    int index;
    std::string name;
};

// An unaliased name: a field of the current work area, else a memory variable.
struct NameRef : Node {
    explicit NameRef(std::string n) : name(std::move(n)) {}
    base::Value eval(const Context& c) const override;
    bool assignable() const override { return true; }
    void assign(const Context& c, base::Value v) const override;
    std::string name;
};

// M->NAME, MEMVAR->NAME, and names bound to variables at compile time.
struct VariableRef : Node {
    explicit VariableRef(std::string n) : name(std::move(n)) {}
    base::Value eval(const Context& c) const override;
    bool assignable() const override { return true; }
    void assign(const Context& c, base::Value v) const override;
    std::string name;
};

// ALIAS->NAME, or FIELD->NAME with an empty alias.
struct FieldRef : Node {
    FieldRef(std::string a, std::string n) : alias(std::move(a)), name(std::move(n)) {}
    base::Value eval(const Context& c) const override;
    bool assignable() const override { return true; }
    void assign(const Context& c, base::Value v) const override;
    std::string alias, name;
};

struct Negate : Node {
    base::Value eval(const Context& c) const override;
    NodePtr operand;
    bool minus = true;
};

struct LogicalNot : Node {
    base::Value eval(const Context& c) const override;
    NodePtr operand;
};

struct Binary : Node {
    base::Value eval(const Context& c) const override;
    Op op;
    NodePtr left, right;
};

// a + b - c + ...: one node for the whole chain, so that a key of joined fields
// builds its text with one reservation.
struct Additive : Node {
    base::Value eval(const Context& c) const override;
    // A sum of texts with no subtraction is written straight into `out`.
    bool appendIfText(const Context& c, std::string& out, base::Value& other) const override;
    std::vector<NodePtr> terms;
    std::vector<bool> minus;      // minus[i]: term i (i >= 1) is subtracted
    mutable std::atomic<std::size_t> lengthHint{0};
};

// a .AND. b .AND. ... (or .OR.), evaluated left to right until the result is known.
struct Junction : Node {
    base::Value eval(const Context& c) const override;
    bool isAnd = true;
    std::vector<NodePtr> terms;
};

struct Conditional : Node {
    base::Value eval(const Context& c) const override;
    NodePtr cond, then, otherwise;
};

struct Call : Node {
    base::Value eval(const Context& c) const override;
    std::string name;
    const Function* fn = nullptr;  // resolved at compile time when registered then
    std::vector<NodePtr> args;     // nullptr: an empty position
};

// The functions of key expressions with constant counts, STR(n, w, d), DTOS(d),
// SUBSTR(s, i, n), LEFT(s, n) and RIGHT(s, n), are part of the language: compiled
// in place, they write into the key being built.
struct TextPart : Node {
    // Always text: written in place, first term of a key included.
    bool appendIfText(const Context& c, std::string& out, base::Value&) const override {
        appendText(c, out, "");
        return true;
    }
};

struct StrPart : TextPart {
    base::Value eval(const Context& c) const override;
    void appendText(const Context& c, std::string& out, const char* op) const override;
    NodePtr number;
    int width = 0, decimals = 0;
    int field = -1;  // the record field that `number` reads, if that is all it does
};

struct DtosPart : TextPart {
    base::Value eval(const Context& c) const override;
    void appendText(const Context& c, std::string& out, const char* op) const override;
    NodePtr date;
    int field = -1;  // the record field that `date` reads, if that is all it does
};

struct SlicePart : TextPart {
    enum Kind { Substr, Left, Right };
    base::Value eval(const Context& c) const override;
    void appendText(const Context& c, std::string& out, const char* op) const override;
    Kind kind = Substr;
    NodePtr text;
    int field = -1;              // the record field `text` reads, or -1
    int first = 0, count = -1;   // Left and Right use only count
};

struct Assignment : Node {
    base::Value eval(const Context& c) const override;
    NodePtr target, value;
};

// (a, b, c): each in turn, the value of the last.
struct Sequence : Node {
    base::Value eval(const Context& c) const override;
    std::vector<NodePtr> items;
};

// The arithmetic shared by the operators and the folding of Additive.
base::Value add(const base::Value& a, const base::Value& b);
base::Value subtract(const base::Value& a, const base::Value& b);

} // namespace macro
