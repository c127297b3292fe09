#include "platform/get/get.hpp"
#include "platform/get/read.hpp"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/base/date.hpp"
#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/field_access.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/color.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"

namespace get {

using base::Value;

VarBlock varByName(std::string name) {
    return {[name] { return macro::variable(name); },
            [name](const Value& v) { macro::assignVariable(name, v); }};
}

VarBlock varOf(Value& v) {
    Value* p = &v;
    return {[p] { return *p; }, [p](const Value& x) { *p = x; }};
}

VarBlock fieldVar(std::string alias, std::string name) {
    auto handle = [alias, name] {
        macro::FieldAccess* fa = macro::fieldAccess();
        auto h = fa ? fa->resolve(alias, name) : std::nullopt;
        if (!h) throw base::RuntimeError("Campo non esistente", name);
        return std::make_pair(fa, *h);
    };
    VarBlock v{[handle] { auto [fa, h] = handle(); return fa->read(h); },
               [handle](const Value& v) { auto [fa, h] = handle(); fa->write(h, v); },
               [handle] { auto [fa, h] = handle(); return fa->shape(h); }};
    v.alias = std::move(alias);
    v.field = std::move(name);
    return v;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 128; }

// Template characters that take a typed character, by the field's type.
bool editableChar(char type, char t) {
    switch (type) {
    case 'C': return std::string_view("ANX9#!LY").find(t) != std::string_view::npos;
    case 'N': return std::string_view("9#$*").find(t) != std::string_view::npos;
    case 'D': return t == '9';
    case 'L': return std::string_view("LY#").find(t) != std::string_view::npos;
    default: return false;
    }
}

} // namespace

Get::Get(int row, int col, VarBlock var, std::string name, std::string picture, std::string color, GetBlock valid,
         GetBlock when)
    : preBlock(std::move(when)), postBlock(std::move(valid)), colorSet(std::move(color)), row_(row), col_(col),
      var_(std::move(var)), name_(std::move(name)), picture_(std::move(picture)) {
    form_ = dynamic_cast<window::Form*>(window::AppWindow());
    parsePicture();
    const Value v = varGet();
    type_ = typeLetter(v.type());
    applyShape();
    buffer_ = showText(v);
}

void Get::setPicture(std::string p) {
    picture_ = std::move(p);
    parsePicture();
    applyShape();
    updateBuffer();
}

// A number with no template over a table's numeric field: the field's width
// and decimals are its template, as the table shows it.
void Get::applyShape() {
    if (type_ != 'N' || !template_.empty() || !var_.shape) return;
    const std::optional<macro::FieldShape> shape = var_.shape();
    if (!shape || shape->type != 'N' || shape->length <= 0) return;
    template_.assign(static_cast<std::size_t>(shape->length), '9');
    if (shape->decimals > 0 && shape->decimals < shape->length)
        template_[static_cast<std::size_t>(shape->length - shape->decimals - 1)] = '.';
}

// The template a number is edited with: its own, else (a variable with no
// template) the shape its value showed when the field got the focus, so that
// the buffer keeps one width and one decimal point while it is typed.
const std::string& Get::numberTemplate() const { return template_.empty() ? focusTemplate_ : template_; }

void Get::parsePicture() {
    func_.clear();
    template_.clear();
    scroll_ = 0;
    std::string_view p = picture_;
    if (!p.empty() && p[0] == '@') {
        std::size_t blank = p.find(' ');
        func_ = base::Upper(p.substr(1, blank == std::string_view::npos ? std::string_view::npos : blank - 1));
        template_ = blank == std::string_view::npos ? std::string() : std::string(p.substr(blank + 1));
        std::size_t s = func_.find('S');
        if (s != std::string::npos) {
            int n = 0;
            for (std::size_t i = s + 1; i < func_.size() && isDigit(func_[i]); ++i) n = n * 10 + (func_[i] - '0');
            scroll_ = n;
        }
    } else {
        template_ = std::string(p);
    }
}

// The picture the edit buffer is written with: the template, and of the
// functions only those that shape the text being typed.
std::string Get::editText(const Value& v) const {
    if (v.isNil()) return {};
    std::string f;
    for (char c : func_)
        if (c == 'E' || c == 'R' || c == '!') f += c;
    if (v.isLogical() && template_.empty()) return v.logical() ? "T" : "F";
    const std::string& t = v.isNumber() && type_ == 'N' ? numberTemplate() : template_;
    return base::Transform(v, f.empty() ? t : "@" + f + " " + t);
}

