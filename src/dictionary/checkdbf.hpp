#pragma once
// The structure writer: lists the live field structure of every table of the
// data-file dictionary as structure-source lines, one block per table, so that an
// entry of the structure dictionary can be taken over from it.
#include <functional>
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

// Reads the live fields of one table into `fields`, in record order; false when
// the table cannot be opened.
using LiveFields = std::function<bool(const std::string& file, std::vector<FieldDef>& fields)>;

// The whole listing: the heading, then the block of every table of `files` in
// order, each read through `read`. A table that cannot be opened gets no block
// and the listing goes on with the next one, so what is written stays valid
// structure source.
std::string checkdbfListing(const std::vector<std::string>& files, const LiveFields& read);

// Shows the closing message: title and text (";" a line break). The shell passes
// its message box.
using CheckdbfNotice = std::function<void(const std::string& title, const std::string& text)>;

// The menu program "~Genera Strutture": closes every table, opens each table of
// the data-file dictionary in turn (shared, from the current folder), and writes
// the listing of their live structures to "ZZZ.txt" in the current folder,
// replacing any earlier file; a table that does not open gets no block. Then shows
// "Struttura salvata in ZZZ.TXT!" through `notice` (nothing when it is empty),
// closes every table, selects area 1 and returns true. A listing that cannot be
// written raises base::RuntimeError before the message; no table stays open.
bool checkdbf_crea(const CheckdbfNotice& notice = {});

} // namespace dict
