#pragma once
// Reads the first sheet of a workbook in the zipped XML layout (.xlsx): the
// package is opened with libzip, the workbook's sheet list and relationships
// are parsed with libxml2, the sheet and its shared strings are read as a
// stream. Only cell values are read (text, numbers, logicals, error texts);
// styles, formulas and every other sheet are ignored. Texts come back in
// UTF-8, as the package holds them.
//
// A workbook comes from outside, so nothing in it is trusted. A read is
// bounded by what the package actually unpacks to and what the sheet
// actually holds, never by what the package declares: the package by its
// size and the parts its directory lists, before the archive library reads
// the directory; row and column numbers by the layout's own last row and
// column; the cells kept by kMaxCells and the text they name by kMaxCellText
// (a shared string counted for every cell that names it, a cell's text
// counted as it is read, so a value of many runs or parts is refused at the
// bound, never held whole first); the bytes the result holds
// (kMaxSheetBytes: each cell's fixed record, each text once, the shared
// strings' index); the bytes all the parts unpack to together (kMaxUnpacked)
// and the elements and attributes parsed (kMaxNodes), each element's
// attributes by kMaxAttributes and each stretch of markup or text between
// two "<" by kMaxRun. So a read costs some tens of megabytes and about a
// second at most, however small its package. A sheet beyond any bound is
// refused as a whole, with a message, before anything is used.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;  // libzip's archive (zip_t)

namespace devices {

// The bounds of a sheet that is read: the last row and column of the layout
// (column XFD), the cells held and the bytes of the texts they name, the
// bytes the result holds, the bytes the package's parts unpack to and the
// nodes (elements and attributes) parsed in them, which a price list of sixty
// thousand articles by twenty columns stays inside.
inline constexpr int kMaxRow = 1048576;
inline constexpr int kMaxColumn = 16384;
inline constexpr std::size_t kMaxCells = 1200000;
inline constexpr std::size_t kMaxCellText = std::size_t{32} << 20;
inline constexpr std::size_t kMaxSheetBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxUnpacked = std::size_t{128} << 20;
inline constexpr std::size_t kMaxNodes = 12000000;
inline constexpr std::size_t kMaxAttributes = 64;
// A cell holds at most 32767 characters as office programs write it: 128 KB
// in the widest UTF-8.
inline constexpr std::size_t kMaxRun = std::size_t{128} << 10;

struct WorkbookCell {
    enum class Kind : std::uint8_t { Empty, Text, Number, Logical, Error };
    Kind kind = Kind::Empty;
    std::string text;   // Text and Error: the value; Number: the stored digits
    double number = 0;  // Number: the value; Logical: 1 or 0
    bool empty() const { return kind == Kind::Empty; }
};

class WorkbookSheet {
public:
    // Opens `path` and loads its first sheet (the first in the workbook's own
    // order, wherever its part is stored). nullopt when the file cannot be
    // read as a workbook or goes beyond a bound; `error` then says what
    // failed, in Italian, for the user ("file non trovato", "il file non e'
    // una cartella di lavoro", "il foglio ha righe oltre la 1048576", ...).
    // A number cell holds the value of its digits, read without the C
    // library's locale.
    static std::optional<WorkbookSheet> openFirst(const std::string& path, std::string* error = nullptr);

    // The cell at 1-based `row` and `col` (its text copied out); an empty
    // cell for one the sheet does not hold.
    WorkbookCell cell(int row, int col) const;
    // The highest row number holding a cell (0 for an empty sheet).
    int lastRow() const { return cells_.empty() ? 0 : cells_.back().row; }
    // The sheet's name as the workbook lists it.
    const std::string& name() const { return name_; }

private:
    // Only the cells the sheet holds, by row and column, so far-apart numbers
    // cost nothing: each a fixed record naming its text in one of the two
    // stores of text (the cells' own, the shared strings'), which hold each
    // text once however many cells name it. Both kept in blocks, so that
    // what they hold is what they cost, growing.
    struct Slot {
        std::int32_t row = 0;
        std::uint16_t col = 0;
        WorkbookCell::Kind kind = WorkbookCell::Kind::Empty;
        bool shared = false;  // the text is in sharedText_
        std::uint32_t offset = 0, size = 0;
        double number = 0;
    };
    std::deque<Slot> cells_;
    std::deque<char> text_, sharedText_;
    std::string name_;
    friend struct SheetLoader;
};

// The name of the part holding the first sheet of the workbook at `path`
// ("xl/worksheets/sheet1.xml"); nullopt with `error` set as openFirst does.
std::optional<std::string> firstSheetPart(const std::string& path, std::string* error = nullptr);
// The same of a package already open (read from bytes, see ZipInMemory).
std::optional<std::string> firstSheetPart(zip* package, std::string* error = nullptr);

// The 1-based row and column of a reference such as "AB12"; nullopt when it is
// not one (at most three letters and a row without leading zeros; the bounds
// above are the reader's to apply).
std::optional<std::pair<int, int>> cellReference(std::string_view ref);

} // namespace devices
