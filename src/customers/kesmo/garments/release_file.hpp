#pragma once
// The release file the outside ERP writes for one release of garment
// barcodes ("*.ri"): plain text, lines ended by CR LF, read whole as bytes.
// Six header lines (order year, line-season, two dates, time, release
// number), then blocks: an order block of eight lines (customer, action, -,
// order number, -, order row, kind, model), an article block of six lines
// ("@articolo@", fabric, -, colour, label, -) and a size block of four lines
// ("@misura@", size, -, count) followed by count barcode lines. The values of
// an order block hold until the next one and clear the article values; those
// of an article block hold until the next article or order block.
#include <string>
#include <string_view>
#include <vector>

namespace kesmo {

// One barcode line of the file with the values in force above it.
struct ReleaseBarcode {
    std::string customer;  // eight characters as written
    std::string action;    // "N" new, "A" cancellation, any other a variation
    long order = 0;        // ERP order number
    long orderRow = 0;     // ERP order-row number (not yet taken modulo 500)
    std::string kind;      // "M" garment or "A" accessory
    std::string model, fabric, colour, label, size;
    std::string barcode;   // the last six characters of the barcode line
};

struct ReleaseFile {
    // Header lines 1 to 6 as written.
    std::string year, lineSeason, date1, date2, time, number;
    std::vector<ReleaseBarcode> barcodes;
    // The action of the last order block read ("" before the first).
    std::string lastAction;
    // False for a file that cannot be read whole: the reading stopped at
    // `badLine` (the first line of the block that is wrong or runs past the
    // end of the file, or the last line of a file too short for its header),
    // line number `badLineNo`, counted from 1. No barcode of such a file is
    // to be used.
    bool valid = true;
    std::string badLine;
    int badLineNo = 0;
};

// Reads a release file's bytes. Never reads past the file's end: a file with
// fewer than six lines, a block with fewer lines than its kind needs, a size
// block whose count runs past the last line, a line that starts no block, or
// an order block whose kind is neither "M..." nor "A", make the file invalid.
// The empty piece after a final CR LF is not a line: a file ends the same
// with or without it.
ReleaseFile readReleaseFile(std::string_view bytes);

// The release number of header line 6 as a number (blanks and leading zeros
// do not count).
long releaseNumber(const ReleaseFile& f);

} // namespace kesmo
