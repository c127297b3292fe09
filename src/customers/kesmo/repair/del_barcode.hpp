#pragma once
// "Cancellazione Barcode": a garment barcode cancelled with its history. For
// each barcode scanned the garment's rows in the movement documents and its
// stock movements under its article are found, and after a Yes the garment
// is marked "ANN" and those rows deleted, all of them locked first.
#include <string>

#include "platform/base/value.hpp"

namespace get {
class Get;
}

namespace kesmo::repair {

// The screen; reads until Esc, then true.
base::Value DelBarCode();
// The barcode field's validation: true (the field may be left) unless the
// field is left with Enter holding a barcode; then the barcode is handled and
// the result is false, so the cursor stays for the next scan.
bool DelBarCode_v(get::Get& g);

// The cancellation of barcode `value` after the question, as the validation
// runs it: the log line it added ("" when none: answered No, a lock given
// up). The stock of the garment's article is summed again after its
// movements went; every record lock taken is let go.
std::string cancelBarcode(const std::string& value);

// The recovery of a cancellation a workstation left half-way: the rows still
// standing are deleted, the status set and the article summed again.
void registerCancelRecovery();

} // namespace kesmo::repair
