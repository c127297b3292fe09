#include "platform/macro/compile.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <new>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/lexer.hpp"
#include "platform/macro/node.hpp"
#include "platform/macro/variables.hpp"

namespace macro {

struct Expression::Compiled {
    std::string text;
    NodePtr root;
};

namespace {

// Bounds that no text of the system comes near: deeper texts are refused rather
// than risking the stack while compiling, evaluating or freeing them.
constexpr int kMaxNesting = 600;
constexpr int kMaxHeight = 256;

struct Failure {
    CompileError error;
};

int heightOf(const NodePtr& n) { return n ? n->height : 0; }

} // namespace

std::string CompileError::describe() const {
    std::string s = message;
    if (!name.empty()) s += ": " + name;
    return s + " (posizione " + std::to_string(position) + ")";
}

class Compiler {
public:
    Compiler(std::string_view text, const RecordLayout* layout, bool keyOnly = false)
        : text_(text), layout_(layout), keyOnly_(keyOnly), tokens_(tokenize(text)) {}

    CompileResult run() {
        try {
            if (peek().kind == Tok::End) fail(peek(), "Espressione vuota");
            NodePtr root = parseExpression();
            const Token& t = peek();
            if (t.kind == Tok::RParen || t.kind == Tok::RBrace) fail(t, "Parentesi chiusa in eccesso");
            if (t.kind != Tok::End) fail(t, "Errore di sintassi");
            auto compiled = std::make_shared<Expression::Compiled>();
            compiled->text = std::string(text_);
            compiled->root = std::move(root);
            Expression e;
            e.compiled_ = std::move(compiled);
            return e;
        } catch (Failure& f) {
            return std::move(f.error);
        } catch (const std::bad_alloc&) {
            return CompileError{std::string(text_), 1, {}, "Espressione troppo complessa"};
        }
    }

private:
    struct Scope {
        std::vector<std::string> params;
    };
    struct Nesting {
        explicit Nesting(Compiler& c) : c_(c) {
            if (++c_.nesting_ > kMaxNesting) c_.fail(c_.peek(), "Espressione troppo complessa");
        }
        ~Nesting() { --c_.nesting_; }
        Compiler& c_;
    };

    const Token& peek() const { return tokens_[pos_]; }
    const Token& next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    bool accept(Tok k) {
        if (peek().kind != k) return false;
        next();
        return true;
    }

    [[noreturn]] void fail(const Token& t, std::string message, std::string name = {}) {
        if (t.kind == Tok::Bad) {
            // The lexer stopped here: report its reason and the character itself.
            message = t.text;
            name = std::string(text_.substr(t.position - 1, 1));
        } else if (name.empty() && t.kind != Tok::End) {
            name = t.kind == Tok::Text ? std::string(text_.substr(t.position - 1, t.text.size() + 2)) : t.text;
        }
        throw Failure{CompileError{std::string(text_), t.position, std::move(name), std::move(message)}};
    }

    // A node whose height exceeds the bound is refused where it is built.
    template <class T>
    NodePtr built(std::unique_ptr<T> n, const Token& at, int childHeight) {
        n->height = childHeight + 1;
        if (n->height > kMaxHeight) fail(at, "Espressione troppo complessa");
        return n;
    }
    static int maxHeight(const std::vector<NodePtr>& v) {
        int h = 0;
        for (const NodePtr& n : v) h = std::max(h, heightOf(n));
        return h;
    }

    NodePtr parseExpression() { return parseAssign(); }

    NodePtr parseAssign() {
        Nesting guard(*this);
        const Token& start = peek();
        NodePtr target = parseOr();
        if (peek().kind != Tok::Assign) return target;
        if (keyOnly_) fail(peek(), kNotInKey);
        const Token& op = next();
        if (!target->assignable()) fail(start, "Assegnazione non valida");
        auto n = std::make_unique<Assignment>();
        n->target = std::move(target);
        n->value = parseAssign();
        const int h = std::max(heightOf(n->target), heightOf(n->value));
        return built(std::move(n), op, h);
    }

