#pragma once
// Free texts as the tables and the prints handle them: cut into the fixed-width
// slices of a text table, wrapped into print lines, written to a file.
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The slices of a text stored in a text table whose TEXT field is `width` wide
// (requires width > 0): the text without its trailing blanks, cut every `width`
// characters; line breaks and every other byte stay inside the slices. A text of
// blanks only gives no slice.
std::vector<std::string> memoSlices(std::string_view text, int width);

// Memo2array: the print lines of `text`, each at most `columns` characters long
// (requires columns > 0). Only the pair CR LF ends a line (and is dropped); a
// longer stretch breaks at its last blank within the width, the blank dropped
// and further blanks kept at the start of the next line. A stretch with no blank
// to break at is cut hard after `columns` characters. An empty text gives no
// line; a final line break adds no empty line.
std::vector<std::string> Memo2array(std::string_view text, int columns);

// Memo2File: creates (or empties) `file` (a name as the program writes it, see
// base::resolveOutsidePath) and writes `memo` into it byte for byte.
// Returns false when the file cannot be created or the write or close fails
// (a full disk, a lost share): the caller must not take such a file as written.
bool Memo2File(const std::string& file, std::string_view memo);

} // namespace ui