// The text shown while the field has no focus: the whole picture, less "@S".
std::string Get::showText(const Value& v) const {
    if (v.isNil()) return {};
    std::string f;
    for (std::size_t i = 0; i < func_.size(); ++i) {
        if (func_[i] == 'S') {
            while (i + 1 < func_.size() && isDigit(func_[i + 1])) ++i;
            continue;
        }
        f += func_[i];
    }
    return base::Transform(v, f.empty() ? template_ : "@" + f + " " + template_);
}

void Get::buildMask() {
    decPos_ = 0;
    switch (type_) {
    case 'C': mask_ = template_; break;
    case 'L': mask_ = template_.empty() ? "L" : template_; break;
    case 'N':
    case 'D':
        if (type_ == 'N' && !numberTemplate().empty()) {
            mask_ = numberTemplate();
        } else {
            mask_.clear();
            // A minus sign is a digit position of a number; in a date it is
            // the separator of the day-month-year format, kept in its place.
            for (char c : buffer_) mask_ += (isDigit(c) || c == ' ' || (type_ == 'N' && c == '-')) ? '9' : c;
        }
        break;
    default: mask_.clear();
    }
    if (type_ == 'N') {
        std::size_t d = mask_.find('.');
        decPos_ = d == std::string::npos ? 0 : static_cast<int>(d) + 1;
    }
}

bool Get::isEditable(int p) const {
    if (p < 1 || p > static_cast<int>(buffer_.size())) return false;
    if (mask_.empty()) return type_ == 'C';
    if (p > static_cast<int>(mask_.size())) return false;
    return editableChar(type_, mask_[p - 1]);
}

int Get::nextEditable(int p) const {
    for (int i = std::max(p, 1); i <= static_cast<int>(buffer_.size()); ++i)
        if (isEditable(i)) return i;
    return 0;
}

int Get::prevEditable(int p) const {
    for (int i = std::min(p, static_cast<int>(buffer_.size())); i >= 1; --i)
        if (isEditable(i)) return i;
    return 0;
}

int Get::firstEditable() const { return nextEditable(1); }
int Get::lastEditable() const { return prevEditable(static_cast<int>(buffer_.size())); }

// The last position of the run of editable positions that holds p.
int Get::runEnd(int p) const {
    int e = p;
    while (isEditable(e + 1)) ++e;
    return e;
}

// Whether character c may go at position p, and in which form.
bool Get::accept(char& c, int p) const {
    const char t = mask_.empty() || p > static_cast<int>(mask_.size()) ? 'X' : mask_[p - 1];
    switch (type_) {
    case 'D': return isDigit(c) || c == ' ';
    case 'N': return isDigit(c) || c == ' ' || c == '-' || c == '+';
    case 'L': {
        c = base::upperChar(c);
        return (t == 'Y' ? std::string_view("YN") : std::string_view("TFYN")).find(c) != std::string_view::npos;
    }
    case 'C':
        switch (t) {
        case 'A': if (!isAlpha(c)) return false; break;
        case 'N': if (!isAlpha(c) && !isDigit(c)) return false; break;
        case '9': if (!isDigit(c)) return false; break;
        case '#': if (!isDigit(c) && c != ' ' && c != '+' && c != '-') return false; break;
        case 'L': c = base::upperChar(c); if (std::string_view("TFYN").find(c) == std::string_view::npos) return false; break;
        case 'Y': c = base::upperChar(c); if (c != 'Y' && c != 'N') return false; break;
        case '!': c = base::upperChar(c); break;
        default: break;
        }
        if (func_.find('!') != std::string::npos) c = base::upperChar(c);
        return true;
    default: return false;
    }
}

Value Get::varGet() const { return var_.get ? var_.get() : Value(); }
void Get::varPut(const Value& v) {
    if (var_.set) var_.set(v);
}

std::optional<macro::FieldShape> Get::shape() const {
    return var_.shape ? var_.shape() : std::nullopt;
}