    NodePtr parseJunction(bool isAnd) {
        const Tok k = isAnd ? Tok::And : Tok::Or;
        NodePtr first = isAnd ? parseNot() : parseJunction(true);
        if (peek().kind != k) return first;
        auto n = std::make_unique<Junction>();
        n->isAnd = isAnd;
        n->terms.push_back(std::move(first));
        const Token& at = peek();
        while (accept(k)) n->terms.push_back(isAnd ? parseNot() : parseJunction(true));
        const int h = maxHeight(n->terms);
        return built(std::move(n), at, h);
    }
    NodePtr parseOr() { return parseJunction(false); }

    NodePtr parseNot() {
        Nesting guard(*this);
        if (peek().kind != Tok::Not) return parseRelation();
        const Token& op = next();
        auto n = std::make_unique<LogicalNot>();
        n->operand = parseNot();
        const int h = heightOf(n->operand);
        return built(std::move(n), op, h);
    }

    static bool relation(Tok k, Op& op) {
        switch (k) {
        case Tok::Eq: op = Op::Eq; return true;
        case Tok::EqEq: op = Op::ExactEq; return true;
        case Tok::Ne: op = Op::Ne; return true;
        case Tok::Lt: op = Op::Lt; return true;
        case Tok::Le: op = Op::Le; return true;
        case Tok::Gt: op = Op::Gt; return true;
        case Tok::Ge: op = Op::Ge; return true;
        case Tok::Dollar: op = Op::Contains; return true;
        default: return false;
        }
    }
    static bool product(Tok k, Op& op) {
        switch (k) {
        case Tok::Star: op = Op::Mul; return true;
        case Tok::Slash: op = Op::Div; return true;
        case Tok::Percent: op = Op::Mod; return true;
        default: return false;
        }
    }
    static bool power(Tok k, Op& op) {
        if (k != Tok::Power) return false;
        op = Op::Pow;
        return true;
    }

    // Left-associative binary operators of one precedence level.
    template <class Sub>
    NodePtr parseBinary(bool (*match)(Tok, Op&), Sub sub) {
        NodePtr left = (this->*sub)();
        Op op;
        while (match(peek().kind, op)) {
            const Token& at = next();
            auto n = std::make_unique<Binary>();
            n->op = op;
            n->left = std::move(left);
            n->right = (this->*sub)();
            const int h = std::max(heightOf(n->left), heightOf(n->right));
            left = built(std::move(n), at, h);
        }
        return left;
    }
    NodePtr parseRelation() { return parseBinary(&Compiler::relation, &Compiler::parseAdditive); }
    NodePtr parseProduct() { return parseBinary(&Compiler::product, &Compiler::parsePower); }
    NodePtr parsePower() { return parseBinary(&Compiler::power, &Compiler::parseUnary); }

    NodePtr parseAdditive() {
        NodePtr first = parseProduct();
        if (peek().kind != Tok::Plus && peek().kind != Tok::Minus) return first;
        auto n = std::make_unique<Additive>();
        const Token& at = peek();
        n->terms.push_back(std::move(first));
        n->minus.push_back(false);
        while (peek().kind == Tok::Plus || peek().kind == Tok::Minus) {
            n->minus.push_back(next().kind == Tok::Minus);
            n->terms.push_back(parseProduct());
        }
        const int h = maxHeight(n->terms);
        return built(std::move(n), at, h);
    }

    NodePtr parseUnary() {
        Nesting guard(*this);
        if (peek().kind != Tok::Minus && peek().kind != Tok::Plus) return parsePrimary();
        const Token& op = next();
        auto n = std::make_unique<Negate>();
        n->minus = op.kind == Tok::Minus;
        n->operand = parseUnary();
        const int h = heightOf(n->operand);
        return built(std::move(n), op, h);
    }

