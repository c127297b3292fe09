#pragma once
// The structure writer: lists the live field structure of every table of the
// data-file dictionary as structure-source lines, one block per table, so that an
// entry of the structure dictionary can be taken over from it.
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/z_stru.hpp"

namespace dict {

// The line break of the listing: carriage return and line feed.
inline constexpr std::string_view CRLF = "\r\n";

// The first line of the listing, line break included.
std::string checkdbfHeading();

// One table's block, every line ending with CRLF: the opening line with the file
// name padded to 10, then one line per field (name padded to 12, type, width and
// decimals right-aligned in 3) continued with ", ;" and the last one closed with
// "  } } )". Names longer than their column are cut; a field list that is empty
// gives the opening line alone.
std::string checkdbfBlock(std::string_view file, const std::vector<FieldDef>& fields);

} // namespace dict