int Get::width() const { return scroll_ > 0 ? scroll_ : static_cast<int>(buffer_.size()); }

void Get::setBuffer(std::string b) {
    buffer_ = std::move(b);
    full_ = overflow_ = false;
    if (pos_ > static_cast<int>(buffer_.size())) pos_ = std::max(1, static_cast<int>(buffer_.size()));
    if (hasFocus_) display();
}

void Get::setCursor(int p) {
    pos_ = std::clamp(p, 1, std::max(1, static_cast<int>(buffer_.size())));
    clear_ = full_ = false;
    scrollToCursor();
}

void Get::scrollToCursor() {
    if (scroll_ <= 0) return;
    if (pos_ - 1 < offset_) offset_ = pos_ - 1;
    if (pos_ - 1 >= offset_ + scroll_) offset_ = pos_ - scroll_;
    offset_ = std::max(0, offset_);
}

// The edit buffer of value v, cursor home, unchanged, in the cleared state of
// "@K" and numbers.
void Get::startEdit(const Value& v) {
    focusTemplate_.clear();
    buffer_ = editText(v);
    if (type_ == 'N' && template_.empty())
        for (char c : buffer_) focusTemplate_ += isDigit(c) || c == ' ' || c == '-' ? '9' : c;
    buildMask();
    pointTyped_ = full_ = overflow_ = false;
    pos_ = std::max(1, firstEditable());
    offset_ = 0;
    changed_ = typeOut_ = false;
    clear_ = func_.find('K') != std::string::npos || type_ == 'N';
    display();
}

void Get::setFocus() {
    if (hasFocus_) return;
    hasFocus_ = true;
    original_ = varGet();
    type_ = typeLetter(original_.type());
    applyShape();
    refused_ = leftFull_ = false;
    startEdit(original_);
}

void Get::killFocus() {
    // A field never leaves behind a value its check refused (a read killed
    // by an action, an error): the variable gets its focus value back.
    if (hasFocus_ && refused_) {
        try {
            varPut(original_);
        } catch (const std::exception&) {
            // The variable is gone with its table: nothing is left to undo.
        }
    }
    refused_ = false;
    // The caret was this field's: the form shows none until the next field
    // takes the focus.
    if (hasFocus_ && form_) form_->setCursorShape(0);
    hasFocus_ = false;
    clear_ = typeOut_ = pointTyped_ = full_ = overflow_ = false;
    focusTemplate_.clear();
    offset_ = 0;
    buffer_ = showText(varGet());
    display();
}

void Get::undo() {
    if (!hasFocus_) return;
    buffer_ = editText(original_);
    buildMask();
    pos_ = std::max(1, firstEditable());
    offset_ = 0;
    changed_ = pointTyped_ = full_ = overflow_ = false;
    display();
}

void Get::drop() {
    if (!hasFocus_) return;
    undo();
    if (refused_) varPut(original_);
    refused_ = false;
}

int Get::decimals() const {
    if (type_ != 'N' || decPos_ == 0) return 0;
    int n = 0;
    for (int p = decPos_ + 1; p <= static_cast<int>(buffer_.size()); ++p) n += isEditable(p) ? 1 : 0;
    return n;
}

int Get::integerDigits() const {
    if (type_ != 'N') return 0;
    const int end = decPos_ > 0 ? decPos_ - 1 : static_cast<int>(buffer_.size());
    int n = 0;
    for (int p = 1; p <= end; ++p) n += isEditable(p) ? 1 : 0;
    return n;
}

bool Get::signTyped() const {
    if (type_ != 'N') return false;
    const int end = decPos_ > 0 ? decPos_ - 1 : static_cast<int>(buffer_.size());
    for (int p = 1; p <= end; ++p)
        if (isEditable(p) && buffer_[p - 1] == '-') return true;
    return false;
}

void Get::assign() {
    if (hasFocus_) varPut(unTransform());
}

void Get::updateBuffer() {
    const Value v = varGet();
    if (hasFocus_) {
        buffer_ = editText(v);
        buildMask();
        pos_ = std::clamp(pos_, 1, std::max(1, static_cast<int>(buffer_.size())));
    } else {
        type_ = typeLetter(v.type());
        buffer_ = showText(v);
    }
    display();
}

