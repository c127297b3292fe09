#pragma once
// Reads the first sheet of a workbook in the zipped XML layout (.xlsx): the
// package is opened with libzip, the sheet, the shared strings and the
// workbook's sheet list are parsed with libxml2. Only cell values are read
// (text, numbers, logicals, error texts); styles, formulas and every other
// sheet are ignored. Texts come back in UTF-8, as the package holds them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devices {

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
    // read as a workbook; `error` then says what failed, in Italian, for the
    // user ("file non trovato", "il file non e' una cartella di lavoro", ...).
    static std::optional<WorkbookSheet> openFirst(const std::string& path, std::string* error = nullptr);

    // The cell at 1-based `row` and `col`; an empty cell for one the sheet
    // does not hold.
    const WorkbookCell& cell(int row, int col) const;
    // The highest row number holding a cell (0 for an empty sheet).
    int lastRow() const { return static_cast<int>(rows_.size()); }
    // The sheet's name as the workbook lists it.
    const std::string& name() const { return name_; }

private:
    std::vector<std::vector<WorkbookCell>> rows_;  // rows_[row - 1][col - 1]
    std::string name_;
    friend struct SheetLoader;
};

// The 1-based row and column of a reference such as "AB12"; nullopt when it is
// not one.
std::optional<std::pair<int, int>> cellReference(std::string_view ref);

} // namespace devices