    // expr {, expr} up to `close`; returns the items.
    std::vector<NodePtr> parseList(Tok close) {
        std::vector<NodePtr> items;
        if (peek().kind == close) return items;
        items.push_back(parseExpression());
        while (accept(Tok::Comma)) items.push_back(parseExpression());
        return items;
    }

    void expectClose(const Token& open, Tok close) {
        if (accept(close)) return;
        if (peek().kind == Tok::End || peek().kind == Tok::Bad) {
            if (peek().kind == Tok::Bad) fail(peek(), {});
            fail(open, close == Tok::RParen ? "Parentesi non chiusa" : "Parentesi graffa non chiusa");
        }
        fail(peek(), "Errore di sintassi");
    }

    NodePtr parsePrimary() {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Number: next(); return std::make_unique<Literal>(base::Value(t.number));
        case Tok::Text: next(); return std::make_unique<Literal>(base::Value(t.text));
        case Tok::True: next(); return std::make_unique<Literal>(base::Value(true));
        case Tok::False: next(); return std::make_unique<Literal>(base::Value(false));
        case Tok::LParen: {
            next();
            if (peek().kind == Tok::RParen) fail(peek(), "Operando mancante");
            std::vector<NodePtr> items = parseList(Tok::RParen);
            expectClose(t, Tok::RParen);
            if (items.size() == 1) return std::move(items.front());
            auto n = std::make_unique<Sequence>();
            n->items = std::move(items);
            const int h = maxHeight(n->items);
            return built(std::move(n), t, h);
        }
        case Tok::LBrace:
            if (keyOnly_) fail(t, kNotInKey);
            return peekAt(1).kind == Tok::Pipe ? parseBlock() : parseListLiteral();
        case Tok::Name: return parseName();
        case Tok::End: fail(t, "Operando mancante");
        default: fail(t, "Errore di sintassi");
        }
    }

    const Token& peekAt(std::size_t ahead) const {
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }

    NodePtr parseListLiteral() {
        const Token& open = next();
        auto n = std::make_unique<ListLiteral>();
        if (accept(Tok::RBrace)) return n;
        for (;;) {
            const Tok k = peek().kind;
            n->items.push_back(k == Tok::Comma || k == Tok::RBrace ? nullptr : parseExpression());
            if (accept(Tok::Comma)) continue;
            expectClose(open, Tok::RBrace);
            break;
        }
        const int h = maxHeight(n->items);
        return built(std::move(n), open, h);
    }

    NodePtr parseBlock() {
        const Token& open = next();
        next();  // the opening '|'
        auto body = std::make_shared<BlockBody>();
        Scope scope;
        if (peek().kind != Tok::Pipe) {
            for (;;) {
                const Token& p = peek();
                if (p.kind != Tok::Name) fail(p, "Parametro non valido");
                next();
                std::string name = base::Upper(p.text);
                if (std::find(scope.params.begin(), scope.params.end(), name) != scope.params.end())
                    fail(p, "Parametro ripetuto");
                scope.params.push_back(std::move(name));
                if (!accept(Tok::Comma)) break;
            }
        }
        if (!accept(Tok::Pipe)) fail(peek(), "Errore di sintassi");
        body->params = static_cast<int>(scope.params.size());
        scopes_.push_back(std::move(scope));
        body->body = parseList(Tok::RBrace);
        scopes_.pop_back();
        expectClose(open, Tok::RBrace);
        const Token& close = tokens_[pos_ - 1];
        body->text = std::string(text_.substr(open.position - 1, close.position - open.position + 1));
        const int h = maxHeight(body->body);
        auto n = std::make_unique<BlockLiteral>();
        n->block = std::move(body);
        return built(std::move(n), open, h);
    }

    NodePtr parseName() {
        const Token& t = next();
        if (peek().kind == Tok::LParen) return parseCall(t);
        if (peek().kind == Tok::Arrow) {
            next();
            const Token& f = peek();
            if (f.kind != Tok::Name) fail(f, "Nome di campo atteso");
            next();
            return aliased(t, f);
        }
        if (base::iequals(t.text, "NIL")) return std::make_unique<Literal>(base::Value());
        return unaliased(t);
    }