bool Get::stale() const {
    if (hasFocus_) return false;
    const Value v = varGet();
    return typeLetter(v.type()) != type_ || showText(v) != buffer_;
}

void Get::reset() {
    if (hasFocus_) startEdit(varGet());
}

Value Get::unTransform() const {
    switch (type_) {
    case 'C': {
        std::string s;
        if (func_.find('R') != std::string::npos && !mask_.empty()) {
            for (std::size_t i = 0; i < buffer_.size(); ++i)
                if (i >= mask_.size() || editableChar('C', mask_[i])) s += buffer_[i];
        } else {
            s = buffer_;
        }
        const Value v = varGet();
        if (v.isText() && v.text().size() > s.size() && !template_.empty()) s += v.text().substr(s.size());
        return s;
    }
    case 'N': {
        const bool e = func_.find('E') != std::string::npos;
        const char dec = e ? ',' : base::decimalSeparator();
        std::string s;
        bool neg = false;
        for (std::size_t i = 0; i < buffer_.size(); ++i) {
            const char c = buffer_[i];
            if (isDigit(c)) s += c;
            else if (c == dec && static_cast<int>(i) + 1 == decPos_) s += '.';
            else if (c == '-' || c == '(') neg = true;
        }
        double n = base::Val(s);
        return neg ? -n : n;
    }
    case 'D': return base::Ctod(buffer_);
    case 'L': {
        const std::string t = base::Alltrim(buffer_);
        const char c = t.empty() ? ' ' : base::upperChar(t[0]);
        return c == 'T' || c == 'Y';
    }
    default: return varGet();
    }
}

bool Get::badDate() const {
    if (type_ != 'D') return false;
    if (std::none_of(buffer_.begin(), buffer_.end(), isDigit)) return false;
    // The digit groups of the buffer: day, month, year.
    std::vector<std::string> parts(1);
    for (char c : buffer_) {
        if (isDigit(c) || c == ' ') parts.back() += c;
        else parts.emplace_back();
    }
    if (parts.size() >= 3 && base::Alltrim(parts[2]).empty()) {
        const int d = static_cast<int>(base::Val(parts[0])), m = static_cast<int>(base::Val(parts[1]));
        return base::Alltrim(parts[0]).empty() || base::Alltrim(parts[1]).empty() || d < 1 || d > 31 || m < 1 ||
               m > 12;
    }
    return base::Ctod(buffer_).empty();
}

int Get::posInBuffer(int row, int col) const {
    if (row != row_ || buffer_.empty()) return 0;
    const int w = width();
    if (col < col_ || col >= col_ + w) return 0;
    return std::min(offset_ + (col - col_) + 1, static_cast<int>(buffer_.size()));
}

void Get::writeCells(const std::string& text, bool selected) {
    if (!colorSet.empty()) {
        auto pairs = window::parseColorSet(colorSet);
        window::CellColors c = pairs.empty() ? window::CellColors{} : pairs[selected && pairs.size() > 1 ? 1 : 0];
        form_->writeAt(row_, col_, text, c);
    } else {
        form_->writeAt(row_, col_, text, selected ? 1 : 4);
    }
}

void Get::display() {
    if (!form_) return;
    const int w = width();
    if (hasFocus_) {
        scrollToCursor();
        std::string vis = base::Padr(base::Substr(buffer_, offset_ + 1, w), w);
        // Fully selected while the first key replaces it; else the caret
        // shows where the next key goes (past the last digit of a full number).
        writeCells(vis, clear_);
        const int at = col_ + pos_ - 1 - offset_ + (full_ ? 1 : 0);
        form_->setCursor(row_, std::clamp(at, 0, std::max(0, form_->cols() - 1)));
        form_->setCursorShape(caretShape(*this));
    } else {
        writeCells(base::Padr(buffer_, w), false);
    }
}

void Get::displayIdle() {
    if (!form_) return;
    const int w = width();
    writeCells(base::Padr(hasFocus_ ? base::Substr(buffer_, offset_ + 1, w) : buffer_, w), false);
}

// Every edit and move works only with the focus and starts with typeOut off.
#define GET_EDIT_GUARD                                                                                                \
    if (!hasFocus_) return;                                                                                           \
    typeOut_ = leftFull_ = false

