#include "platform/base/fixed_record.hpp"

#include "platform/base/strings.hpp"

namespace base {

std::string blankControls(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) c = ' ';
    }
    return out;
}

std::string fixedText(std::string_view text, int width) { return Padr(blankControls(text), width); }

std::string fixedNumber(long long n, int width, char fill) { return Padl(std::to_string(n), width, fill); }

std::string fixedLine(std::string_view record, int length) {
    std::string out(record);
    if (length > 0 && out.size() < static_cast<std::size_t>(length)) out.append(static_cast<std::size_t>(length) - out.size(), ' ');
    out += "\r\n";
    return out;
}

} // namespace base
