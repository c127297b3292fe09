#pragma once
// The size scales of the retail label: per scale code (the job row's
// COD_NUM) its size keys (four characters, as the row's TAG holds them), its
// nation labels and, per label, the size printed for each key.
#include <optional>
#include <string>
#include <vector>

namespace labels {

struct SizeScale {
    std::string code;                            // "STP", "TG " ...
    std::vector<std::string> keys;               // "36  " ...
    std::vector<std::string> nations;            // "IT", "D-CH" ... or the one "IT D-CH F GB USA"
    std::vector<std::vector<std::string>> sizes; // per nation, per key
};
// The six scales in the order they are searched: "STP", "STM", "STC", "TG ",
// "STS", "TU ".
const std::vector<SizeScale>& sizeScales();

// The scale of `code` (compared exactly), nullptr when there is none.
const SizeScale* sizeScale(const std::string& code);

// One printed size: under which nation label, which size.
struct NationSize {
    std::string nation, size;
    bool operator==(const NationSize&) const = default;
};
// The sizes a row prints: of scale `code` for key `tag`. An empty list when
// no scale has the code (the size is printed as stored); nullopt when the
// scale has no such key (the transcoding fails).
std::optional<std::vector<NationSize>> transcodeSize(const std::string& code, const std::string& tag);

} // namespace labels