void Get::blankAll() {
    overflow_ = pointTyped_ = false;
    for (int i = 1; i <= static_cast<int>(buffer_.size()); ++i)
        if (isEditable(i)) buffer_[i - 1] = ' ';
    pos_ = std::max(1, firstEditable());
    offset_ = 0;
}

void Get::condClear() {
    GET_EDIT_GUARD;
    if (clear_ && pos_ == firstEditable()) {
        blankAll();
        changed_ = true;
    }
    clear_ = full_ = false;
    display();
}

// Where a typed character goes: the cursor's position, or the next editable
// one; false (typeOut when no position is left) when it cannot go anywhere.
bool Get::typePosition(char& c) {
    if (full_) return false;
    if (clear_ && pos_ == firstEditable()) blankAll();
    clear_ = false;
    if (!isEditable(pos_)) {
        const int n = nextEditable(pos_);
        if (n == 0) {
            typeOut_ = true;
            return false;
        }
        pos_ = n;
    }
    return accept(c, pos_);
}

// After a typed character: the next editable position, or typeOut. A number
// whose digits before the point are all typed, and no point yet, stops there
// (full): going on would put the next digit into the decimals the clerk did
// not ask for.
void Get::typed() {
    changed_ = true;
    if (type_ == 'N' && (decPos_ == 0 || pos_ < decPos_)) overflow_ = false;
    const int next = nextEditable(pos_ + 1);
    // A whole number typed to its last digit stops there too: whether the
    // figure fits is known only from the next key, which is refused with a
    // word when it is another digit, never typed into the next field.
    const bool wholeFilled = type_ == 'N' && decPos_ == 0 && next == 0;
    if (wholeFilled ||
        (type_ == 'N' && decPos_ > 0 && !pointTyped_ && pos_ < decPos_ && (next == 0 || next > decPos_))) {
        clear_ = false;
        full_ = true;
        display();
        return;
    }
    moveTo(next);
    leftFull_ = typeOut_;
}

void Get::overstrike(char c) {
    GET_EDIT_GUARD;
    if (!typePosition(c)) return;
    buffer_[pos_ - 1] = c;
    typed();
}

void Get::insert(char c) {
    GET_EDIT_GUARD;
    if (!typePosition(c)) return;
    const int e = runEnd(pos_);
    for (int i = e; i > pos_; --i) buffer_[i - 1] = buffer_[i - 2];
    buffer_[pos_ - 1] = c;
    typed();
}

// A cursor move to position n; 0 (no such position) reports typeOut.
void Get::moveTo(int n) {
    clear_ = full_ = false;
    if (n == 0) typeOut_ = true;
    else pos_ = n;
    display();
}

void Get::right() {
    GET_EDIT_GUARD;
    moveTo(nextEditable(pos_ + 1));
}

void Get::left() {
    GET_EDIT_GUARD;
    moveTo(prevEditable(pos_ - 1));
}

void Get::home() {
    GET_EDIT_GUARD;
    clear_ = full_ = false;
    pos_ = std::max(1, firstEditable());
    display();
}

int Get::textEnd() const {
    int last = 0;
    for (int i = static_cast<int>(buffer_.size()); i >= 1; --i)
        if (isEditable(i) && buffer_[i - 1] != ' ') { last = i; break; }
    int n = last == 0 ? firstEditable() : nextEditable(last + 1);
    if (n == 0) n = lastEditable();
    return std::max(1, n);
}

void Get::end() {
    GET_EDIT_GUARD;
    clear_ = full_ = false;
    pos_ = textEnd();
    display();
}

void Get::wordRight() {
    GET_EDIT_GUARD;
    clear_ = false;
    const int size = static_cast<int>(buffer_.size());
    int p = pos_;
    while (p <= size && buffer_[p - 1] != ' ') ++p;
    while (p <= size && buffer_[p - 1] == ' ') ++p;
    moveTo(p > size ? 0 : nextEditable(p));
}

void Get::wordLeft() {
    GET_EDIT_GUARD;
    clear_ = false;
    int p = pos_ - 1;
    while (p >= 1 && buffer_[p - 1] == ' ') --p;
    while (p > 1 && buffer_[p - 2] != ' ') --p;
    const int n = p < 1 ? 0 : nextEditable(p);
    moveTo(n < pos_ ? n : 0);
}

