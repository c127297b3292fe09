#pragma once
// Internal: splits an expression text into tokens.
#include <string>
#include <string_view>
#include <vector>

namespace macro {

enum class Tok {
    End, Number, Text, Name, True, False,
    Plus, Minus, Star, Slash, Percent, Power,
    Eq, EqEq, Ne, Lt, Le, Gt, Ge, Dollar,
    And, Or, Not, Assign, Arrow,
    LParen, RParen, LBrace, RBrace, Comma, Pipe,
    Bad            // a character or a text the language does not have; `text` says why
};

struct Token {
    Tok kind = Tok::End;
    int position = 0;      // 1-based
    std::string text;      // as written (for Text: the contents without quotes)
    double number = 0;
};

// The tokens of `src`, ending with one End token. Lexing stops at the first Bad
// token, which then stands before the End (its text holds the message).
std::vector<Token> tokenize(std::string_view src);

} // namespace macro
