#include "platform/macro/node.hpp"

#include <algorithm>

#include <new>
#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/field_access.hpp"
#include "platform/macro/function_table.hpp"
#include "platform/macro/variables.hpp"

namespace macro {
namespace {

using base::RuntimeError;
using base::Value;

[[noreturn]] void wrongType(const char* op) { throw RuntimeError("Tipo errato", op); }

// Blocks that call themselves through variables must end in an error, not in a
// stack overflow.
constexpr int kMaxBlockDepth = 200;
thread_local int blockDepth = 0;

class CompiledBlock final : public base::CodeBlock {
public:
    CompiledBlock(std::shared_ptr<const BlockBody> b, std::shared_ptr<Frame> outer)
        : body_(std::move(b)), outer_(std::move(outer)) {}

    Value eval(std::span<const Value> args) const override {
        if (blockDepth >= kMaxBlockDepth) throw RuntimeError("Troppi livelli di chiamata", body_->text);
        struct Depth {
            Depth() { ++blockDepth; }
            ~Depth() { --blockDepth; }
        } depth;
        Context c;
        if (body_->params > 0) {
            c.frame = std::make_shared<Frame>();
            c.frame->slots.resize(body_->params);
            for (std::size_t i = 0; i < args.size() && i < c.frame->slots.size(); ++i) c.frame->slots[i] = args[i];
            c.frame->parent = outer_;
        } else {
            c.frame = outer_;
        }
        Value result;
        for (const NodePtr& e : body_->body) result = e->eval(c);
        return result;
    }
    const std::string& text() const override { return body_->text; }

private:
    std::shared_ptr<const BlockBody> body_;
    std::shared_ptr<Frame> outer_;
};

long days(double n, const char* op) {
    if (!std::isfinite(n) || std::fabs(n) > 4e6) throw RuntimeError("Argomento non valido", op);
    return static_cast<long>(n);
}

bool logicalOperand(const Value& v, const char* op) {
    if (!v.isLogical()) wrongType(op);
    return v.logical();
}

const char* opName(Op op) {
    switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::Mod: return "%";
    case Op::Pow: return "**";
    case Op::Eq: return "=";
    case Op::ExactEq: return "==";
    case Op::Ne: return "!=";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
    case Op::Contains: return "$";
    case Op::And: return ".AND.";
    case Op::Or: return ".OR.";
    }
    return "?";
}

// Text minus text: the trailing blanks of the left side go to the end of the result.
void appendMinus(std::string& acc, const std::string& right) {
    std::size_t kept = acc.find_last_not_of(' ');
    kept = kept == std::string::npos ? 0 : kept + 1;
    const std::size_t blanks = acc.size() - kept;
    acc.resize(kept);
    acc += right;
    acc.append(blanks, ' ');
}

} // namespace

void Node::assign(const Context&, Value) const { throw RuntimeError("Assegnazione non valida"); }

void Node::appendText(const Context& c, std::string& out, const char* op) const {
    const Value v = eval(c);
    if (!v.isText()) wrongType(op);
    out += v.text();
}

bool Node::appendIfText(const Context& c, std::string& out, Value& other) const {
    other = eval(c);
    if (!other.isText()) return false;
    out += other.text();
    return true;
}

void Literal::appendText(const Context&, std::string& out, const char* op) const {
    if (!value.isText()) wrongType(op);
    out += value.text();
}

Value add(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return a.number() + b.number();
    if (a.isText() && b.isText()) return a.text() + b.text();
    if (a.isDate() && b.isNumber()) return a.date() + days(b.number(), "+");
    if (a.isNumber() && b.isDate()) return b.date() + days(a.number(), "+");
    wrongType("+");
}

Value subtract(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return a.number() - b.number();
    if (a.isText() && b.isText()) {
        std::string s = a.text();
        appendMinus(s, b.text());
        return s;
    }
    if (a.isDate() && b.isNumber()) return a.date() - days(b.number(), "-");
    if (a.isDate() && b.isDate()) return static_cast<double>(a.date() - b.date());
    wrongType("-");
}

Value ListLiteral::eval(const Context& c) const {
    base::Array a;
    a.reserve(items.size());
    for (const NodePtr& n : items) a.push_back(n ? n->eval(c) : Value());
    return Value(std::move(a));
}

Value BlockLiteral::eval(const Context& c) const {
    return Value(base::BlockPtr(std::make_shared<CompiledBlock>(block, c.frame)));
}