    NodePtr aliased(const Token& alias, const Token& field) {
        if (keyOnly_ && !base::iequals(alias.text, "FIELD") && !base::iequals(alias.text, "_FIELD")) fail(alias, kNotInKey);
        if (base::iequals(alias.text, "M") || base::iequals(alias.text, "MEMVAR"))
            return std::make_unique<VariableRef>(field.text);
        if (base::iequals(alias.text, "FIELD") || base::iequals(alias.text, "_FIELD")) {
            if (boundToLayout()) {
                const int i = layout_->fieldIndex(field.text);
                if (i < 0) fail(field, "Campo non esistente");
                return std::make_unique<RecordField>(i, field.text);
            }
            return std::make_unique<FieldRef>(std::string(), field.text);
        }
        return std::make_unique<FieldRef>(alias.text, field.text);
    }

    NodePtr unaliased(const Token& t) {
        const std::string upper = base::Upper(t.text);
        int depth = 0;
        for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
            auto it = std::find(s->params.begin(), s->params.end(), upper);
            if (it != s->params.end()) return std::make_unique<ParamRef>(depth, static_cast<int>(it - s->params.begin()));
            if (!s->params.empty()) ++depth;  // blocks without parameters have no frame
        }
        if (boundToLayout()) {
            const int i = layout_->fieldIndex(t.text);
            if (i >= 0) return std::make_unique<RecordField>(i, t.text);
            if (!keyOnly_ && variableExists(t.text)) return std::make_unique<VariableRef>(t.text);
            fail(t, "Campo non esistente");
        }
        return std::make_unique<NameRef>(t.text);
    }

    NodePtr parseCall(const Token& name) {
        const Token& open = next();
        std::vector<NodePtr> args;
        if (peek().kind != Tok::RParen) {
            for (;;) {
                const Tok k = peek().kind;
                args.push_back(k == Tok::Comma || k == Tok::RParen ? nullptr : parseExpression());
                if (!accept(Tok::Comma)) break;
            }
        }
        expectClose(open, Tok::RParen);
        const int h = maxHeight(args);
        if (base::iequals(name.text, "IIF") || base::iequals(name.text, "IF")) {
            if (args.size() != 3 || !args[0] || !args[1] || !args[2])
                fail(name, "Numero di argomenti errato");
            auto n = std::make_unique<Conditional>();
            n->cond = std::move(args[0]);
            n->then = std::move(args[1]);
            n->otherwise = std::move(args[2]);
            return built(std::move(n), name, h);
        }
        if (NodePtr part = intrinsic(name.text, args)) return built(std::move(part), name, h);
        if (keyOnly_ && !keyFunction(name.text)) fail(name, kNotInKey);
        auto n = std::make_unique<Call>();
        n->name = name.text;
        n->fn = findFunction(name.text);
        n->args = std::move(args);
        return built(std::move(n), name, h);
    }

    // A literal whole number usable as a count, or nothing.
    static std::optional<int> constantCount(const NodePtr& n) {
        auto* lit = dynamic_cast<const Literal*>(n.get());
        if (!lit || !lit->value.isNumber()) return std::nullopt;
        const double v = lit->value.number();
        if (!(std::fabs(v) <= (1 << 24))) return std::nullopt;
        return static_cast<int>(std::trunc(v));
    }

    // The position of the record field a node reads, when reading it is all
    // the node does; -1 otherwise.
    static int fieldOf(const NodePtr& n) {
        const auto* f = dynamic_cast<const RecordField*>(n.get());
        return f ? f->index : -1;
    }

    // The functions of key expressions, compiled in place when their counts are
    // constants; nullptr leaves the call to the registry.
    static NodePtr intrinsic(const std::string& name, std::vector<NodePtr>& args) {
        const std::size_t n = args.size();
        if (n == 0 || !args[0]) return nullptr;
        if (base::iequals(name, "DTOS") && n == 1) {
            auto p = std::make_unique<DtosPart>();
            p->field = fieldOf(args[0]);
            p->date = std::move(args[0]);
            return p;
        }
        if (base::iequals(name, "STR") && (n == 2 || n == 3)) {
            auto w = constantCount(args[1]);
            auto d = n == 3 ? constantCount(args[2]) : std::optional<int>(0);
            if (!w || !d) return nullptr;
            auto p = std::make_unique<StrPart>();
            p->field = fieldOf(args[0]);
            p->number = std::move(args[0]);
            p->width = *w;
            p->decimals = *d;
            return p;
        }
        SlicePart::Kind kind;
        if (base::iequals(name, "SUBSTR") && (n == 2 || n == 3)) kind = SlicePart::Substr;
        else if (base::iequals(name, "LEFT") && n == 2) kind = SlicePart::Left;
        else if (base::iequals(name, "RIGHT") && n == 2) kind = SlicePart::Right;
        else return nullptr;
        auto a = constantCount(args[1]);
        auto b = n == 3 ? constantCount(args[2]) : std::optional<int>(base::kToEnd);
        if (!a || !b) return nullptr;
        auto p = std::make_unique<SlicePart>();
        p->kind = kind;
        p->field = fieldOf(args[0]);
        p->text = std::move(args[0]);
        if (kind == SlicePart::Substr) {
            p->first = *a;
            p->count = *b;
        } else {
            p->count = *a;
        }
        return p;
    }

    bool boundToLayout() const { return layout_ && scopes_.empty(); }

    // What a key may call: conversions, sub-texts, padding, case, dates and
    // arithmetic of the base layer, each of them a pure function of its
    // arguments. Programs, evaluation of texts and anything registered later
    // are not keys.
    static bool keyFunction(std::string_view name) {
        static constexpr std::string_view names[] = {
            "STR", "STRZERO", "VAL", "ROUND", "INT", "ABS", "MAX", "MIN", "PADR", "PADL", "PADC",
            "SUBSTR", "LEFT", "RIGHT", "AT", "RAT", "TRIM", "RTRIM", "LTRIM", "ALLTRIM", "UPPER", "LOWER",
            "REPLICATE", "SPACE", "STRTRAN", "STUFF", "TRANSFORM", "LEN", "CHR", "ASC", "DTOS", "STOD",
            "DTOC", "CTOD", "DAY", "MONTH", "YEAR", "DOW", "EMPTY"};
        for (std::string_view n : names)
            if (base::iequals(n, name)) return true;
        return false;
    }
    static constexpr const char* kNotInKey = "Non ammesso in una chiave";

    std::string_view text_;
    const RecordLayout* layout_;
    bool keyOnly_ = false;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::vector<Scope> scopes_;
    int nesting_ = 0;
};

base::Value Expression::eval() const {
    if (!compiled_) return {};
    return compiled_->root->eval(Context{});
}

base::Value Expression::eval(const RecordView& record) const {
    if (!compiled_) return {};
    Context c;
    c.record = &record;
    return compiled_->root->eval(c);
}

bool Expression::appendText(const RecordView& record, std::string& out) const {
    if (!compiled_) return false;
    Context c;
    c.record = &record;
    base::Value other;
    return compiled_->root->appendIfText(c, out, other);
}

const std::string& Expression::text() const {
    static const std::string none;
    return compiled_ ? compiled_->text : none;
}

CompileResult compile(std::string_view text) { return Compiler(text, nullptr).run(); }

CompileResult compile(std::string_view text, const RecordLayout& layout) { return Compiler(text, &layout).run(); }

CompileResult compileKey(std::string_view text, const RecordLayout& layout) { return Compiler(text, &layout, true).run(); }

base::Value evaluate(std::string_view text) {
    CompileResult r = compile(text);
    if (!r) throw base::RuntimeError("Errore di sintassi", r.error().describe());
    return r.expression().eval();
}

} // namespace macro
