#include "masters/article.hpp"

#include <cmath>

namespace masters {

std::optional<int> warehouseColumn(std::string_view nmag) {
    if (nmag.size() != 2 || nmag[0] < '0' || nmag[0] > '1' || nmag[1] < '0' || nmag[1] > '9')
        return std::nullopt;
    return (nmag[0] - '0') * 10 + (nmag[1] - '0');
}

std::string warehouseField(int column) {
    std::string name = "QTA00";
    name[3] = static_cast<char>('0' + column / 10);
    name[4] = static_cast<char>('0' + column % 10);
    return name;
}

std::int64_t thousandths(double quantity) {
    return static_cast<std::int64_t>(std::llround(quantity * 1000.0));
}

std::optional<std::int64_t> parseThousandths(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    std::int64_t whole = 0;
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        whole = whole * 10 + (s[i] - '0');
        digits = true;
        ++i;
    }
    std::int64_t fraction = 0;
    int places = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (places == 3)
                return std::nullopt;
            fraction = fraction * 10 + (s[i] - '0');
            ++places;
            digits = true;
            ++i;
        }
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i != s.size())
        return std::nullopt;
    if (!digits)
        return 0;  // a blank field reads as 0
    for (; places < 3; ++places)
        fraction *= 10;
    const std::int64_t v = whole * 1000 + fraction;
    return negative ? -v : v;
}

} // namespace masters
