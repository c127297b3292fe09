#pragma once
// The component exchange: a quantity moved from one article to another in
// the haberdashery warehouse "02" by two movements of causal "SM", an
// unloading one and a loading one with consecutive numbers.
#include <optional>
#include <string>

#include "platform/base/value.hpp"

namespace kesmo::haberdashery {

// The numbers of the two movements of one exchange.
struct Exchanged {
    std::string unloading, loading;
};
// Writes the exchange of `quantity` from `from` to `to` (codes checked by the
// caller) under the file lock of Q_MOVMAG, each article recomputed after its
// movement. Whole or not at all: nullopt when the lock or an append was given
// up (an unloading already written is taken back).
std::optional<Exchanged> exchange(const std::string& from, const std::string& to, double quantity);

// The line of one exchange in the screen's list, 78 characters.
std::string exchangeLine(const std::string& from, const std::string& to, double quantity);

// The screen.
base::Value art_scambio();

} // namespace kesmo::haberdashery
