#pragma once
// The two line layouts of the outlet exchange folder, written by one side and
// read by the other:
//  - the shipment line head office writes for an outlet, one per garment of a
//    closed movement document: 146 characters + CR LF;
//  - the day line an outlet writes at the end of its day, one per outlet
//    movement: 127 characters + CR LF.
// Text fields are blank-padded and cut to their width (control characters
// blanked); numbers are right-aligned with "." as decimal point, asterisks
// when they do not fit. Positions below count from 1.
#include "platform/base/date.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesmo {

inline constexpr int kShipmentLineWidth = 146;
inline constexpr int kDayLineWidth = 127;

// One garment of a shipment file.
struct ShipmentLine {
    std::string movementCode;  //   1-2   "CA" load at the outlet, "SA" unload
    base::Date date;           //   3-10  the document's date, yyyymmdd
    std::string documentNumber;//  11-18  MOV_NUM of the row
    std::string season;        //  19-21
    std::string barcode;       //  22-33
    std::string drop;          //  34
    std::string size;          //  35-36
    std::string article;       //  37-56
    std::string description;   //  57-90
    std::string unit = "PZ";   //  91-92
    double cost = 0;           //  93-104  2 decimals
    double price = 0;          // 105-116  2 decimals
    double takings = 0;        // 117-128  "0" when whole (head office writes 0), else 2 decimals
    // 129-134, 135-140, 141-146: three zero fields of 6 ("     0").
    bool operator==(const ShipmentLine&) const = default;
};

// One movement of an outlet's day file.
struct DayLine {
    std::string year;          //   1-4   year of the outlet movement number
    std::string number;        //   5-10  outlet movement number
    base::Date date;           //  11-18  yyyymmdd
    std::string article;       //  19-38
    std::string causal;        //  39-58  dayCausal(year, number) as written
    double quantity = 0;       //  59-60  signed, no decimals (" 1", "-1")
    double cost = 0;           //  61-72  2 decimals
    double price = 0;          //  73-84  2 decimals
    double takings = 0;        //  85-96  2 decimals
    double discount = 0;       //  97-102 2 decimals
    double discount2 = 0;      // 103-108 2 decimals
    std::string outlet;        // 109-110 the outlet's warehouse code
    std::string movementCode;  // 111-112 "VE", "RE", "CA", "SA"
    std::string barcode;       // 113-124
    std::string season;        // 125-127
    bool operator==(const DayLine&) const = default;
};

// The line with its CR LF.
std::string formatShipmentLine(const ShipmentLine& l);
std::string formatDayLine(const DayLine& l);

// "SPC " + year + "/" + number: the causal an outlet writes in columns 39-58.
std::string dayCausal(std::string_view year, std::string_view number);

// The reading of one line (given without its CR LF): the line, or the reason
// it cannot be one, in Italian (e.g. "lunghezza 120 invece di 127").
template <class Line>
struct LineRead {
    std::optional<Line> line;
    std::string error;
    explicit operator bool() const { return line.has_value(); }
};

// A line is refused when its date is not a real yyyymmdd date, a number
// column holds anything but blanks, an optional minus sign, digits and one
// decimal point (all blanks read as 0), or a number the writer could not
// write back in its columns with the layout's decimals (" 30100" as a
// discount of 6 with 2 decimals), a text or code column holds a control
// character (a NUL, a line break, an escape), or its movement code is blank.
// Every line accepted is written back by the format above as it was read.
// A shipment line is read in positions 1-128 whatever its length: a shorter
// one reads as blanks where it ends (blank date columns the empty date).
// A day line must be 127 characters, its year four digits and its outlet
// code two letters or digits.
LineRead<ShipmentLine> parseShipmentLine(std::string_view line);
LineRead<DayLine> parseDayLine(std::string_view line);

// The lines of an exchange file: split at each CR LF (a lone LF also ends a
// line); the end of the last line adds no empty line. Lines keep no line end.
std::vector<std::string_view> exchangeLines(std::string_view bytes);

} // namespace kesmo