Value& ParamRef::slot(const Context& c) const {
    Frame* f = c.frame.get();
    for (int d = 0; d < depth && f; ++d) f = f->parent.get();
    // The compiler only makes references to frames that enclose them.
    if (!f || index >= static_cast<int>(f->slots.size())) throw RuntimeError("Variabile non definita");
    return f->slots[index];
}
Value ParamRef::eval(const Context& c) const { return slot(c); }
void ParamRef::assign(const Context& c, Value v) const { slot(c) = std::move(v); }

Value RecordField::eval(const Context& c) const {
    if (!c.record) throw RuntimeError("Record non disponibile", name);
    return c.record->field(index);
}

void RecordField::appendText(const Context& c, std::string& out, const char* op) const {
    if (!c.record) throw RuntimeError("Record non disponibile", name);
    if (!c.record->appendText(index, out)) wrongType(op);
}

bool RecordField::appendIfText(const Context& c, std::string& out, Value& other) const {
    if (!c.record) throw RuntimeError("Record non disponibile", name);
    if (c.record->appendText(index, out)) return true;
    other = c.record->field(index);
    return false;
}

Value StrPart::eval(const Context& c) const {
    std::string s;
    appendText(c, s, "STR");
    return s;
}
void StrPart::appendText(const Context& c, std::string& out, const char*) const {
    double x;
    if (field >= 0 && c.record && c.record->number(field, x)) return base::appendStr(out, x, width, decimals);
    const Value n = number->eval(c);
    if (!n.isNumber()) wrongType("STR");
    base::appendStr(out, n.number(), width, decimals);
}

Value DtosPart::eval(const Context& c) const {
    const Value d = date->eval(c);
    if (!d.isDate()) wrongType("DTOS");
    return d.date().dtos();
}
void DtosPart::appendText(const Context& c, std::string& out, const char*) const {
    if (field >= 0 && c.record && c.record->appendDtos(field, out)) return;
    const Value d = date->eval(c);
    if (!d.isDate()) wrongType("DTOS");
    out += d.date().dtos();
}

Value SlicePart::eval(const Context& c) const {
    std::string s;
    appendText(c, s, "");
    return s;
}
void SlicePart::appendText(const Context& c, std::string& out, const char*) const {
    static const char* const names[] = {"SUBSTR", "LEFT", "RIGHT"};
    auto slice = [&](std::string_view t) {
        switch (kind) {
        case Substr: out += base::Substr(t, first, count); break;
        case Left: out += base::Left(t, count); break;
        case Right: out += base::Right(t, count); break;
        }
    };
    // A text field is read into scratch room without a value between.
    if (field >= 0 && c.record) {
        thread_local std::string scratch;
        scratch.clear();
        if (c.record->appendText(field, scratch)) return slice(scratch);
    }
    const Value v = text->eval(c);
    if (!v.isText()) wrongType(names[kind]);
    slice(v.text());
}

Value NameRef::eval(const Context&) const {
    if (FieldAccess* fa = fieldAccess())
        if (auto h = fa->resolve({}, name)) return fa->read(*h);
    if (const Value* v = findVariable(name)) return *v;
    throw RuntimeError("Variabile non definita", name);
}
void NameRef::assign(const Context&, Value v) const {
    if (FieldAccess* fa = fieldAccess())
        if (auto h = fa->resolve({}, name)) {
            fa->write(*h, v);
            return;
        }
    assignVariable(name, std::move(v));
}

Value VariableRef::eval(const Context&) const { return variable(name); }
void VariableRef::assign(const Context&, Value v) const { assignVariable(name, std::move(v)); }

namespace {
std::pair<FieldAccess*, FieldHandle> resolveField(const std::string& alias, const std::string& name) {
    if (FieldAccess* fa = fieldAccess())
        if (auto h = fa->resolve(alias, name)) return {fa, *h};
    throw RuntimeError("Campo non esistente", alias.empty() ? name : alias + "->" + name);
}
} // namespace

Value FieldRef::eval(const Context&) const {
    auto [fa, h] = resolveField(alias, name);
    return fa->read(h);
}
void FieldRef::assign(const Context&, Value v) const {
    auto [fa, h] = resolveField(alias, name);
    fa->write(h, v);
}

Value Negate::eval(const Context& c) const {
    Value v = operand->eval(c);
    if (!v.isNumber()) wrongType(minus ? "-" : "+");
    return minus ? -v.number() : v.number();
}

Value LogicalNot::eval(const Context& c) const { return !logicalOperand(operand->eval(c), ".NOT."); }

