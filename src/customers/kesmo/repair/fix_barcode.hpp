#pragma once
// "barcode da scaricare": assigned garments in stock once in the head-office
// warehouse unloaded one by one ("AC", one piece) and marked cancelled.
#include <string>

#include "platform/base/value.hpp"

namespace get {
class Get;
}

namespace kesmo::repair {

// The screen, one reading; true.
base::Value fix_barcode();
// The barcode field's validation: true when the field is left by any way
// but Enter; otherwise the barcode is handled and the result is false.
bool fix_bar_v(get::Get& g);

// What the unload of one barcode came to: the log line (after the barcode)
// and, for a refusal, the error box's text (empty on success).
struct UnloadOutcome {
    std::string log;
    std::string error;
};
// The unload of `barcode` with causal `causale`, as the validation runs it
// (without its boxes): the garment checked, its movement appended with the
// year's next number under the numbering lock and written whole, then the
// status, then the article's stock summed again. Locks let go on return.
UnloadOutcome unloadToCancelled(const std::string& barcode, const std::string& causale);

// The recovery of an unload a workstation left half-way.
void registerUnloadRecovery();

} // namespace kesmo::repair
