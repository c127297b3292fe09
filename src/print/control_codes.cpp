#include "print/control_codes.hpp"

#include <cctype>

#include "platform/base/strings.hpp"

namespace print {
namespace {

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    Codes run() {
        Codes c;
        skip();
        if (pos_ >= s_.size()) return c;
        c.bytes = sum();
        skip();
        if (!failed_ && pos_ < s_.size()) fail("atteso \"+\"");
        if (failed_) {
            c.ok = false;
            c.bytes.clear();
            c.error = error_;
        }
        return c;
    }

private:
    void skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    void fail(std::string why) {
        if (!failed_) error_ = why + " (posizione " + std::to_string(pos_ + 1) + ")";
        failed_ = true;
        pos_ = s_.size();
    }
    std::string sum() {
        std::string out = term();
        for (skip(); !failed_ && pos_ < s_.size() && s_[pos_] == '+'; skip()) {
            ++pos_;
            out += term();
        }
        return out;
    }
    std::string term() {
        skip();
        if (pos_ >= s_.size()) {
            fail("codice incompleto");
            return {};
        }
        char c = s_[pos_];
        if (c == '"' || c == '\'' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::size_t end = s_.find(close, pos_ + 1);
            if (end == std::string_view::npos) {
                fail("testo non chiuso");
                return {};
            }
            std::string out(s_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            return out;
        }
        if (c == '(') {
            ++pos_;
            std::string out = sum();
            skip();
            if (pos_ >= s_.size() || s_[pos_] != ')') {
                fail("parentesi non chiusa");
                return {};
            }
            ++pos_;
            return out;
        }
        std::size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
        std::string name = base::Upper(s_.substr(start, pos_ - start));
        if (name != "CHR") {
            pos_ = start;
            fail(name.empty() ? "simbolo non ammesso \"" + std::string(1, c) + "\""
                              : "funzione o nome non ammesso \"" + std::string(s_.substr(start, name.size())) + "\"");
            return {};
        }
        skip();
        if (pos_ >= s_.size() || s_[pos_] != '(') {
            fail("atteso \"(\" dopo CHR");
            return {};
        }
        ++pos_;
        skip();
        std::size_t digits = pos_;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        if (digits == pos_) {
            fail("CHR vuole un numero");
            return {};
        }
        long n = 0;
        for (std::size_t i = digits; i < pos_ && n <= 255; ++i) n = n * 10 + (s_[i] - '0');
        skip();
        if (pos_ >= s_.size() || s_[pos_] != ')') {
            fail("parentesi non chiusa");
            return {};
        }
        ++pos_;
        if (n > 255) {
            fail("CHR fuori da 0-255");
            return {};
        }
        return std::string(1, static_cast<char>(n));
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string error_;
};

} // namespace

Codes evalCodes(std::string_view expression) { return Parser(expression).run(); }

} // namespace print
