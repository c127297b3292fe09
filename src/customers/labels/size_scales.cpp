#include "customers/labels/size_scales.hpp"

#include "platform/base/strings.hpp"

namespace labels {

namespace {

// A single-column scale: the keys print as themselves (trimmed), or as given.
SizeScale single(const char* code, std::vector<std::string> keys, std::vector<std::string> printed) {
    return {code, std::move(keys), {"IT D-CH F GB USA"}, {std::move(printed)}};
}

std::vector<SizeScale> build() {
    std::vector<SizeScale> out;
    SizeScale stp{"STP", {}, {"IT", "D-CH", "F", "GB", "USA"}, std::vector<std::vector<std::string>>(5)};
    for (int it = 36; it <= 56; it += 2) {
        stp.keys.push_back(base::Padr(std::to_string(it), 4));
        stp.sizes[0].push_back(std::to_string(it));
        stp.sizes[1].push_back(it == 36 ? "  " : std::to_string(it - 6));
        stp.sizes[2].push_back(std::to_string(it - 4));
        stp.sizes[3].push_back(it == 36 ? " " : std::to_string(it - 32));
        stp.sizes[4].push_back(std::to_string(it - 36));
    }
    out.push_back(std::move(stp));
    out.push_back(single("STM", {"XS  ", "S   ", "M   ", "L   ", "XL  ", "XXL ", "XXXL"},
                         {"XS", "S", "M", "L", "XL", "XXL", "XXXL"}));
    out.push_back(single("STC", {"XS  ", "S   ", "M   ", "L   ", "XL  ", "XXL ", "3XL "},
                         {"XS", "S", "M", "L", "XL", "XXL", "3XL"}));
    out.push_back(
        single("TG ", {"6   ", "6.5 ", "7   ", "7.5 ", "8   ", "8.5 "}, {"6", "6.5", "7", "7.5", "8", "8.5"}));
    SizeScale sts{"STS", {}, {"EU", "GB", "USA"}, std::vector<std::vector<std::string>>(3)};
    for (int eu = 35; eu <= 43; ++eu) {
        sts.keys.push_back(base::Padr(std::to_string(eu), 4));
        sts.sizes[0].push_back(std::to_string(eu));
        sts.sizes[1].push_back(std::to_string(eu - 33));
        sts.sizes[2].push_back(std::to_string(eu - 30));
    }
    out.push_back(std::move(sts));
    out.push_back(single("TU ", {"TU  "}, {"T.U. ONE SIZE"}));
    return out;
}

} // namespace

const std::vector<SizeScale>& sizeScales() {
    static const std::vector<SizeScale> scales = build();
    return scales;
}

const SizeScale* sizeScale(const std::string& code) {
    for (const SizeScale& s : sizeScales())
        if (s.code == code) return &s;
    return nullptr;
}

std::optional<std::vector<NationSize>> transcodeSize(const std::string& code, const std::string& tag) {
    const SizeScale* s = sizeScale(code);
    if (!s) return std::vector<NationSize>{};
    for (std::size_t k = 0; k < s->keys.size(); ++k) {
        if (s->keys[k] != tag) continue;
        std::vector<NationSize> out;
        for (std::size_t n = 0; n < s->nations.size(); ++n) out.push_back({s->nations[n], s->sizes[n][k]});
        return out;
    }
    return std::nullopt;
}

} // namespace labels
