#pragma once
// The cutting markers the CAD writes into the exchange folder as "*.mkx"
// text files: their reader, the import into KS_PIAZZ and its browse.
//
// A marker file: the first line begins with "**"; then keyword lines
// (begin_of_marker, end_of_marker, begin_of_model, end_of_model) and key
// lines ("marker_name:NAME", "width_value:...", ...), lines ended by CR LF.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"

namespace kesmo::production {

// The width of KS_PIAZZ->SIZE: the sizes a marker shows.
inline constexpr std::size_t kMarkerSizeWidth = 30;

// One record of KS_PIAZZ, in the table's field order.
struct MarkerRow {
    std::string cod, drop, type, codTag, size;
    double effic = 0, width = 0, length = 0;
    std::string file;
    base::Date modified;
};

// What the reading carries from one file to the next in a run.
struct MarkerRun {
    std::string firstVariant;
    std::optional<std::string> size;
};

// The reading of one file. `level`: 0 read, 1 a marker without name or
// sizes, 2 a breach of the structure, 3 not a marker file; `line` the line
// (from 1) where the level shown was reached.
struct MarkerFile {
    std::vector<MarkerRow> rows;
    int level = 0;
    int line = 0;
};

// (marker_file.cpp, the reading alone.) Reads the text of file `name`: the lines each ended by CR LF (the text
// after the last one is not read; a file without any reads no line). A marker
// still open at the end of the file is a breach of the structure. A
// "model_quantity" repeats its size no more often than SIZE can show.
MarkerFile readMarkers(std::string_view text, const std::string& name, base::Date today, MarkerRun& run);

// The result line of a file in the import's log (without the line break);
// `readable` false for a file that could not be read.
std::string markerResult(const std::string& name, const MarkerFile& f, bool readable);

// Piazz_imp: the import of the exchange folder sys_piazz, under the file
// lock of KS_PIAZZ. False when the folder is missing or holds no marker
// file, when the user does not confirm or the lock is given up.
base::Value Piazz_imp();
// Piazz_view: the browse of KS_PIAZZ with its search by code. True.
base::Value Piazz_view();
// Piazz_L1: the check of the browse's search field. True.
base::Value Piazz_L1();

} // namespace kesmo::production