Value Binary::eval(const Context& c) const {
    const Value a = left->eval(c);
    const Value b = right->eval(c);
    switch (op) {
    case Op::Add: return add(a, b);
    case Op::Sub: return subtract(a, b);
    case Op::Eq: return base::softEquals(a, b);
    case Op::ExactEq: return base::exactEquals(a, b);
    case Op::Ne: return !base::softEquals(a, b);
    case Op::Lt: return base::compare(a, b) < 0;
    case Op::Le: return base::compare(a, b) <= 0;
    case Op::Gt: return base::compare(a, b) > 0;
    case Op::Ge: return base::compare(a, b) >= 0;
    case Op::Contains: return base::contains(a, b);
    default: break;
    }
    if (!a.isNumber() || !b.isNumber()) wrongType(opName(op));
    const double x = a.number(), y = b.number();
    switch (op) {
    case Op::Mul: return x * y;
    case Op::Div:
        if (y == 0) throw RuntimeError("Divisione per zero", "/");
        return x / y;
    case Op::Mod:
        if (y == 0) throw RuntimeError("Divisione per zero", "%");
        return std::fmod(x, y);
    case Op::Pow: return std::pow(x, y);
    default: wrongType(opName(op));
    }
}

Value Additive::eval(const Context& c) const {
    // Keys are built record after record with the same length: reserving the last
    // length saves the regrowth of texts longer than the inline capacity.
    std::string s;
    const std::size_t hint = lengthHint.load(std::memory_order_relaxed);
    if (hint > s.capacity()) s.reserve(hint);
    Value first;
    if (!terms[0]->appendIfText(c, s, first)) {
        for (std::size_t i = 1; i < terms.size(); ++i)
            first = minus[i] ? subtract(first, terms[i]->eval(c)) : add(first, terms[i]->eval(c));
        return first;
    }
    for (std::size_t i = 1; i < terms.size(); ++i) {
        if (!minus[i]) {
            terms[i]->appendText(c, s, "+");
        } else {
            const Value v = terms[i]->eval(c);
            if (!v.isText()) wrongType("-");
            appendMinus(s, v.text());
        }
        if (s.size() > kMaxText) throw RuntimeError("Argomento non valido", minus[i] ? "-" : "+");
    }
    if (s.size() != hint) lengthHint.store(s.size(), std::memory_order_relaxed);
    return s;
}

bool Additive::appendIfText(const Context& c, std::string& out, Value& other) const {
    // Subtraction moves blanks over the whole text so far, which in `out` may
    // hold more than this sum: that case goes through a text of its own.
    if (std::find(minus.begin(), minus.end(), true) != minus.end()) return Node::appendIfText(c, out, other);
    if (!terms[0]->appendIfText(c, out, other)) {
        for (std::size_t i = 1; i < terms.size(); ++i) other = add(other, terms[i]->eval(c));
        return false;
    }
    for (std::size_t i = 1; i < terms.size(); ++i) {
        terms[i]->appendText(c, out, "+");
        if (out.size() > kMaxText) throw RuntimeError("Argomento non valido", "+");
    }
    return true;
}

Value Junction::eval(const Context& c) const {
    const char* op = isAnd ? ".AND." : ".OR.";
    for (const NodePtr& t : terms) {
        const bool b = logicalOperand(t->eval(c), op);
        if (b != isAnd) return b;
    }
    return isAnd;
}

Value Conditional::eval(const Context& c) const {
    return logicalOperand(cond->eval(c), "IIF") ? then->eval(c) : otherwise->eval(c);
}

namespace {
// The arguments of one call, on the stack for the usual few: only the positions
// the call has are constructed.
class Arguments {
public:
    explicit Arguments(std::size_t n) : n_(n) {
        if (n_ > kInline) heap_.resize(n_);
        else for (std::size_t i = 0; i < n_; ++i) new (&inline_[i * sizeof(Value)]) Value();
    }
    ~Arguments() {
        if (n_ <= kInline) for (std::size_t i = 0; i < n_; ++i) data()[i].~Value();
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    Value* data() { return n_ > kInline ? heap_.data() : std::launder(reinterpret_cast<Value*>(inline_)); }
    std::span<const Value> span() { return {data(), n_}; }

private:
    static constexpr std::size_t kInline = 6;
    std::size_t n_;
    alignas(Value) unsigned char inline_[kInline * sizeof(Value)];
    std::vector<Value> heap_;
};
} // namespace

Value Call::eval(const Context& c) const {
    const Function* f = fn ? fn : findFunction(name);
    if (!f || !*f) throw RuntimeError("Funzione non definita", name);
    Arguments a(args.size());
    Value* v = a.data();
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i]) v[i] = args[i]->eval(c);
    return (*f)(a.span());
}

Value Assignment::eval(const Context& c) const {
    Value v = value->eval(c);
    target->assign(c, v);
    return v;
}

Value Sequence::eval(const Context& c) const {
    Value r;
    for (const NodePtr& n : items) r = n->eval(c);
    return r;
}

} // namespace macro