void Get::backSpace() {
    GET_EDIT_GUARD;
    clear_ = false;
    // A full number's caret stands past its last digit: that one goes.
    const int p = full_ ? pos_ : prevEditable(pos_ - 1);
    full_ = false;
    if (p == 0) return;
    pos_ = p;
    del();
}

void Get::del() {
    GET_EDIT_GUARD;
    clear_ = full_ = overflow_ = false;
    if (!isEditable(pos_)) return;
    const int e = runEnd(pos_);
    for (int i = pos_; i < e; ++i) buffer_[i - 1] = buffer_[i];
    buffer_[e - 1] = ' ';
    changed_ = true;
    display();
}

void Get::delWordRight() {
    GET_EDIT_GUARD;
    clear_ = false;
    const int size = static_cast<int>(buffer_.size());
    int n = 0, p = pos_;
    while (p <= size && buffer_[p - 1] != ' ') { ++p; ++n; }
    while (p <= size && buffer_[p - 1] == ' ') { ++p; ++n; }
    for (int i = 0; i < n; ++i) del();
}

void Get::delWordLeft() {
    GET_EDIT_GUARD;
    const int start = pos_;
    wordLeft();
    typeOut_ = false;
    for (int i = pos_; i < start; ++i) del();
}

void Get::delEnd() {
    GET_EDIT_GUARD;
    clear_ = full_ = overflow_ = false;
    for (int i = pos_; i <= static_cast<int>(buffer_.size()); ++i)
        if (isEditable(i)) buffer_[i - 1] = ' ';
    changed_ = true;
    display();
}

void Get::toDecPos() {
    GET_EDIT_GUARD;
    if (type_ != 'N') return;
    if (clear_) blankAll();
    clear_ = false;
    const bool minus = signTyped();
    buffer_ = editText(unTransform());
    buildMask();
    // A minus typed before a whole part of nought ("-0.5", "-,5") is kept:
    // the figure is re-formed from its value, which has no sign.
    if (minus && buffer_.find('-') == std::string::npos) {
        const std::size_t digit = buffer_.find_first_not_of(' ');
        if (digit != std::string::npos && digit > 0 && isEditable(static_cast<int>(digit))) buffer_[digit - 1] = '-';
    }
    pointTyped_ = true;
    // The first decimal; with none (no point, or a point the template ends
    // with) the number is full: a digit typed now is refused, not cut off.
    const int first = decPos_ > 0 ? nextEditable(decPos_ + 1) : 0;
    full_ = first == 0;
    pos_ = first != 0 ? first : std::max(1, lastEditable());
    changed_ = true;
    display();
}

void Get::hold() {
    if (!hasFocus_) return;
    typeOut_ = leftFull_ = full_ = false;
    if (type_ == 'N') {
        clear_ = true;
        pointTyped_ = false;
        pos_ = std::max(1, firstEditable());
        offset_ = 0;
    }
    display();
}

#undef GET_EDIT_GUARD

Get& addGet(GetList& list, int row, int col, VarBlock var, std::string name, std::string picture, GetBlock valid,
            GetBlock when) {
    auto g = std::make_shared<Get>(row, col, std::move(var), std::move(name), std::move(picture), std::string(),
                                   std::move(valid), std::move(when));
    list.push_back(g);
    g->display();
    return *g;
}

Get& addGetAtCursor(GetList& list, VarBlock var, std::string name, std::string picture, GetBlock valid,
                    GetBlock when) {
    auto* f = dynamic_cast<window::Form*>(window::AppWindow());
    const int r = f ? f->cursorRow() : 0, c = f ? f->cursorCol() : 0;
    return addGet(list, r, c, std::move(var), std::move(name), std::move(picture), std::move(valid),
                  std::move(when));
}

GetPtr placeholderGet(int row, int col, std::string name) {
    auto text = std::make_shared<Value>(std::string());
    return std::make_shared<Get>(row, col, VarBlock{[text] { return *text; }, [text](const Value& v) { *text = v; }},
                                 std::move(name));
}

bool hasTag(const Get& g, std::string_view tag) {
    return g.cargo.isText() && g.cargo.text().find(tag) != std::string::npos;
}

} // namespace get
