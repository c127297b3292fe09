#include "platform/macro/lexer.hpp"

#include <cctype>

#include "platform/base/numbers.hpp"

namespace macro {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

// An operand just ended: a following '[' would be a subscript, which the language
// of our texts never uses, so only after an operator does '[' open a text.
bool endsOperand(Tok t) {
    switch (t) {
    case Tok::Number: case Tok::Text: case Tok::Name: case Tok::True: case Tok::False:
    case Tok::RParen: case Tok::RBrace: return true;
    default: return false;
    }
}

bool iequalsAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    auto push = [&](Tok k, std::size_t start, std::size_t len) {
        Token t;
        t.kind = k;
        t.position = static_cast<int>(start) + 1;
        t.text = std::string(s.substr(start, len));
        out.push_back(std::move(t));
        i = start + len;
    };
    auto bad = [&](std::size_t start, const char* why) {
        Token t;
        t.kind = Tok::Bad;
        t.position = static_cast<int>(start) + 1;
        t.text = why;
        out.push_back(std::move(t));
    };
    while (i < s.size()) {
        const char c = s[i];
        const char n = i + 1 < s.size() ? s[i + 1] : '\0';
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') { ++i; continue; }
        const std::size_t start = i;
        if (isDigit(c) || (c == '.' && isDigit(n))) {
            std::size_t j = i;
            while (j < s.size() && isDigit(s[j])) ++j;
            if (j < s.size() && s[j] == '.') {
                // "1.5" and "1." are numbers; "1.AND." is 1 followed by .AND.
                const char after = j + 1 < s.size() ? s[j + 1] : '\0';
                if (isDigit(after)) {
                    ++j;
                    while (j < s.size() && isDigit(s[j])) ++j;
                } else if (!isNameStart(after)) {
                    ++j;
                }
            }
            push(Tok::Number, start, j - start);
            out.back().number = base::Val(out.back().text);
            continue;
        }
        if (c == '"' || c == '\'' || (c == '[' && (out.empty() || !endsOperand(out.back().kind)))) {
            const char close = c == '[' ? ']' : c;
            const std::size_t end = s.find(close, i + 1);
            if (end == std::string_view::npos) { bad(start, "Stringa non terminata"); break; }
            push(Tok::Text, start, end + 1 - start);
            out.back().text = std::string(s.substr(start + 1, end - start - 1));
            continue;
        }
        if (isNameStart(c)) {
            std::size_t j = i;
            while (j < s.size() && isNameChar(s[j])) ++j;
            push(Tok::Name, start, j - start);
            continue;
        }
        if (c == '.') {
            std::size_t j = i + 1;
            while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
            if (j < s.size() && s[j] == '.' && j > i + 1) {
                const std::string_view word = s.substr(i + 1, j - i - 1);
                Tok k = Tok::Bad;
                if (iequalsAscii(word, "T") || iequalsAscii(word, "Y")) k = Tok::True;
                else if (iequalsAscii(word, "F") || iequalsAscii(word, "N")) k = Tok::False;
                else if (iequalsAscii(word, "AND")) k = Tok::And;
                else if (iequalsAscii(word, "OR")) k = Tok::Or;
                else if (iequalsAscii(word, "NOT")) k = Tok::Not;
                if (k != Tok::Bad) { push(k, start, j + 1 - start); continue; }
            }
            bad(start, "Carattere non valido");
            break;
        }
        auto two = [&](char a, char b) { return c == a && n == b; };
        if (two('*', '*')) { push(Tok::Power, start, 2); continue; }
        if (two('=', '=')) { push(Tok::EqEq, start, 2); continue; }
        if (two('!', '=') || two('<', '>')) { push(Tok::Ne, start, 2); continue; }
        if (two('<', '=')) { push(Tok::Le, start, 2); continue; }
        if (two('>', '=')) { push(Tok::Ge, start, 2); continue; }
        if (two(':', '=')) { push(Tok::Assign, start, 2); continue; }
        if (two('-', '>')) { push(Tok::Arrow, start, 2); continue; }
        Tok k = Tok::Bad;
        switch (c) {
        case '+': k = Tok::Plus; break;
        case '-': k = Tok::Minus; break;
        case '*': k = Tok::Star; break;
        case '/': k = Tok::Slash; break;
        case '%': k = Tok::Percent; break;
        case '^': k = Tok::Power; break;
        case '=': k = Tok::Eq; break;
        case '#': k = Tok::Ne; break;
        case '<': k = Tok::Lt; break;
        case '>': k = Tok::Gt; break;
        case '$': k = Tok::Dollar; break;
        case '!': k = Tok::Not; break;
        case '(': k = Tok::LParen; break;
        case ')': k = Tok::RParen; break;
        case '{': k = Tok::LBrace; break;
        case '}': k = Tok::RBrace; break;
        case ',': k = Tok::Comma; break;
        case '|': k = Tok::Pipe; break;
        default: break;
        }
        if (k == Tok::Bad) { bad(start, "Carattere non valido"); break; }
        push(k, start, 1);
    }
    Token end;
    end.kind = Tok::End;
    end.position = static_cast<int>(s.size()) + 1;
    out.push_back(std::move(end));
    return out;
}

} // namespace macro
