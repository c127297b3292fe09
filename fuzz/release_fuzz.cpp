// The reader of the release files the outside ERP leaves for the release
// import: any bytes as a release file. The reading ends as rows or as a
// refusal at a line of the file; never a crash, a read past the end, a hang
// or a refusal that still holds rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "customers/kesmo/garments/release_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kesmo::ReleaseFile f = kesmo::readReleaseFile(bytes);
    if (!f.valid && !f.barcodes.empty()) std::abort();
    if (f.badLineNo < 0 || static_cast<std::size_t>(f.badLineNo) > size / 2 + 1) std::abort();
    for (const kesmo::ReleaseBarcode& b : f.barcodes)
        if (b.barcode.size() > 6 || (b.kind != "M" && b.kind != "A")) std::abort();
    return 0;
}
